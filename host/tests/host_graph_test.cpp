// The stand-in host's node graph: dirty propagation, pull-based compute, connections.
#include <qelhost_testing.h>

#include <qelhost/plug_values.h>
#include <qelhost/search_path.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <functional>
#include <random>
#include <set>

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

// A failing node feeds the top of a chain. Fed into an input the top node never reads, the
// failure is not the pull's at any depth (past 32 nested computes the host brings inputs up
// to date ahead of a compute); fed into the input it reads, it fails the pull at every depth.
TEST_F(HostGraph, DeepPullsFailOnlyOnInputsTheNodesRead) {
    struct Row {
        int length;
        const char* fedInput;
        bool ok;
    };
    const Row rows[] = {{29, "unread", true},  {31, "unread", true}, {33, "unread", true},
                        {120, "unread", true}, {29, "input", false}, {120, "input", false}};
    for (const Row& row : rows) {
        MObject failing = create("qelTestNode");
        ASSERT_TRUE(plug(failing, "fails").setValue(true));
        std::vector<MObject> chain{create("qelTestNode")};
        link(failing, "output", chain.front(), row.fedInput);
        for (int k = 1; k < row.length; ++k) {
            chain.push_back(create("qelTestNode"));
            link(chain[chain.size() - 2], "output", chain.back(), "input");
        }
        const MStatus status = evaluate(plug(chain.back(), "output"));
        EXPECT_EQ(status == MStatus::kSuccess, row.ok) << row.length << " " << row.fedInput;
        if (row.ok) {
            float expected = 0.0f; // each: 2 x input + 1 + 2 + 3
            for (int k = 0; k < row.length; ++k)
                expected = 2.0f * expected + 1.0f + 2.0f + 3.0f;
            EXPECT_EQ(qelhost::asFloat(plug(chain.back(), "output")), expected) << row.length;
        }
        clearScene();
    }
}

// A failed compute is no value: each plug it feeds, pulled on its own, fails naming it and
// stays out of date, so the pull after the fault is mended brings the value.
TEST_F(HostGraph, APlugFedByAFailedComputeFailsAndStaysOutOfDate) {
    MObject a = create("qelTestNode", "a");
    MObject b = create("qelTestNode", "b");
    link(a, "output", b, "input");
    link(a, "output", b, "colourR");
    ASSERT_TRUE(plug(a, "fails").setValue(true));
    for (const char* fed : {"input", "colourR", "colour", "output"}) {
        MPlug failed;
        EXPECT_FALSE(evaluate(plug(b, fed), &failed)) << fed;
        EXPECT_EQ(failed.name(), "a.output") << fed;
        EXPECT_TRUE(isDirty(plug(b, fed))) << fed;
    }
    ASSERT_TRUE(plug(a, "fails").setValue(false));
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(b, "input")), 6.0f);
    EXPECT_FLOAT_EQ(qelhost::asFloat(plug(b, "output")), 2.0f * 6.0f + 6.0f + 2.0f + 3.0f);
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

