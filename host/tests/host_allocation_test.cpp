// A change and a pull on a warmed-up graph allocate nothing: the dirty pass and the
// evaluation reuse their work lists. This program counts the global allocations (the host's
// libraries and the plug-ins resolve to these functions too), so it has a program of its own.
#include <qelhost_testing.h>

#include <maya/MFnDependencyNode.h>

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace qelhost;
using namespace qelhost::testing;

TEST(HostAllocations, ADirtyPassAndAPullDownAChainAllocateNothing) {
    LoadedPlugins plugins({"QEL_upstreamNodes"});
    std::vector<MObject> chain;
    for (int i = 0; i < 200; ++i) { // deeper than computes nest before inputs are pulled first
        chain.push_back(create("qelRelay"));
        if (i > 0) link(chain[static_cast<std::size_t>(i) - 1], "outColor", chain.back(), "inputA");
    }
    MPlug head = plug(chain.front(), "inputBR");
    const MPlug end = plug(chain.back(), "outColor");
    float value = 0.0f;
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        ASSERT_TRUE(head.setValue(value += 1.0f));
        evaluate(end);
    }
    const long before = allocations;
    ASSERT_TRUE(head.setValue(value += 1.0f));
    EXPECT_EQ(allocations - before, 0) << "the dirty pass";
    const long beforePull = allocations;
    EXPECT_TRUE(evaluate(end));
    EXPECT_EQ(allocations - beforePull, 0) << "the pull";
    float got = 0.0f;
    ASSERT_TRUE(plug(chain.back(), "outColorR").getValue(got));
    EXPECT_EQ(got, value);
}

// What a compute asks of a node by name: names of up to 47 characters are kept in place.
TEST(HostAllocations, NamesAndLookUpsByNameAllocateNothing) {
    LoadedPlugins plugins({"QEL_upstreamNodes"});
    const MObject texture = create("QEL_floatTexture", "aTextureNamedAtLength31Exactly_");
    const MFnDependencyNode fn(texture);
    const long before = allocations;
    const MString type = fn.typeName();
    const MString name = fn.name();
    const MPlug byName = fn.findPlug("floatTexture");
    const MObject attribute = fn.attribute("energy");
    const MString copy = name + type; // 47 characters
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(type, "QEL_floatTexture");
    EXPECT_EQ(copy, "aTextureNamedAtLength31Exactly_QEL_floatTexture");
    EXPECT_FALSE(byName.isNull());
    EXPECT_FALSE(attribute.isNull());
}

} // namespace
