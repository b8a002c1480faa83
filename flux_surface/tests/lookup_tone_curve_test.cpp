// Tone-curve lookup: levels at and around the row thresholds, and the fast path (binary search
// on ascending columns) against the plain row-by-row scan. Tolerance: none; levels are compared
// bit for bit with (r - 1) * 0.003921569f.
#include "float_bits.h"
#include "lookup_tone_curve.h"
#include "tone_curve_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using qel::ToneCurveTable;
using qel::test::sameColour;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kRows = ToneCurveTable::kRows;
constexpr int kValues = ToneCurveTable::kValueCount;

float level(int steps) {
    return static_cast<float>(steps) * 0.003921569f;
}

// Row r holds r in every column; row 0 holds what must never matter.
std::array<float, kValues> stepTable() {
    std::array<float, kValues> values{};
    for (int r = 1; r < kRows; ++r)
        for (int c = 0; c < 3; ++c)
            values[ToneCurveTable::index(r, c)] = static_cast<float>(r);
    values[0] = kNaN;
    values[1] = kInf;
    values[2] = -kInf;
    return values;
}

TEST(LookupToneCurve, TopLevelIsExactlyOne) {
    EXPECT_EQ(level(255), 1.0f);
}

TEST(LookupToneCurve, LevelsAtAndAroundThresholds) {
    struct Case {
        float logEnergy;
        int steps;
    };
    const std::vector<Case> cases = {
        {0.5f, 0},     {std::nextafter(1.0f, 0.0f), 0},
        {1, 1},        {1.5f, 1},
        {128, 128},    {std::nextafter(128.0f, 0.0f), 127},
        {254.5f, 254}, {255, 255},
        {1e30f, 255},  {-kInf, 0},
        {kInf, 255},   {kNaN, 255},
        {-1e30f, 0},
    };
    const std::array<float, kValues> values = stepTable();
    const ToneCurveTable table(values.data());
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(table.isAscending(c)) << "row 0 must not count";

    for (const Case& k : cases) {
        // Each case in a different channel position as well, to catch column mix-ups.
        const MFloatVector logEnergy(k.logEnergy, 0.5f, kNaN);
        const MFloatVector expected(level(k.steps), 0, 1);
        EXPECT_TRUE(sameColour(qel::lookupToneCurve(table, logEnergy), expected)) << k.logEnergy;
        EXPECT_TRUE(sameColour(qel::lookupToneCurveLinear(values.data(), logEnergy), expected))
            << k.logEnergy;
        EXPECT_NEAR(level(k.steps), k.steps / 255.0, 1e-6);
    }
}

TEST(LookupToneCurve, UnorderedColumnTakesFirstGreaterRow) {
    std::array<float, kValues> values = stepTable();
    for (int r = 1; r < kRows; ++r) {
        values[ToneCurveTable::index(r, 0)] = static_cast<float>(kRows - r); // descending
        values[ToneCurveTable::index(r, 2)] = r == 1 ? kNaN : static_cast<float>(r);
    }
    values[ToneCurveTable::index(200, 1)] = -5; // one dip
    const ToneCurveTable table(values.data());
    EXPECT_FALSE(table.isAscending(0));
    EXPECT_FALSE(table.isAscending(1));
    EXPECT_FALSE(table.isAscending(2));

    // Red: row 1 (255) is already greater than 0. Green: the dip is skipped for 150 -> row 151.
    // Blue: a NaN threshold never counts as greater.
    EXPECT_TRUE(sameColour(qel::lookupToneCurve(table, {0, 150, 0.5f}),
                           MFloatVector(0, level(150), level(1))));
    EXPECT_TRUE(sameColour(qel::lookupToneCurve(table, {300, 250, -kInf}),
                           MFloatVector(1, level(250), level(1))));
}

// Tables of the kinds that meet the fast path: ascending with plateaus and infinities, the same
// with one fault (a NaN or a swapped pair), and noise. Queries hit thresholds exactly, one ulp
// either side, infinities and NaN.
TEST(LookupToneCurve, BinarySearchEqualsLinearScan) {
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> uniform(-20.0f, 20.0f);
    std::uniform_int_distribution<int> coarse(-8, 8);
    std::uniform_int_distribution<int> anyRow(1, kRows - 1);
    const std::array<float, 6> specials = {kNaN, kInf, -kInf, 0.0f, -0.0f, 1e-30f};
    int ascendingColumns = 0;
    int unorderedColumns = 0;
    std::array<bool, 3> ascendingExpected{};

    for (int trial = 0; trial < 300; ++trial) {
        std::array<float, kValues> values{};
        for (int c = 0; c < 3; ++c) {
            std::vector<float> column(kRows - 1);
            for (float& v : column)
                v = static_cast<float>(coarse(random)) * 0.5f;
            // Columns of one table differ in kind, so mixed tables are covered as well.
            const int kind = (trial + c) % 4;
            if (kind != 3) std::sort(column.begin(), column.end());
            if (trial % 5 == 0) column.front() = -kInf;
            if (trial % 7 == 0) column.back() = kInf;
            if (kind == 1) column[static_cast<std::size_t>(anyRow(random) - 1)] = kNaN;
            if (kind == 2) std::swap(column[10], column[200]);
            for (int r = 1; r < kRows; ++r)
                values[ToneCurveTable::index(r, c)] = column[static_cast<std::size_t>(r - 1)];
            values[ToneCurveTable::index(0, c)] = uniform(random);

            const bool ascending =
                std::none_of(column.begin(), column.end(), [](float v) { return std::isnan(v); }) &&
                std::is_sorted(column.begin(), column.end());
            (ascending ? ascendingColumns : unorderedColumns)++;
            ascendingExpected[static_cast<std::size_t>(c)] = ascending;
        }
        const ToneCurveTable table(values.data());
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(table.isAscending(c), ascendingExpected[static_cast<std::size_t>(c)]);

        std::vector<float> queries(specials.begin(), specials.end());
        for (int q = 0; q < 40; ++q) {
            const float hit = values[ToneCurveTable::index(anyRow(random), q % 3)];
            queries.push_back(hit);
            queries.push_back(std::nextafter(hit, kInf));
            queries.push_back(std::nextafter(hit, -kInf));
            queries.push_back(uniform(random));
        }
        for (std::size_t q = 0; q + 2 < queries.size(); ++q) {
            const MFloatVector logEnergy(queries[q], queries[q + 1], queries[q + 2]);
            ASSERT_TRUE(sameColour(qel::lookupToneCurve(table, logEnergy),
                                   qel::lookupToneCurveLinear(values.data(), logEnergy)))
                << "trial " << trial << " query " << qel::test::describe(logEnergy);
        }
    }
    EXPECT_GT(ascendingColumns, 100);
    EXPECT_GT(unorderedColumns, 100);
}

} // namespace
