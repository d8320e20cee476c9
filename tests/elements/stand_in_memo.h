// Host element memos built by hand for the memo mixins to read, and read back after they wrote: each
// handle holds the entries given, and every handle the memo holds is freed with it.
#pragma once

#include <cstring>
#include <vector>

#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_memory.h"

// Owns each handle put into memo, including those a test or a writing mixin stores there directly,
// so callers must not free them.
class stand_in_memo {
public:
    stand_in_memo() = default;
    ~stand_in_memo() {
        for (Int32 slot = 0; slot < api_memo_slot_count; ++slot) {
            // This slot does not hold a handle, so it must not be passed to the handle release.
            if (slot == api_memo_pointer_slot) continue;
            GSHandle handle = api_memo_handle(memo, slot);
            BMKillHandle(&handle);
        }
    }
    // A copy would hold the same handles, and both destructors would free them.
    stand_in_memo(const stand_in_memo&) = delete;
    stand_in_memo& operator=(const stand_in_memo&) = delete;

    // An empty list still gives a handle, of size 0, which differs from the null of a part never
    // set.
    template <typename Entry> static GSHandle handle_of(const std::vector<Entry>& entries) {
        GSHandle handle = BMAllocateHandle(GSSize(entries.size() * sizeof(Entry)), 0, 0);
        if (!entries.empty()) std::memcpy(*handle, entries.data(), entries.size() * sizeof(Entry));
        return handle;
    }
    // The entry type has to be named by the caller. A null handle gives an empty list, and bytes
    // left over after the last whole entry are dropped.
    template <typename Entry> static std::vector<Entry> entries_of(const char* const* handle) {
        std::vector<Entry> entries(handle == nullptr ? 0
                                                     : std::size_t(BMGetHandleSize(handle)) / sizeof(Entry));
        if (!entries.empty()) std::memcpy(entries.data(), *handle, entries.size() * sizeof(Entry));
        return entries;
    }

    // Coordinates from entry 1: entry 0 is a blank.
    stand_in_memo& coordinates(std::vector<API_Coord2D> points) {
        points.insert(points.begin(), API_Coord2D{0.0, 0.0});
        memo.coords = handle_of(points);
        return *this;
    }
    stand_in_memo& arcs(const std::vector<API_PolyArc>& records) {
        memo.polygon_arcs = handle_of(records);
        return *this;
    }
    // Unlike the coordinates, these entries are stored as given, so a list that needs a blank in
    // front must bring it along.
    stand_in_memo& vertex_ids(const std::vector<UInt32>& ids) {
        memo.vertex_ids = handle_of(ids);
        return *this;
    }
    stand_in_memo& z_values(const std::vector<double>& zs) {
        memo.z_values = handle_of(zs);
        return *this;
    }
    stand_in_memo& levels(const std::vector<API_MeshLevelCoord>& points) {
        memo.mesh_level_points = handle_of(points);
        return *this;
    }

    // Zeroed at the start, so parts that were never set read as missing.
    API_ElementMemo memo{};
};

// Fields other than the three counts stay zero. The coordinate count leaves out the blank entry
// but includes the closing point: a triangle has 4.
inline API_PolygonSummary summary_of(Int32 coordinates, Int32 contours, Int32 arcs) {
    API_PolygonSummary summary{};
    summary.coordinate_count = coordinates;
    summary.contour_count = contours;
    summary.arc_count = arcs;
    return summary;
}
