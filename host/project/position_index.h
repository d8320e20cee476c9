// A 64-bit key -> position table laid out as one open-addressed array: a look-up reads one slot line,
// where a node-based map reads its bucket, then a node elsewhere. The host's database indexes sit on
// every data request's path, so each look-up counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class position_index {
public:
    // The position given for `key` into `position`; false when none was.
    bool find(std::uint64_t key, std::size_t& position) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slot_of(key, mask);; i = (i + 1) & mask) {
            const slot& s = slots_[i];
            if (s.position_plus_one == 0) return false;
            if (s.key == key) {
                position = s.position_plus_one - 1;
                return true;
            }
        }
    }
    // Keeps the first position given for a key, as a map's emplace does; positions stay below 2^32 - 1.
    void emplace(std::uint64_t key, std::size_t position) {
        // At most half full, so that a probe ends soon.
        if (2 * (used_ + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = slot_of(key, mask);
        for (; slots_[i].position_plus_one != 0; i = (i + 1) & mask)
            if (slots_[i].key == key) return;
        slots_[i] = slot{key, std::uint32_t(position + 1)};
        ++used_;
    }
    // Room for `n` keys in all, made at once: a rebuild knows its size, and a table grown by doubling
    // would free every smaller array on the way.
    void reserve(std::size_t n) {
        std::size_t wanted = slots_.empty() ? 64 : slots_.size();
        while (wanted < 2 * n)
            wanted *= 2;
        if (wanted != slots_.size()) rehash(wanted);
    }
    // Keeps the room, as a rebuild fills the table again to the same size.
    void clear() {
        std::fill(slots_.begin(), slots_.end(), slot{});
        used_ = 0;
    }

private:
    // Sixteen bytes: four slots a line. Position 0 marks a free slot.
    struct slot {
        std::uint64_t key = 0;
        std::uint32_t position_plus_one = 0;
    };

    static std::size_t slot_of(std::uint64_t key, std::size_t mask) {
        // Keys are mostly small sequential ids: spread them over the table.
        const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        return std::size_t(h ^ (h >> 29)) & mask;
    }
    void grow() { rehash(slots_.empty() ? 64 : 2 * slots_.size()); }
    void rehash(std::size_t size) {
        std::vector<slot> old(size);
        old.swap(slots_);
        used_ = 0;
        for (const slot& s : old)
            if (s.position_plus_one != 0) emplace(s.key, s.position_plus_one - 1);
    }

    std::vector<slot> slots_;
    std::size_t used_ = 0;
};

} // namespace host
