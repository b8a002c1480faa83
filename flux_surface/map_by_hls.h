// Display mapping that curves lightness only and keeps the ratios between the channels.
//   m = maxComponent(energy)
//   if m > kDarkThreshold (strictly; a NaN m fails):
//       factor = float(pow(double m, double inverseGamma) * scale / m)   (one rounding)
//       colour = energy * factor                                          (per channel, float)
//   else colour = (0, 0, 0)
//   out[i] = applyContrastBrightness(colour[i], contrast, brightness)
// The brightest channel becomes scale * m^inverseGamma. A black colour (m <= 1e-6) therefore
// comes out as brightness - 0.5 * contrast in every channel.
//
// The parameters are references because the node's own forwarding members take them that way;
// none of them is modified. `out` may be the same object as `energy`.
#pragma once

#include <maya/MFloatVector.h>

namespace qel {

void mapByHLS(const MFloatVector& energy, float& scale, float& inverseGamma, float& contrast,
              float& brightness, MFloatVector& out);

} // namespace qel
