// Graphs deeper than any stack: a chain of a million relays evaluates, saves, reopens and
// clears. Nothing on the way may recurse once per node.
#include "batch_test_support.h"

#include <qelhost/scene.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

namespace qel::batch {
namespace {

using testing_support::BatchTest;

using DeepGraphs = BatchTest;

MPlug plugOf(const MObject& node, const char* attribute) {
    return MFnDependencyNode(node).findPlug(attribute);
}

TEST_F(DeepGraphs, AChainOfAMillionRelaysEvaluatesSavesAndReopens) {
    constexpr int kRelays = 1000000;
    std::ostringstream out, err;
    Session session(out, err);
    ASSERT_TRUE(session.runCommands("loadPlugin QEL_upstreamNodes;")) << err.str();
    // Built through the host API (two million statements would only exercise the parser),
    // with the host's default names. Every thousandth relay adds 1 0 0 to what the one before
    // gives, so the end shows that each was computed.
    std::string error;
    MObject previous = qelhost::createNode("qelRelay", "first", &error);
    ASSERT_TRUE(qelhost::setFloat3(plugOf(previous, "inputA"), 0.5f, 0.25f, 0.125f));
    for (int i = 0; i < kRelays; ++i) {
        const MObject relay = qelhost::createNode("qelRelay", "", &error);
        ASSERT_FALSE(relay.isNull()) << error;
        if (i % 1000 == 999) {
            ASSERT_TRUE(qelhost::setFloat3(plugOf(relay, "inputB"), 1.0f, 0.0f, 0.0f));
        }
        ASSERT_TRUE(
            qelhost::connect(plugOf(previous, "outColor"), plugOf(relay, "inputA"), false, &error))
            << error;
        previous = relay;
    }
    previous = MObject();
    out.str("");

    ASSERT_TRUE(session.runCommands("getAttr qelRelay1000000.outColor;\n"
                                    "file -rename deep.ma;\nfile -save;\nfile -f -new;\nls;\n"
                                    "file -open deep.ma;\ngetAttr qelRelay1000000.outColor;\n"
                                    "setAttr first.inputA 2 3 4;\n"
                                    "getAttr qelRelay1000000.outColor;\n"
                                    "isDirty qelRelay1.outColor;\nfile -f -new;"))
        << err.str();
    EXPECT_EQ(out.str(), "// Result: 1000.5 0.25 0.125 //\n// Result: deep.ma //\n"
                         "// Result: deep.ma //\n// Result:  //\n// Result: deep.ma //\n"
                         "// Result: 1000.5 0.25 0.125 //\n// Result: 1002 3 4 //\n"
                         "// Result: 0 //\n");
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace qel::batch
