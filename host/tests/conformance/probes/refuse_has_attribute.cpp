// API 500's MFnDependencyNode has no hasAttribute.
#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

bool probe(const MFnDependencyNode& node) {
#ifdef PROBE_CONTROL
    MStatus status;
    node.attribute("value", &status);
    return status == MStatus::kSuccess;
#else
    return node.hasAttribute("value");
#endif
}
