/*
 * Builds two constant tables that lead from a host element type, or from a library part kind, to
 * the function that makes the matching wrapper. The wrapper classes supply the functions, so
 * adding a wrapper means including its header and adding a row. Each table is built on the first
 * call of its accessor and shared by later callers.
 */
#include "elements/element_wrappers.h"

#include "database/elements/element_creators.h"
#include "database/library/archi_lib_part.h"
#include "database/library/archi_object.h"

#include "elements/groups/archi_group.h"
#include "elements/lines/archi_dimension.h"
#include "elements/lines/archi_label.h"
#include "elements/lines/archi_line.h"
#include "elements/lines/archi_polyline.h"
#include "elements/lines/archi_text.h"
#include "elements/markers/archi_cut_plane.h"
#include "elements/markers/archi_detail.h"
#include "elements/markers/archi_placed_drawing.h"
#include "elements/markers/archi_section_element.h"
#include "elements/polygons/archi_hatch.h"
#include "elements/polygons/archi_mesh.h"
#include "elements/polygons/archi_roof.h"
#include "elements/polygons/archi_slab.h"
#include "elements/polygons/archi_zone.h"
#include "elements/walls/archi_column.h"
#include "elements/walls/archi_joinery.h"
#include "elements/walls/archi_lamp.h"
#include "elements/walls/archi_wall.h"

namespace Archi_frame {
namespace {

// Key and function come from the same class and so cannot be mismatched; a class whose
// new_from_record does not convert to element_creator fails to compile.
template <typename Kind> std::pair<UInt32, element_creator> row() {
    return {Kind::type, &Kind::new_from_record};
}

// The key is passed in because a library part kind is a different number from the class's element
// type.
template <typename Kind> std::pair<UInt32, lib_part_creator> placed(lib_part_kind kind) {
    return {UInt32(kind), &Kind::new_from_library_part};
}

} // namespace

const creator_table<element_creator>& element_wrapper_creators() {
    // A function-local static is built once, on first use, so callers need not depend on the
    // initialization order of other globals.
    static const creator_table<element_creator> table{{
        row<Archi_wall>(),
        row<Archi_column>(),
        row<Archi_beam>(),
        row<Archi_slab>(),
        row<Archi_roof>(),
        row<Archi_mesh>(),
        row<Archi_dimension>(),
        row<Archi_dimension_radial>(),
        row<Archi_dimension_level>(),
        row<Archi_dimension_angle>(),
        row<Archi_text>(),
        row<Archi_label>(),
        row<Archi_hatch>(),
        row<Archi_line>(),
        row<Archi_polyline>(),
        row<Archi_arc>(),
        row<Archi_circle>(),
        row<Archi_spline>(),
        row<Archi_hotspot>(),
        row<Archi_cut_plane>(),
        row<Archi_camera>(),
        row<Archi_group_type>(),
        row<Archi_section_element>(),
        row<Archi_placed_drawing>(),
        row<Archi_detail>(),
        row<Archi_elevation>(),
        row<Archi_worksheet>(),
        row<Archi_object>(),
        row<Archi_window>(),
        row<Archi_door>(),
        row<Archi_lamp>(),
        row<Archi_zone>(),
    }};
    return table;
}

const creator_table<lib_part_creator>& placed_part_creators() {
    // These five classes have rows in the table above too: there they are made from a host record,
    // here from a library part.
    static const creator_table<lib_part_creator> table{{
        placed<Archi_object>(lib_part_kind::object),
        placed<Archi_window>(lib_part_kind::window),
        placed<Archi_door>(lib_part_kind::door),
        placed<Archi_lamp>(lib_part_kind::light),
        placed<Archi_zone>(lib_part_kind::zone_stamp),
    }};
    return table;
}

} // namespace Archi_frame
