// Clamp of a value, or of each channel of a colour, between two bounds.
//   clampValue(x, lo, hi) = lo  if x < lo or x is NaN
//                           hi  else if x > hi
//                           x   otherwise
// The lower bound is tested first, so with crossed bounds (lo > hi) a value below lo gives lo
// and any other value gives hi; a NaN always ends as the lower bound.
#pragma once

#include <maya/MFloatVector.h>

namespace qel {

float clampValue(float x, float lower, float upper);

// Channel i of the result is clampValue(colour[i], lower[i], upper[i]).
MFloatVector clampColor(const MFloatVector& colour, const MFloatVector& lower,
                        const MFloatVector& upper);

} // namespace qel
