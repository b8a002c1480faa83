// The host API's value types as plug-ins use them: strings, arrays, float vectors, statuses,
// type ids and the status-checking macros.
#include <maya/MFloatVector.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypeId.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> pieces(const MStringArray& array) {
    std::vector<std::string> out;
    for (unsigned int i = 0; i < array.length(); ++i)
        out.emplace_back(array[i].asChar());
    return out;
}

TEST(HostString, SubstringIndexAndSplit) {
    const MString s("shader/surface/flux");
    EXPECT_STREQ(s.substring(0, 5).asChar(), "shader") << "both ends included";
    EXPECT_STREQ(s.substring(7, 100).asChar(), "surface/flux") << "end clamped";
    EXPECT_STREQ(s.substring(5, 4).asChar(), "");
    EXPECT_EQ(s.index('/'), 6);
    EXPECT_EQ(s.rindex('/'), 14);
    EXPECT_EQ(s.index('#'), -1);

    const struct {
        const char* text;
        std::vector<std::string> parts;
    } splits[] = {
        {"a/b/c", {"a", "b", "c"}},
        {"//a//b/", {"a", "b"}},
        {"", {}},
        {"abc", {"abc"}},
    };
    for (const auto& c : splits) {
        MStringArray parts;
        EXPECT_TRUE(MString(c.text).split('/', parts));
        EXPECT_EQ(pieces(parts), c.parts) << c.text;
    }
}

TEST(HostString, NumbersReadOnlyWhenTheWholeTextIsOne) {
    const struct {
        const char* text;
        bool isInt, isShort, isUnsigned, isDouble;
        int asInt;
        double asDouble;
    } cases[] = {
        {"42", true, true, true, true, 42, 42.0},
        {" -7 ", true, true, false, true, -7, -7.0},
        {"70000", true, false, true, true, 70000, 70000.0},
        {"2.5", false, false, false, true, 0, 2.5},
        {"1e3", false, false, false, true, 0, 1000.0},
        {"12abc", false, false, false, false, 0, 0.0},
        {"", false, false, false, false, 0, 0.0},
        {"99999999999", false, false, false, true, 0, 99999999999.0},
    };
    for (const auto& c : cases) {
        const MString s(c.text);
        EXPECT_EQ(s.isInt(), c.isInt) << c.text;
        EXPECT_EQ(s.isShort(), c.isShort) << c.text;
        EXPECT_EQ(s.isUnsigned(), c.isUnsigned) << c.text;
        EXPECT_EQ(s.isDouble(), c.isDouble) << c.text;
        EXPECT_EQ(s.asInt(), c.asInt) << c.text;
        EXPECT_EQ(s.asDouble(), c.asDouble) << c.text;
    }
    EXPECT_FALSE(MString("1e300").isFloat()) << "beyond float range";
    EXPECT_FLOAT_EQ(MString("0.25").asFloat(), 0.25f);
}

TEST(HostString, BuildingAndComparing) {
    MString s = "gain";
    s += 2;
    s += "/";
    s += 0.5;
    EXPECT_STREQ(s.asChar(), "gain2/0.5");
    EXPECT_TRUE("x" + MString("y") == "xy");
    EXPECT_TRUE(MString("a") != MString("b"));
    EXPECT_FALSE(MString("a") == static_cast<const char*>(nullptr));
    MString mixed("MiXeD");
    EXPECT_STREQ(mixed.toUpperCase().asChar(), "MIXED");
    EXPECT_STREQ(mixed.toLowerCase().asChar(), "mixed");
    const char bytes[] = {'a', '\0', 'b'};
    EXPECT_EQ(MString(bytes, 3).length(), 3u) << "a length keeps embedded NULs";
    MString copy(s);
    copy.clear();
    EXPECT_EQ(copy.length(), 0u);
    EXPECT_STREQ(s.asChar(), "gain2/0.5") << "copies do not share text";
    MString precise;
    EXPECT_TRUE(precise.set(3.14159, 2));
    EXPECT_STREQ(precise.asChar(), "3.14");
}

