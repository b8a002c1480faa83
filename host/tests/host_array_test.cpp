// Array (multi) attributes: sparse elements by logical index, element plugs and names,
// connections into and out of elements, dirty propagation and evaluation through them, and an
// output array grown by its builder.
#include <qelhost_testing.h>

#include <qelhost/plug_values.h>

#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>

using namespace qelhost;
using namespace qelhost::testing;

namespace {

class ArrayAttributes : public ::testing::Test {
protected:
    LoadedPlugins plugins{{"qelHostArrayNodes", "qelHostTestNodes"}};
    std::vector<std::string> dirtied;

    static MPlug element(const MObject& node, const char* array, unsigned int index) {
        return plug(node, array).elementByLogicalIndex(index);
    }
    static MPlug named(const std::string& name) {
        std::string error;
        MPlug p = findPlug(name, &error);
        EXPECT_FALSE(p.isNull()) << error;
        return p;
    }
    void record() {
        dirtied.clear();
        setDirtyObserver([this](const MPlug& p) { dirtied.push_back(p.name().asChar()); });
    }
};

TEST_F(ArrayAttributes, ElementsAreSparseByLogicalIndexInPhysicalOrder) {
    const MObject n = create("qelArrayNode", "n");
    const MPlug values = plug(n, "values");
    EXPECT_TRUE(values.isArray());
    EXPECT_FALSE(values.isElement());
    EXPECT_EQ(values.numElements(), 0u);
    EXPECT_FLOAT_EQ(asFloat(plug(n, "sum")), 0.0f);

    ASSERT_TRUE(element(n, "values", 7).setValue(1.5f));
    ASSERT_TRUE(element(n, "values", 2).setValue(0.25f));
    EXPECT_EQ(values.numElements(), 2u);
    MIntArray indices;
    ASSERT_TRUE(indices.append(99));
    EXPECT_EQ(MPlug(values).getExistingArrayAttributeIndices(indices), 2u);
    ASSERT_EQ(indices.length(), 2u) << "replaced, not appended to";
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 7);
    const MPlug first = values.elementByPhysicalIndex(0);
    const MPlug second = values.elementByPhysicalIndex(1);
    EXPECT_EQ(first.logicalIndex(), 2u);
    EXPECT_EQ(second.logicalIndex(), 7u);
    EXPECT_TRUE(second.isElement());
    EXPECT_FALSE(second.isArray());
    EXPECT_EQ(second.array(), values);
    EXPECT_TRUE(second == values.attribute()) << "an element is a plug of its array's attribute";
    EXPECT_EQ(std::string(second.name().asChar()), "n.values[7]");
    EXPECT_EQ(std::string(second.info().asChar()), "n.v[7]");
    EXPECT_EQ(named("n.v[7]"), second);
    MStatus status;
    (void)values.elementByPhysicalIndex(2, &status);
    EXPECT_FALSE(status);
    (void)plug(n, "sum").logicalIndex(&status);
    EXPECT_FALSE(status);
    EXPECT_EQ(plug(n, "sum").getExistingArrayAttributeIndices(indices, &status), 0u);
    EXPECT_FALSE(status) << "not an array";

    // A compound's elements hold each child; an untouched child keeps its default (pairB 3).
    ASSERT_TRUE(element(n, "pairs", 4).child(0).setValue(2.0f));
    const MPlug pairB = named("n.pairs[4].pairB");
    EXPECT_EQ(std::string(pairB.name().asChar()), "n.pairs[4].pairB");
    EXPECT_EQ(pairB.parent(), element(n, "pairs", 4));
    EXPECT_FLOAT_EQ(asFloat(pairB), 3.0f);
    EXPECT_FLOAT_EQ(asFloat(plug(n, "sum")), 1.75f + 6.0f);
    EXPECT_EQ(asInt(plug(n, "count")), 2);

