// Inverse lookup of a tone curve: natural-log energy to display level, per channel.
//   r     = first row in 1..255 whose value is strictly greater than the log energy, else 256
//           (a comparison with a NaN is never "greater"; equality is not "greater")
//   level = clampValue(float(r - 1) * kLevelStep, 0, 1)
// Levels step by 1/255 with no interpolation; 255 * kLevelStep rounds to exactly 1.0f. So a log
// energy below row 1 gives 0, minus infinity gives 0 (unless row 1 is itself minus infinity),
// and a NaN or anything at or above row 255 gives 1.
//
// lookupToneCurve binary-searches the columns the table found ascending (8 steps for the 255
// rows) and scans the others row by row; for an ascending column "first greater" is monotone
// in the row, so both give the same row. lookupToneCurveLinear is the plain scan over a raw
// table of 768 floats, kept as the reference the fast path is checked and measured against.
#pragma once

#include "tone_curve_table.h"

#include <maya/MFloatVector.h>

namespace qel {

MFloatVector lookupToneCurve(const ToneCurveTable& table, MFloatVector logEnergy);

MFloatVector lookupToneCurveLinear(const float* values, MFloatVector logEnergy);

} // namespace qel
