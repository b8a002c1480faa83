// The creator when no storage can be had: it returns null instead of throwing, after its
// script hook has run. This program replaces the global allocation functions so that the
// no-throw form can be made to fail; the plug-in's calls resolve to them too.
#include <qelhost_testing.h>

#include <cstdlib>
#include <new>

namespace {
bool failNoThrowNew = false;
}

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return failNoThrowNew ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return failNoThrowNew ? nullptr : std::malloc(size ? size : 1);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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

} // namespace
