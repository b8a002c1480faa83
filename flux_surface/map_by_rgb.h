// Display mapping that curves each channel on its own.
//   c[i]   = float(pow(double energy[i], double inverseGamma) * scale)   (one rounding)
//   out[i] = applyContrastBrightness(c[i], contrast, brightness)
// A negative channel raised to a non-integer power is NaN; the final clamp of the caller turns
// it into that channel's lower bound.
//
// The parameters are references because the node's own forwarding members take them that way;
// none of them is modified. All three c[i] are computed before `out` is written, so `out` may
// be the same object as `energy`.
#pragma once

#include <maya/MFloatVector.h>

namespace qel {

void mapByRGB(const MFloatVector& energy, float& scale, float& inverseGamma, float& contrast,
              float& brightness, MFloatVector& out);

} // namespace qel
