#include "max_component.h"

namespace qel {

float maxComponent(const MFloatVector& colour) {
    const float m = colour.y >= colour.x ? colour.y : colour.x;
    return colour.z > m ? colour.z : m;
}

} // namespace qel
