// MArgList: a command's arguments read as the types a command asks for; what does not fit is
// refused and leaves the output alone. MSyntax and the parsers that read a call by it.
#include <maya/MAngle.h>
#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MArgParser.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MVector.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

MArgList argsOf(std::initializer_list<const char*> texts) {
    MArgList args;
    for (const char* t : texts)
        EXPECT_TRUE(args.addArg(MString(t)));
    return args;
}

TEST(HostApiArgList, ScalarsReadOrRefused) {
    struct Row {
        const char* text;
        bool intOk;
        int intValue;
        bool doubleOk;
        double doubleValue;
        bool boolOk;
        bool boolValue;
    };
    const Row rows[] = {
        {"3", true, 3, true, 3.0, true, true},
        {"-7", true, -7, true, -7.0, true, true},
        {"+2", true, 2, true, 2.0, true, true},
        {"0", true, 0, true, 0.0, true, false},
        {"2.5", false, 0, true, 2.5, true, true},
        {"1e3", false, 0, true, 1000.0, true, true},
        {"2147483648", false, 0, true, 2147483648.0, true, true}, // beyond an int
        {"on", false, 0, false, 0.0, true, true},
        {"no", false, 0, false, 0.0, true, false},
        {"12abc", false, 0, false, 0.0, false, false}, // all of it must be the number
        {"", false, 0, false, 0.0, false, false},
        {"inf", false, 0, false, 0.0, false, false},
    };
    for (const Row& r : rows) {
        const MArgList args = argsOf({r.text});
        int i = 99;
        double d = 99.0;
        bool b = true;
        EXPECT_EQ(bool(args.get(0, i)), r.intOk) << r.text;
        EXPECT_EQ(i, r.intOk ? r.intValue : 99) << r.text;
        EXPECT_EQ(bool(args.get(0, d)), r.doubleOk) << r.text;
        EXPECT_EQ(d, r.doubleOk ? r.doubleValue : 99.0) << r.text;
        EXPECT_EQ(bool(args.get(0, b)), r.boolOk) << r.text;
        if (r.boolOk) {
            EXPECT_EQ(b, r.boolValue) << r.text;
        }
        EXPECT_EQ(std::string(args.asString(0).asChar()), r.text);
    }
    MStatus status;
    (void)argsOf({"1"}).asInt(1, &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter); // past the end
}

TEST(HostApiArgList, FlagsAndRuns) {
    const MArgList args = argsOf({"-v", "1", "-2", "3", "-strings", "a", "b", "-n", "4"});
    // A negative number is a value, not a flag.
    EXPECT_EQ(args.flagIndex("v"), 0u);
    EXPECT_EQ(args.flagIndex("s", "strings"), 4u);
    EXPECT_EQ(args.flagIndex("n", "number"), 7u);
    EXPECT_EQ(args.flagIndex("2"), MArgList::kInvalidArgIndex);
    EXPECT_EQ(args.flagIndex("x", "extra"), MArgList::kInvalidArgIndex);

    unsigned int at = 1;
    const MVector v = args.asVector(at);
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(v, MVector(1, -2, 3));
    at = 5;
    MStringArray strings;
    ASSERT_TRUE(args.get(at, strings));
    EXPECT_EQ(strings.length(), 2u);
    EXPECT_EQ(at, 7u); // stopped at -n
    at = 5;
    MIntArray ints;
    EXPECT_FALSE(args.get(at, ints)); // "a" is no int: nothing read, the index stays
    EXPECT_EQ(at, 5u);
    at = 2;
    MPoint p;
    EXPECT_FALSE(args.get(at, p, 3)); // runs into -strings
    EXPECT_EQ(at, 2u);
}

TEST(HostApiArgList, AddedValuesReadBack) {
    MArgList args;
    ASSERT_TRUE(args.addArg(true));
    ASSERT_TRUE(args.addArg(-4));
    ASSERT_TRUE(args.addArg(0.1));
    ASSERT_TRUE(args.addArg(MVector(1.5, 2, 3)));
    ASSERT_TRUE(args.addArg(MDistance(2.0, MDistance::uiUnit())));
    ASSERT_TRUE(args.addArg(MAngle(90.0, MAngle::uiUnit())));
    EXPECT_EQ(args.length(), 8u);
    EXPECT_TRUE(args.asBool(0));
    EXPECT_EQ(args.asInt(1), -4);
    EXPECT_EQ(args.asDouble(2), 0.1); // the shortest text that reads back the same
    unsigned int at = 3;
    EXPECT_EQ(args.asVector(at), MVector(1.5, 2, 3));
    EXPECT_DOUBLE_EQ(args.asDistance(6).as(MDistance::uiUnit()), 2.0);
    EXPECT_DOUBLE_EQ(args.asAngle(7).as(MAngle::uiUnit()), 90.0);

    // Copies are their own.
    MArgList copy(args);
    ASSERT_TRUE(copy.addArg(MString("more")));
    EXPECT_EQ(args.length(), 8u);
    args = copy;
    EXPECT_EQ(args.length(), 9u);

    MArgList matrix;
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(matrix.addArg(i));
    at = 0;
    MMatrix m;
    ASSERT_TRUE(matrix.get(at, m));
    EXPECT_EQ(at, 16u);
    EXPECT_EQ(m(1, 2), 6.0); // row by row
}

} // namespace

