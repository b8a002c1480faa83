// The plug-in's entry points: register and deregister the shader node type.
#include "flux_surface_node.h"

#include <maya/MFnPlugin.h>
#include <maya/MString.h>

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    const MString classification("shader/surface");
    MFnPlugin plugin(obj, "Veldran, Inc.", "1.0", "Any");
    MStatus status =
        plugin.registerNode("QEL_fluxSurface", FluxSurfaceNode::id, FluxSurfaceNode::creator,
                            FluxSurfaceNode::initialize, MPxNode::kDependNode, &classification);
    if (!status) status.perror("registerNode");
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    MStatus status = plugin.deregisterNode(FluxSurfaceNode::id);
    if (!status) status.perror("deregisterNode");
    return status;
}
