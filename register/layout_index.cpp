/*
 * Finds an internal layout by GUID through a map from binary GUID to list position. Each lookup
 * first takes in the records appended since the last one. A position is only a hint: a hit is
 * checked against the record itself, and a miss is confirmed by walking the list. When the walk
 * contradicts the map, the map is rebuilt from the start.
 */
#include "register/layout_index.h"

#include "framework/text.h"
#include "register/layout_record.h"

namespace {

layout_record* first_internal(add_only_vector<layout_record>& layouts, const std::string& guid) {
    for (layout_record& layout : layouts)
        if (layout.type() == layout_record::internal_layout && layout.guid() == guid) return &layout;
    return nullptr;
}

// The value of an upper-case hexadecimal digit; -1 for anything else.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lower-case digits end here too, so a text holding them is not indexed.
    return -1;
}

bool read_hex(const char* text, int digits, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) return false;
        // Each digit moves the value up four bits: "1F" gives 1, then 16 + 15 = 31. Twelve digits,
        // the longest group read, fill 48 of the 64 bits.
        value = value << 4 | std::uint64_t(digit);
    }
    return true;
}

bool is_internal_with(const layout_record& layout, const API_Guid& guid) {
    API_Guid own;
    return layout.type() == layout_record::internal_layout &&
           layout_index::parse_host_form(layout.guid(), own) && own == guid;
}

} // namespace

bool layout_index::parse_host_form(const std::string& text, API_Guid& guid) {
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", as the host's conversion writes a GUID.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    const char* p = text.data();
    std::uint64_t low, mid, high, clock, node;
    if (!read_hex(p, 8, low) || !read_hex(p + 9, 4, mid) || !read_hex(p + 14, 4, high) ||
        !read_hex(p + 19, 4, clock) || !read_hex(p + 24, 12, node))
        return false;
    // Written only after every group has been read, so a refused text leaves `guid` as it was.
    guid.time_low = UInt32(low);
    guid.time_mid = UInt16(mid);
    guid.time_hi_and_version = UInt16(high);
    guid.clock_seq_hi_and_reserved = UInt8(clock >> 8);
    guid.clock_seq_low = UInt8(clock);
    // The highest byte goes first: the shift is 40 for i = 0 and 0 for i = 5.
    for (int i = 0; i < 6; ++i)
        guid.node[i] = UInt8(node >> (8 * (5 - i)));
    return true;
}

layout_record* layout_index::find(add_only_vector<layout_record>& layouts, const std::string& guid) {
    API_Guid binary;
    // Only texts in the host's form are indexed; another text is looked for along the list.
    if (!parse_host_form(guid, binary)) return first_internal(layouts, guid);
    return find(layouts, binary);
}

layout_record* layout_index::find(add_only_vector<layout_record>& layouts, const API_Guid& guid) {
    if (layouts.empty()) {
        forget();
        return nullptr;
    }
    take_in(layouts);
    if (layout_record* found = checked(layouts, guid)) return found;
    // A miss is rare: the text is written only for the walk that confirms it.
    layout_record* walked = first_internal(layouts, Archi_frame::guid_to_string(guid));
    // Either the walk found a record the map missed, or an entry points at a record that no longer
    // matches.
    if (walked != nullptr || positions_.count(guid) != 0) {
        // The list changed in place since it was taken in.
        forget();
        take_in(layouts);
    }
    return walked;
}

void layout_index::forget() {
    positions_.clear();
    storage_ = nullptr;
    size_ = 0;
}

void layout_index::take_in(add_only_vector<layout_record>& layouts) {
    // Reads the first element, so the list must not be empty. If that element has moved or the
    // list has shrunk, the old positions are dropped and the loop starts again at 0.
    if (&layouts[0] != storage_ || layouts.size() < size_) forget();
    // For a repeated GUID `emplace` keeps the earlier position, in line with the walk, which
    // returns the first match.
    for (std::size_t i = size_; i < layouts.size(); ++i) {
        const layout_record& layout = layouts[i];
        API_Guid guid;
        if (layout.type() == layout_record::internal_layout && parse_host_form(layout.guid(), guid))
            positions_.emplace(guid, i);
    }
    storage_ = &layouts[0];
    size_ = layouts.size();
}

layout_record* layout_index::checked(add_only_vector<layout_record>& layouts, const API_Guid& guid) const {
    auto it = positions_.find(guid);
    if (it == positions_.end() || it->second >= layouts.size()) return nullptr;
    layout_record& layout = layouts[it->second];
    return is_internal_with(layout, guid) ? &layout : nullptr;
}
