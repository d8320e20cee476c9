/*
 * Keeps an object element as an API_ObjectRecord in memory and carries it to and from the host.
 * The attribute and geometry setters change object_record and mark the element modified; a later
 * create, store or change passes the values on. Those operations share one path: obtain_memo fills
 * the memo, full_record widens the record to an API_Element, the base class makes the call, and
 * take_back copies the record back on success. The refreshed variants then refresh the parameters
 * and store once more. Geometry such as far_end and centre is worked out from the position, angle,
 * mirroring and ratios in the record.
 */
#include "database/library/archi_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/element_commands.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "geometry/line.h"
#include "geometry/numeric.h"
#include "geometry/point.h"

#include "database/attributes/archi_attribute.h"
#include "database/attributes/archi_layer.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_spec_cache.h"
#include "database/library/archi_specification.h"
#include "database/parameters/archi_parameter.h"

namespace Archi_frame {

namespace {

constexpr std::size_t object_part_size = sizeof(API_ObjectRecord);
// The object record is copied over the start of an API_Element in both directions with memcpy;
// were it larger, those copies would run past the element.
static_assert(object_part_size <= sizeof(API_Element));

Int32 library_index_of(const API_Element& record) {
    return api_kind_part<API_ObjectRecord>(record).library_index;
}

// The object tool's defaults in a zeroed record and a fresh memo; false when the host has none.
bool read_tool_defaults(API_Element& record, host_calls::element_memo& memo, UInt32 variation) {
    // The header has to be filled before the host is asked, since its type code and variation say
    // which tool's defaults are wanted.
    record = API_Element{};
    record.header.type_code = api_object_element;
    record.header.variation = variation;
    if (host_element_get_defaults(&record, memo.get()) != NoError) return false;
    // The variation asked for stays, whatever the defaults' header says.
    record.header.variation = variation;
    return true;
}

} // namespace

// The base is constructed before object_record is filled, so the library index is taken from the
// argument and not from the member.
Archi_object::Archi_object(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_lib_part(record, library_index_of(record), database, selection) {
    std::memcpy(&object_record, &record, object_part_size);
}

Archi_object::Archi_object(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database)
    : Archi_object(record, database, nullptr) {
    // `loaded` takes the result of read_handle, so it is true only if the parameter list could be
    // read from the memo.
    loaded = read_handle(GSHandle(api_memo_handle(memo, api_memo_params_slot)));
}

// No host defaults are fetched here; the type code and library index are the two fields this
// constructor sets.
Archi_object::Archi_object(const API_LibPart& part) : Archi_lib_part(api_object_element, part.index) {
    object_record.header.type_code = api_object_element;
    object_record.library_index = part.index;
}

Archi_object::Archi_object(const Archi_object& other)
    : Archi_memo(other), Archi_lib_part(other), object_record(other.object_record) {}

Archi_object& Archi_object::operator=(const Archi_object& other) {
    if (this != &other) {
        Archi_lib_part::operator=(other);
        object_record = other.object_record;
    }
    return *this;
}

Archi_object::~Archi_object() = default;

Archi_element* Archi_object::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_object(record, database, selection);
}

// Starts from the tool defaults but swaps in the given part's index. The parameter list in the
// defaults' memo is left unread, unlike in new_with_defaults, since it may belong to another part.
// Null when the host gives no defaults.
Archi_lib_part* Archi_object::new_from_library_part(const API_LibPart& part, UInt32 variation) {
    API_Element record;
    host_calls::element_memo memo;
    if (!read_tool_defaults(record, memo, variation)) return nullptr;
    record.header.has_memo = 1;
    // The generic record is copied out, changed and copied back. This must precede the
    // construction below, because the constructor hands the record's library index to the base.
    API_ObjectRecord object = api_kind_part<API_ObjectRecord>(record);
    object.library_index = part.index;
    std::memcpy(&record, &object, sizeof object);
    auto* made = new Archi_object(record, nullptr, nullptr);
    made->set_angle(0.0);
    made->set_mirrored(false);
    return made;
}

std::unique_ptr<Archi_object> Archi_object::new_with_defaults(UInt32 variation) {
    API_Element record;
    host_calls::element_memo memo;
    if (!read_tool_defaults(record, memo, variation)) return nullptr;
    record.header.has_memo = 1;
    auto made = std::make_unique<Archi_object>(record, nullptr, nullptr);
    made->set_angle(0.0);
    made->set_mirrored(false);
    // The parameters have to be read while the local memo still exists.
    made->read_handle(GSHandle(api_memo_handle(*memo, api_memo_params_slot)));
    return made;
}

// --- Element slots. ---

bool Archi_object::store(const API_Element* change_record, API_ElementMemo* memo) {
    // Asks for the refresh, so a successful call stores twice; store_with is the single write.
    return store_refreshed(change_record, memo, true);
}

bool Archi_object::create(Archi_drawing* database) {
    return create_refreshed(database, true);
}

// On a refusal the object keeps its old values. On success the base's header is set as well, so
// that it agrees with the one inside object_record.
bool Archi_object::load() {
    API_Element record;
    if (!get_record(record)) return false;
    std::memcpy(&object_record, &record, object_part_size);
    set_header(record.header);
    return true;
}

// The argument is ignored because an object has one section fill. The pointer comes from the
// current spec cache; without a cache the answer is null.
Archi_attribute* Archi_object::fill(Int32) {
    Archi_spec_cache* cache = Archi_environment::current_spec_cache();
    if (cache == nullptr) return nullptr;
    return cache->cached_attribute(UInt16(object_record.section_fill), api_fill_type_attribute);
}

Int32 Archi_object::fill_index(Int32) {
    return object_record.section_fill;
}

bool Archi_object::length(double& out) {
    // With a ratio of 2 and a size_a of 1.5 the length is 3.
    out = object_record.x_ratio * size_a();
    return true;
}

bool Archi_object::width(double& out) {
    out = object_record.y_ratio * size_b();
    return true;
}

bool Archi_object::height(double& out) {
    // A missing parameter and one that is not a length both end as null after the cast, and the
    // method returns false without writing `out`.
    auto* zzyzx = dynamic_cast<Archi_length_parameter*>(find("zzyzx"));
    return zzyzx != nullptr && zzyzx->get_value(out, 0, 0);
}

// Takes the middle of the axis from the position to the far end; the width plays no part. From (1,
// 2) with angle 0 and length 4 the far end is (5, 2) and the centre (3, 2). The z of `out` is left
// as it was.
bool Archi_object::centre(Archi_point& out) {
    Archi_point far;
    far_end(far);
    out.set_x((object_record.position.x + far.x()) / 2);
    out.set_y((object_record.position.y + far.y()) / 2);
    return true;
}

std::string Archi_object::record_text() {
    // strnlen bounds the read, so a text that fills the field without a terminator is still
    // handled.
    return std::string(object_record.text, strnlen(object_record.text, sizeof object_record.text));
}

void Archi_object::set_record_text(const std::string& text) {
    // Clearing first removes the tail of a longer old text and supplies the terminator, as the
    // copy leaves the last byte alone.
    std::memset(object_record.text, 0, sizeof object_record.text);
    std::memcpy(object_record.text, text.data(), std::min(text.size(), sizeof object_record.text - 1));
    mark_modified();
}

// True when one of the four pen fields holds the index, so the caller does not learn which.
bool Archi_object::uses_pen(const Archi_attribute& attribute) {
    const Int16 index = attribute.signed_index();
    return object_record.pen == index || object_record.section_pen == index ||
           object_record.section_background == index || object_record.contour_pen == index;
}

bool Archi_object::uses_material(const Archi_attribute& attribute) {
    return object_record.material == attribute.signed_index();
}

bool Archi_object::uses_line_type(const Archi_attribute& attribute) {
    return object_record.line_type == attribute.signed_index();
}

bool Archi_object::uses_fill(const Archi_attribute& attribute) {
    return object_record.section_fill == attribute.signed_index();
}

// Fills and composites share section_fill, so this and uses_fill compare the same field; what sets
// them apart is the signed index the attribute gives.
bool Archi_object::uses_composite(const Archi_attribute& attribute) {
    return object_record.section_fill == attribute.signed_index();
}

// Overwrites the four pens whatever they held before. To change one of them, use its own setter.
void Archi_object::replace_pen(const Archi_attribute& attribute) {
    const Int16 index = attribute.signed_index();
    object_record.pen = index;
    object_record.section_pen = index;
    object_record.section_background = index;
    object_record.contour_pen = index;
    mark_modified();
}

void Archi_object::replace_material(const Archi_attribute& attribute) {
    set_field(object_record.material, attribute);
}

void Archi_object::replace_line_type(const Archi_attribute& attribute) {
    set_field(object_record.line_type, attribute);
}

void Archi_object::replace_fill(const Archi_attribute& attribute) {
    set_field(object_record.section_fill, attribute);
}

// Writes the same field as replace_fill, so whichever is called last wins.
void Archi_object::replace_composite(const Archi_attribute& attribute) {
    set_field(object_record.section_fill, attribute);
}

void Archi_object::set_material(const Archi_attribute& attribute) {
    set_field(object_record.material, attribute);
}
void Archi_object::set_fill(const Archi_attribute& attribute) {
    set_field(object_record.section_fill, attribute);
}
void Archi_object::set_composite(const Archi_attribute& attribute) {
    set_field(object_record.section_fill, attribute);
}
void Archi_object::set_line_type(const Archi_attribute& attribute) {
    set_field(object_record.line_type, attribute);
}
void Archi_object::set_pen(const Archi_attribute& attribute) {
    set_field(object_record.pen, attribute);
}
void Archi_object::set_section_pen(const Archi_attribute& attribute) {
    set_field(object_record.section_pen, attribute);
}
void Archi_object::set_section_background_pen(const Archi_attribute& attribute) {
    set_field(object_record.section_background, attribute);
}
void Archi_object::set_contour_pen(const Archi_attribute& attribute) {
    set_field(object_record.contour_pen, attribute);
}

// The one place where the single-field attribute setters write, which keeps the modified mark from
// being forgotten. `field` has to be a member of object_record for the change to reach the host
// later.
void Archi_object::set_field(Int16& field, const Archi_attribute& attribute) {
    field = attribute.signed_index();
    mark_modified();
}

// --- Record-level operations. ---

bool Archi_object::obtain_memo(host_calls::element_memo& memo) {
    // write_memo is tried first and get_memo stands in when it fails. A false result leaves the
    // memo disposed, so callers can simply return.
    if (write_memo(*memo)) return true;
    // A partly written memo is not kept.
    memo.reset();
    if (get_memo(*memo)) return true;
    memo.dispose();
    return false;
}

// Bytes beyond the object part are zero, not leftovers. The return value is `out` itself.
API_Element& Archi_object::full_record(API_Element& out) const {
    out = API_Element{};
    std::memcpy(&out, &object_record, object_part_size);
    return out;
}

// Called after a successful host operation, so that values the host has changed in the record are
// not lost. After a failure object_record stays as it was.
void Archi_object::take_back(const API_Element& record) {
    std::memcpy(&object_record, &record, object_part_size);
}

// Creates in one pass; create_refreshed adds the parameter refresh and the second write.
bool Archi_object::create_in(Archi_drawing* database) {
    host_calls::element_memo memo;
    return create_with(database, memo);
}

bool Archi_object::create_with(Archi_drawing* database, host_calls::element_memo& memo) {
    if (!obtain_memo(memo)) return false;
    API_Element record;
    full_record(record);
    const bool created = Archi_element::create(record, memo.get(), database);
    if (created) take_back(record);
    return created;
}

// A null memo makes the method obtain its own; a memo passed in is used as it is and stays the
// caller's. `own` is declared outside the branch so that it lives until the store is done.
bool Archi_object::store_with(const API_Element* change_record, API_ElementMemo* memo) {
    // Only a memo obtained here is disposed here.
    std::optional<host_calls::element_memo> own;
    if (memo == nullptr) {
        if (!obtain_memo(own.emplace())) return false;
        memo = own->get();
    }
    API_Element record;
    full_record(record);
    const bool stored = Archi_element::store(record, change_record, memo);
    if (stored) take_back(record);
    return stored;
}

bool Archi_object::change_all(Archi_drawing* database) {
    host_calls::element_memo memo;
    return change_with(database, memo);
}

// The memo belongs to the caller, which lets change_all_then_store_refreshed go on using it for
// the stores that follow.
bool Archi_object::change_with(Archi_drawing* database, host_calls::element_memo& memo) {
    if (!obtain_memo(memo)) return false;
    API_Element record;
    full_record(record);
    const bool changed = Archi_element::change(record, memo.get(), database);
    if (changed) take_back(record);
    return changed;
}

bool Archi_object::set_as_tool_default(Archi_drawing* database) {
    host_calls::element_memo memo;
    if (!obtain_memo(memo)) return false;
    API_Element record;
    full_record(record);
    // The record is not taken back here, since this call sets the tool's defaults and not this
    // element.
    return set_default_record(record, memo.get(), database);
}

host_calls::element_memo Archi_object::build_memo() {
    host_calls::element_memo out;
    // A failure hands on a zeroed memo, which its holder still disposes.
    if (!obtain_memo(out)) out.reset();
    return out;
}

// With a null memo each store_with obtains a new one, so the second store is built after the
// parameters were refreshed. A false result can come after the first store has succeeded, in which
// case the host already holds that write.
bool Archi_object::store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh) {
    if (!refresh) return store_with(change_record, memo);
    if (!store_with(change_record, memo)) return false;
    // A zero index is renewed before the parameters are refreshed; an index that is already known
    // costs no extra call.
    if (get_index() == 0 && !refresh_index()) return false;
    if (!refresh_parameters()) return false;
    return store_with(change_record, memo);
}

