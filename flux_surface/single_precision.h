// Rounding of a double-precision intermediate to single precision, where a formula rounds.
//
// A plain static_cast<float> is not enough: GCC 12 at -O2 vectorises neighbouring channels
// and drops a float round trip (double -> float -> double) between two double expressions,
// so a channel keeps its double value and the result drifts by thousands of ulps. Passing the
// value through a volatile float makes the rounding an observable store that no optimiser may
// remove or widen.
#pragma once

namespace qel {

inline float toSingle(double value) {
    volatile float rounded = static_cast<float>(value);
    return rounded;
}

} // namespace qel
