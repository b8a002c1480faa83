// Node lifecycle: creation through the host, and the display mappings' member forms.
#include "flux_surface_node.h"

#include "map_by_hls.h"
#include "map_by_rgb.h"

#include <maya/MGlobal.h>
#include <maya/MString.h>

#include <new>

const MTypeId FluxSurfaceNode::id(0x90081);

FluxSurfaceNode::FluxSurfaceNode() = default;

// Letting go of the hold releases the table once no other holder remains.
FluxSurfaceNode::~FluxSurfaceNode() = default;

void* FluxSurfaceNode::creator() {
    // The product's scripts hook every new shader; whatever the procedure does, or whether
    // it exists at all, the node is still made.
    const MString command("QEL_registAutoLoadQelNodeScript");
    int result = 0;
    (void)MGlobal::executeCommand(command, result, false, false);
    return new (std::nothrow) FluxSurfaceNode();
}

void FluxSurfaceNode::mapByHLS(const MFloatVector& energy, float& scale, float& inverseGamma,
                               float& contrast, float& brightness, MFloatVector& out) {
    qel::mapByHLS(energy, scale, inverseGamma, contrast, brightness, out);
}

void FluxSurfaceNode::mapByRGB(const MFloatVector& energy, float& scale, float& inverseGamma,
                               float& contrast, float& brightness, MFloatVector& out) {
    qel::mapByRGB(energy, scale, inverseGamma, contrast, brightness, out);
}