// Runs change, store, refresh and store again on one memo, in that order. As each step returns at
// its first failure, false does not mean that the host was left unchanged.
bool Archi_object::change_all_then_store_refreshed(Archi_drawing* database) {
    host_calls::element_memo memo;
    if (!change_with(database, memo)) return false;
    API_Element record;
    // The record is built anew here because change_with has taken back what the host returned.
    full_record(record);
    if (!Archi_element::store(record, nullptr, memo.get())) return false;
    take_back(record);
    if (get_index() == 0 && !refresh_index()) return false;
    if (!refresh_parameters()) return false;
    return store_again(memo);
}

bool Archi_object::store_again(host_calls::element_memo& memo) {
    // The values read back go out in the list the earlier writes took: one list per store sequence.
    if (!write_memo_over(*memo)) {
        // When the old list cannot be written over, the memo is emptied before obtain_memo fills
        // it from the start.
        memo.reset();
        if (!obtain_memo(memo)) return false;
    }
    API_Element record;
    full_record(record);
    if (!Archi_element::store(record, nullptr, memo.get())) return false;
    take_back(record);
    return true;
}

// Once create_with has succeeded the element exists, so false from the later steps does not mean
// that nothing was created.
bool Archi_object::create_refreshed(Archi_drawing* database, bool refresh) {
    host_calls::element_memo memo;
    if (!create_with(database, memo)) return false;
    if (!refresh) return true;
    if (!refresh_parameters()) return false;
    return store_again(memo);
}

