// The requests on single elements: a placed drawing's link ('GDLN'), a wall's plan polygon ('POLY') and
// the coordinate of a selection record ('NTOC').
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/host_table.h"
#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/drawing_link.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host/operations/elements.h"
#include "host/project/element_shapes.h"

namespace host {
namespace {

// Null both when no database is current and when the GUID finds no element. The three requests
// below answer either case with APIERR_BADID.
element_model* element_by_guid(const API_Guid& guid) {
    database_model* database = current_database_model();
    return database != nullptr ? database->find(to_gs_guid(guid)) : nullptr;
}

// Cuts a long text to fit and ends it with a zero in every case: a field of 8 chars keeps at most
// 7 bytes of the text.
template <std::size_t N> void copy_text(const std::string& text, char (&field)[N]) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The size of the memory the host hands out with a link record, which the receiver frees.
constexpr GSSize link_block_size = 16;

} // namespace

GSErrCode get_drawing_link(void* drawing_guid, void* link584, void*) {
    if (drawing_guid == nullptr || link584 == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_DrawingLinkInfo*>(link584);
    std::memset(&info, 0, sizeof info);
    const element_model* drawing = element_by_guid(*static_cast<const API_Guid*>(drawing_guid));
    if (drawing == nullptr || drawing->type_code != api_placed_drawing_element) return APIERR_BADID;
    if (!drawing->drawing_link) return APIERR_GENERAL;
    const drawing_link_model& link = *drawing->drawing_link;
    // Allocated before the other fields are filled, so that running out of memory returns with the
    // record still all zero and no Location made.
    info.host_pointer = BMAllocatePtr(link_block_size, ALLOCATE_CLEAR, 0);
    if (info.host_pointer == nullptr) return ErrMemoryFull;
    info.link_kind = link.kind;
    info.item = to_api_guid(link.item);
    // An empty path leaves the null from the memset. Otherwise the receiver gets a bare pointer to
    // a new Location, of which nothing here keeps track.
    if (!link.file_path.empty()) info.location = new IO::Location(link.file_path.c_str());
    copy_text(link.title_1, info.title_1);
    copy_text(link.title_2, info.title_2);
    info.value = link.value;
    info.flag = link.flag ? 1 : 0;
    return NoError;
}

GSErrCode wall_polygon(void* polygon_block, void* memo344, void*) {
    if (polygon_block == nullptr || memo344 == nullptr) return APIERR_GENERAL;
    auto& memo = *static_cast<API_ElementMemo*>(memo344);
    std::memset(&memo, 0, sizeof memo);
    API_Guid guid;
    // The GUID lies 16 bytes into the block. It is copied out bytewise because the block comes as
    // an untyped pointer.
    std::memcpy(&guid, static_cast<const char*>(polygon_block) + 16, sizeof guid);
    const element_model* wall = element_by_guid(guid);
    if (wall == nullptr || wall->type_code != api_wall_element) return APIERR_BADID;
    shape_polygon outline;
    if (!wall_outline(*wall, outline)) return APIERR_GENERAL;
    // Entry 0 of both arrays is a placeholder, so vertices and contours count from 1. An outline
    // of one contour with 4 vertices gives 6 coordinates (placeholder, 4 vertices, the first one
    // repeated) and the ends {0, 5}.
    std::vector<API_Coord2D> coords{{0.0, 0.0}};
    std::vector<Int32> ends{0};
    for (const shape_contour& contour : outline) {
        for (const shape_vertex& vertex : contour)
            coords.push_back({vertex.x, vertex.y});
        // The contour is closed by repeating its first vertex, and its end is the index of that
        // repeated point.
        coords.push_back({contour.front().x, contour.front().y});
        ends.push_back(Int32(coords.size() - 1));
    }
    GSHandle coord_handle = BMAllocateHandle(GSSize(coords.size() * sizeof(API_Coord2D)), 0, 0);
    GSHandle end_handle = BMAllocateHandle(GSSize(ends.size() * sizeof(Int32)), 0, 0);
    // When one of the two allocations fails, the other is given back and the memo stays zeroed, so
    // the caller has nothing to free.
    if (coord_handle == nullptr || end_handle == nullptr) {
        BMKillHandle(&coord_handle);
        BMKillHandle(&end_handle);
        return ErrMemoryFull;
    }
    std::memcpy(*coord_handle, coords.data(), coords.size() * sizeof(API_Coord2D));
    std::memcpy(*end_handle, ends.data(), ends.size() * sizeof(Int32));
    memo.coords = coord_handle;
    memo.polygon_ends = end_handle;
    return NoError;
}

GSErrCode neig_to_coordinate(void* neig32, void* coord16, void*) {
    if (neig32 == nullptr || coord16 == nullptr) return APIERR_GENERAL;
    const auto& neig = *static_cast<const API_Neig*>(neig32);
    const element_model* element = element_by_guid(neig.guid);
    if (element == nullptr) return APIERR_BADID;
    // The low 16 bits hold the vertex number, which counts from 1; 0 names no vertex and is
    // refused.
    const UInt32 number = neig.sub_index & 0xFFFF;
    if (number < 1) return APIERR_GENERAL;
    API_Coord2D coord{};
    if (number <= element->points.size()) {
        coord = {element->points[number - 1][0], element->points[number - 1][1]};
    } else {
        // A polygon element's vertex n is its memo coordinate n.
        auto part = element->memo.find(0);
        // Because coordinate 0 is the placeholder, vertex n needs n + 1 coordinates in the part:
        // vertex 4 is read from bytes 64 to 79 and the part must hold at least 80.
        if (part == element->memo.end() || part->second.size() < (number + 1) * sizeof(API_Coord2D))
            return APIERR_GENERAL;
        std::memcpy(&coord, part->second.data() + number * sizeof(API_Coord2D), sizeof coord);
    }
    std::memcpy(coord16, &coord, sizeof coord);
    return NoError;
}

} // namespace host
