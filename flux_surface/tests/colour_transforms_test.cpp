// Display-side colour operations. Tolerance: none. Every expected value is compared bit for bit
// (any NaN matches any NaN), because the node must reproduce earlier releases exactly.
#include "clamp_value.h"
#include "float_bits.h"
#include "map_by_hls.h"
#include "map_by_rgb.h"
#include "max_component.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using qel::test::sameColour;
using qel::test::sameFloat;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MaxComponent, LargestChannelWithNaNOnlyWinningFromChannelZero) {
    struct Case {
        MFloatVector colour;
        float expected;
    };
    const std::vector<Case> cases = {
        {{1, 3, 2}, 3},    {{-1, -2, -3}, -1}, {{2, 2, 1}, 2},       {{-kInf, -kInf, -5}, -5},
        {{1, kNaN, 0}, 1}, {{1, 0, kNaN}, 1},  {{kNaN, 1, 1}, kNaN},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameFloat(qel::maxComponent(c.colour), c.expected))
            << qel::test::describe(c.colour);
}

TEST(ClampValue, LowerBoundTestedFirstAndNaNEndsLow) {
    struct Case {
        float x, lower, upper, expected;
    };
    const std::vector<Case> cases = {
        {0.25f, 0, 1, 0.25f},
        {1, 0, 1, 1},
        {0, 0, 1, 0},
        {-0.5f, 0, 1, 0},
        {2, 0, 1, 1},
        {kNaN, 0, 1, 0},
        {-kInf, 0, 1, 0},
        {kInf, 0, 1, 1},
        // Crossed bounds: below the lower one gives it, anything else the upper one.
        {0.5f, 1, 0, 1},
        {5, 1, 0, 0},
        {kNaN, 1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameFloat(qel::clampValue(c.x, c.lower, c.upper), c.expected))
            << c.x << " in [" << c.lower << ", " << c.upper << "]";
}

TEST(ClampColor, ClampsEachChannelToItsOwnBounds) {
    const MFloatVector lower(0.1f, 0.2f, 0.3f);
    const MFloatVector upper(0.9f, 0.8f, 0.7f);
    EXPECT_TRUE(sameColour(qel::clampColor({kNaN, 2.0f, 0.5f}, lower, upper),
                           MFloatVector(0.1f, 0.8f, 0.5f)));
    EXPECT_TRUE(sameColour(qel::clampColor({-kInf, 0.2f, kInf}, lower, upper),
                           MFloatVector(0.1f, 0.2f, 0.7f)));
}

enum class Mapping { HLS, RGB };

struct MappingCase {
    const char* name;
    Mapping mapping;
    MFloatVector energy;
    float scale, inverseGamma, contrast, brightness;
    MFloatVector expected;
};

MFloatVector runMapping(Mapping mapping, const MFloatVector& energy, float scale,
                        float inverseGamma, float contrast, float brightness) {
    MFloatVector out(0, 0, 0);
    if (mapping == Mapping::HLS)
        qel::mapByHLS(energy, scale, inverseGamma, contrast, brightness, out);
    else
        qel::mapByRGB(energy, scale, inverseGamma, contrast, brightness, out);
    return out;
}

TEST(DisplayMapping, MatchesReferenceResultsBitForBit) {
    const std::vector<MappingCase> cases = {
        {"HLS keeps channel ratios", Mapping::HLS, {4, 1, 0}, 1, 0.5f, 0, 0, {2, 0.5f, 0}},
        {"RGB curves channels alone", Mapping::RGB, {4, 1, 0}, 1, 0.5f, 0, 0, {2, 1, 0}},
        {"HLS reference scale", Mapping::HLS, {2, 1, 0}, 0.25f, 1, 0, 0, {0.5f, 0.25f, 0}},
        {"RGB reference energy maps to mid-grey",
         Mapping::RGB,
         {2, 1, 4},
         0.25f,
         1,
         0,
         0,
         {0.5f, 0.25f, 1}},
        {"contrast 1 doubles the distance from 0.5",
         Mapping::RGB,
         {0.75f, 0.25f, 0.5f},
         1,
         1,
         1,
         0,
         {1, 0, 0.5f}},
        {"0.5 stays at 0.5 + brightness",
         Mapping::RGB,
         {0.5f, 0.5f, 0.5f},
         1,
         1,
         3.7f,
         0.25f,
         {0.75f, 0.75f, 0.75f}},
        {"contrast -1 flattens", Mapping::HLS, {3, 1, 0}, 1, 1, -1, 0.25f, {0.75f, 0.75f, 0.75f}},
        // Below or at the threshold (strict test), or NaN in the channel that decides:
        // black, then brightness - 0.5 * contrast.
        {"dark energy", Mapping::HLS, {1e-6f, 0, -3}, 1, 0.5f, 1, 0, {-0.5f, -0.5f, -0.5f}},
        {"dark energy with brightness", Mapping::HLS, {0, 0, 0}, 2, 0.4f, 0.5f, 0.25f, {0, 0, 0}},
        {"NaN max counts as dark", Mapping::HLS, {kNaN, 1, 1}, 1, 1, -1, 0.3f, {0.8f, 0.8f, 0.8f}},
        {"NaN channel stays NaN under HLS",
         Mapping::HLS,
         {4, kNaN, 1},
         1,
         0.5f,
         0,
         0,
         {2, kNaN, 0.5f}},
        {"infinite max makes HLS NaN",
         Mapping::HLS,
         {kInf, 1, 0},
         1,
         0.5f,
         0,
         0,
         {kNaN, kNaN, kNaN}},
        {"negative and NaN channels under RGB",
         Mapping::RGB,
         {-1, 4, kNaN},
         1,
         0.5f,
         0,
         0,
         {kNaN, 2, kNaN}},
        {"infinite channel under RGB", Mapping::RGB, {kInf, 0, 1}, 1, 0.5f, 0, 0, {kInf, 0, 1}},
        // Rounded once, after the power and the scale in double: the same formula rounded to
        // float after each step would give 0x1.0a0b02p-1 and 0x1.5171fap-3.
        {"RGB rounds once after power and scale",
         Mapping::RGB,
         {3, 3, 3},
         0.3f,
         0.5f,
         0,
         0,
         {0x1.0a0b04p-1f, 0x1.0a0b04p-1f, 0x1.0a0b04p-1f}},
        {"HLS rounds the factor once",
         Mapping::HLS,
         {1, 3, 0},
         0.3f,
         1 / 2.2f,
         0,
         0,
         {0x1.5171f8p-3f, 3 * 0x1.5171f8p-3f, 0}},
        // (0.3 - 0.5) * 1.3 + 0.01 + 0.5 = 0.25 exactly; float steps would give 0x1.000004p-2.
        {"contrast step rounds once",
         Mapping::RGB,
         {0.3f, 0.3f, 0.3f},
         1,
         1,
         0.3f,
         0.01f,
         {0.25f, 0.25f, 0.25f}},
    };
    for (const MappingCase& c : cases) {
        EXPECT_TRUE(sameColour(
            runMapping(c.mapping, c.energy, c.scale, c.inverseGamma, c.contrast, c.brightness),
            c.expected))
            << c.name;
    }
}

// Equal channels with contrast and brightness at work, where the rounding of each curved
// channel to single precision shows: every channel must come out the same, in the optimised
// build too (a vectorised pair of channels once kept the unrounded double). Scale and inverse
// gamma are those of the shader's defaults: gamma 2.5, reference energy 0.5.
TEST(DisplayMapping, EqualChannelsRoundAlikeWithContrastAndBrightness) {
    const float scale = 0x1.51cb46p-1f;        // float(0.5 / float(0.5 ^ 0.4f))
    const float inverseGamma = 0x1.99999ap-2f; // float(1 / 2.5f)
    struct Case {
        float energy, contrast, brightness, rgb, hls;
    };
    // RGB: c = float(e ^ inverseGamma * scale); out = float((c - 0.5) * (contrast + 1) +
    // brightness + 0.5). The first two sit next to the contrast cancellation.
    const std::vector<Case> cases = {
        {0.08838942f, 1, 0, 0x1.48p-19f, 0x1.48p-19f},      // c = 0x1.000052p-2
        {0.04f, 0.5f, 0, 0x1.7a38p-6f, 0x1.7a38p-6f},       // c = 0x1.74dap-3
        {0.3f, 0.7f, 0.15f, 0x1.f8be7ep-2f, 0x1.f8be8p-2f}, // c = 0x1.a160fep-2
        {2, 0.25f, 0.1f, 0x1.102d1ap+0f, 0x1.102d1ap+0f},   // c = 0x1.bdb8cep-1
    };
    for (const Case& c : cases) {
        const MFloatVector energy(c.energy, c.energy, c.energy);
        EXPECT_TRUE(sameColour(
            runMapping(Mapping::RGB, energy, scale, inverseGamma, c.contrast, c.brightness),
            MFloatVector(c.rgb, c.rgb, c.rgb)))
            << "RGB " << c.energy << " contrast " << c.contrast;
        EXPECT_TRUE(sameColour(
            runMapping(Mapping::HLS, energy, scale, inverseGamma, c.contrast, c.brightness),
            MFloatVector(c.hls, c.hls, c.hls)))
            << "HLS " << c.energy << " contrast " << c.contrast;
    }
}

TEST(DisplayMapping, DarkColourGivesBrightnessMinusHalfContrast) {
    const std::vector<std::pair<float, float>> contrastBrightness = {
        {0, 0}, {1, 0}, {0.5f, 0.25f}, {-1, 0.2f}, {3, -0.5f}};
    for (const auto& [contrast, brightness] : contrastBrightness) {
        const float expected = brightness - 0.5f * contrast;
        EXPECT_TRUE(
            sameColour(runMapping(Mapping::HLS, {1e-6f, 1e-7f, -2}, 1, 0.4f, contrast, brightness),
                       MFloatVector(expected, expected, expected)))
            << contrast << ", " << brightness;
    }
}

TEST(DisplayMapping, OutputMayBeTheEnergyItself) {
    for (Mapping mapping : {Mapping::HLS, Mapping::RGB}) {
        const MFloatVector energy(4, 1, 0.25f);
        const MFloatVector separate = runMapping(mapping, energy, 0.3f, 0.45f, 0.2f, 0.1f);
        MFloatVector inPlace = energy;
        float scale = 0.3f, inverseGamma = 0.45f, contrast = 0.2f, brightness = 0.1f;
        if (mapping == Mapping::HLS)
            qel::mapByHLS(inPlace, scale, inverseGamma, contrast, brightness, inPlace);
        else
            qel::mapByRGB(inPlace, scale, inverseGamma, contrast, brightness, inPlace);
        EXPECT_TRUE(sameColour(inPlace, separate));
    }
}

} // namespace
