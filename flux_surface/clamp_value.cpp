#include "clamp_value.h"

namespace qel {

float clampValue(float x, float lower, float upper) {
    if (x < lower || x != x) return lower;
    if (x > upper) return upper;
    return x;
}

MFloatVector clampColor(const MFloatVector& colour, const MFloatVector& lower,
                        const MFloatVector& upper) {
    return MFloatVector(clampValue(colour.x, lower.x, upper.x),
                        clampValue(colour.y, lower.y, upper.y),
                        clampValue(colour.z, lower.z, upper.z));
}

} // namespace qel