// Names up to 47 characters are kept in place, longer texts on the heap: every operation
// must give the same text on either side of that line and when it crosses it.
TEST(HostString, TextsOnEitherSideOfTheInlineCapacity) {
    const auto text = [](std::size_t n, char first) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i)
            t += static_cast<char>(first + static_cast<char>(i % 26));
        return t;
    };
    const auto same = [](const MString& s, const std::string& want) {
        return s.length() == want.size() && std::string(s.asChar(), s.length()) == want &&
               s.asChar()[s.length()] == '\0';
    };
    const struct {
        std::size_t first, second;
    } cases[] = {{0, 47}, {46, 1}, {47, 0}, {47, 1}, {20, 30}, {48, 48}, {100, 3}, {3, 100}};
    for (const auto& c : cases) {
        const std::string a = text(c.first, 'a'), b = text(c.second, 'A');
        const std::string where = std::to_string(c.first) + "+" + std::to_string(c.second);
        MString s(a.data(), static_cast<int>(a.size()));
        const MString t(b.c_str());
        MString copy(s);
        EXPECT_TRUE(same(copy, a)) << where;
        s += t;
        EXPECT_TRUE(same(s, a + b)) << where << ": append";
        EXPECT_TRUE(same(copy, a)) << where << ": a copy keeps its own text";
        EXPECT_TRUE(s == MString((a + b).c_str()) && s == (a + b).c_str()) << where;
        s += s;
        EXPECT_TRUE(same(s, a + b + a + b)) << where << ": appended to itself";
        const MString& self = s;
        s = self;
        EXPECT_TRUE(same(s, a + b + a + b)) << where << ": assigned to itself";
        s = t; // a heap text given a short one, and back
        EXPECT_TRUE(same(s, b) && s == t) << where << ": assigned";
        copy = s + a.c_str();
        EXPECT_TRUE(same(copy, b + a)) << where;
        EXPECT_TRUE(same(copy.substring(static_cast<int>(b.size()), 1000), a)) << where;
        s.set(a.c_str());
        EXPECT_TRUE(same(s, a)) << where << ": set";
        s.clear();
        EXPECT_TRUE(same(s, "")) << where << ": cleared";
    }
    // Every length to past the inline capacity: short texts are copied in pieces of 4, 8
    // and 16 characters.
    for (std::size_t n = 0; n <= 49; ++n) {
        const std::string a = text(n, 'a');
        EXPECT_TRUE(same(MString(a.c_str()), a)) << n;
        EXPECT_TRUE(same(MString(a.data(), static_cast<int>(n)), a)) << n;
    }
    // Embedded NULs and split on a text well past the inline capacity.
    std::string long_ = text(60, 'a');
    long_[50] = '\0';
    const MString withNul(long_.data(), static_cast<int>(long_.size()));
    EXPECT_TRUE(same(withNul, long_));
    EXPECT_EQ(withNul.rindex('\0'), 50);
    EXPECT_FALSE(withNul == MString(long_.c_str())) << "the NUL and what follows count";
    MStringArray parts;
    EXPECT_TRUE(MString((text(40, 'a') + "/" + text(50, 'b') + "/x").c_str()).split('/', parts));
    EXPECT_EQ(pieces(parts), (std::vector<std::string>{text(40, 'a'), text(50, 'b'), "x"}));
}

TEST(HostArrays, EditingAndSubscripts) {
    MStringArray a(2, MString("x"));
    EXPECT_TRUE(a.append("z"));
    EXPECT_TRUE(a.insert("y", 2));
    EXPECT_EQ(pieces(a), (std::vector<std::string>{"x", "x", "y", "z"}));
    EXPECT_TRUE(a.remove(0));
    EXPECT_FALSE(a.remove(3)) << "past the end";
    EXPECT_FALSE(a.insert("w", 4)) << "past the end";
    EXPECT_FALSE(a.set(MString("w"), 3)) << "past the end";
    a[0] = "first";
    EXPECT_EQ(pieces(a), (std::vector<std::string>{"first", "y", "z"}));
    const MStringArray copy = a;
    EXPECT_TRUE(a.setLength(1));
    EXPECT_EQ(copy.length(), 3u) << "copies do not share elements";

    MPlugArray plugs;
    EXPECT_EQ(plugs.length(), 0u);
    EXPECT_TRUE(plugs.append(MPlug()));
    EXPECT_TRUE(plugs.setLength(3));
    EXPECT_EQ(plugs.length(), 3u);
    EXPECT_TRUE(plugs[2].isNull());
    EXPECT_TRUE(plugs.clear());
    EXPECT_EQ(plugs.length(), 0u);
}

