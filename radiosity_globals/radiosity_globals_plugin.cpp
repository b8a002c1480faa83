// The plug-in's entry points: register and deregister the settings node type.
#include "radiosity_globals_node.h"

#include <maya/MFnPlugin.h>
#include <maya/MString.h>

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    const MString classification("utility/general");
    MFnPlugin plugin(obj, "Veldran, Inc.", "1.0", "Any");
    MStatus status = plugin.registerNode(
        "QEL_radiosityGlobals", RadiosityGlobalsNode::id, RadiosityGlobalsNode::creator,
        RadiosityGlobalsNode::initialize, MPxNode::kDependNode, &classification);
    if (!status) status.perror("registerNode");
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    MStatus status = plugin.deregisterNode(RadiosityGlobalsNode::id);
    if (!status) status.perror("deregisterNode");
    return status;
}
