// The shapes of elements as the host keeps them in records and memos: outlines with holes and arcs
// (coordinates from entry 1, each contour closed by repeating its first coordinate, contour ends and
// arc records, the counts in the kind's polygon summary), a section or elevation line's points
// (coordinates from entry 0, their number in the record), a text's bytes, and fields of a kind record
// at their offsets from the record's start.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/database_model.h"

namespace host {

struct shape_vertex {
    double x = 0.0;
    double y = 0.0;
    double arc = 0.0; // the angle of the edge that starts here; 0 straight
};
using shape_contour = std::vector<shape_vertex>;
// The outline first, then its holes.
using shape_polygon = std::vector<shape_contour>;

// Where the polygon summary of a kind's record starts (slabs, hatches, roofs, meshes, polygon walls,
// placed drawings, details, worksheets); 0 for a kind that has none.
std::size_t polygon_summary_offset(UInt32 type_code);

// The element's memo holds the polygon in place of any it held, and the summary at `summary_offset`
// counts it. Empty contours are left out.
void put_polygon(element_model& element, std::size_t summary_offset, const shape_polygon& polygon);
// The polygon the summary at `summary_offset` and the memo describe; false when they hold none.
bool get_polygon(const element_model& element, std::size_t summary_offset, shape_polygon& polygon);
// A wall's plan outline: a polygon wall's from its memo, another wall's the rectangle (a trapezoid
// for differing ends) along its reference line; false for a wall of no length.
bool wall_outline(const element_model& wall, shape_polygon& polygon);

// A section or elevation line's points; at most 65535 are kept.
void put_cut_line(element_model& element, const std::vector<std::array<double, 2>>& points);
// A text's bytes (host code page) and a NUL in the text-content part.
void put_text(element_model& element, const std::string& text);

// A mesh's level lines, each a run of (x, y, z) points: the memo's level points and line ends, counted
// by the level summary of the mesh record. Empty lines are left out.
using level_line = std::vector<std::array<double, 3>>;
void put_level_lines(element_model& element, const std::vector<level_line>& lines);

// A field of the kind record at `offset` from the record's start (the header's 104 bytes included);
// the record grows to take it.
template <typename T> void put_field(element_model& element, std::size_t offset, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t at = offset - sizeof(API_Elem_Head);
    if (element.kind_record.size() < at + sizeof value) element.kind_record.resize(at + sizeof value, 0);
    std::memcpy(element.kind_record.data() + at, &value, sizeof value);
}
// The field, zero where the record is shorter.
template <typename T> T get_field(const element_model& element, std::size_t offset) {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t at = offset - sizeof(API_Elem_Head);
    for (std::size_t i = 0; i < sizeof(T) && at + i < element.kind_record.size(); ++i)
        bytes[i] = element.kind_record[at + i];
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace host
