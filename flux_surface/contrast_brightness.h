// Contrast and brightness of one display value, shared by both display mappings.
//   result = float((v - 0.5) * (contrast + 1) + brightness + 0.5)
// Evaluated in double and rounded to float once at the end, not after each operation: that is
// what keeps results identical to earlier releases. 0.5 is the pivot (kMidGrey): a value of
// 0.5 comes out as 0.5 + brightness whatever the contrast.
#pragma once

#include "colour_constants.h"
#include "single_precision.h"

namespace qel {

inline float applyContrastBrightness(float value, float contrast, float brightness) {
    const double pivot = static_cast<double>(kMidGrey);
    return toSingle((static_cast<double>(value) - pivot) * (static_cast<double>(contrast) + 1.0) +
                    static_cast<double>(brightness) + pivot);
}

} // namespace qel
