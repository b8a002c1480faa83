// Node types written with the wider API-500 calls (api_nodes_plugin.cpp): what they declare
// and how they compute, and the loaded plug-in and its nodes through the function sets.
#include <qelhost_testing.h>

#include <qelhost/plug_values.h>

#include <maya/MFloatVector.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnStringData.h>
#include <maya/MGlobal.h>
#include <maya/MObjectArray.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

using namespace qelhost;
using namespace qelhost::testing;

namespace {

std::vector<std::string> attributeNames(const std::string& type) {
    std::vector<std::string> names;
    for (const MObject& a : nodeTypeOwnAttributes(type))
        names.emplace_back(MFnAttribute(a).name().asChar());
    return names;
}

MFloatVector colourOf(const MObject& node, const char* attribute) {
    const MPlug p = plug(node, attribute);
    evaluate(p);
    return MFloatVector(asFloat(p.child(0)), asFloat(p.child(1)), asFloat(p.child(2)));
}

class ApiNodes : public ::testing::Test {
protected:
    LoadedPlugins plugins{{"qelHostApiNodes"}};
};

TEST_F(ApiNodes, DeclareCompoundsPointsAndColoursWithTheirDefaultsAndLimits) {
    const std::vector<std::string> own = {
        "pairA",   "pairB",   "pair",   "pointX", "pointY", "pointZ", "point", "colourR",
        "colourG", "colourB", "colour", "outR",   "outG",   "outB",   "out",   "total"};
    EXPECT_EQ(attributeNames("qelApiNode"), own);

    const MObject node = create("qelApiNode");
    MFnDependencyNode fn(node);
    MFnCompoundAttribute pair(fn.attribute("pair"));
    ASSERT_EQ(pair.numChildren(), 2u);
    EXPECT_STREQ(MFnAttribute(pair.child(1)).name().asChar(), "pairB");
    EXPECT_EQ(MObject(fn.attribute("pair")).apiType(), MFn::kCompoundAttribute);

    MFnNumericAttribute point(fn.attribute("point"));
    EXPECT_EQ(point.unitType(), MFnNumericData::k3Float);
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(point.getDefault(x, y, z));
    EXPECT_EQ(MFloatVector(x, y, z), MFloatVector(0.5f, 0.25f, 0.125f));
    double lo[3] = {-1, -1, -1}, hi[3] = {0, 0, 0};
    EXPECT_TRUE(point.getMin(lo[0], lo[1], lo[2]));
    EXPECT_TRUE(point.getMax(hi[0], hi[1], hi[2]));
    EXPECT_EQ(std::vector<double>(lo, lo + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(std::vector<double>(hi, hi + 3), (std::vector<double>{1, 2, 3}));
    double one = 0;
    EXPECT_FALSE(point.getMin(one)) << "the compound itself has no limit";
    double two[2];
    EXPECT_FALSE(point.getMax(two[0], two[1])) << "three children, not two";

    MFnNumericAttribute colour(fn.attribute("colour"));
    EXPECT_TRUE(colour.isUsedAsColor());
    EXPECT_TRUE(colour.getDefault(x, y, z));
    EXPECT_EQ(MFloatVector(x, y, z), MFloatVector(1, 2, 3));
    EXPECT_EQ(fn.attributeClass(fn.attribute("total")), MFnDependencyNode::kNormalAttr);

    // What attributeAffects recorded, both ways, as arrays of attributes.
    auto names = [](const MObjectArray& attributes) {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < attributes.length(); ++i)
            out.push_back(MFnAttribute(attributes[i]).name().asChar());
        return out;
    };
    MObjectArray found(2, fn.attribute("out"));
    ASSERT_TRUE(fn.getAffectedAttributes(fn.attribute("point"), found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"out", "total"}));
    ASSERT_TRUE(fn.getAffectedByAttributes(fn.attribute("total"), found));
    EXPECT_EQ(names(found), (std::vector<std::string>{"pair", "point", "colour"}));
    ASSERT_TRUE(fn.getAffectedAttributes(fn.attribute("total"), found));
    EXPECT_EQ(found.length(), 0u);
    EXPECT_EQ(fn.getAffectedAttributes(MObject(), found), MStatus::kInvalidParameter);
}

TEST_F(ApiNodes, ComputeWithFloatVectorsAndThreeFloatHandles) {
    const MObject node = create("qelApiNode");
    // out = point * pairA + colour, from the defaults: (0.5, 0.25, 0.125) * 1 + (1, 2, 3).
    EXPECT_EQ(colourOf(node, "out"), MFloatVector(1.5f, 2.25f, 3.125f));
    EXPECT_EQ(asFloat(plug(node, "total")), 0.875f);
    EXPECT_TRUE(plug(node, "pairA").setValue(2.0f));
    EXPECT_TRUE(setFloat3(plug(node, "point"), 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(colourOf(node, "out"), MFloatVector(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(asFloat(plug(node, "total")), 1.5f);
}

// A colour arriving over a connection is held within each channel's limits (point: 0 to 1, 2
// and 3), and the compute reading it sees it so.
TEST_F(ApiNodes, AColourArrivingByConnectionIsHeldWithinEachChannelsLimits) {
    const MObject from = create("qelApiNode");
    const MObject to = create("qelApiNode");
    link(from, "out", to, "point");
    EXPECT_TRUE(setFloat3(plug(from, "colour"), -5.0f, 1.0f, 9.0f)); // out: (-4.5, 1.25, 9.125)
    EXPECT_EQ(colourOf(to, "point"), MFloatVector(0.0f, 1.25f, 3.0f));
    EXPECT_TRUE(setFloat3(plug(from, "colour"), 0.0f, 9.0f, -9.0f)); // out: (0.5, 9.25, -8.875)
    EXPECT_EQ(asFloat(plug(to, "total")), 0.5f + 2.0f + 0.0f);
}

TEST_F(ApiNodes, AnInheritingTypeGetsTheAttributesFirstAndComputesAlike) {
    std::vector<std::string> names = attributeNames("qelApiNode");
    names.push_back("extra");
    EXPECT_EQ(attributeNames("qelApiDerived"), names);
    EXPECT_EQ(affectedBy(MFnDependencyNode(create("qelApiDerived")).attribute("extra")).size(), 0u);

    const MObject base = create("qelApiNode");
    const MObject derived = create("qelApiDerived");
    EXPECT_TRUE(plug(derived, "pairA").setValue(3.0f));
    EXPECT_EQ(colourOf(derived, "out"), MFloatVector(2.5f, 2.75f, 3.375f));
    EXPECT_EQ(colourOf(base, "out"), MFloatVector(1.5f, 2.25f, 3.125f)) << "each node its own";
    std::string error;
    EXPECT_TRUE(connect(plug(base, "out"), plug(derived, "colour"), false, &error)) << error;
    EXPECT_EQ(colourOf(derived, "out"), MFloatVector(3.0f, 3.0f, 3.5f));
    EXPECT_EQ(asDouble(plug(derived, "extra")), 4.0);
}

// Every type starts with the host's node attributes, the same objects MPxNode holds, made as
// their function sets make them.
TEST_F(ApiNodes, EveryTypeStartsWithTheHostsNodeAttributes) {
    const MObject common[] = {MPxNode::message, MPxNode::caching,
                              MPxNode::isHistoricallyInteresting, MPxNode::state};
    for (const char* type : {"qelApiNode", "qelApiDerived"}) {
        const std::vector<MObject> attrs = nodeTypeAttributes(type);
        ASSERT_GT(attrs.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(attrs[i], common[i]) << type << " " << i;
    }
    const struct {
        MObject attribute;
        const char* longName;
        const char* shortName;
        MFn::Type kind;
    } expected[] = {
        {MPxNode::message, "message", "msg", MFn::kMessageAttribute},
        {MPxNode::caching, "caching", "cch", MFn::kNumericAttribute},
        {MPxNode::isHistoricallyInteresting, "isHistoricallyInteresting", "ihi",
         MFn::kNumericAttribute},
        {MPxNode::state, "nodeState", "nds", MFn::kEnumAttribute},
    };
    for (const auto& e : expected) {
        MFnAttribute fn(e.attribute);
        EXPECT_STREQ(fn.name().asChar(), e.longName);
        EXPECT_STREQ(fn.shortName().asChar(), e.shortName);
        EXPECT_EQ(e.attribute.apiType(), e.kind) << e.longName;
    }
    EXPECT_FALSE(MFnAttribute(MPxNode::message).isStorable());
    MFnEnumAttribute state(MPxNode::state);
    EXPECT_STREQ(state.fieldName(0).asChar(), "normal");
    EXPECT_STREQ(state.fieldName(1).asChar(), "hasNoEffect");
    EXPECT_STREQ(state.fieldName(2).asChar(), "blocking");
    EXPECT_EQ(MFnNumericAttribute(MPxNode::isHistoricallyInteresting).unitType(),
              MFnNumericData::kByte);
    EXPECT_EQ(MFnNumericAttribute(MPxNode::caching).unitType(), MFnNumericData::kBoolean);

    const MObject node = create("qelApiDerived");
    EXPECT_EQ(asInt(MPlug(node, MPxNode::isHistoricallyInteresting)), 2);
    EXPECT_EQ(asInt(MPlug(node, MPxNode::state)), 0);
    EXPECT_FALSE(asBool(MPlug(node, MPxNode::caching)));
    std::string error;
    EXPECT_TRUE(connect(MPlug(create("qelApiNode"), MPxNode::message),
                        MPlug(node, MPxNode::message), false, &error))
        << error;
}

// A numeric compound's plug gives and takes its value as numeric data of its kind: read up to
// date (computed when dirty), written as one change its dependents see.
TEST_F(ApiNodes, ANumericCompoundPlugGivesAndTakesNumericData) {
    const MObject node = create("qelApiNode");
    MObject data;
    ASSERT_TRUE(plug(node, "out").getValue(data)); // computed: (0.5, 0.25, 0.125) * 1 + (1, 2, 3)
    MFnNumericData read(data);
    EXPECT_EQ(read.numericType(), MFnNumericData::k3Float);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(read.getData(x, y, z));
    EXPECT_EQ(MFloatVector(x, y, z), MFloatVector(1.5f, 2.25f, 3.125f));

    MFnNumericData written;
    MObject value = written.create(MFnNumericData::k3Double);
    ASSERT_TRUE(written.setData(1.0, 0.5, 0.0));
    ASSERT_TRUE(plug(node, "point").setValue(value));
    EXPECT_TRUE(isDirty(plug(node, "out")));
    EXPECT_EQ(colourOf(node, "out"), MFloatVector(2.0f, 2.5f, 3.0f));
    EXPECT_EQ(asFloat(plug(node, "pointY")), 0.5f);
    ASSERT_TRUE(written.setData(9.0, 9.0, 9.0));
    EXPECT_EQ(asFloat(plug(node, "pointY")), 0.5f) << "the plug took a copy";

    // Data of another count, or not numeric, is refused and changes nothing; a plug that is no
    // numeric compound gives none.
    MFnNumericData pairFn;
    MObject pair = pairFn.create(MFnNumericData::k2Float);
    EXPECT_EQ(plug(node, "point").setValue(pair), MStatus::kInvalidParameter);
    MObject text = MFnStringData().create("x");
    EXPECT_FALSE(plug(node, "point").setValue(text));
    EXPECT_EQ(plug(node, "pair").setValue(value), MStatus::kInvalidParameter);
    EXPECT_EQ(asFloat(plug(node, "pointX")), 1.0f);
    MObject none;
    EXPECT_FALSE(plug(node, "total").getValue(none));
    EXPECT_TRUE(none.isNull());
}

// An attribute affecting itself is accepted (the type registers), stays the user's value, and a
// change to it marks it out of date once, with what it affects: no pass loops on it.
TEST_F(ApiNodes, AnAttributeAffectingItselfIsMarkedOnceWhenItChanges) {
    const MObject first = create("qelApiShift");
    const MObject second = create("qelApiShift");
    const MObject shift = MFnDependencyNode(first).attribute("shift");
    EXPECT_EQ(affects(shift).size(), 2u);
    ASSERT_EQ(affectedBy(shift).size(), 1u);
    EXPECT_EQ(affectedBy(shift)[0], shift);
    link(first, "out", second, "shift");
    std::vector<std::string> dirtied;
    setDirtyObserver([&](const MPlug& p) { dirtied.push_back(p.partialName(true).asChar()); });
    const std::string a = MFnDependencyNode(first).name().asChar();
    const std::string b = MFnDependencyNode(second).name().asChar();
    // Watched, the pass walks; unwatched, the third pass sets the flags the second recorded.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const float value = 1.5f + static_cast<float>(pass);
        dirtied.clear();
        if (pass == 1) setDirtyObserver(nullptr);
        EXPECT_TRUE(plug(first, "shift").setValue(value));
        if (pass == 0) {
            EXPECT_EQ(dirtied,
                      (std::vector<std::string>{a + ".sh", a + ".o", b + ".sh", b + ".o"}));
        }
        for (const MPlug& p :
             {plug(first, "shift"), plug(first, "out"), plug(second, "shift"), plug(second, "out")})
            EXPECT_TRUE(isDirty(p)) << p.name().asChar();
        EXPECT_EQ(asFloat(plug(first, "shift")), value);
        EXPECT_FALSE(isDirty(plug(first, "shift")));
        EXPECT_EQ(asFloat(plug(second, "out")), 4.0f * value);
    }
}

TEST_F(ApiNodes, NodesAndPluginsThroughTheFunctionSets) {
    MStatus status;
    MFnDependencyNode fn;
    const MObject made = fn.create("qelApiNode", "made", &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(findNode("made"), made);
    EXPECT_STREQ(fn.setName("renamed").asChar(), "renamed");
    EXPECT_TRUE(findNode("made").isNull());
    fn.create("noSuchType", &status);
    EXPECT_EQ(status, MS::kFailure);
    EXPECT_STREQ(MFnDependencyNode::classification("qelApiNode").asChar(), "");

    MObject plugin = MFnPlugin::findPlugin("qelHostApiNodes");
    ASSERT_FALSE(plugin.isNull());
    MFnPlugin pluginFn(plugin);
    EXPECT_STREQ(pluginFn.name().asChar(), "qelHostApiNodes");
    EXPECT_TRUE(MFnPlugin::findPlugin("noSuchPlugin").isNull());

    MStringArray sets;
    EXPECT_TRUE(MGlobal::getFunctionSetList(made, sets));
    ASSERT_GE(sets.length(), 3u);
    EXPECT_STREQ(sets[2].asChar(), "kDependencyNode");
    MObject doomed = create("qelApiNode");
    EXPECT_TRUE(MGlobal::deleteNode(doomed));
    EXPECT_FALSE(MFnDependencyNode(doomed).name(&status).length());
    EXPECT_EQ(MGlobal::mayaState(), MGlobal::kBatch);
}

} // namespace

// A compound inside a compound (a point or colour too) is not held by this host: it is
// refused where it is added, with a message naming both, and the compound keeps its leaves.
TEST(NestedCompounds, AreRefusedWhereTheyAreAddedWithAMessageNamingBoth) {
    MFnNumericAttribute numeric;
    MFnCompoundAttribute inner, outer;
    const MObject leaf = numeric.create("leaf", "lf", MFnNumericData::kFloat, 0.0);
    const MObject point = numeric.createPoint("direction", "dr");
    const MObject innerObject = inner.create("inner", "in");
    ASSERT_TRUE(inner.addChild(numeric.create("x", "x", MFnNumericData::kFloat, 0.0)));
    const MObject outerObject = outer.create("outer", "ou");
    for (const MObject& nested : {point, innerObject}) {
        const std::string name = MFnAttribute(nested).name().asChar();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(outer.addChild(nested).statusCode(), MStatus::kNotImplemented) << name;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("MFnCompoundAttribute::addChild: \"" + name +
                           "\" is a compound; this host does not hold a compound inside a "
                           "compound (\"outer\")"),
                  std::string::npos)
            << err;
    }
    EXPECT_TRUE(outer.addChild(leaf));
    EXPECT_EQ(outer.numChildren(), 1u);
    EXPECT_EQ(MFnAttribute(outer.child(0)).name(), MString("leaf"));
    (void)outerObject;
}