// Replaces the record and the base's header together, since both hold a copy of it. The element is
// not marked modified.
void Archi_object::set_record(const API_ObjectRecord& record) {
    object_record = record;
    set_header(record.header);
}

void Archi_object::load_parameters_from_handle(GSHandle handle) {
    // The handle is read only after load_memo has succeeded; otherwise the parameters are left
    // alone.
    if (load_memo()) read_handle(handle);
}

bool Archi_object::store_as_part_defaults(bool also_tool_default) {
    Archi_libpart_definition* part = definition();
    if (part == nullptr) return false;
    host_calls::element_memo memo;
    if (!obtain_memo(memo)) return false;
    bool written = part->write_parameter_section(*memo);
    // The tool default is set only after the part's parameter section was written, and a failure
    // of either gives false.
    if (written && also_tool_default) written = part->set_as_object_default(*memo);
    return written;
}

// --- Geometry. ---

Archi_point Archi_object::get_position() const {
    // The record keeps a plane position and a separate level; here they become x, y and z, and
    // set_position splits them again.
    return {object_record.position.x, object_record.position.y, object_record.level};
}

void Archi_object::set_position(const Archi_point& point) {
    object_record.position = {point.x(), point.y()};
    object_record.level = point.z();
    mark_modified();
}

void Archi_object::set_angle(double radians) {
    // The angle is stored as given, without being brought into a range of one turn.
    object_record.angle = radians;
    mark_modified();
}