// A plug-in's lock holds against commands and shows in isFreeToChange, from the plug, its
// compound and its children; the plug-in's own writes still go through.
TEST_F(HostGraph, APlugInsLockIsTheOneCommandsSee) {
    MObject a = create("qelTestNode", "a");
    MPlug red = plug(a, "colourR");
    EXPECT_FALSE(red.isLocked());
    ASSERT_TRUE(red.setLocked(true));
    EXPECT_TRUE(red.isLocked());
    EXPECT_FALSE(plug(a, "colour").isLocked()) << "a lock is the plug's own";
    EXPECT_EQ(red.isFreeToChange(), MPlug::kNotFreeToChange);
    EXPECT_EQ(plug(a, "colour").isFreeToChange(), MPlug::kChildrenNotFreeToChange);
    EXPECT_EQ(plug(a, "colourG").isFreeToChange(), MPlug::kFreeToChange);
    EXPECT_TRUE(lockedAgainstChange(plug(a, "colour")));
    ASSERT_TRUE(red.setValue(4.0f));
    EXPECT_FLOAT_EQ(qelhost::asFloat(red), 4.0f);
    ASSERT_TRUE(red.setLocked(false));
    EXPECT_EQ(plug(a, "colour").isFreeToChange(), MPlug::kFreeToChange);
    EXPECT_FALSE(MPlug().setLocked(true));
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

// The order a change marks plugs in, on a graph with fan-out and connections between
// compound children: the walk keeps it exactly (recorded from the recursive walk it replaced).
TEST(HostDirtyOrder, FanOutAndChildConnections) {
    LoadedPlugins plugins({"QEL_upstreamNodes"});
    MObject a = create("qelRelay", "a");
    MObject b = create("qelRelay", "b");
    MObject c = create("qelRelay", "c");
    MObject d = create("qelRelay", "d");
    link(a, "outColor", b, "inputA");
    link(a, "outColor", c, "inputB");
    link(a, "outColorR", d, "inputAG");
    link(b, "outColor", d, "inputB");
    link(c, "outColorB", d, "inputAR");
    std::vector<std::string> dirtied;
    setDirtyObserver([&](const MPlug& p) { dirtied.push_back(p.name().asChar()); });
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* order;
    };
    const Change changes[] = {
        {"a child", [&] { ASSERT_TRUE(plug(a, "inputAG").setValue(1.0f)); },
         "a.outColor a.outColorR d.inputAG d.inputA d.outColor d.outColorR d.outColorG d.outColorB "
         "a.outColorG a.outColorB b.inputA b.inputAR b.inputAG b.inputAB b.outColor b.outColorR "
         "b.outColorG b.outColorB d.inputB d.inputBR d.inputBG d.inputBB c.inputB c.inputBR "
         "c.inputBG c.inputBB c.outColor c.outColorR c.outColorG c.outColorB d.inputAR"},
        {"a compound", [&] { ASSERT_TRUE(setFloat3(plug(a, "inputB"), 1, 2, 3)); },
         "a.outColor a.outColorR d.inputAG d.inputA d.outColor d.outColorR d.outColorG d.outColorB "
         "a.outColorG a.outColorB b.inputA b.inputAR b.inputAG b.inputAB b.outColor b.outColorR "
         "b.outColorG b.outColorB d.inputB d.inputBR d.inputBG d.inputBB c.inputB c.inputBR "
         "c.inputBG c.inputBB c.outColor c.outColorR c.outColorG c.outColorB d.inputAR"},
        {"an output child", [&] { ASSERT_TRUE(plug(c, "outColorB").setValue(1.0f)); },
         "d.inputAR d.inputA d.outColor d.outColorR d.outColorG d.outColorB"},
    };
    for (const Change& change : changes) {
        dirtied.clear();
        change.make();
        std::string order;
        for (const std::string& name : dirtied)
            order += (order.empty() ? "" : " ") + name;
        EXPECT_EQ(order, change.order) << change.what;
    }
    setDirtyObserver(nullptr);
}

