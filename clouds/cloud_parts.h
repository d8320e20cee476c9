// The two library parts of the revision clouds as the add-on knows them: the revision cloud part that
// the cloud tool places in model views, and the revision label part that a layout shows for each cloud
// of its drawings. The add-on reads and writes only the parameters below; the parts' scripts draw.
//
//   cloudPgonXY   real array, a row per vertex (x, y)   the outline: the cloud's own coordinates on a
//   cloudPgonN    integer, vertex count                 cloud, layout coordinates on a label
//   revisionGuid  string                                the revision the cloud marks
//   dwgPgon       real array, a row per vertex          a label's drawing boundary on the layout, with
//   dwgPgonN      integer                               the arc angle of each edge in column 2
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Archi_frame {
class Archi_element;
class Archi_object;
class Archi_parameter_memo;
class Archi_polygon;
} // namespace Archi_frame

// The unique id of the revision cloud part (main GUID and revision GUID joined by "-").
inline constexpr std::string_view revision_cloud_part_id =
    "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";
// The revision label part's name; a label on a layout is told by its part's name, lower-cased.
inline constexpr std::string_view revision_label_part_name = "velmoran revision label";

// A new object of the named part when the loaded libraries hold it, into `out`; false, `out`
// untouched, when they do not or the part is no object.
bool find_library_part_object(const std::string& part_name, std::unique_ptr<Archi_frame::Archi_object>& out);

// An object of the revision cloud part or of a part descending from it. Anything that is not an
// object fails without a host call.
bool is_revision_cloud_object(Archi_frame::Archi_element& element);

// The outline the parameters hold, replacing the polygon's: `cloudPgonN` vertices (truncated toward
// zero, and no more than `cloudPgonXY` has rows), none below 1, z 0. A missing parameter raises
// Archi_except_param before the polygon is touched.
void read_cloud_outline(Archi_frame::Archi_parameter_memo& object, Archi_frame::Archi_polygon& polygon);
// Writes the outline counter-clockwise, without holes or arcs: `cloudPgonXY` is first resized to the
// vertex count (at least one row), then filled, then `cloudPgonN` set. A missing parameter raises
// Archi_except_param.
void write_cloud_outline(Archi_frame::Archi_parameter_memo& object,
                         const Archi_frame::Archi_polygon& polygon);
// The same into `dwgPgon` (with each edge's arc angle) and `dwgPgonN`.
void write_drawing_boundary(Archi_frame::Archi_parameter_memo& object,
                            const Archi_frame::Archi_polygon& polygon);
