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
// How many more allocations of the throwing form succeed before the next one alone throws
// std::bad_alloc, as when a large allocation fails and the small ones after it still fit;
// -1 for none.
inline long throwingNewOnce = -1;

// Whether this allocation of the throwing form is to fail, counting it.
inline bool throwingNewFails() {
    if (throwingNewAllowance == 0) return true;
    if (throwingNewAllowance > 0) --throwingNewAllowance;
    if (throwingNewOnce == 0) {
        throwingNewOnce = -1;
        return true;
    }
    if (throwingNewOnce > 0) --throwingNewOnce;
    return false;
}

} // namespace qelhost::testing

// These pair malloc with free by construction; once inlined, the compiler may see only
// operator new on one side and free on the other.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (qelhost::testing::throwingNewFails()) throw std::bad_alloc();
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

#pragma GCC diagnostic pop
