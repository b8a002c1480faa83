// Single-precision constants of the energy shader's colour arithmetic.
//
// Each is written as the literal the shader has always used and stored as the float nearest
// to it, so results stay bit-identical to earlier releases:
//   kPiApprox         3.141593f   divisor that turns irradiance into radiance; one ulp above
//                                 the float nearest pi (not pi to full precision)
//   kLevelStep        0.003921569f  one display level, slightly above 1/255, so that
//                                 255 * kLevelStep rounds to exactly 1.0f
//   kDarkThreshold    0.000001f   largest channel at or below which a colour counts as black
//   kParameterFloor   0.0001f     floor of gamma, reference energy and its coefficient
//   kMidGrey          0.5f        pivot of contrast and the level the reference energy maps to
#pragma once

namespace qel {

constexpr float kPiApprox = 3.141593f;
constexpr float kLevelStep = 0.003921569f;
constexpr float kDarkThreshold = 0.000001f;
constexpr float kParameterFloor = 0.0001f;
constexpr float kMidGrey = 0.5f;

} // namespace qel
