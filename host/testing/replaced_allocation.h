// Replaces the global allocation functions of a test program so that allocation can be made
// to fail: the plug-ins' own calls resolve to these too. Include it in exactly one source file
// of a program, which then runs its own process (its tests change how memory behaves).
#pragma once

#include <cstdlib>
#include <new>

namespace qelhost::testing {

// The no-throw form returns null while this is set.
inline bool failNoThrowNew = false;
// How many more allocations of the throwing form succeed before every one throws
// std::bad_alloc; -1 for no limit.
inline long throwingNewAllowance = -1;

} // namespace qelhost::testing

void* operator new(std::size_t size) {
    long& allowance = qelhost::testing::throwingNewAllowance;
    if (allowance == 0) throw std::bad_alloc();
    if (allowance > 0) --allowance;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return qelhost::testing::failNoThrowNew ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return qelhost::testing::failNoThrowNew ? nullptr : std::malloc(size ? size : 1);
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
