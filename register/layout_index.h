// The register's index of its internal layouts: binary GUID -> position of the first internal layout
// whose GUID text is that GUID's text, so that look-ups on a large register neither walk the layout list
// nor write a GUID as text. It describes the list whose storage and size it saw last: another list, or
// the same list grown or shrunk, is taken in again when next asked. Every position it gives is checked
// against the list and every miss is confirmed by a walk, so a layout changed in place costs time but
// never a wrong answer.
#pragma once

#include "platform/acapi/records/api_guid.h"
#include "register/add_only_vector.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <cstdint>
#include <vector>

class layout_record;

class layout_index {
public:
    layout_index() = default;
    // An index describes one list: a copy starts empty and learns its own list when asked.
    layout_index(const layout_index&) {}
    layout_index& operator=(const layout_index&) {
        forget();
        return *this;
    }

    // The first internal layout of the list whose GUID text equals `guid` byte for byte; null when
    // there is none. No failure.
    layout_record* find(add_only_vector<layout_record>& layouts, const std::string& guid);
    // The same for the GUID's text as the host writes it (upper case, without braces).
    layout_record* find(add_only_vector<layout_record>& layouts, const API_Guid& guid);
    // Drops what the index knows; the next look-up takes the list in afresh.
    void forget();

    // The GUID of a text in the host's form; false for any other text.
    static bool parse_host_form(const std::string& text, API_Guid& guid);

private:
    // One place of the open-addressed table: a GUID and the position of its layout plus one, 0 for a
    // free place. The places lie in one array, so that a look-up reads one or two lines, not a chain.
    struct place {
        API_Guid guid;
        std::uint32_t position_plus_one;
    };

    static std::size_t hash(const API_Guid& guid) {
        std::uint64_t halves[2];
        std::memcpy(halves, &guid, sizeof halves);
        return std::size_t((halves[0] ^ halves[1] * 0xC2B2AE3D27D4EB4Fu) * 0x9E3779B97F4A7C15u >> 32);
    }

    void take_in(add_only_vector<layout_record>& layouts);
    // The place holding the GUID, or the free place where it would go (a free place for an empty table).
    const place& place_of(const API_Guid& guid) const;
    std::size_t slot_of(const API_Guid& guid) const;
    // Room for `more` GUIDs beside those held.
    void make_room(std::size_t more);
    // Keeps the first position given for a GUID, as the list's first layout of that text is the one.
    void add(const API_Guid& guid, std::size_t position);
    layout_record* checked(add_only_vector<layout_record>& layouts, const API_Guid& guid) const;

    std::vector<place> places_;
    std::size_t used_ = 0;
    const layout_record* storage_ = nullptr;
    std::size_t size_ = 0;
};