void Archi_object::set_mirrored(bool mirrored) {
    object_record.mirrored = mirrored ? 1 : 0;
    mark_modified();
}

bool Archi_object::size_is_absolute() {
    const auto* part = dynamic_cast<const Archi_object_definition*>(definition());
    // A missing definition, or one of another class, counts as absolute, so scaled_length then
    // uses a factor of 1.
    return part == nullptr || part->detail_flag();
}

// With an x_ratio of 2 and a size_a of 1.5 this gives 2 for an absolute size and 3 otherwise,
// while length() multiplies in both cases.
double Archi_object::scaled_length() {
    const double factor = size_is_absolute() ? 1.0 : size_a();
    return object_record.x_ratio * factor;
}

Archi_point& Archi_object::far_end(Archi_point& out) {
    const double length = scaled_length();
    // Mirroring turns the axis by half a turn. From (0, 0) with length 2 and angle 0 the far end
    // is (2, 0), or (-2, 0) when mirrored, apart from rounding.
    const double theta = object_record.angle + (is_mirrored() ? geo_pi : 0.0);
    out = Archi_point(object_record.position.x + length * std::cos(theta),
                      object_record.position.y + length * std::sin(theta), object_record.level);
    return out;
}

// Both ends carry the record's level, so the line is horizontal; a scaled length of 0 makes them
// coincide.
Archi_geo_line& Archi_object::axis_line(Archi_geo_line& out) {
    Archi_point far;
    out = Archi_geo_line(get_position(), far_end(far));
    return out;
}

