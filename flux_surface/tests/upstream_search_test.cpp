// Finding the texture and survey nodes upstream of a plug, on real host graphs built from
// the stand-in texture, survey and relay node types.
#include "upstream_search.h"

#include <qelhost_testing.h>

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

} // namespace
