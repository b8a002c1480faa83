// The stand-in host's node graph: dirty propagation, pull-based compute, connections.
#include <qelhost_testing.h>

#include <qelhost/plug_values.h>

#include <maya/MFnNumericAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

using namespace qelhost;
using namespace qelhost::testing;

namespace {

int computeCount() {
    auto* fn =
        reinterpret_cast<int (*)()>(pluginSymbol("qelHostTestNodes", "qelTestNodeComputeCount"));
    return fn ? fn() : -1;
}

class HostGraph : public ::testing::Test {
protected:
    LoadedPlugins plugins{{"qelHostTestNodes"}};
    std::vector<std::string> dirtied;

    void record() {
        dirtied.clear();
        setDirtyObserver([this](const MPlug& p) { dirtied.push_back(p.name().asChar()); });
    }
};

TEST_F(HostGraph, SettingAnInputMarksWhatItAffectsAndWhatThatFeeds) {
    MObject a = create("qelTestNode", "a");
    MObject b = create("qelTestNode", "b");
    link(a, "output", b, "input");
    (void)qelhost::asFloat(plug(b, "output")); // everything clean
    record();

    ASSERT_TRUE(plug(a, "colourG").setValue(5.0f));
    // Only the compound is declared to affect the output: a channel change goes through it.
    EXPECT_EQ(dirtied, (std::vector<std::string>{"a.output", "b.input", "b.output"}));

    record();
    ASSERT_TRUE(plug(a, "unrelated").setValue(3));
    EXPECT_TRUE(dirtied.empty());
}

TEST_F(HostGraph, PullingADirtyOutputComputesOnceAndCleanReadsDoNot) {
    MObject a = create("qelTestNode", "a");
    const int before = computeCount();
    EXPECT_TRUE(isDirty(plug(a, "output")));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(a, "output")), 6.0f); // 2*0 + 1+2+3
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(a, "output")), 6.0f);
    EXPECT_EQ(computeCount() - before, 1);

    ASSERT_TRUE(plug(a, "input").setValue(1.5f));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(a, "output")), 9.0f);
    EXPECT_EQ(computeCount() - before, 2);
}

TEST_F(HostGraph, ValuesFlowThroughConnectionsAndStayAfterDisconnect) {
    MObject a = create("qelTestNode", "a");
    MObject b = create("qelTestNode", "b");
    link(a, "colour", b, "colour");
    ASSERT_TRUE(plug(a, "colourR").setValue(10.0f));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(b, "output")), 15.0f);

    std::string error;
    EXPECT_FALSE(connect(plug(a, "output"), plug(b, "colourR"), false, &error))
        << "a child of a connected compound takes no second source";
    EXPECT_FALSE(connect(plug(a, "input"), plug(b, "output"), false, &error))
        << "outputs are not writable";
    EXPECT_FALSE(connect(plug(a, "colour"), plug(b, "input"), false, &error))
        << "a compound does not feed a scalar";

    ASSERT_TRUE(disconnect(plug(a, "colour"), plug(b, "colour"), &error)) << error;
    ASSERT_TRUE(plug(a, "colourR").setValue(0.0f));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(b, "colourR")), 10.0f);
}

TEST_F(HostGraph, AColourIsSetAndReadAsOneValue) {
    MObject a = create("qelTestNode", "a");
    ASSERT_TRUE(setFloat3(plug(a, "colour"), 1.0f, 2.5f, -4.0f));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(a, "colourG")), 2.5f)
        << "the channels are the compound's";
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(a, "output")), -0.5f)
        << "and the change reached the output";
    float xyz[3] = {0, 0, 0};
    ASSERT_TRUE(getFloat3(plug(a, "colour"), xyz));
    EXPECT_EQ(std::vector<float>(xyz, xyz + 3), (std::vector<float>{1.0f, 2.5f, -4.0f}));

    float untouched[3] = {7, 7, 7};
    EXPECT_FALSE(getFloat3(plug(a, "input"), untouched)) << "not a colour";
    EXPECT_FALSE(setFloat3(plug(a, "colourR"), 1, 2, 3)) << "a channel is not a colour";
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST_F(HostGraph, ACycleEvaluatesWithoutRecursingForever) {
    MObject a = create("qelTestNode", "a");
    MObject b = create("qelTestNode", "b");
    link(a, "output", b, "input");
    link(b, "output", a, "input");
    ASSERT_TRUE(plug(a, "colourR").setValue(0.0f));
    (void)qelhost::asFloat(plug(a, "output"));
    SUCCEED();
}