namespace {

TEST(HostApiSyntax, DeclarationsRefusedOrKept) {
    MSyntax syntax;
    EXPECT_TRUE(syntax.addFlag("n", "number", MSyntax::kLong));
    // A name taken by either of its names, an unusable type, no selection.
    EXPECT_EQ(syntax.addFlag("n", "other").statusCode(), MStatus::kFailure);
    EXPECT_EQ(syntax.addFlag("x", "number").statusCode(), MStatus::kFailure);
    EXPECT_EQ(syntax.addFlag("i", "invalid", MSyntax::kInvalidArgType).statusCode(),
              MStatus::kInvalidParameter);
    EXPECT_EQ(syntax.addFlag("sel", "selection", MSyntax::kSelectionItem).statusCode(),
              MStatus::kNotImplemented);
    EXPECT_EQ(syntax.setObjectType(MSyntax::kSelectionList).statusCode(), MStatus::kNotImplemented);
    EXPECT_EQ(syntax.setObjectType(MSyntax::kStringObjects, 3, 2).statusCode(),
              MStatus::kInvalidParameter);
    EXPECT_EQ(syntax.makeFlagMultiUse("absent").statusCode(), MStatus::kInvalidParameter);
    ASSERT_TRUE(syntax.setObjectType(MSyntax::kStringObjects, 1, 2));
    syntax.enableQuery();
    // A copy is its own.
    MSyntax copy(syntax);
    copy.enableQuery(false);
    copy.setMaxObjects(5);
    EXPECT_TRUE(syntax.canQuery());
    EXPECT_FALSE(copy.canQuery());
    EXPECT_EQ(syntax.minObjects(), 1u);
    EXPECT_EQ(syntax.maxObjects(), 2u);
    EXPECT_EQ(copy.maxObjects(), 5u);
    EXPECT_FALSE(syntax.canEdit());
}

TEST(HostApiSyntax, ParserReadsByTheSyntax) {
    MSyntax syntax;
    ASSERT_TRUE(syntax.addFlag("n", "number", MSyntax::kUnsigned));
    ASSERT_TRUE(syntax.addFlag("d", "distance", MSyntax::kDistance));
    ASSERT_TRUE(syntax.addFlag("t", "tag", MSyntax::kString));
    ASSERT_TRUE(syntax.makeFlagMultiUse("t"));
    ASSERT_TRUE(syntax.addArg(MSyntax::kBoolean));
    ASSERT_TRUE(syntax.setObjectType(MSyntax::kStringObjects));
    MStatus status;
    const MArgDatabase db(
        syntax, argsOf({"-t", "a", "-n", "4", "on", "-tag", "b", "obj", "-d", "2"}), &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(db.numberOfFlagsUsed(), 4u);
    EXPECT_EQ(db.numberOfFlagUses("tag"), 2u);
    unsigned int n = 0;
    EXPECT_TRUE(db.getFlagArgument("number", 0, n));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(db.getFlagArgument("n", 1, n).statusCode(), MStatus::kInvalidParameter);
    MDistance d;
    EXPECT_TRUE(db.getFlagArgument("d", 0, d));
    EXPECT_DOUBLE_EQ(d.as(MDistance::uiUnit()), 2.0);
    unsigned int position = 0;
    EXPECT_TRUE(db.getFlagArgumentPosition("t", 1, position));
    EXPECT_EQ(position, 5u);
    bool b = false;
    EXPECT_TRUE(db.getCommandArgument(0, b));
    EXPECT_TRUE(b);
    MStringArray objects;
    EXPECT_TRUE(db.getObjects(objects));
    ASSERT_EQ(objects.length(), 1u);
    EXPECT_EQ(objects[0], MString("obj"));
    EXPECT_FALSE(db.isFlagSet("absent", &status));
    EXPECT_EQ(status.statusCode(), MStatus::kInvalidParameter);
    EXPECT_FALSE(db.isQuery());

    // An unsigned flag refuses a negative number: the whole call fails and reads as empty.
    const MArgParser refused(syntax, argsOf({"-n", "-1", "on"}), &status);
    EXPECT_EQ(status.statusCode(), MStatus::kInvalidParameter);
    EXPECT_EQ(refused.numberOfFlagsUsed(), 0u);
}

} // namespace
