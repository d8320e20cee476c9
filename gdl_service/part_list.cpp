/*
 * Finds the lower-cased name by which the callers recognise their parts, so that letter case in
 * the library does not matter.
 */
#include "gdl_service/part_list.h"

#include "framework/text.h"

std::string placed_part_name(Archi_frame::Archi_element& element) {
    Archi_frame::Archi_object* object = Archi_frame::Archi_object::cast(&element);
    if (object == nullptr) return {};
    return Archi_frame::string_to_lower(object->part_name());
}
