// A tone-curve table: 256 rows of (red, green, blue) thresholds in natural-log energy, row-major,
// the value of row r, column c at index 3 * r + c. Row r of a column is the log energy at which
// that channel passes from display level (r - 1)/255 to r/255; rows 1 to 255 are read, row 0
// is kept for the layout only.
//
// The table is copied in once and never changes, so whether each column is ascending
// (non-decreasing over rows 1 to 255, no NaN) is worked out here once; the lookup then may use
// a binary search on such a column and still give the linear scan's answer.
#pragma once

#include <array>

namespace qel {

class ToneCurveTable {
public:
    static constexpr int kRows = 256;
    static constexpr int kColumns = 3;
    static constexpr int kValueCount = kRows * kColumns;

    // Copies kValueCount floats from `values`, which must not be null.
    explicit ToneCurveTable(const float* values);

    const float* values() const noexcept { return values_.data(); }
    float value(int row, int column) const noexcept { return values_[index(row, column)]; }
    bool isAscending(int column) const noexcept {
        return ascending_[static_cast<unsigned>(column)];
    }

    static constexpr unsigned index(int row, int column) noexcept {
        return static_cast<unsigned>(row * kColumns + column);
    }

private:
    std::array<float, kValueCount> values_{};
    std::array<bool, kColumns> ascending_{};
};

} // namespace qel