// The record's level is counted from its story: 0.5 on a story at 3.0 gives 3.5 with the story and
// 0.5 without.
double Archi_object::absolute_level(bool with_story) {
    if (!with_story) return object_record.level;
    story_list stories;
    return object_record.level + stories.find_by_index(get_story_index()).level();
}

bool Archi_object::move_to(const Archi_point& target) {
    API_EditPars drag{};
    drag.kind = api_edit_operation::drag;
    // The original is deleted by the edit, which makes this a move and not a copy.
    drag.with_delete = 1;
    drag.begin = {object_record.position.x, object_record.position.y, object_record.level};
    drag.end = target.to_coord3d();
    if (!edit(drag)) return false;
    // The position changes only after the host has accepted the drag, so a refused move leaves the
    // record where the element still stands. Setting it earlier would also spoil the start point
    // of the drag.
    set_position(target);
    return true;
}

// Sets the parameter that height() reads, and fails in the same cases: no such parameter, or one
// that is not a length.
bool Archi_object::set_height(double value) {
    auto* zzyzx = dynamic_cast<Archi_length_parameter*>(find("zzyzx"));
    return zzyzx != nullptr && zzyzx->set_value(value, 0, 0, false);
}

// --- Attributes and layer. ---

void Archi_object::set_layer(const Archi_attribute* layer) {
    // A null layer leaves the present one in place.
    if (layer != nullptr) put_layer_index(layer->get_index());
}

Archi_attribute* Archi_object::layer_from_record_byte() {
    Archi_spec_cache* cache = Archi_environment::current_spec_cache();
    return cache != nullptr ? cache->cached_attribute(object_record.layer_byte, api_layer_attribute)
                            : nullptr;
}

// Looks the layer up and makes one when the name is not found, so a call can add a layer to the
// specification. The result is the caller's; it is null when there is no current specification.
std::unique_ptr<Archi_layer> Archi_object::layer_by_name(const std::string& name) {
    Archi_specification* attributes = Archi_environment::current_specification();
    if (attributes == nullptr) return nullptr;
    API_Attribute record{};
    if (attributes->find_by_name_into(name, api_layer_attribute, record))
        return std::make_unique<Archi_layer>(record, attributes);
    API_Attribute fresh{};
    fresh.header.type_code = api_layer_attribute;
    // The record is zeroed and the last byte is held back, so a name too long for the field is cut
    // and still terminated.
    std::strncpy(fresh.header.name, name.c_str(), sizeof fresh.header.name - 1);
    return std::unique_ptr<Archi_layer>(Archi_layer::create(fresh, *attributes));
}

bool Archi_object::write_memo_if_same_part(Archi_lib_part& other) {
    if (*other.library_index_field() != object_record.library_index) return false;
    host_calls::element_memo held;
    const bool read = other.get_memo(*held);
    // What the other held is written over, so its handles go first.
    held.dispose();
    if (!read) return false;
    host_calls::element_memo memo;
    return write_memo(*memo);
}

// Gives null for a null pointer and for an element of another class, so the result has to be
// tested.
Archi_object* Archi_object::cast(Archi_element* element) {
    return dynamic_cast<Archi_object*>(element);
}

} // namespace Archi_frame