TEST(HostFloatVector, Arithmetic) {
    const MFloatVector a(1.0f, 2.0f, 3.0f);
    const MFloatVector b(4.0f, 5.0f, 6.0f);
    EXPECT_EQ(a + b, MFloatVector(5.0f, 7.0f, 9.0f));
    EXPECT_EQ(b - a, MFloatVector(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(-a, MFloatVector(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, MFloatVector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2 * a, MFloatVector(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(0.5 * a, MFloatVector(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(b / 2.0f, MFloatVector(2.0f, 2.5f, 3.0f));
    EXPECT_EQ(a * b, 32.0f) << "dot product";
    EXPECT_EQ(MFloatVector::xAxis ^ MFloatVector::yAxis, MFloatVector::zAxis) << "cross product";
    MFloatVector c = a;
    c += b;
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, MFloatVector(2.5f, 3.5f, 4.5f));
    float xyz[3] = {0, 0, 0};
    EXPECT_TRUE(a.get(xyz));
    EXPECT_EQ(MFloatVector(xyz), a);
    EXPECT_EQ(MFloatVector(1.0f, 2.0f).z, 0.0f);
    EXPECT_EQ(a(1), 2.0f);
    EXPECT_EQ(MFloatVector::zero, MFloatVector());
    EXPECT_EQ(MFloatVector::zNegAxis, -MFloatVector::zAxis);
}

TEST(HostFloatVector, LengthsAndAngles) {
    const MFloatVector v(3.0f, 0.0f, 4.0f);
    EXPECT_EQ(v.length(), 5.0f);
    EXPECT_TRUE(v.normal().isEquivalent(MFloatVector(0.6f, 0.0f, 0.8f)));
    MFloatVector zero;
    EXPECT_FALSE(zero.normalize()) << "no direction to keep";
    EXPECT_EQ(zero, MFloatVector());
    EXPECT_NEAR(MFloatVector::xAxis.angle(MFloatVector::yAxis), std::acos(0.0f), 1e-6);
    EXPECT_EQ(zero.angle(v), 0.0f);
    EXPECT_TRUE(v.isParallel(-2.0f * v)) << "either way";
    EXPECT_FALSE(v.isParallel(MFloatVector::yAxis));
    EXPECT_FALSE(v.isEquivalent(v + MFloatVector(0.0f, 0.1f, 0.0f)));
}

MStatus passOn(MStatus status, int& reached) {
    CHECK_MSTATUS_AND_RETURN_IT(status);
    ++reached;
    return MS::kSuccess;
}

int returnValue(MStatus status) {
    CHECK_MSTATUS_AND_RETURN(status, -1);
    CHECK_MSTATUS(status);
    return 1;
}

TEST(HostStatus, ComparisonsAndCheckingMacros) {
    MStatus st(MStatus::kNotFound);
    EXPECT_TRUE(MStatus::kNotFound == st);
    EXPECT_TRUE(MStatus::kSuccess != st);
    EXPECT_TRUE(st.error());
    EXPECT_FALSE(st);
    bool asBool = MStatus();
    EXPECT_TRUE(asBool) << "converts to bool implicitly";
    st.clear();
    EXPECT_FALSE(st.error());
    EXPECT_TRUE(MFAIL(MS::kNotFound));
    EXPECT_FALSE(MFAIL(st));

    int reached = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(passOn(MS::kInvalidParameter, reached), MS::kInvalidParameter);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reached, 0);
    EXPECT_NE(printed.find("\nAPI error detected in "), std::string::npos) << printed;
    EXPECT_NE(printed.find("host_api_values_test.cpp at line "), std::string::npos) << printed;
    EXPECT_NE(printed.find("kInvalidParameter"), std::string::npos) << printed;
    EXPECT_EQ(passOn(MS::kSuccess, reached), MS::kSuccess);
    EXPECT_EQ(reached, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(returnValue(MS::kFailure), -1);
    EXPECT_EQ(returnValue(MS::kSuccess), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("kSuccess"), std::string::npos)
        << "success prints nothing";
}

TEST(HostTypeId, PrefixAndId) {
    EXPECT_EQ(MTypeId(0x0007F000, 0x10).id(), 0x07F00010u);
    EXPECT_EQ(MTypeId(0x1234u), MTypeId(0x12, 0x34));
    EXPECT_NE(MTypeId(1, 2), MTypeId(2, 1));
}

} // namespace
