// MString's storage, as the host library reads it where a look-up by name must not call out
// (api_string.cpp owns every write). A text of up to kInline characters lies in place,
// NUL-ended, and the last byte holds the room left (0 when full, so it is the terminator
// too); a longer text lies on the heap, its pointer, length and capacity at the start and
// kOnHeap in the last byte.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace qelhost::string_layout {

constexpr std::size_t kStorage = 48;
constexpr std::size_t kInline = kStorage - 1;
constexpr std::size_t kTag = kStorage - 1;
constexpr unsigned char kOnHeap = 0xff;

struct HeapText {
    char* data;
    std::size_t size;
    std::size_t capacity;
};
static_assert(sizeof(HeapText) <= kTag && kInline < kOnHeap, "the tag byte stays apart");

inline HeapText heapOf(const unsigned char* storage) {
    HeapText h;
    std::memcpy(&h, storage, sizeof h);
    return h;
}

inline std::string_view textOf(const unsigned char* storage) {
    if (storage[kTag] == kOnHeap) {
        const HeapText h = heapOf(storage);
        return {h.data, h.size};
    }
    return {reinterpret_cast<const char*>(storage), kInline - storage[kTag]};
}

// Writes a text of at most kInline characters in place, in word-sized pieces (names are
// short, and a call to copy them costs more than the copy).
inline void setInline(unsigned char* storage, const char* text, std::size_t n) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(storage + i, text + i, 16);
        std::memcpy(storage + n - 16, text + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(storage, text, 8);
        std::memcpy(storage + n - 8, text + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(storage, text, 4);
        std::memcpy(storage + n - 4, text + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            storage[i] = static_cast<unsigned char>(text[i]);
    }
    storage[n] = 0;
    storage[kTag] = static_cast<unsigned char>(kInline - n);
}

} // namespace qelhost::string_layout
