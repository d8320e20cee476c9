// An ordered list of 8-bit texts with index-based editing and joining into lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame {

// Never fails on a bad index: reads give an empty text, writes do nothing, inserts clamp the index.
class Archi_string_list {
public:
    // With `unique`, a text already in the list is not added again.
    void add(const std::string& text, bool unique);
    // Replaces the item at `index`; nothing when the index is outside the list.
    void set_item(const std::string& text, std::int32_t index);
    std::int32_t count() const;
    // The index of the first item equal to `text` (case-sensitive); -1 when there is none.
    std::int32_t find(const std::string& text) const;
    // Inserts before the item at `index`, clamped to 0 .. count (count appends).
    void insert(const std::string& text, std::int32_t index);
    // A copy of the item; the empty text when the index is outside the list.
    std::string item(std::int32_t index) const;
    // Every item followed by "\r\n"; the empty text for an empty list.
    std::string join() const;

private:
    bool holds(std::int32_t index) const;

    std::vector<std::string> items_;
};

} // namespace Archi_frame