// Deleting nodes and connections keeps the rest in the order made; a node wired to itself
// goes cleanly; default names take the lowest free number again.
TEST_F(HostGraph, DeletionKeepsOrderAndFreesNames) {
    std::vector<MObject> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(create("qelTestNode"));
    link(made[0], "output", made[1], "input");
    link(made[1], "output", made[2], "input");
    link(made[0], "output", made[3], "input");
    link(made[3], "output", made[3], "colourR"); // wired to itself
    link(made[4], "output", made[5], "input");
    std::string error;
    ASSERT_TRUE(deleteNode(made[1], &error)) << error;
    ASSERT_TRUE(deleteNode(made[3], &error)) << error;
    auto names = [] {
        std::string out;
        for (const MObject& n : nodes())
            out += (out.empty() ? "" : " ") + std::string(MFnDependencyNode(n).name().asChar());
        return out;
    };
    auto wires = [] {
        std::string out;
        for (const auto& [from, to] : connections())
            out += (out.empty() ? "" : " ") + std::string(from.name().asChar()) + ">" +
                   to.name().asChar();
        return out;
    };
    EXPECT_EQ(names(), "qelTestNode1 qelTestNode3 qelTestNode5 qelTestNode6");
    EXPECT_EQ(wires(), "qelTestNode5.output>qelTestNode6.input");
    MPlugArray fed;
    EXPECT_FALSE(plug(made[0], "output").connectedTo(fed, false, true));
    EXPECT_FALSE(plug(made[2], "input").connectedTo(fed, true, false));

    create("qelTestNode", "qelTestNode7"); // taken by name: numbering steps over it
    std::string madeNames;
    for (int i = 0; i < 4; ++i)
        madeNames += std::string(MFnDependencyNode(create("qelTestNode")).name().asChar()) + " ";
    EXPECT_EQ(madeNames, "qelTestNode2 qelTestNode4 qelTestNode8 qelTestNode9 ");
    ASSERT_TRUE(renameNode(made[2], "renamed", &error)) << error;
    EXPECT_EQ(MFnDependencyNode(create("qelTestNode")).name(), "qelTestNode3");
    link(made[0], "output", made[2], "colourG");
    clearScene();
    EXPECT_TRUE(nodes().empty());
    EXPECT_TRUE(connections().empty());
    EXPECT_EQ(MFnDependencyNode(create("qelTestNode")).name(), "qelTestNode1");
}

// Plug arrays hold their plugs in place: each edit keeps the others in order, a copy is its
// own, and plugs held keep the node they name (deleted meanwhile) until the array lets go.
// Under ASan a handle counted wrongly shows here as a use after free or a leak.
TEST_F(HostGraph, PlugArraysKeepTheirPlugsThroughEveryEdit) {
    MObject n = create("qelTestNode", "n");
    auto names = [](const MPlugArray& a) {
        std::string out;
        for (unsigned int i = 0; i < a.length(); ++i)
            out += (i ? " " : "") +
                   (a[i].isNull() ? std::string("-") : std::string(a[i].partialName().asChar()));
        return out;
    };
    MPlugArray a;
    for (const char* name : {"input", "colourR", "colourG", "colourB", "unread", "output"})
        ASSERT_TRUE(a.append(plug(n, name)));
    EXPECT_EQ(names(a), "in cr cg cb ur out") << "grown past its first block";
    ASSERT_TRUE(a.insert(plug(n, "fails"), 0));
    ASSERT_TRUE(a.insert(plug(n, "unrelated"), 3));
    ASSERT_TRUE(a.insert(plug(n, "colour"), a.length()));
    EXPECT_FALSE(a.insert(plug(n, "colour"), a.length() + 1));
    EXPECT_EQ(names(a), "fl in cr u cg cb ur out c");
    ASSERT_TRUE(a.remove(1));
    EXPECT_FALSE(a.remove(a.length()));
    ASSERT_TRUE(a.set(plug(n, "input"), 0));
    EXPECT_FALSE(a.set(plug(n, "input"), a.length()));
    EXPECT_EQ(names(a), "in cr u cg cb ur out c");

    const MPlugArray copy(a);
    MPlugArray assigned;
    ASSERT_TRUE(assigned.append(plug(n, "fails")));
    assigned = a;
    MPlugArray shrunk(a);
    const MPlug first = copy[0];
    shrunk = MPlugArray(&first, 1); // fewer than it held
    const MPlugArray& same = shrunk;
    shrunk = same;
    ASSERT_TRUE(a.setLength(2));
    ASSERT_TRUE(a.setLength(3));
    EXPECT_EQ(names(a), "in cr -") << "grown with null plugs";
    EXPECT_EQ(names(copy), "in cr u cg cb ur out c");
    EXPECT_EQ(names(assigned), names(copy));
    EXPECT_EQ(names(shrunk), "in");
    std::vector<MPlug> out(copy.length());
    ASSERT_TRUE(copy.get(out.data()));
    EXPECT_EQ(out.back(), plug(n, "colour"));
    EXPECT_EQ(MPlugArray(out.data(), 2).length(), 2u);

    MPlugArray held;
    ASSERT_TRUE(held.append(plug(n, "output")));
    std::string error;
    ASSERT_TRUE(deleteNode(n, &error)) << error;
    EXPECT_EQ(held.length(), 1u);
    EXPECT_FALSE(held[0].isNull()) << "the plug still holds the deleted node";
    ASSERT_TRUE(held.clear());
}