TEST_F(HostGraph, DeletingANodeBreaksItsConnectionsAndFreesItsName) {
    MObject a = create("qelTestNode");
    MObject b = create("qelTestNode");
    EXPECT_EQ(MFnDependencyNode(a).name(), "qelTestNode1");
    EXPECT_EQ(MFnDependencyNode(b).name(), "qelTestNode2");
    link(a, "output", b, "input");
    std::string error;
    ASSERT_TRUE(deleteNode(a, &error)) << error;
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(MFnDependencyNode(create("qelTestNode")).name(), "qelTestNode1");
    EXPECT_TRUE(MFnDependencyNode(a).name() == "") << "a deleted node answers nothing";
}

TEST_F(HostGraph, RefusedCallsFailAndTheRestGoesOn) {
    refuseCall("setMin", 1);
    MFnNumericAttribute fn;
    MObject attr = fn.create("x", "x", MFnNumericData::kFloat, 0.0);
    EXPECT_FALSE(fn.setMin(1.0));
    EXPECT_TRUE(fn.setMax(2.0));
    EXPECT_FALSE(fn.hasMin());
    EXPECT_TRUE(fn.setMin(1.0)) << "only the armed call is refused";
    EXPECT_EQ(refusedCount(), 1);
}

TEST(HostPlugins, LoadUnloadAndRefusals) {
    std::string error;
    EXPECT_FALSE(loadPlugin(pluginPath("qelNotAPlugin"), &error));
    EXPECT_NE(error.find("initializePlugin"), std::string::npos) << error;
    EXPECT_FALSE(loadPlugin(pluginPath("noSuchPlugin"), &error));

    // The entry points are found by their C++ names, and the API version must be the host's.
    const struct {
        const char* library;
        const char* message;
    } refused[] = {
        {"qelCEntryPoints", "is not a plug-in: it lacks initializePlugin."},
        {"qelOtherApiVersion", "was built for API version \"600\"; this host supports \"500\"."},
        {"qelNoApiVersion", "is not a plug-in: it lacks MApiVersion."},
    };
    for (const auto& r : refused) {
        error.clear();
        EXPECT_FALSE(loadPlugin(pluginPath(r.library), &error)) << r.library;
        EXPECT_EQ(error, "\"" + pluginPath(r.library) + "\" " + r.message) << r.library;
        EXPECT_FALSE(pluginInfo(r.library, nullptr)) << r.library;
    }

    ASSERT_TRUE(loadPlugin(pluginPath("qelHostTestNodes"), &error)) << error;
    EXPECT_FALSE(loadPlugin(pluginPath("qelHostTestNodes"), &error)) << "already loaded";
    PluginInfo info;
    ASSERT_TRUE(pluginInfo("qelHostTestNodes", &info));
    EXPECT_EQ(info.apiVersion, "500");
    EXPECT_EQ(info.nodeTypes, std::vector<std::string>{"qelTestNode"});

    MObject node = create("qelTestNode");
    EXPECT_FALSE(unloadPlugin("qelHostTestNodes", &error)) << "in use";
    ASSERT_TRUE(deleteNode(node, &error));
    ASSERT_TRUE(unloadPlugin("qelHostTestNodes", &error)) << error;
    EXPECT_FALSE(nodeTypeExists("qelTestNode"));
    ASSERT_TRUE(loadPlugin(pluginPath("qelHostTestNodes"), &error)) << error;
    EXPECT_TRUE(nodeTypeExists("qelTestNode"));
    ASSERT_TRUE(unloadPlugin("qelHostTestNodes", &error)) << error;
}

TEST(HostCommands, BuiltinInterpreterListsNodesAndReportsUnknownProcedures) {
    LoadedPlugins plugins({"qelHostTestNodes"});
    create("qelTestNode", "first");
    MStringArray names;
    ASSERT_TRUE(MGlobal::executeCommand("ls -typ qelTestNode", names));
    ASSERT_EQ(names.length(), 1u);
    EXPECT_EQ(names[0], "first");

    int result = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MGlobal::executeCommand("noSuchProcedure", result));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "// Error: Cannot find procedure \"noSuchProcedure\". //\n");
    ASSERT_EQ(commandLog().size(), 2u);
    EXPECT_EQ(commandLog()[1].resultForm, CommandResult::Kind::Int);
}

} // namespace
