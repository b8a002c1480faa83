// Bit-exact comparison of floats and colours for the colour tests: results must not drift by
// even one unit in the last place. Any NaN equals any NaN (payloads are not part of the
// contract); +0 and -0 differ.
#pragma once

#include <maya/MFloatVector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace qel::test {

inline bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    std::uint32_t ba = 0;
    std::uint32_t bb = 0;
    std::memcpy(&ba, &a, sizeof ba);
    std::memcpy(&bb, &b, sizeof bb);
    return ba == bb;
}

inline std::string describe(const MFloatVector& v) {
    std::ostringstream out;
    out << std::hexfloat << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult sameColour(const MFloatVector& actual,
                                             const MFloatVector& expected) {
    if (sameFloat(actual.x, expected.x) && sameFloat(actual.y, expected.y) &&
        sameFloat(actual.z, expected.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << describe(actual) << ", expected " << describe(expected);
}

} // namespace qel::test
