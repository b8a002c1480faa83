// Finding the texture and survey nodes upstream of a plug, on real host graphs built from
// the stand-in texture, survey and relay node types.
#include "upstream_search.h"

#include <qelhost_testing.h>

#include <maya/MPlugArray.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace qelhost;
using namespace qelhost::testing;

namespace {

class UpstreamSearch : public ::testing::Test {
protected:
    LoadedPlugins plugins{{"QEL_upstreamNodes"}};
    MObject target = create("qelRelay", "target");

    MObject findAbove(const char* type) {
        return qel::findUpstreamNode(plug(target, "inputA"), type, false, true);
    }
};

TEST_F(UpstreamSearch, FindsNothingOnAnUnconnectedPlug) {
    EXPECT_TRUE(findAbove("QEL_floatTexture").isNull());
}

TEST_F(UpstreamSearch, ADirectSourceIsFoundAndNothingAboveItIsExamined) {
    MObject near = create("QEL_floatTexture", "near");
    MObject far = create("QEL_floatTexture", "far");
    link(far, "outColor", near, "energy");
    link(near, "outColor", target, "inputA");
    EXPECT_EQ(findAbove("QEL_floatTexture"), near);
}

TEST_F(UpstreamSearch, SearchesThroughIntermediateNodes) {
    MObject tex = create("QEL_hdriTexture");
    MObject mid = create("qelRelay");
    link(tex, "outColor", mid, "inputB");
    link(mid, "outColor", target, "inputA");
    EXPECT_EQ(findAbove("QEL_hdriTexture"), tex);
    EXPECT_TRUE(findAbove("QEL_floatTexture").isNull());
    EXPECT_TRUE(findAbove("qel_hdritexture").isNull()) << "type names match case-sensitively";
}

TEST_F(UpstreamSearch, TheWholeRegionAboveTheFirstConnectedPlugComesFirst) {
    // mid.inputA is listed before mid.inputB: the texture two levels above inputA wins over
    // the one feeding inputB directly.
    MObject mid = create("qelRelay", "mid");
    MObject relay = create("qelRelay", "relay");
    MObject deep = create("QEL_floatTexture", "deep");
    MObject direct = create("QEL_floatTexture", "direct");
    link(deep, "outColor", relay, "inputA");
    link(relay, "outColor", mid, "inputA");
    link(direct, "outColor", mid, "inputB");
    link(mid, "outColor", target, "inputA");
    EXPECT_EQ(findAbove("QEL_floatTexture"), deep);
}

TEST_F(UpstreamSearch, NodesOnlyDownstreamAreNeverFound) {
    MObject below = create("QEL_surveyShader");
    link(target, "outColor", below, "energy");
    EXPECT_TRUE(findAbove("QEL_surveyShader").isNull());
}

TEST_F(UpstreamSearch, EndsOnCyclesAndStillFindsWhatLiesBeyond) {
    MObject a = create("qelRelay", "a");
    MObject b = create("qelRelay", "b");
    link(a, "outColor", b, "inputA");
    link(b, "outColor", a, "inputA");
    link(a, "outColor", target, "inputA");
    EXPECT_TRUE(findAbove("QEL_surveyShader").isNull());

    MObject survey = create("QEL_surveyShader");
    link(survey, "outColor", b, "inputB");
    EXPECT_EQ(findAbove("QEL_surveyShader"), survey);

    // The target itself inside the loop does not trap the search either.
    link(target, "outColor", a, "inputB");
    EXPECT_EQ(findAbove("QEL_surveyShader"), survey);
}

TEST_F(UpstreamSearch, ManySharedPathsAreWalkedOnce) {
    // 40 diamonds in a chain: 2^40 paths to the texture at the top. A walk that searched a
    // node once per path would never finish.
    MObject above = create("QEL_floatTexture", "top");
    for (int k = 0; k < 40; ++k) {
        MObject diamond = create("qelRelay");
        link(above, "outColor", diamond, "inputA");
        link(above, "outColor", diamond, "inputB");
        above = diamond;
    }
    link(above, "outColor", target, "inputA");
    EXPECT_TRUE(findAbove("QEL_surveyShader").isNull());
    EXPECT_EQ(MFnDependencyNode(findAbove("QEL_floatTexture")).name(), "top");
}

// ---- One walk for several types, against separate searches ----

// The reference: the plain recursive walk (each source node tested, then every connected
// plug of it searched in turn), entering a node at most once per search so that it ends
// on cycles. `budget` bounds the steps when `enterOnce` is off, for acyclic graphs only.
MObject referenceSearch(const MPlug& plug, const std::string& type, bool enterOnce,
                        std::set<std::string>& entered, long& budget) {
    MPlugArray sources;
    plug.connectedTo(sources, true, false);
    for (unsigned int i = 0; i < sources.length(); ++i) {
        const MObject node = sources[i].node();
        const MFnDependencyNode fn(node);
        if (fn.typeName() == type.c_str()) return node;
        if (enterOnce && !entered.insert(fn.name().asChar()).second) continue;
        if (--budget < 0) return MObject::kNullObj;
        MPlugArray connected;
        fn.getConnections(connected);
        for (unsigned int k = 0; k < connected.length(); ++k) {
            MObject found = referenceSearch(connected[k], type, enterOnce, entered, budget);
            if (!found.isNull()) return found;
        }
    }
    return MObject::kNullObj;
}

std::string nameOf(const MObject& node) {
    return node.isNull() ? "(none)" : MFnDependencyNode(node).name().asChar();
}

struct RandomGraph {
    bool acyclic;
    int nodes;
    double linkChance;
};

// Nodes of every kind, several of each, with each colour input fed at random by some
// node's output: from an earlier node only (acyclic, with shared paths) or from any node,
// the target included (cycles). The target's inputA is where every search starts.
void buildRandomGraph(std::mt19937& random, const RandomGraph& shape, const MObject& target) {
    static const char* const kTypes[] = {"qelRelay", "qelRelay", "QEL_floatTexture",
                                         "QEL_hdriTexture", "QEL_surveyShader"};
    std::uniform_int_distribution<int> pickType(0, 4);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<MObject> nodes;
    for (int i = 0; i < shape.nodes; ++i)
        nodes.push_back(create(kTypes[pickType(random)]));
    const auto feed = [&](const MObject& node, const char* input, int limit) {
        if (limit <= 0 || chance(random) > shape.linkChance) return;
        const int from = std::uniform_int_distribution<int>(0, limit - 1)(random);
        std::string error;
        (void)connect(plug(nodes[static_cast<std::size_t>(from)], "outColor"), plug(node, input),
                      false, &error);
    };
    for (int i = 0; i < shape.nodes; ++i) {
        const MObject& node = nodes[static_cast<std::size_t>(i)];
        const int limit = shape.acyclic ? i : shape.nodes;
        if (MFnDependencyNode(node).typeName() == "qelRelay") {
            feed(node, "inputA", limit);
            feed(node, "inputB", limit);
        } else {
            feed(node, "energy", limit);
        }
    }
    std::string error;
    EXPECT_TRUE(connect(plug(nodes.back(), "outColor"), plug(target, "inputA"), false, &error))
        << error;
    if (!shape.acyclic && chance(random) < 0.5)
        (void)connect(plug(target, "outColor"),
                      plug(nodes[static_cast<std::size_t>(shape.nodes / 2)], "energy"), false,
                      &error);
}

TEST_F(UpstreamSearch, OneWalkAnswersAsSeparateSearchesOnRandomGraphs) {
    static const char* const kTypes[] = {"QEL_floatTexture", "QEL_hdriTexture", "QEL_surveyShader"};
    const RandomGraph shapes[] = {
        {true, 4, 0.9},  {true, 10, 0.8},  {true, 14, 0.6},
        {false, 5, 0.7}, {false, 12, 0.5}, {false, 30, 0.8},
    };
    std::mt19937 random(20261214u);
    int graphs = 0, found = 0;
    for (const RandomGraph& shape : shapes) {
        for (int round = 0; round < 60; ++round, ++graphs) {
            clearScene();
            target = create("qelRelay", "target");
            buildRandomGraph(random, shape, target);
            const MPlug start = plug(target, "inputA");

            MObject expected[3];
            for (int t = 0; t < 3; ++t) {
                std::set<std::string> entered;
                long budget = 1L << 40;
                expected[t] = referenceSearch(start, kTypes[t], true, entered, budget);
                found += expected[t].isNull() ? 0 : 1;
                if (shape.acyclic) {
                    // Without cycles the walk that never remembers a node agrees.
                    std::set<std::string> unused;
                    long steps = 200000;
                    const MObject plain = referenceSearch(start, kTypes[t], false, unused, steps);
                    if (steps >= 0) {
                        EXPECT_EQ(nameOf(plain), nameOf(expected[t]));
                    }
                }
                EXPECT_EQ(nameOf(qel::findUpstreamNode(start, kTypes[t], false, true)),
                          nameOf(expected[t]))
                    << "graph " << graphs << " type " << kTypes[t];
            }

            MObject all[3];
            qel::findUpstreamNodes(start, kTypes, 3, 0u, all, false, true);
            MObject shader[3];
            qel::findUpstreamNodes(start, kTypes, 3, 1u | 4u, shader, false, true);
            for (int t = 0; t < 3; ++t) {
                EXPECT_EQ(nameOf(all[t]), nameOf(expected[t]))
                    << "graph " << graphs << " type " << kTypes[t] << ", walked to the end";
                // Stopping at the float texture and the survey shader: the HDRI texture's
                // answer counts only without a float texture.
                if (t != 1 || expected[0].isNull()) {
                    EXPECT_EQ(nameOf(shader[t]), nameOf(expected[t]))
                        << "graph " << graphs << " type " << kTypes[t] << ", stopping early";
                }
            }
        }
    }
    EXPECT_GT(found, graphs) << "the graphs hold the wanted types often enough to matter";
}

} // namespace
