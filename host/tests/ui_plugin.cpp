// A test plug-in that registers user-interface procedures (qelUiCreate, qelUiDelete) and says
// when its entry points run, through procedures the test defines (qelUiInitializing,
// qelUiUninitializing): the order the host runs them in shows.
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MStatus status;
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(plugin.registerUI("qelUiCreate", "qelUiDelete"));
    return MGlobal::executeCommand("qelUiInitializing");
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject) {
    return MGlobal::executeCommand("qelUiUninitializing");
}
