// The wrappers' uses_<use> and replace_<use> functions, one pair for each row of attribute_fields.def.
#include "database/attributes/archi_attribute.h"

#include "elements/archi_kind_element.h"
#include "elements/groups/archi_group.h"
#include "elements/lines/archi_dimension.h"
#include "elements/lines/archi_label.h"
#include "elements/lines/archi_line.h"
#include "elements/lines/archi_polyline.h"
#include "elements/lines/archi_text.h"
#include "elements/markers/archi_cut_plane.h"
#include "elements/markers/archi_detail.h"
#include "elements/markers/archi_placed_drawing.h"
#include "elements/polygons/archi_hatch.h"
#include "elements/polygons/archi_mesh.h"
#include "elements/polygons/archi_roof.h"
#include "elements/polygons/archi_slab.h"
#include "elements/polygons/archi_zone.h"
#include "elements/walls/archi_column.h"
#include "elements/walls/archi_joinery.h"
#include "elements/walls/archi_wall.h"

namespace Archi_frame {
namespace {

// True as soon as one of the listed fields names the attribute; the fold stops at the first match,
// and an empty list gives false. The sign takes part in the comparison: a composite with index 7
// and sign -1 matches a field holding -7, while a field holding 7 names another attribute and does
// not match.
template <typename... Fields> bool any_field_holds(const Archi_attribute& attribute, Fields... fields) {
    // The fields arrive as copies, so the test cannot change the record, and each one is compared
    // as an Int16 by field_holds().
    return (field_holds(fields, attribute) || ...);
}

// Writes the one value to every listed field, from left to right, without asking what a field held
// before: a row listing three fields has all three replaced, even if only one of them named the
// old attribute. The fields are taken by reference so that the writes reach the element's own
// record; a bit-field therefore cannot stand in a row, since it cannot bind to such a reference.
template <typename... Fields> void put_field_value(Int16 value, Fields&... fields) {
    ((fields = value), ...);
}

} // namespace

// One use defines two members of a class, the test and the replacement, from a single list of
// fields, so the two cannot drift apart. The list is pasted into both bodies and may name the
// class's members directly; each entry must be assignable. The new value is worked out once, sign
// included, and then written to all the fields. The element is marked modified after the writes,
// also when the value was already there. The macros must be defined before attribute_fields.def is
// included below, since its rows expand there.
#define ATTRIBUTE_FIELDS(Kind, use, ...)                                                                     \
    bool Kind::uses_##use(const Archi_attribute& attribute) {                                                \
        return any_field_holds(attribute, __VA_ARGS__);                                                      \
    }                                                                                                        \
    void Kind::replace_##use(const Archi_attribute& attribute) {                                             \
        put_field_value(field_value(attribute), __VA_ARGS__);                                                \
        mark_modified();                                                                                     \
    }
// The opening kind's pairs are instantiated here for doors and windows: archi_joinery.cpp, which
// instantiates the rest of the class, does not see them.
#define OPENING_ATTRIBUTE_FIELDS(use, ...)                                                                   \
    template <typename D> bool Archi_opening_kind<D>::uses_##use(const Archi_attribute& attribute) {         \
        return any_field_holds(attribute, __VA_ARGS__);                                                      \
    }                                                                                                        \
    template <typename D> void Archi_opening_kind<D>::replace_##use(const Archi_attribute& attribute) {      \
        put_field_value(field_value(attribute), __VA_ARGS__);                                                \
        mark_modified();                                                                                     \
    }                                                                                                        \
    template bool Archi_opening_kind<Archi_door>::uses_##use(const Archi_attribute&);                        \
    template bool Archi_opening_kind<Archi_window>::uses_##use(const Archi_attribute&);                      \
    template void Archi_opening_kind<Archi_door>::replace_##use(const Archi_attribute&);                     \
    template void Archi_opening_kind<Archi_window>::replace_##use(const Archi_attribute&);
// The same for the arcs' and circles' shared round kind.
#define ROUND_ATTRIBUTE_FIELDS(use, ...)                                                                     \
    template <typename R> bool Archi_round_kind<R>::uses_##use(const Archi_attribute& attribute) {           \
        return any_field_holds(attribute, __VA_ARGS__);                                                      \
    }                                                                                                        \
    template <typename R> void Archi_round_kind<R>::replace_##use(const Archi_attribute& attribute) {        \
        put_field_value(field_value(attribute), __VA_ARGS__);                                                \
        this->mark_modified();                                                                               \
    }                                                                                                        \
    template bool Archi_round_kind<API_ArcType>::uses_##use(const Archi_attribute&);                         \
    template bool Archi_round_kind<API_CircleType>::uses_##use(const Archi_attribute&);                      \
    template void Archi_round_kind<API_ArcType>::replace_##use(const Archi_attribute&);                      \
    template void Archi_round_kind<API_CircleType>::replace_##use(const Archi_attribute&);
#include "elements/attribute_fields.def"
#undef ROUND_ATTRIBUTE_FIELDS
#undef OPENING_ATTRIBUTE_FIELDS
#undef ATTRIBUTE_FIELDS

} // namespace Archi_frame
