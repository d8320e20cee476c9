// The register's index of its internal layouts: GUID text -> position of the first internal layout of
// that text, so that look-ups on a large register do not walk the layout list; a binary GUID is looked
// for by its text in the host's form. It describes the list whose storage and size it saw last: another list,
// or the same list grown or shrunk, is taken in again when next asked. Every position it gives is checked
// against the list and every miss is confirmed by a walk, so a layout changed in place costs time but
// never a wrong answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/records/api_guid.h"

#include "register/records/add_only_vector.h"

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
    // Layouts are indexed by their GUID text when it has the host form's length, whatever its bytes: a
    // look-up by binary GUID writes its host text once, and taking a list in reads no GUID.
    static constexpr std::size_t text_size = 36;

    // One place of the open-addressed table: the text's hash and the position of its layout plus one, 0
    // for a free place. The places lie in one array, so that a look-up reads one or two lines, not a chain.
    struct place {
        std::uint64_t hash;
        std::uint32_t position_plus_one;
    };

    static std::uint64_t hash(const char* text) {
        std::uint64_t words[4];
        std::uint32_t last;
        std::memcpy(words, text, sizeof words);
        std::memcpy(&last, text + sizeof words, sizeof last);
        std::uint64_t h = words[0];
        for (int i = 1; i < 4; ++i)
            h = (h ^ words[i]) * 0x9E3779B97F4A7C15u;
        h = (h ^ last) * 0xC2B2AE3D27D4EB4Fu;
        return h ^ (h >> 31);
    }

    void take_in(add_only_vector<layout_record>& layouts);
    // The first internal layout of the list at an indexed position whose text is `text`; `stale` tells
    // whether a place of the same hash named another layout (the list changed in place).
    layout_record* lookup(add_only_vector<layout_record>& layouts, const char* text, bool& stale) const;
    // Looks the text up, a miss confirmed by a walk along the list.
    layout_record* find_text(add_only_vector<layout_record>& layouts, const char* text);
    // Room for `more` texts beside those held.
    void make_room(std::size_t more);
    // Keeps the first position given for a text, as the list's first layout of that text is the one;
    // the room is made beforehand.
    void add(add_only_vector<layout_record>& layouts, const char* text, std::size_t position);
    // Puts a hash and position in the first free place of its probe.
    void put(std::uint64_t h, std::uint32_t position_plus_one);

    std::vector<place> places_;
    std::size_t used_ = 0;
    const layout_record* storage_ = nullptr;
    std::size_t size_ = 0;
};
