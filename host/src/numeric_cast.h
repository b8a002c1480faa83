// A double converted to another numeric kind the host stores, never undefined: an integer
// kind takes NaN as 0 and a value beyond its range as the nearest end of it; within the
// range the fraction is cut off, as a C++ conversion does. Floats convert as C++ does (beyond
// their range, infinity); a bool is whether the value is non-zero.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace qelhost {

template <typename T> T numericCast(double value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != 0.0;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(long long), "its range must be exact in a double");
        if (std::isnan(value)) return T(0);
        if (value <= static_cast<double>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (value >= static_cast<double>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(value);
    } else {
        return static_cast<T>(value);
    }
}

} // namespace qelhost
