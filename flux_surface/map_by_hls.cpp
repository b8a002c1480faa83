#include "map_by_hls.h"

#include "colour_constants.h"
#include "contrast_brightness.h"
#include "max_component.h"
#include "single_precision.h"

#include <cmath>

namespace qel {

void mapByHLS(const MFloatVector& energy, float& scale, float& inverseGamma, float& contrast,
              float& brightness, MFloatVector& out) {
    const float m = maxComponent(energy);
    MFloatVector colour(0.0f, 0.0f, 0.0f);
    if (m > kDarkThreshold) {
        const double md = static_cast<double>(m);
        const float factor = toSingle(std::pow(md, static_cast<double>(inverseGamma)) *
                                      static_cast<double>(scale) / md);
        colour = MFloatVector(energy.x * factor, energy.y * factor, energy.z * factor);
    }
    // Written only now: `out` may alias `energy`.
    out = MFloatVector(applyContrastBrightness(colour.x, contrast, brightness),
                       applyContrastBrightness(colour.y, contrast, brightness),
                       applyContrastBrightness(colour.z, contrast, brightness));
}

} // namespace qel
