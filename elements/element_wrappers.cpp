#include "elements/element_wrappers.h"

#include "database/archi_object.h"
#include "database/element_creators.h"
#include "elements/groups/archi_group.h"
#include "elements/lines/archi_dimension.h"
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
#include "elements/walls/archi_column.h"
#include "elements/walls/archi_wall.h"

namespace Archi_frame {
namespace {

template <typename Kind> void install() {
    element_creators::register_creator(Kind::type, &Kind::new_from_record);
}

} // namespace

void install_element_wrappers() {
    install<Archi_wall>();
    install<Archi_column>();
    install<Archi_beam>();
    install<Archi_slab>();
    install<Archi_roof>();
    install<Archi_mesh>();
    install<Archi_dimension>();
    install<Archi_dimension_radial>();
    install<Archi_dimension_level>();
    install<Archi_dimension_angle>();
    install<Archi_text>();
    install<Archi_label>();
    install<Archi_hatch>();
    install<Archi_line>();
    install<Archi_polyline>();
    install<Archi_arc>();
    install<Archi_circle>();
    install<Archi_spline>();
    install<Archi_hotspot>();
    install<Archi_cut_plane>();
    install<Archi_camera>();
    install<Archi_group_type>();
    install<Archi_section_element>();
    install<Archi_placed_drawing>();
    install<Archi_detail>();
    install<Archi_elevation>();
    install<Archi_worksheet>();
    // Objects register their library-part kind too.
    Archi_object::install();
}

} // namespace Archi_frame
