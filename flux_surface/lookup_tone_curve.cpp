#include "lookup_tone_curve.h"

#include "clamp_value.h"
#include "colour_constants.h"

namespace qel {

namespace {

constexpr int kFirstRow = 1;
constexpr int kPastLastRow = ToneCurveTable::kRows;

int firstGreaterRowLinear(const float* values, int column, float logEnergy) {
    int row = kFirstRow;
    while (row < kPastLastRow && !(values[ToneCurveTable::index(row, column)] > logEnergy))
        ++row;
    return row;
}

// The answer lies in [row, row + span - 1] with row 256 standing for "none greater"; each step
// tests the last row of the lower half. 256 candidates take exactly 8 steps, and the row tested
// never exceeds 255.
int firstGreaterRowBinary(const float* values, int column, float logEnergy) {
    int row = kFirstRow;
    for (int half = kPastLastRow / 2; half > 0; half /= 2) {
        if (!(values[ToneCurveTable::index(row + half - 1, column)] > logEnergy)) row += half;
    }
    return row;
}

float levelForRow(int row) {
    return clampValue(static_cast<float>(static_cast<float>(row - 1) * kLevelStep), 0.0f, 1.0f);
}

} // namespace

MFloatVector lookupToneCurve(const ToneCurveTable& table, MFloatVector logEnergy) {
    MFloatVector level;
    for (unsigned c = 0; c < ToneCurveTable::kColumns; ++c) {
        const int column = static_cast<int>(c);
        const int row = table.isAscending(column)
                            ? firstGreaterRowBinary(table.values(), column, logEnergy[c])
                            : firstGreaterRowLinear(table.values(), column, logEnergy[c]);
        level[c] = levelForRow(row);
    }
    return level;
}

MFloatVector lookupToneCurveLinear(const float* values, MFloatVector logEnergy) {
    MFloatVector level;
    for (unsigned c = 0; c < ToneCurveTable::kColumns; ++c)
        level[c] = levelForRow(firstGreaterRowLinear(values, static_cast<int>(c), logEnergy[c]));
    return level;
}

} // namespace qel
