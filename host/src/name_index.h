// Names to objects for the host's hot look-ups (a plug by its attribute's name): open
// addressing in a power-of-two table kept at most half full, hashes kept beside the names. A
// look-up hashes the name once, masks instead of dividing, and nearly always compares one entry; it
// allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qelhost {

template <typename T> class NameIndex {
public:
    // The value stored under `name`, made null first when the name is new.
    T*& operator[](const std::string& name) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        const std::uint32_t h = hashOf(name);
        Slot& s = slotFor(name, h);
        if (!s.used) {
            s.used = true;
            s.hash = h;
            s.name = name;
            s.value = nullptr;
            ++count_;
        }
        return s.value;
    }

    // Inline: plug-ins look plugs up by name on every compute.
    [[gnu::always_inline]] T* find(std::string_view name) const {
        if (mask_ == 0) return nullptr;
        const std::uint32_t h = hashOf(name);
        const Slot& s = const_cast<NameIndex*>(this)->slotFor(name, h);
        return s.used ? s.value : nullptr;
    }

private:
    struct Slot {
        std::string name;
        T* value = nullptr;
        std::uint32_t hash = 0;
        bool used = false;
    };

    // The length and the first and last eight bytes, mixed: attribute names that share
    // all of those are rare, and equal hashes are told apart by comparing the names. Read
    // in fixed-size pieces, so a look-up calls nothing.
    static std::uint64_t word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    static std::uint32_t half(const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }
    // The first and last four bytes of a name of 4 to 7, or its bytes when shorter.
    static std::uint64_t shortWord(const char* p, std::size_t n) {
        if (n >= 4) return half(p) | (std::uint64_t{half(p + n - 4)} << 32);
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i)
            w |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        return w;
    }
    static std::uint32_t hashOf(std::string_view name) {
        const std::size_t n = name.size();
        const char* p = name.data();
        const std::uint64_t head = n >= 8 ? word(p) : shortWord(p, n);
        const std::uint64_t tail = n >= 8 ? word(p + n - 8) : 0;
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // Compared a word at a time (most attribute names take two), without a call.
    static bool same(const std::string& stored, std::string_view name) {
        const std::size_t n = name.size();
        if (stored.size() != n) return false;
        const char* a = stored.data();
        const char* b = name.data();
        if (n < 8) return shortWord(a, n) == shortWord(b, n);
        if (word(a) != word(b) || word(a + n - 8) != word(b + n - 8)) return false;
        for (std::size_t i = 8; i + 8 < n; i += 8) // past 16 characters
            if (word(a + i) != word(b + i)) return false;
        return true;
    }

    // The slot holding `name`, or the free slot where it would go.
    Slot& slotFor(std::string_view name, std::uint32_t h) {
        Slot* const slots = slots_.data();
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots[i];
            if (!s.used || (s.hash == h && same(s.name, name))) return s;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(old.empty() ? 16 : 2 * old.size());
        mask_ = slots_.size() - 1;
        for (Slot& s : old)
            if (s.used) slotFor(s.name, s.hash) = std::move(s);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0; // the table's size less one; 0 while it has none
    std::size_t count_ = 0;
};

} // namespace qelhost
