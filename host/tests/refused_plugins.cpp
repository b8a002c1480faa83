// Libraries that look like plug-ins but are not what the host loads, one per definition of
// QEL_REFUSED_KIND:
//   1  entry points with C names (extern "C"), as the host does not look for them;
//   2  entry points by their C++ names, built for another API version;
//   3  entry points by their C++ names, no MApiVersion.
#if QEL_REFUSED_KIND != 1
#define MNoVersionString
#endif
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#if QEL_REFUSED_KIND == 1
extern "C" {
PLUGIN_EXPORT MStatus initializePlugin(MObject) {
    return MStatus::kSuccess;
}
PLUGIN_EXPORT MStatus uninitializePlugin(MObject) {
    return MStatus::kSuccess;
}
}
#else
#if QEL_REFUSED_KIND == 2
extern "C" {
PLUGIN_EXPORT char MApiVersion[] = "600";
}
#endif
PLUGIN_EXPORT MStatus initializePlugin(MObject) {
    return MStatus::kSuccess;
}
PLUGIN_EXPORT MStatus uninitializePlugin(MObject) {
    return MStatus::kSuccess;
}
#endif
