#include "attributes/attribute_wrappers.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"
#include "database/attribute_creators.h"

namespace Archi_frame {
namespace {

template <typename Kind> void install() {
    attribute_creator_registry::register_creator(Kind::type, &Kind::new_from_record);
}

} // namespace

void install_attribute_wrappers() {
    install<Archi_pen>();
    install<Archi_line_type>();
    install<Archi_fill_type>();
    install<Archi_comp_wall>();
    install<Archi_material>();
    install<Archi_city>();
    install<Archi_zone_cat>();
    install<Archi_font>();
}

} // namespace Archi_frame
