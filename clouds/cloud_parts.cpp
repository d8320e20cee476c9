/*
 * Moves outlines between polygons and the parameters of library objects, and makes or recognises
 * those objects. Both writers share one helper that turns a copy of the polygon counter-clockwise,
 * sizes the array, fills it and sets the count last. The reader holds that count against the
 * array's rows, so the two may disagree and the outline still stays within the array.
 */
#include "clouds/cloud_parts.h"

#include <cmath>
#include <string>

#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "geometry/polygon.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"
#include "database/parameters/archi_parameter_memo.h"

using Archi_frame::Archi_parameter_memo;
using Archi_frame::Archi_polygon;

namespace {

// At least one row: the parts' arrays never go empty.
Int32 array_rows(Int32 vertices) {
    return vertices > 0 ? vertices : 1;
}

// The polygon's outline running counter-clockwise.
Archi_polygon counter_clockwise(const Archi_polygon& polygon) {
    Archi_polygon oriented(polygon);
    oriented.set_orientation(2);
    return oriented;
}

void write_outline(Archi_parameter_memo& object, const Archi_polygon& polygon, const char* array,
                   const char* count, bool with_arcs) {
    const Archi_polygon oriented = counter_clockwise(polygon);
    const Int32 n = oriented.point_count(0);
    // An empty polygon keeps one row that the loop leaves unwritten; the count of 0 set at the end
    // tells a reader that there is no vertex.
    object.resize_parameter(array, array_rows(n), with_arcs ? 3 : 2);
    for (Int32 i = 0; i < n; ++i) {
        const auto& vertex = oriented.get_point(i);
        object.set_real(array, vertex.x(), i, 0, false);
        object.set_real(array, vertex.y(), i, 1, false);
        if (with_arcs) object.set_real(array, vertex.get_arc_angle(), i, 2, false);
    }
    object.set_integer(count, n, 0, 0, false);
}

} // namespace

bool find_library_part_object(const std::string& part_name, std::unique_ptr<Archi_frame::Archi_object>& out) {
    Archi_frame::Archi_library* library = Archi_frame::Archi_environment::current_library();
    if (library == nullptr) return false;
    std::unique_ptr<Archi_frame::Archi_lib_part> part =
        Archi_frame::Archi_lib_part::create_by_name(part_name, library, 0);
    Archi_frame::Archi_object* object = Archi_frame::Archi_object::cast(part.get());
    // After a failed cast `part` still owns what was made and deletes it on return.
    if (object == nullptr) return false;
    // Both pointers name the same object, so `part` must let go of it or it would be deleted while
    // `out` holds it.
    part.release();
    out.reset(object);
    return true;
}

bool is_revision_cloud_object(Archi_frame::Archi_element& element) {
    Archi_frame::Archi_object* object = Archi_frame::Archi_object::cast(&element);
    if (object == nullptr) return false;
    // The host call gets writable local copies of both ids. Any answer but NoError, a failed call
    // included, counts as no cloud.
    std::string own_id = object->unique_id();
    std::string cloud_id(revision_cloud_part_id);
    return host_utility_request(api_utility::is_subtype_of, own_id.data(), cloud_id.data(), nullptr) ==
           NoError;
}

void read_cloud_outline(Archi_parameter_memo& object, Archi_polygon& polygon) {
    const double announced = object.get_integer("cloudPgonN", 0, 0);
    // Raises for a missing array before the polygon is touched.
    object.get_real("cloudPgonXY", 0, 0);
    const Int32 rows = object.get_row_count("cloudPgonXY");
    // A count the array cannot hold is cut to its rows, so no vertex is made up.
    Int32 n = 0;
    // Compared as doubles first, since a value beyond Int32 must not be converted. With 4 rows, 9
    // gives 4, 2.7 gives 2 and 0.5 leaves n at 0.
    if (announced >= 1.0) n = announced >= double(rows) ? rows : Int32(std::trunc(announced));
    polygon.clear();
    for (Int32 i = 0; i < n; ++i)
        polygon.add_point(Archi_frame::Archi_point(object.get_real("cloudPgonXY", i, 0),
                                                   object.get_real("cloudPgonXY", i, 1), 0.0),
                          -1, false);
}

void write_cloud_outline(Archi_parameter_memo& object, const Archi_polygon& polygon) {
    write_outline(object, polygon, "cloudPgonXY", "cloudPgonN", false);
}

void write_drawing_boundary(Archi_parameter_memo& object, const Archi_polygon& polygon) {
    write_outline(object, polygon, "dwgPgon", "dwgPgonN", true);
}