// getConnections lists a node's connected plugs from a list the node keeps as connections
// come and go. After every step of a long random mix of connects (forced ones replacing a
// source too), disconnects, deletions, renames and a scene rebuilt as a failed file open
// restores it, each node must list exactly the plugs that are connected, in attribute
// order, as a scan of all its plugs finds them. Array elements are wired too: the list
// leaves them out, as the scan does.
TEST(HostConnectionList, GetConnectionsFollowsEveryChange) {
    LoadedPlugins plugins{{"qelHostTestNodes", "qelHostArrayNodes"}};
    const std::vector<std::string> testPlugs = {"input",   "colour", "colourR", "colourG",
                                                "colourB", "unread", "output",  "message"};
    const std::vector<std::string> arrayPlugs = {"values[0]", "values[3]", "pairs[1].pairA",
                                                 "sum",       "count",     "doubled[0]"};
    struct Made {
        std::string type, name;
    };
    std::vector<Made> made;
    int serial = 0;
    auto make = [&](const std::string& type) {
        const std::string name = "n" + std::to_string(++serial);
        create(type, name);
        made.push_back({type, name});
    };
    for (const char* type : {"qelTestNode", "qelTestNode", "qelTestNode", "qelArrayNode"})
        make(type);

    auto listed = [](const MObject& node) {
        MPlugArray plugs;
        const MStatus status = MFnDependencyNode(node).getConnections(plugs);
        std::vector<std::string> names;
        for (unsigned int i = 0; i < plugs.length(); ++i)
            names.emplace_back(plugs[i].name().asChar());
        EXPECT_EQ(bool(status), !names.empty());
        return names;
    };
    auto scanned = [](const MObject& node, const std::string& type) {
        std::vector<std::string> names;
        for (const MObject& a : nodeTypeAttributes(type)) {
            const MPlug p = MFnDependencyNode(node).findPlug(a);
            if (p.isConnected()) names.emplace_back(p.name().asChar());
        }
        return names;
    };

    std::mt19937 random(22);
    auto pick = [&](std::size_t n) {
        return static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    auto anyPlug = [&] {
        const Made& m = made[pick(made.size())];
        const auto& names = m.type == "qelTestNode" ? testPlugs : arrayPlugs;
        std::string error;
        return findPlug(m.name + "." + names[pick(names.size())], &error);
    };
    int wired = 0;
    for (int step = 0; step < 1500; ++step) {
        const std::size_t what = pick(100);
        std::string error;
        if (what < 55) {
            wired += connect(anyPlug(), anyPlug(), pick(2) == 0, &error) ? 1 : 0;
        } else if (what < 85) {
            const auto all = connections();
            if (!all.empty()) {
                const auto& [from, to] = all[pick(all.size())];
                ASSERT_TRUE(disconnect(from, to, &error)) << error;
            }
        } else if (what < 93) {
            const std::size_t k = pick(made.size());
            ASSERT_TRUE(deleteNode(findNode(made[k].name), &error)) << error;
            const std::string type = made[k].type;
            made.erase(made.begin() + static_cast<std::ptrdiff_t>(k));
            make(type);
        } else if (what < 98) {
            Made& m = made[pick(made.size())];
            const std::string old = m.name;
            m.name = "r" + std::to_string(++serial);
            ASSERT_TRUE(renameNode(findNode(old), m.name, &error)) << error;
        } else {
            // As a failed open puts the scene before back: cleared, then made again by name.
            std::vector<std::pair<std::string, std::string>> wires;
            for (const auto& [from, to] : connections())
                wires.emplace_back(from.name().asChar(), to.name().asChar());
            clearScene();
            for (const Made& m : made)
                create(m.type, m.name);
            for (const auto& [from, to] : wires)
                ASSERT_TRUE(connect(findPlug(from, &error), findPlug(to, &error), false, &error))
                    << error;
        }
        for (const Made& m : made) {
            const MObject node = findNode(m.name);
            ASSERT_FALSE(node.isNull()) << m.name;
            ASSERT_EQ(listed(node), scanned(node, m.type)) << "step " << step << ", " << m.name;
        }
    }
    EXPECT_GT(wired, 300); // the mix did connect plenty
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

// registerUI's procedures run through the installed interpreter: the creation procedure once
// initializePlugin has succeeded, the deletion procedure before uninitializePlugin. A creation
// procedure that fails fails the load (the plug-in is uninitialized again, its deletion
// procedure not run); a deletion procedure that fails is reported and the unload goes on.
class HostPluginUi : public ::testing::Test {
protected:
    void SetUp() override {
        LoadedPlugins none({}); // installs the script stub
        for (const char* proc : {"qelUiInitializing", "qelUiUninitializing"})
            defineProcedure(proc, [this, proc] {
                ran.emplace_back(proc);
                return MStatus(MStatus::kSuccess);
            });
        defineProcedure("qelUiCreate", [this] {
            ran.emplace_back("qelUiCreate");
            return createStatus;
        });
        defineProcedure("qelUiDelete", [this] {
            ran.emplace_back("qelUiDelete");
            std::string nested;
            // Not again while it is going: the procedure runs as part of its unload.
            EXPECT_FALSE(unloadPlugin("qelHostUiPlugin", &nested));
            EXPECT_EQ(nested, "Plug-in \"qelHostUiPlugin\" is being unloaded.");
            return deleteStatus;
        });
    }
    void TearDown() override {
        for (const char* proc :
             {"qelUiInitializing", "qelUiUninitializing", "qelUiCreate", "qelUiDelete"})
            removeProcedure(proc);
        if (pluginInfo("qelHostUiPlugin", nullptr)) (void)unloadPlugin("qelHostUiPlugin", nullptr);
    }
    std::vector<std::string> ran;
    MStatus createStatus = MStatus::kSuccess;
    MStatus deleteStatus = MStatus::kSuccess;
};

TEST_F(HostPluginUi, ProceduresRunAfterLoadingAndBeforeUnloading) {
    std::string error;
    ASSERT_TRUE(loadPlugin(pluginPath("qelHostUiPlugin"), &error)) << error;
    EXPECT_EQ(ran, (std::vector<std::string>{"qelUiInitializing", "qelUiCreate"}));
    ran.clear();
    ASSERT_TRUE(unloadPlugin("qelHostUiPlugin", &error)) << error;
    EXPECT_EQ(ran, (std::vector<std::string>{"qelUiDelete", "qelUiUninitializing"}));
    EXPECT_FALSE(pluginInfo("qelHostUiPlugin", nullptr));
}

TEST_F(HostPluginUi, AFailedCreationProcedureFailsTheLoad) {
    createStatus = MStatus::kFailure;
    std::string error;
    EXPECT_FALSE(loadPlugin(pluginPath("qelHostUiPlugin"), &error));
    EXPECT_EQ(error, "The creation procedure \"qelUiCreate\" of plug-in \"qelHostUiPlugin\" "
                     "failed: the plug-in is not loaded.");
    EXPECT_EQ(
        ran, (std::vector<std::string>{"qelUiInitializing", "qelUiCreate", "qelUiUninitializing"}));
    EXPECT_FALSE(pluginInfo("qelHostUiPlugin", nullptr));
    createStatus = MStatus::kSuccess;
    EXPECT_TRUE(loadPlugin(pluginPath("qelHostUiPlugin"), &error)) << error;
}

TEST_F(HostPluginUi, AFailedDeletionProcedureIsReportedAndTheUnloadGoesOn) {
    deleteStatus = MStatus::kFailure;
    std::string error;
    ASSERT_TRUE(loadPlugin(pluginPath("qelHostUiPlugin"), &error)) << error;
    ran.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(unloadPlugin("qelHostUiPlugin", &error)) << error;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "// Warning: The deletion procedure \"qelUiDelete\" of plug-in \"qelHostUiPlugin\" "
              "failed; the plug-in is unloaded all the same. //\n");
    EXPECT_EQ(ran, (std::vector<std::string>{"qelUiDelete", "qelUiUninitializing"}));
    EXPECT_FALSE(pluginInfo("qelHostUiPlugin", nullptr));
}

TEST(HostCommands, TheScriptStubListsNodesAndReportsUnknownProcedures) {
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
    EXPECT_EQ(commandLog()[1].resultForm, CommandValue::Kind::Int);
}

// The stub runs no script files, so a source through it fails instead of passing for done.
TEST(HostCommands, TheScriptStubRefusesToSourceFiles) {
    LoadedPlugins plugins({});
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MGlobal::sourceFile("anything.mel"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "// Error: The test interpreter runs no script files: source \"anything.mel\"; //\n");
}

// Installs an interpreter that records what reaches it, putting back the one before after.
class RecordingInterpreter : public CommandInterpreter {
public:
    RecordingInterpreter() : before_(commandInterpreter()) { setCommandInterpreter(this); }
    ~RecordingInterpreter() override { setCommandInterpreter(before_); }
    RecordingInterpreter(const RecordingInterpreter&) = delete;
    RecordingInterpreter& operator=(const RecordingInterpreter&) = delete;

    MStatus execute(const std::string& command, CommandValue& result, bool) override {
        seen.push_back("run " + command);
        result.kind = CommandValue::Kind::Int;
        result.intValue = 7;
        return MStatus::kSuccess;
    }
    void display(Message kind, const std::string& text) override {
        seen.push_back((kind == Message::Info      ? "info "
                        : kind == Message::Warning ? "warning "
                                                   : "error ") +
                       text);
    }

    std::vector<std::string> seen;

private:
    CommandInterpreter* before_;
};

TEST(HostCommands, CommandsAndMessagesGoToTheOneInstalledInterpreter) {
    RecordingInterpreter recording;
    int result = 0;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(MGlobal::executeCommand("doIt", result));
    MGlobal::displayInfo("i");
    MGlobal::displayWarning("w");
    MGlobal::displayError("e");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(result, 7);
    EXPECT_EQ(recording.seen,
              (std::vector<std::string>{"run doIt", "info i", "warning w", "error e"}));
}

TEST(HostCommands, WithoutAnInterpreterACommandFailsWithAnError) {
    CommandInterpreter* const before = commandInterpreter();
    setCommandInterpreter(nullptr);
    setCommandLogging(true);
    MStringArray names;
    ::testing::internal::CaptureStderr();
    const MStatus status = MGlobal::executeCommand("ls", names);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    MGlobal::displayInfo("shown");
    MGlobal::displayWarning("careful");
    const std::string info = ::testing::internal::GetCapturedStdout();
    const std::string warning = ::testing::internal::GetCapturedStderr();
    setCommandInterpreter(before);
    EXPECT_FALSE(status);
    EXPECT_EQ(printed, "// Error: No command interpreter is installed to run: ls //\n");
    ASSERT_EQ(commandLog().size(), 1u);
    EXPECT_FALSE(commandLog()[0].status);
    setCommandLogging(false);
    EXPECT_EQ(info, "shown\n");
    EXPECT_EQ(warning, "// Warning: careful //\n");
}

// The rules the batch host and the tools take from the host rather than keep copies of.
TEST(HostRules, ComputedAttributesAndLookupByName) {
    LoadedPlugins plugins({"QEL_upstreamNodes"});
    struct Row {
        const char* name;
        bool found;
        bool computed;
    };
    const Row rows[] = {{"outColor", true, true},
                        {"outColorR", true, true}, // a child of a computed compound
                        {"inputA", true, false},
                        {"inputAG", true, false},
                        {"noSuchAttribute", false, false}};
    for (const Row& r : rows) {
        const MObject a = findAttribute("qelRelay", r.name);
        ASSERT_EQ(!a.isNull(), r.found) << r.name;
        if (a.isNull()) continue;
        EXPECT_EQ(MFnAttribute(a).name(), r.name);
        EXPECT_EQ(isComputed(a), r.computed) << r.name;
        EXPECT_TRUE(findAttribute("qelRelay", MFnAttribute(a).shortName().asChar()) == a)
            << "by short name: " << r.name;
    }
    EXPECT_TRUE(findAttribute("noSuchType", "outColor").isNull());
    EXPECT_FALSE(isComputed(MObject()));
}

// Every attribute is found by each of its names, whatever their length (names are hashed
// and compared in word-sized pieces: under 8, 8 to 16 and longer characters), and a name
// one character away from one of them finds nothing.
TEST(HostRules, EveryAttributeIsFoundByEachOfItsNames) {
    LoadedPlugins plugins({"qelHostTestNodes", "qelHostArrayNodes", "QEL_upstreamNodes"});
    std::set<std::string> all;
    std::vector<std::pair<MObject, std::string>> named;
    std::size_t longest = 0;
    for (const char* type : {"qelTestNode", "qelArrayNode", "qelRelay", "QEL_floatTexture"}) {
        MFnDependencyNode fn(create(type));
        for (unsigned int i = 0; i < fn.attributeCount(); ++i) {
            const MFnAttribute attribute(fn.attribute(i));
            for (const MString& name : {attribute.name(), attribute.shortName()}) {
                named.emplace_back(fn.object(), name.asChar());
                all.insert(name.asChar());
                longest = std::max<std::size_t>(longest, name.length());
            }
        }
    }
    ASSERT_GT(longest, 16u);
    for (const auto& [node, name] : named) {
        MFnDependencyNode fn(node);
        const MPlug found = fn.findPlug(name.c_str());
        ASSERT_FALSE(found.isNull()) << name;
        EXPECT_TRUE(MFnAttribute(found.attribute()).name() == name.c_str() ||
                    MFnAttribute(found.attribute()).shortName() == name.c_str())
            << name;
        for (std::size_t at : {std::size_t{0}, name.size() / 2, name.size() - 1}) {
            std::string near = name;
            near[at] = near[at] == 'Q' ? 'q' : 'Q';
            if (!all.count(near)) {
                EXPECT_TRUE(fn.findPlug(near.c_str()).isNull()) << near;
            }
        }
    }
}

TEST(HostRules, NodeTypesAndPluginsInUse) {
    LoadedPlugins plugins({"QEL_upstreamNodes"});
    std::string error;
    EXPECT_TRUE(checkNodeType("qelRelay", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(checkNodeType("noSuchType", &error));
    EXPECT_EQ(error, "Unknown object type: noSuchType");
    EXPECT_TRUE(createNode("noSuchType", "", &error).isNull());
    EXPECT_EQ(error, "Unknown object type: noSuchType") << "createNode says it the same way";

    std::string why;
    EXPECT_FALSE(pluginInUse("QEL_upstreamNodes", &why));
    EXPECT_FALSE(pluginInUse("notLoaded", &why));
    EXPECT_TRUE(why.empty());
    create("QEL_hdriTexture");
    create("qelRelay");
    ASSERT_TRUE(pluginInUse("QEL_upstreamNodes", &why));
    EXPECT_EQ(why, "Plug-in \"QEL_upstreamNodes\" is in use: nodes of type QEL_hdriTexture "
                   "exist in the scene.")
        << "the oldest node names the type";
    EXPECT_FALSE(unloadPlugin("QEL_upstreamNodes", &error));
    EXPECT_EQ(error, why);
}

TEST(HostRules, SearchPathFolders) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {}}, {"a", {"a"}}, {"/x/y:rel", {"/x/y", "rel"}}, {"::a::b:", {"a", "b"}}, {":", {}},
    };
    for (const auto& [path, folders] : cases)
        EXPECT_EQ(searchPathFolders(path), folders) << '"' << path << '"';
}

} // namespace
