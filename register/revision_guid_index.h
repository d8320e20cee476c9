// The revisions of one register by GUID text, letter case ignored, the newest issue's first, as
// `folioset::find_revision` finds them: the teamwork merge looks up thousands of GUIDs, and one walk
// of the register per look-up would make it quadratic. Records are held by (issue, revision) index, so
// appending to the register's lists leaves the index valid; what the register appends or re-GUIDs
// after the index was built is told to it with `note`.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

class folioset;
class revision_record;

class revision_guid_index {
public:
    explicit revision_guid_index(folioset& reg);

    // Null when the register holds no revision of that GUID.
    revision_record* find(std::string_view guid) const;
    // A revision appended to the register, or given a new GUID, that a search by its GUID finds first.
    void note(const revision_record& revision);

private:
    folioset& reg_;
    std::unordered_map<std::string, std::pair<Int32, Int32>> places_;
};
