// Largest channel of a colour.
//   m      = c1 >= c0 ? c1 : c0
//   result = c2 >  m  ? c2 : m
// The comparisons are kept in exactly this form for their NaN behaviour, which the display
// mapping relies on: no comparison with a NaN is true, so a NaN in channel 1 or 2 is passed
// over, while a NaN in channel 0 is never replaced: (1, NaN, 0) gives 1, (NaN, 1, 1) gives NaN.
#pragma once

#include <maya/MFloatVector.h>

namespace qel {

float maxComponent(const MFloatVector& colour);

} // namespace qel
