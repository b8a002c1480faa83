#include "tone_curve_table.h"

#include <algorithm>

namespace qel {

namespace {

// Non-decreasing over the rows the lookup reads; a NaN anywhere fails the `<=` test, and
// infinities are ordered like any other value.
bool columnIsAscending(const std::array<float, ToneCurveTable::kValueCount>& values, int column) {
    for (int row = 1; row + 1 < ToneCurveTable::kRows; ++row) {
        if (!(values[ToneCurveTable::index(row, column)] <=
              values[ToneCurveTable::index(row + 1, column)]))
            return false;
    }
    return true;
}

} // namespace

ToneCurveTable::ToneCurveTable(const float* values) {
    std::copy(values, values + kValueCount, values_.begin());
    for (int column = 0; column < kColumns; ++column)
        ascending_[static_cast<unsigned>(column)] = columnIsAscending(values_, column);
}

} // namespace qel
