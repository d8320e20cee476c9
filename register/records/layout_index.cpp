#include "register/records/layout_index.h"

#include "framework/text.h"

#include "register/records/layout_record.h"

namespace {

layout_record* first_internal(add_only_vector<layout_record>& layouts, const std::string& guid) {
    for (layout_record& layout : layouts)
        if (layout.type() == layout_record::internal_layout && layout.guid() == guid) return &layout;
    return nullptr;
}

// Digit values of upper-case hexadecimal digits, 0xFF for every other byte: a large register parses
// thousands of GUID texts when it is taken in, one table look-up per digit.
struct hex_digits {
    std::uint8_t value[256];
    char pair[256][2];
    constexpr hex_digits() : value(), pair() {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int c = 0; c < 256; ++c)
            value[c] = 0xFF;
        for (int d = 0; d < 16; ++d)
            value[std::uint8_t(digits[d])] = std::uint8_t(d);
        for (int b = 0; b < 256; ++b) {
            pair[b][0] = digits[b >> 4];
            pair[b][1] = digits[b & 0xF];
        }
    }
};
constexpr hex_digits hex{};

// Where each of a GUID's sixteen bytes stands in its host text, two digits each.
constexpr int digit_at[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// The GUID's bytes in text order (the fields big-endian, as the text writes them).
void guid_bytes(const API_Guid& guid, std::uint8_t (&bytes)[16]) {
    bytes[0] = UInt8(guid.time_low >> 24);
    bytes[1] = UInt8(guid.time_low >> 16);
    bytes[2] = UInt8(guid.time_low >> 8);
    bytes[3] = UInt8(guid.time_low);
    bytes[4] = UInt8(guid.time_mid >> 8);
    bytes[5] = UInt8(guid.time_mid);
    bytes[6] = UInt8(guid.time_hi_and_version >> 8);
    bytes[7] = UInt8(guid.time_hi_and_version);
    bytes[8] = guid.clock_seq_hi_and_reserved;
    bytes[9] = guid.clock_seq_low;
    std::memcpy(bytes + 10, guid.node, 6);
}

// The GUID's text in the host's form, the one text that parse_host_form reads as that GUID.
void write_host_form(const API_Guid& guid, char (&text)[36]) {
    std::uint8_t bytes[16];
    guid_bytes(guid, bytes);
    for (int i = 0; i < 16; ++i)
        std::memcpy(text + digit_at[i], hex.pair[bytes[i]], 2);
    text[8] = text[13] = text[18] = text[23] = '-';
}

} // namespace

bool layout_index::parse_host_form(const std::string& text, API_Guid& guid) {
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", as the host's conversion writes a GUID.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::uint8_t bytes[16];
    std::uint8_t bad = 0;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t high = hex.value[p[digit_at[i]]];
        const std::uint8_t low = hex.value[p[digit_at[i] + 1]];
        bad |= high | low;
        bytes[i] = std::uint8_t(high << 4 | (low & 0xF));
    }
    // Only the table's 0xFF sets the high bits.
    if ((bad & 0xF0) != 0) return false;
    guid.time_low = UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 | bytes[3];
    guid.time_mid = UInt16(bytes[4] << 8 | bytes[5]);
    guid.time_hi_and_version = UInt16(bytes[6] << 8 | bytes[7]);
    guid.clock_seq_hi_and_reserved = bytes[8];
    guid.clock_seq_low = bytes[9];
    std::memcpy(guid.node, bytes + 10, 6);
    return true;
}

layout_record* layout_index::find(add_only_vector<layout_record>& layouts, const std::string& guid) {
    // Only texts of the host form's length are indexed; another text is looked for along the list.
    if (guid.size() != text_size) return first_internal(layouts, guid);
    return find_text(layouts, guid.data());
}

layout_record* layout_index::find(add_only_vector<layout_record>& layouts, const API_Guid& guid) {
    char text[text_size];
    write_host_form(guid, text);
    return find_text(layouts, text);
}

layout_record* layout_index::find_text(add_only_vector<layout_record>& layouts, const char* text) {
    if (layouts.empty()) {
        forget();
        return nullptr;
    }
    take_in(layouts);
    bool stale = false;
    if (layout_record* found = lookup(layouts, text, stale)) return found;
    // A miss is rare: the list is walked only to confirm it.
    layout_record* walked = first_internal(layouts, std::string(text, text_size));
    if (walked != nullptr || stale) {
        // The list changed in place since it was taken in.
        forget();
        take_in(layouts);
    }
    return walked;
}

void layout_index::forget() {
    places_.clear();
    used_ = 0;
    storage_ = nullptr;
    size_ = 0;
}

layout_record* layout_index::lookup(add_only_vector<layout_record>& layouts, const char* text,
                                    bool& stale) const {
    if (places_.empty()) return nullptr;
    const std::uint64_t h = hash(text);
    const std::size_t mask = places_.size() - 1;
    for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
        const place& p = places_[i];
        if (p.position_plus_one == 0) return nullptr;
        if (p.hash != h) continue;
        if (p.position_plus_one - 1 < layouts.size()) {
            layout_record& layout = layouts[p.position_plus_one - 1];
            const std::string& own = layout.guid();
            if (layout.type() == layout_record::internal_layout && own.size() == text_size &&
                std::memcmp(own.data(), text, text_size) == 0)
                return &layout;
        }
        // Another text of the same hash, or a layout changed since it was taken in.
        stale = true;
    }
}

void layout_index::make_room(std::size_t more) {
    // At most half full, so that a probe ends soon; grown to a power of two, the places taken in again.
    std::size_t wanted = places_.empty() ? 64 : places_.size();
    while (wanted < 2 * (used_ + more))
        wanted *= 2;
    if (wanted == places_.size()) return;
    std::vector<place> old(wanted, place{});
    old.swap(places_);
    // Each text has one place, so the places need only their hashes to be laid down again.
    for (const place& p : old)
        if (p.position_plus_one != 0) put(p.hash, p.position_plus_one);
}

void layout_index::put(std::uint64_t h, std::uint32_t position_plus_one) {
    const std::size_t mask = places_.size() - 1;
    std::size_t i = std::size_t(h) & mask;
    while (places_[i].position_plus_one != 0)
        i = (i + 1) & mask;
    places_[i] = place{h, position_plus_one};
}

void layout_index::add(add_only_vector<layout_record>& layouts, const char* text, std::size_t position) {
    bool stale = false;
    // A text already indexed keeps its first position.
    if (lookup(layouts, text, stale) != nullptr) return;
    put(hash(text), std::uint32_t(position + 1));
    ++used_;
}

void layout_index::take_in(add_only_vector<layout_record>& layouts) {
    if (&layouts[0] != storage_ || layouts.size() < size_) forget();
    make_room(layouts.size() - size_);
    for (std::size_t i = size_; i < layouts.size(); ++i) {
        const layout_record& layout = layouts[i];
        if (layout.type() == layout_record::internal_layout && layout.guid().size() == text_size)
            add(layouts, layout.guid().data(), i);
    }
    storage_ = &layouts[0];
    size_ = layouts.size();
}
