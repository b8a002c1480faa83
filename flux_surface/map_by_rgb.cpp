#include "map_by_rgb.h"

#include "contrast_brightness.h"
#include "single_precision.h"

#include <cmath>

namespace qel {

namespace {

float curveChannel(float energy, double inverseGamma, double scale) {
    return toSingle(std::pow(static_cast<double>(energy), inverseGamma) * scale);
}

} // namespace

void mapByRGB(const MFloatVector& energy, float& scale, float& inverseGamma, float& contrast,
              float& brightness, MFloatVector& out) {
    const double g = static_cast<double>(inverseGamma);
    const double s = static_cast<double>(scale);
    const float c0 = curveChannel(energy.x, g, s);
    const float c1 = curveChannel(energy.y, g, s);
    const float c2 = curveChannel(energy.z, g, s);
    out = MFloatVector(applyContrastBrightness(c0, contrast, brightness),
                       applyContrastBrightness(c1, contrast, brightness),
                       applyContrastBrightness(c2, contrast, brightness));
}

} // namespace qel
