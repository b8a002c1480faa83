// The creator when no storage can be had: it returns null instead of throwing, after its
// script hook has run. This program replaces the global allocation functions so that the
// no-throw form can be made to fail; the plug-in's calls resolve to them too.
#include <qelhost_testing.h>

#include <replaced_allocation.h>

using qelhost::testing::failNoThrowNew;
using qelhost::testing::throwingNewAllowance;

namespace {

TEST(ShaderCreator, ReturnsNullWhenNoStorageIsObtained) {
    qelhost::testing::LoadedPlugins plugins({"QEL_fluxSurface"});
    qelhost::clearCommandLog();
    ::testing::internal::CaptureStderr();
    failNoThrowNew = true;
    std::string error;
    const MObject node = qelhost::createNode("QEL_fluxSurface", "", &error);
    failNoThrowNew = false;
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(node.isNull());
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(qelhost::commandLog().size(), 1u) << "the hook ran before the allocation";
    EXPECT_FALSE(qelhost::createNode("QEL_fluxSurface", "", &error).isNull()) << error;
}

// Memory running out at each allocation of an evaluation in turn: wherever it runs out inside
// the shader's compute, the shader answers with a failure and lets no exception out (the host
// would have none to catch). An exception from the host's own code around the call is the
// host's, and is counted apart.
TEST(ShaderCompute, LetsNoExceptionOutWhenMemoryRunsOut) {
    qelhost::testing::LoadedPlugins plugins({"QEL_fluxSurface", "QEL_upstreamNodes"});
    ::testing::internal::CaptureStderr();
    const MObject shader = qelhost::testing::create("QEL_fluxSurface");
    const MObject texture = qelhost::testing::create("QEL_floatTexture");
    (void)::testing::internal::GetCapturedStderr();
    qelhost::testing::link(texture, "outColor", shader, "InputEnergy");
    const MPlug outColor = qelhost::testing::plug(shader, "outColor");
    MPlug energy = qelhost::testing::plug(texture, "energyR");
    int failures = 0, successes = 0;
    for (long allowance = 0; allowance < 400 && successes == 0; ++allowance) {
        ASSERT_TRUE(energy.setValue(static_cast<float>(allowance)));
        throwingNewAllowance = allowance;
        MStatus status;
        bool thrownThrough = false;
        try {
            status = qelhost::compute(outColor);
        } catch (const std::bad_alloc&) {
            thrownThrough = true;
        }
        throwingNewAllowance = -1;
        if (thrownThrough) continue; // the host's own allocation, before or after the call
        if (status == MStatus::kFailure) {
            ++failures;
            EXPECT_TRUE(qelhost::isDirty(outColor)) << "a failed compute leaves outColor dirty";
        } else {
            EXPECT_EQ(status, MStatus::kSuccess);
            ++successes;
        }
    }
    EXPECT_GT(failures, 0) << "memory never ran out inside the shader's compute";
    EXPECT_EQ(successes, 1) << "with enough memory the evaluation succeeds";
}

} // namespace
