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

    T* find(std::string_view name) const {
        if (slots_.empty()) return nullptr;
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
    // all of those are rare, and equal hashes are told apart by comparing the names.
    static std::uint32_t hashOf(std::string_view name) {
        const std::size_t n = name.size();
        std::uint64_t head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, name.data(), 8);
            std::memcpy(&tail, name.data() + n - 8, 8);
        } else {
            std::memcpy(&head, name.data(), n);
        }
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ n) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    // Names of 8 to 16 characters (most attribute names) compared as two words, without a
    // call; the rest byte by byte.
    static bool same(const std::string& stored, std::string_view name) {
        const std::size_t n = name.size();
        if (stored.size() != n) return false;
        if (n < 8 || n > 16) return std::memcmp(stored.data(), name.data(), n) == 0;
        std::uint64_t a[2], b[2];
        std::memcpy(&a[0], stored.data(), 8);
        std::memcpy(&a[1], stored.data() + n - 8, 8);
        std::memcpy(&b[0], name.data(), 8);
        std::memcpy(&b[1], name.data() + n - 8, 8);
        return a[0] == b[0] && a[1] == b[1];
    }

    // The slot holding `name`, or the free slot where it would go.
    Slot& slotFor(std::string_view name, std::uint32_t h) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used || (s.hash == h && same(s.name, name))) return s;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(old.empty() ? 16 : 2 * old.size());
        for (Slot& s : old)
            if (s.used) slotFor(s.name, s.hash) = std::move(s);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace qelhost
