/*
 * Builds once, on the first call, the table that pairs each attribute type number with the
 * function making its wrapper from a host record; a further wrapper kind needs its own row here.
 */
#include "attributes/attribute_wrappers.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

namespace Archi_frame {
namespace {

// Number and creator both come from Kind, so a row cannot pair one kind's number with another's
// creator.
template <typename Kind> std::pair<UInt32, attribute_creator> row() {
    return {Kind::type, &Kind::new_from_record};
}

} // namespace

const creator_table<attribute_creator>& attribute_wrapper_creators() {
    static const creator_table<attribute_creator> table{{
        row<Archi_pen>(),
        row<Archi_line_type>(),
        row<Archi_fill_type>(),
        row<Archi_comp_wall>(),
        row<Archi_material>(),
        row<Archi_city>(),
        row<Archi_zone_cat>(),
        row<Archi_font>(),
    }};
    return table;
}

} // namespace Archi_frame
