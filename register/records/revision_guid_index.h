// The revisions of one register by GUID, letter case ignored, the newest issue's first, as
// `folioset::find_revision` finds them: the teamwork merge looks up thousands of GUIDs, and one walk
// of the register per look-up would make it quadratic. Records are held by (issue, revision) index, so
// appending to the register's lists leaves the index valid; what the register appends or re-GUIDs
// after the index was built is told to it with `note`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

class folioset;
class revision_record;

class revision_guid_index {
public:
    explicit revision_guid_index(folioset& reg);
    // An empty index of the register, filled by a walk of the caller's own: the merge reads every
    // revision once as it takes it over, and the GUIDs are read in that walk rather than in one more.
    // `start(total)` makes room for the register's revisions, `read` takes each at its place in the
    // order of the search (the newest issue's first, in an issue the first one: 0 to total - 1), and
    // `settle` gives them their slots; the index answers only after that.
    struct filled_by_walk {};
    revision_guid_index(folioset& reg, filled_by_walk) : reg_(reg) {}
    void start(std::size_t total);
    void read(std::size_t at, const revision_record& revision);
    void settle();

    // Null when the register holds no revision of that GUID.
    revision_record* find(std::string_view guid) const;
    // A revision appended to the register, or given a new GUID, that a search by its GUID finds first.
    void note(const revision_record& revision);

private:
    using place = std::pair<Int32, Int32>;
    struct entry {
        GS::Guid guid;
        place where;
    };
    // The 16 bytes of a GUID text in the bare 8-4-4-4-12 form, of either case, read as far as its first
    // zero byte as the register's search reads it; false for every other text, braced ones included.
    static bool bare_guid(std::string_view text, GS::Guid& guid) noexcept;
    static std::size_t hash(const GS::Guid& guid) noexcept;
    void put(std::string_view guid, place where, bool replace);
    void put_bare(const GS::Guid& guid, place where, bool replace);
    void grow(std::size_t size);

    folioset& reg_;
    // Bare GUIDs by their bytes: two texts of that form are equal lower-cased exactly when these are.
    // Found through an open-addressed table of positions (one more than the entry's, 0 for none), at
    // most half full and its size a power of two: small enough to stay in the cache while the entries
    // are written in order, and with no allocation per revision.
    std::vector<entry> entries_;
    std::vector<UInt32> slots_;
    // Every other text (braced, renamed on abandoning, not a GUID) lower-cased, as the search compares.
    std::unordered_map<std::string, place> other_places_;
    // While the index is filled: the places of the texts that are no bare GUID, with their entries'
    // places in the search's order (those entries stay empty, their issue -1).
    std::vector<std::pair<std::size_t, place>> others_read_;
};
