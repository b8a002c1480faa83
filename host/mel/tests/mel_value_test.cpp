#include "mel_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace qel::mel {
namespace {

TEST(ValueFormat, ShortestTextAtEachPrecision) {
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(), ""},
        {Value::ofFloat(0.3f), "0.3"},
        {Value::ofFloat(0.1f), "0.1"},
        {Value::ofFloat(1e-06f), "1e-06"},
        {Value::ofFloat(100.0f), "100"},
        {Value::ofFloat(-2.5f), "-2.5"},
        // Doubles keep every digit they need, e.g. float limits widened to double.
        {Value::ofDouble(3.1415929794311523), "3.1415929794311523"},
        {Value::ofDouble(0.009999999776482582), "0.009999999776482582"},
        {Value::ofDouble(static_cast<double>(0.3f)), "0.30000001192092896"},
        {Value::ofDouble(1.0), "1"},
        {Value::ofInt(0), "0"},
        {Value::ofInt(-17), "-17"},
        {Value::ofInt(std::numeric_limits<int>::min()), "-2147483648"},
        {Value::ofBool(true), "1"},
        {Value::ofBool(false), "0"},
        {Value::ofString("a b\n"), "a b\n"},
        {Value::ofStrings({"n1", "n2", "n3"}), "n1 n2 n3"},
        {Value::ofFloats({0.5f, 1.0f, 0.3f}), "0.5 1 0.3"},
        {Value::ofArray(
             {Value::ofInt(1), Value::ofBool(false), Value::ofString("s"), Value::ofDouble(0.25)}),
         "1 0 s 0.25"},
        {Value::ofStrings({}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.format(), c.text) << c.text;
}

TEST(ValueFormat, ReadsBackToTheSameValue) {
    for (float f : {0.3f, 1.0f / 3.0f, 123456.79f, std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::max()}) {
        EXPECT_EQ(std::stof(Value::ofFloat(f).format()), f);
        const double d = static_cast<double>(f) / 7.0;
        EXPECT_EQ(std::stod(Value::ofDouble(d).format()), d);
    }
}

TEST(Value, EqualityComparesKindAndContent) {
    EXPECT_EQ(Value::ofStrings({"a"}), Value::ofArray({Value::ofString("a")}));
    EXPECT_NE(Value::ofInt(1), Value::ofBool(true));
    EXPECT_NE(Value::ofFloat(1.0f), Value::ofDouble(1.0));
    EXPECT_NE(Value::ofStrings({"a"}), Value::ofStrings({"a", "b"}));
}

} // namespace
} // namespace qel::mel
