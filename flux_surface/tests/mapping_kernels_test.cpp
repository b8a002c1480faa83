// The display and tone-curve mappings as kernels: parameters made from the settings, then a
// pure function of the energy. Expected values are compared bit for bit.
#include "display_mapping.h"
#include "float_bits.h"
#include "tone_curve_mapping.h"
#include "tone_curve_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using qel::test::sameColour;
using qel::test::sameFloat;

constexpr float kPi = 3.141593f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gamma 1, reference energy 2 (scale 0.25), no pi, by RGB: the worked example.
qel::DisplaySettings example() {
    qel::DisplaySettings s;
    s.gamma = 1.0f;
    s.referenceEnergy = 2.0f;
    s.illuminanceSwitch = false;
    return s;
}

TEST(DisplayMappingKernel, ParametersFloorAndScaleAsDocumented) {
    struct Case {
        float gamma, referenceEnergy, inverseGamma, scale;
    };
    const std::vector<Case> cases = {
        {1.0f, 2.0f, 1.0f, 0.25f},          {0.0f, 1.0f, 1.0f / 0.0001f, 0.5f}, // gamma floored
        {kNaN, 1.0f, 1.0f / 0.0001f, 0.5f},                                     // NaN floored too
        {1.0f, 0.0f, 1.0f, 0.5f / 0.0001f}, // reference energy floored
        {2.0f, 0.25f, 0.5f, 1.0f},          // sqrt(0.25) = 0.5 maps to 0.5
    };
    for (const Case& c : cases) {
        qel::DisplaySettings s;
        s.gamma = c.gamma;
        s.referenceEnergy = c.referenceEnergy;
        const qel::DisplayMapping m(s);
        EXPECT_TRUE(sameFloat(m.inverseGamma(), c.inverseGamma)) << c.gamma;
        EXPECT_TRUE(sameFloat(m.scale(), c.scale)) << c.gamma << " " << c.referenceEnergy;
    }
}

TEST(DisplayMappingKernel, EachStepAsDocumented) {
    struct Case {
        const char* what;
        void (*change)(qel::DisplaySettings&);
        MFloatVector energy, expected;
    };
    const std::vector<Case> cases = {
        {"worked example", [](qel::DisplaySettings&) {}, {2, 1, 4}, {0.5f, 0.25f, 1}},
        {"divided by pi",
         [](qel::DisplaySettings& s) { s.illuminanceSwitch = true; },
         {2, 1, 4},
         {2.0f / kPi * 0.25f, 1.0f / kPi * 0.25f, 4.0f / kPi * 0.25f}},
        {"colour coefficient",
         [](qel::DisplaySettings& s) {
             s.useColorCoefficient = true;
             s.colorCoefficient = MFloatVector(0.5f, 1, 0.25f);
         },
         {2, 1, 4},
         {0.25f, 0.25f, 0.25f}},
        {"reference coefficient",
         [](qel::DisplaySettings& s) { s.referenceEnergyCoefficient = 2; },
         {2, 1, 4},
         {1, 0.5f, 1}},
        {"by HLS wins over by RGB",
         [](qel::DisplaySettings& s) {
             s.byHLS = true; // by RGB would give (1, 1, 0)
             s.gamma = 2;
             s.referenceEnergy = 0.25f;
         },
         {4, 1, 0},
         {1, 0.5f, 0}},
        {"by HLS when neither",
         [](qel::DisplaySettings& s) { s.byRGB = false; },
         {0, 0, 2e-7f},
         {0, 0, 0}},
        {"balances clamp, NaN to black",
         [](qel::DisplaySettings& s) {
             s.gamma = 2;
             s.black = MFloatVector(0.1f, 0.1f, 0.1f);
             s.white = MFloatVector(0.3f, 0.3f, 0.3f);
         },
         {-1, 0.04f, 100},
         {0.1f, 0.1f, 0.3f}},
    };
    for (const Case& c : cases) {
        qel::DisplaySettings s = example();
        c.change(s);
        EXPECT_TRUE(sameColour(qel::DisplayMapping(s).apply(c.energy), c.expected)) << c.what;
    }
}

TEST(ToneCurveMappingKernel, ExposesTakesTheLogAndLooksUp) {
    // Every column: row r passes to level r/255 at log energy (r - 128) / 20.
    std::vector<float> rows(qel::ToneCurveTable::kValueCount);
    for (int r = 0; r < qel::ToneCurveTable::kRows; ++r)
        for (int c = 0; c < qel::ToneCurveTable::kColumns; ++c)
            rows[qel::ToneCurveTable::index(r, c)] = static_cast<float>(r - 128) * 0.05f;
    const qel::ToneCurveTable table(rows.data());
    constexpr float kStep = 0.003921569f;

    qel::ToneCurveSettings s;
    s.lensCompensatingCoef = 1;
    s.lensSteRadian = 1;
    s.illuminanceSwitch = false;
    // ln 1 = 0 first falls below row 129; ln 0 = -inf gives 0; ln of a negative is NaN: 1.
    EXPECT_TRUE(
        sameColour(qel::ToneCurveMapping(s, table).apply({1, 0, -1}), {128.0f * kStep, 0, 1}));
    s.exposureValue = 1; // ln 2 = 0.693 falls below row 142
    EXPECT_TRUE(sameFloat(qel::ToneCurveMapping(s, table).factor(), 2.0f));
    EXPECT_TRUE(sameColour(qel::ToneCurveMapping(s, table).apply({1, 1, 1}),
                           {141.0f * kStep, 141.0f * kStep, 141.0f * kStep}));
    s.exposureValue = 0;
    s.illuminanceSwitch = true; // pi first: ln(pi / 3.141593) is just below 0
    EXPECT_TRUE(sameColour(qel::ToneCurveMapping(s, table).apply({kPi, kPi, kPi}),
                           {128.0f * kStep, 128.0f * kStep, 128.0f * kStep}));
    // The factor is one rounding of the product in double, in the documented order.
    s.lensSteRadian = 0.785398f;
    s.lensCompensatingCoef = 0.838f;
    s.exposureValue = 0.5f;
    const auto factor = static_cast<float>(std::pow(2.0, 0.5) * static_cast<double>(0.785398f) *
                                           static_cast<double>(0.838f));
    EXPECT_TRUE(sameFloat(qel::ToneCurveMapping(s, table).factor(), factor));
}

} // namespace