    for (const char* bad : {"n.sum[1]", "n.values[-1]", "n.values[x]", "n.values[4294967295]",
                            "n.pairA[1]", "n.values[1].pairA"}) {
        std::string error;
        EXPECT_TRUE(findPlug(bad, &error).isNull()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(ArrayAttributes, ConnectionsIntoAndOutOfElementsCarryValuesAndDirtiness) {
    const MObject a = create("qelTestNode", "a");
    const MObject n = create("qelArrayNode", "n");
    const MObject b = create("qelTestNode", "b");
    std::string error;
    ASSERT_TRUE(connect(plug(a, "output"), element(n, "values", 5), false, &error)) << error;
    ASSERT_TRUE(connect(element(n, "doubled", 5), plug(b, "input"), false, &error)) << error;
    // a.output = 2 * a.input + 6; doubled[5] = 2 * values[5]; b.output = 2 * b.input + 6.
    ASSERT_TRUE(plug(a, "input").setValue(1.0f));
    EXPECT_FLOAT_EQ(asFloat(plug(b, "output")), 38.0f);
    EXPECT_FLOAT_EQ(asFloat(plug(n, "sum")), 8.0f);

    record();
    ASSERT_TRUE(plug(a, "input").setValue(2.0f));
    EXPECT_EQ(dirtied,
              (std::vector<std::string>{"a.output", "n.values[5]", "n.values", "n.sum", "n.count",
                                        "n.doubled", "n.doubled[5]", "b.input", "b.output"}));
    EXPECT_FLOAT_EQ(asFloat(plug(b, "output")), 46.0f);

    MPlugArray sources;
    EXPECT_TRUE(element(n, "values", 5).connectedTo(sources, true, false));
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(sources[0], plug(a, "output"));
    EXPECT_EQ(plug(n, "values").numConnectedElements(), 1u);
    EXPECT_EQ(plug(n, "values").connectionByPhysicalIndex(0), element(n, "values", 5));

    // A whole array is connected element by element; one source per element.
    EXPECT_FALSE(connect(plug(a, "output"), plug(n, "values"), false, &error));
    EXPECT_FALSE(connect(plug(b, "output"), element(n, "values", 5), false, &error));
    ASSERT_TRUE(connect(plug(b, "output"), element(n, "values", 6), false, &error)) << error;

    // A disconnected element keeps the last value it received.
    ASSERT_TRUE(disconnect(plug(a, "output"), element(n, "values", 5), &error)) << error;
    ASSERT_TRUE(plug(a, "input").setValue(100.0f));
    EXPECT_FLOAT_EQ(asFloat(element(n, "values", 5)), 10.0f);

    // A change inside one array leaves the outputs it does not affect clean.
    (void)asFloat(plug(n, "sum"));
    (void)asInt(plug(n, "count"));
    record();
    ASSERT_TRUE(element(n, "pairs", 0).child(1).setValue(1.0f));
    EXPECT_EQ(dirtied, (std::vector<std::string>{"n.sum"}));
}

TEST_F(ArrayAttributes, AnOutputArrayTakesTheElementsItsBuilderMade) {
    const MObject n = create("qelArrayNode", "n");
    ASSERT_TRUE(element(n, "values", 0).setValue(1.0f));
    ASSERT_TRUE(element(n, "values", 3).setValue(2.0f));
    MPlug doubled = plug(n, "doubled");
    EXPECT_EQ(doubled.evaluateNumElements(), 2u);
    EXPECT_EQ(doubled.elementByPhysicalIndex(1).logicalIndex(), 3u);
    EXPECT_FLOAT_EQ(asFloat(doubled.elementByPhysicalIndex(1)), 4.0f);

    // It grows as the input does, and an element read before the compute is computed.
    ASSERT_TRUE(element(n, "values", 9).setValue(5.0f));
    EXPECT_FLOAT_EQ(asFloat(named("n.doubled[9]")), 10.0f);
    EXPECT_EQ(doubled.numElements(), 3u);
    EXPECT_FALSE(isDirty(plug(n, "doubled")));
    EXPECT_FALSE(isDirty(named("n.doubled[0]")));
}

// The same change made again on a graph that has since changed shape (an element made, a
// connection made or broken) reaches what the graph is now, not what it was at the first.
// Nothing else changes shape between the two changes (a pull of `doubled` would: its builder
// makes elements).
TEST_F(ArrayAttributes, ARepeatedChangeReachesWhatTheGraphIsNow) {
    const MObject n = create("qelArrayNode", "n");
    ASSERT_TRUE(element(n, "values", 0).setValue(1.0f));
    ASSERT_TRUE(element(n, "values", 0).setValue(2.0f));
    // An element made and set (so clean) since: the whole array is reached again.
    ASSERT_TRUE(element(n, "doubled", 4).setValue(0.0f));
    ASSERT_FALSE(isDirty(named("n.doubled[4]")));
    ASSERT_TRUE(element(n, "values", 0).setValue(3.0f));
    EXPECT_TRUE(isDirty(named("n.doubled[4]")));

    const MObject a = create("qelTestNode", "a");
    const MObject b = create("qelTestNode", "b");
    const auto change = [&](float v) {
        ASSERT_TRUE(plug(a, "input").setValue(v));
        (void)asFloat(plug(a, "output"));
        (void)asFloat(plug(b, "output"));
    };
    change(1.0f);
    change(2.0f);
    link(a, "output", b, "input");
    (void)asFloat(plug(b, "output"));
    ASSERT_TRUE(plug(a, "input").setValue(3.0f));
    EXPECT_TRUE(isDirty(plug(b, "output")));
    change(4.0f);
    change(5.0f);
    std::string error;
    ASSERT_TRUE(disconnect(plug(a, "output"), plug(b, "input"), &error)) << error;
    (void)asFloat(plug(b, "output"));
    ASSERT_TRUE(plug(a, "input").setValue(6.0f));
    EXPECT_FALSE(isDirty(plug(b, "input")));
    EXPECT_FALSE(isDirty(plug(b, "output")));
}

} // namespace
