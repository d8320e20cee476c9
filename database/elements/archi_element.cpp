/*
 * Keeps a copy of one host element's header and turns calls on the wrapper into host requests or
 * writes through a drawing database. Reads find the element by type and GUID. Writes go out with
 * the wrapper's header placed in the record and, on success, bring the host's header back, so
 * later calls use the identity the host assigned. Index 0 stands for an element not stored yet and
 * decides between creating and modifying, and whether a removal has anything to do. Attribute
 * queries and replacements go through one switch to virtual methods, of which the root answers
 * just the layer ones. Selection, editing and locking pack a one-entry handle that is freed after
 * the call.
 */
#include "database/elements/archi_element.h"

#include <cstring>

#include "platform/acapi/element_commands.h"
#include "platform/acapi/notification_codes.h"
#include "platform/acapi/records/attribute_record.h"
#include "platform/acapi/records/notifications.h"
#include "platform/acapi/request_selectors.h"
#include "platform/dg/dg_alert.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "framework/type_names.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "database/attributes/archi_attribute.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/element_3d_model.h"

namespace Archi_frame {
namespace {

// The doubles of the host's edit operation, by meaning.
enum edit_value : std::size_t {
    // These are positions in operation.values, read by apply_edit. An x and its y sit next to each
    // other, and a position must not change unless the host's array does.
    offset_x = 0,
    offset_y = 1,
    axis_x = 2,
    axis_y = 3,
    reference_x = 4,
    reference_y = 5,
    rotation_x = 6,
    rotation_y = 7,
    vertical_offset = 8,
    ratio = 9,
};

// One-entry host handle holding `record`; null when no memory can be had.
template <typename Record> GSHandle handle_of(const Record& record) {
    // The caller owns the handle and frees it with BMKillHandle. The record is copied byte by
    // byte, so Record must be a plain structure without owning members.
    GSHandle handle = BMAllocateHandle(GSSize(sizeof record), ALLOCATE_CLEAR, 0);
    if (handle != nullptr) std::memcpy(*handle, &record, sizeof record);
    return handle;
}

constexpr Int16 layer_question_kind = -2;

// Asks one of the layer questions of the tool-layer check: the dialog manager's alert, as the
// framework's alerts show it; the first two questions have no third button.
UInt16 ask_layer(const std::string& text, const char* third_button) {
    // The answer is the number of the pressed button, counted in argument order: 1 for "Choose
    // Layer", 2 for "Cancel", 3 for the third button. With a null third button only the first two
    // are offered.
    return UInt16(DGAlert(layer_question_kind, "Editing...", text.c_str(), nullptr, "Choose Layer", "Cancel",
                          third_button));
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

} // namespace

// Constructors and destructor are defined here rather than in the class because model_3d is a
// unique_ptr to a type the header only declares; destroying it needs the complete type, which is
// included above.
Archi_element::Archi_element() = default;

Archi_element::Archi_element(UInt32 type_code) {
    header.type_code = type_code;
}

// Inside the initializer list, header(header) and database(database) set the member from the
// parameter of the same name. The pick record is copied to the heap, so the caller's record need
// not outlive the call.
Archi_element::Archi_element(const API_Elem_Head& header, Archi_drawing* database, const API_Neig* selection)
    : selection_record(selection ? std::make_unique<API_Neig>(*selection) : nullptr), header(header),
      database(database), modified(false) {}

// Written by hand because unique_ptr members cannot be copied. The pick record is duplicated so
// that each wrapper owns its own, while the database pointer is shared and owned by neither.
Archi_element::Archi_element(const Archi_element& other)
    : selection_record(other.selection_record ? std::make_unique<API_Neig>(*other.selection_record)
                                              : nullptr),
      header(other.header), database(other.database), modified(other.modified) {}

Archi_element& Archi_element::operator=(const Archi_element& other) {
    if (this == &other) return *this;
    header = other.header;
    selection_record = other.selection_record ? std::make_unique<API_Neig>(*other.selection_record) : nullptr;
    modified = other.modified;
    database = other.database;
    return *this;
}

Archi_element::~Archi_element() = default;

// Making the model object and loading it are separate steps: the object is made once and kept, and
// loading is tried on each call until it succeeds. The reference belongs to this element and ends
// with it.
element_3d_model& Archi_element::get_3d_description() {
    if (!model_3d) model_3d = make_element_3d_model();
    if (!model_3d->is_loaded()) model_3d->load(header.index, header.type_code);
    return *model_3d;
}

// The request carries only type and GUID, so the index comes from the host and not from the old
// header. Only the index is taken over; the other header fields keep their values even if the host
// reports different ones.
bool Archi_element::refresh_index() {
    API_Element record{};
    record.header.type_code = header.type_code;
    record.header.guid = header.guid;
    if (host_element_get(&record) != NoError) return false;
    header.index = record.header.index;
    return true;
}

bool Archi_element::remove() {
    // This test comes before the database test, so an element that was never stored counts as
    // removed even without a database.
    if (header.index == 0) return true;
    if (database == nullptr || !database->delete_element(header)) return false;
    // Without this the wrapper would still carry the index of a deleted element, and a later store
    // would try to modify it. Once cleared, a second remove answers true and a store creates.
    clear_identity();
    return true;
}

bool Archi_element::release() {
    guid_paged_array guids{header.guid};
    return host_teamwork_release_elements(&guids) == NoError;
}

bool Archi_element::reserve(guid_member_table& conflicts) {
    guid_paged_array guids{header.guid};
    return host_teamwork_reserve_elements(&guids, &conflicts) == NoError;
}

bool Archi_element::uses_attribute(const Archi_attribute* attribute) {
    if (attribute == nullptr) return false;
    const Archi_attribute& a = *attribute;
    // The type code is checked before the cast, so the switch only sees codes that name an
    // attribute type. The calls below are virtual, so a kind takes part by overriding the matching
    // method and need not override this dispatch.
    if (!api_is_named_attribute_type(a.type_code())) return false;
    switch (api_attribute_type(a.type_code())) {
    case api_pen_attribute:
        return uses_pen(a);
    case api_layer_attribute:
        return uses_layer(a);
    case api_line_type_attribute:
        return uses_line_type(a);
    case api_fill_type_attribute:
        return uses_fill(a);
    case api_composite_attribute:
        return uses_composite(a);
    case api_material_attribute:
        return uses_material(a);
    case api_city_attribute:
        return uses_city(a);
    case api_layer_comb_attribute:
        return uses_layer_combination(a);
    case api_zone_cat_attribute:
        return uses_zone_category(a);
    case api_font_attribute:
        return uses_font(a);
    }
    return false;
}

// Mirrors the dispatch of uses_attribute; a new attribute type has to be added to both switches.
// Nothing here asks whether the element uses such an attribute: replace_layer, for instance,
// overwrites whatever layer the header holds.
void Archi_element::replace_attribute(const Archi_attribute* attribute) {
    if (attribute == nullptr) return;
    const Archi_attribute& a = *attribute;
    if (!api_is_named_attribute_type(a.type_code())) return;
    switch (api_attribute_type(a.type_code())) {
    case api_pen_attribute:
        replace_pen(a);
        break;
    case api_layer_attribute:
        replace_layer(a);
        break;
    case api_line_type_attribute:
        replace_line_type(a);
        break;
    case api_fill_type_attribute:
        replace_fill(a);
        break;
    case api_composite_attribute:
        replace_composite(a);
        break;
    case api_material_attribute:
        replace_material(a);
        break;
    case api_city_attribute:
        replace_city(a);
        break;
    case api_layer_comb_attribute:
        replace_layer_combination(a);
        break;
    case api_zone_cat_attribute:
        replace_zone_category(a);
        break;
    case api_font_attribute:
        replace_font(a);
        break;
    }
}

// Only sets the flag and sends nothing to the host. The flag is cleared again by get_record and by
// a successful store, create, change or create_with_marker.
void Archi_element::mark_modified() {
    modified = true;
}

Archi_attribute* Archi_element::fill(Int32) {
    return nullptr;
}
Int32 Archi_element::fill_index(Int32) {
    return 0;
}
Int32 Archi_element::line_type_index() {
    return 0;
}
// From here down to centre, the root answers false and leaves the out argument untouched, so a
// caller must test the answer before reading the value.
bool Archi_element::collect_polygons(Archi_poly_collection&) {
    return false;
}
bool Archi_element::extra_measure(double&) {
    return false;
}
bool Archi_element::length(double&) {
    return false;
}
bool Archi_element::width(double&) {
    return false;
}
bool Archi_element::height(double&) {
    return false;
}
bool Archi_element::box(Archi_rect&) {
    return false;
}
bool Archi_element::centre(Archi_point&) {
    return false;
}
std::string Archi_element::record_text() {
    return {};
}
void Archi_element::set_record_text(const std::string&) {}
void* Archi_element::placeholder_23() {
    return nullptr;
}
Archi_elem_cutter* Archi_element::new_cutter() {
    return nullptr;
}

void Archi_element::set_layer_attribute(const Archi_attribute& attribute) {
    header.layer_index = attribute.signed_index();
    mark_modified();
}

bool Archi_element::uses_zone_category(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_pen(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_material(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_line_type(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_layer_combination(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_font(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_fill(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_composite(const Archi_attribute&) {
    return false;
}
bool Archi_element::uses_city(const Archi_attribute&) {
    return false;
}
// The layer index is part of the header that every kind shares, which is why the root can answer
// this query itself. The comparison includes the sign: a header holding 5 does not match an
// attribute whose signed index is -5.
bool Archi_element::uses_layer(const Archi_attribute& attribute) {
    return header.layer_index == attribute.signed_index();
}

void Archi_element::replace_zone_category(const Archi_attribute&) {}
void Archi_element::replace_pen(const Archi_attribute&) {}
void Archi_element::replace_material(const Archi_attribute&) {}
void Archi_element::replace_line_type(const Archi_attribute&) {}
void Archi_element::replace_layer_combination(const Archi_attribute&) {}
void Archi_element::replace_font(const Archi_attribute&) {}
void Archi_element::replace_fill(const Archi_attribute&) {}
void Archi_element::replace_composite(const Archi_attribute&) {}
void Archi_element::replace_city(const Archi_attribute&) {}
void Archi_element::replace_layer(const Archi_attribute& attribute) {
    header.layer_index = attribute.signed_index();
    mark_modified();
}

const API_Elem_Head& Archi_element::get_header(API_Elem_Head& out) const {
    out = header;
    return out;
}

void Archi_element::put_layer_index(Int16 layer_index) {
    header.layer_index = layer_index;
    mark_modified();
}

// Type, layer and the other header fields stay, so the element can be stored again as a new one of
// the same kind. The modified flag is not touched.
void Archi_element::clear_identity() {
    header.index = 0;
    header.guid = API_Guid{};
}

std::string Archi_element::type_name() const {
    return element_type_to_name(Int32(header.type_code));
}

bool Archi_element::is_type_named(const std::string& name) const {
    return header.type_code == UInt32(element_type_from_name(name));
}

// Three cases: a copied pick keeps its kind and details, an element without one gets a record
// built from its type with sub-index 1, and an element of type 0 gets a zeroed record.
API_Neig Archi_element::get_pick_record() const {
    API_Neig record{};
    if (selection_record) {
        record = *selection_record;
        // The header's GUID can have changed since the pick, for example when a store created a
        // replacement, so the copy is brought up to date with the current identity.
        record.guid = header.guid;
    } else if (header.type_code != 0) {
        record.kind = element_type_to_pick_kind(header.type_code);
        record.guid = header.guid;
        record.sub_index = 1;
    }
    return record;
}

// On refusal the element's header stays as it was and the caller still gets a record, zeroed but
// for the type. The returned reference is out_record itself, so success can't be told from the
// return value.
API_Element& Archi_element::get_default_record(API_Element& out_record, UInt32 type_code) {
    API_Element record{};
    API_ElementMemo filled{};
    record.header.type_code = type_code;
    if (host_element_get_defaults(&record, &filled) == NoError) {
        // Only the record is wanted.
        const host_calls::element_memo memo(filled);
        // The whole header is replaced, not just the type, so any index and GUID the element held
        // give way to those in the defaults' header.
        header = record.header;
    }
    out_record = record;
    return out_record;
}

// The output is reset before the host is asked, so a refused read still wipes what the caller had
// in it. The header read stays in out_record and is not copied to the element.
bool Archi_element::get_record(API_Element& out_record) {
    out_record = API_Element{};
    out_record.header.type_code = header.type_code;
    out_record.header.guid = header.guid;
    if (host_element_get(&out_record) != NoError) return false;
    // The caller now holds the stored state, so earlier changes no longer count as pending.
    modified = false;
    return true;
}

// Works from the header alone, so an element without a database can read its memo too.
bool Archi_element::get_memo(API_ElementMemo& memo) {
    return Archi_drawing::get_memo(header, memo, api_memo_all_parts);
}

// Uses only the element's own database and, unlike create and change, leaves has_memo as the
// header has it. The record's header is overwritten in any case, so values a caller put there are
// lost, even when the store is then refused.
bool Archi_element::store(API_Element& record, const API_Element* change_record, API_ElementMemo* memo) {
    if (database == nullptr) return false;
    record.header = header;
    if (header.has_memo && memo == nullptr) return false;
    // Without a separate change record, the record itself serves as its own description of what
    // changes.
    const API_Element& change = change_record ? *change_record : record;
    // A stored element with index 12 is modified in place, but an arc or circle with index 12 goes
    // to create_element, as does anything with index 0.
    const bool in_place =
        header.index != 0 && header.type_code != api_arc_element && header.type_code != api_circle_element;
    const bool written = in_place ? database->modify_element(record, &change, memo, nullptr)
                                  : database->create_element(record, memo);
    if (!written) return false;
    // Takes over the header as the write left it. After a creation this is how the element learns
    // its new identity, so that the next store modifies instead of creating again.
    header = record.header;
    modified = false;
    return true;
}

// A given database wins for this one call but does not displace one the element already has: an
// element of A called with B writes to B and stays with A. An element without one writes to B and
// keeps B.
Archi_drawing* Archi_element::resolve_database(Archi_drawing* given) {
    if (database == nullptr) database = given;
    return given != nullptr ? given : database;
}

// The fallback to the current plan is not remembered, so an element without a database looks it up
// afresh on each call.
Archi_drawing* Archi_element::working_database(plan_scan scan) const {
    return database != nullptr ? database : Archi_environment::current_plan(scan);
}

// Does not look at the index, so a call on an element that is already stored also goes to
// create_element.
bool Archi_element::create(API_Element& record, API_ElementMemo* memo, Archi_drawing* given) {
    Archi_drawing* target = resolve_database(given);
    if (target == nullptr) return false;
    record.header = header;
    // The flag follows the memo actually passed, whatever the header said before, and returns to
    // the header with a successful write. This keeps the later memo check in store in step with
    // what was written.
    record.header.has_memo = memo != nullptr;
    if (!target->create_element(record, memo)) return false;
    header = record.header;
    modified = false;
    return true;
}

bool Archi_element::change(API_Element& record, API_ElementMemo* memo, Archi_drawing* given) {
    Archi_drawing* target = resolve_database(given);
    if (target == nullptr) return false;
    record.header = header;
    record.header.has_memo = memo != nullptr;
    if (!target->change_element(record, memo)) return false;
    header = record.header;
    modified = false;
    return true;
}

// Only the main record's header is taken back. The sub-records and their memos are passed on as
// they are and stay the caller's concern.
bool Archi_element::create_with_marker(API_Element& record, API_ElementMemo* memo, Archi_drawing* given,
                                       API_Element* sub_record, API_ElementMemo* sub_memo,
                                       API_Element* second_sub_record, API_ElementMemo* second_sub_memo) {
    Archi_drawing* target = resolve_database(given);
    if (target == nullptr) return false;
    record.header = header;
    record.header.has_memo = memo != nullptr;
    if (!target->create_element_with_subelements(record, memo, sub_record, sub_memo, second_sub_record,
                                                 second_sub_memo))
        return false;
    header = record.header;
    modified = false;
    return true;
}

bool Archi_element::set_default_record(API_Element& record, API_ElementMemo* memo, Archi_drawing* given) {
    Archi_drawing* target = resolve_database(given);
    if (target == nullptr) return false;
    record.header = header;
    // The flag is only raised here: without a memo, the header's own value stands. The element's
    // header and modified flag do not change, since the tool's defaults are written and not the
    // element.
    if (memo != nullptr) record.header.has_memo = 1;
    return target->change_defaults(record, memo);
}

namespace {

// The host gets a header holding nothing but type and index. The element is therefore named by its
// index rather than its GUID, so the index must be current; refresh_index brings it up to date.
void send_lock_command(const API_Elem_Head& header, api_element_tool::command command) {
    API_Elem_Head head{};
    head.type_code = header.type_code;
    head.index = header.index;
    GSHandle handle = handle_of(head);
    if (handle == nullptr) return;
    host_element_tool(handle, 1, command, nullptr);
    BMKillHandle(&handle);
}

} // namespace

void Archi_element::lock() {
    send_lock_command(header, api_element_tool::lock);
}
void Archi_element::unlock() {
    send_lock_command(header, api_element_tool::unlock);
}

bool Archi_element::watch(bool skip_if_watched) {
    // With the argument false the host is always asked, even if the element is already on its
    // list.
    if (skip_if_watched && is_watched()) return true;
    return host_element_watch(&header) == NoError;
}

bool Archi_element::unwatch() {
    return host_element_unwatch(&header) == NoError;
}

bool Archi_element::is_watched() {
    GSHandle headers = nullptr;
    Int32 count = 0;
    const bool read = host_element_get_watched(&headers, &count) == NoError;
    bool found = false;
    if (read && headers != nullptr) {
        // The loop is limited by both the reported count and the handle's real size, so it cannot
        // read past the end: a count of 5 with room for 3 headers gives 3 rounds.
        const Int64 n = std::min<Int64>(count, BMGetHandleSize(headers) / GSSize(sizeof(API_Elem_Head)));
        for (Int64 i = 0; i < n && !found; ++i) {
            API_Elem_Head head;
            std::memcpy(&head, *headers + i * Int64(sizeof head), sizeof head);
            found = head.guid == header.guid;
        }
    }
    BMKillHandle(&headers);
    return found;
}

// The number of entries comes from the size of the handle. An empty selection counts as not
// selected.
bool Archi_element::is_selected() {
    API_SelectionInfo info{};
    GSHandle neigs = nullptr;
    const bool read = host_selection_get(&info, &neigs) == NoError && info.type_id != api_selection_empty;
    bool found = false;
    if (read && neigs != nullptr) {
        const Int64 n = BMGetHandleSize(neigs) / GSSize(sizeof(API_Neig));
        for (Int64 i = 0; i < n && !found; ++i) {
            API_Neig neig;
            std::memcpy(&neig, *neigs + i * Int64(sizeof neig), sizeof neig);
            // The GUID is compared first, so the host request behind pick_kind_to_element_type is
            // made only for a matching entry. If that request is refused it yields 0, and an
            // element with a real type is then reported as not selected.
            found = neig.guid == header.guid && pick_kind_to_element_type(neig.kind) == header.type_code;
        }
    }
    BMKillHandle(&neigs);
    return found;
}

// Translates the host's array of doubles into the points an edit command needs, then sends the
// command for this element alone. Points that a case does not set stay zero from the
// initialization.
bool Archi_element::apply_edit(const element_event& event) {
    if (event.notification() != api_element_notification::edit) return false;
    API_EditOperation operation{};
    if (host_get_edit_operation(&operation) != NoError) return false;
    const double* v = operation.values;
    const double px = v[reference_x], py = v[reference_y];
    API_EditPars command{};
    command.kind = operation.kind;
    command.with_delete = 1;
    // A kind the framework does not know goes to the host as kind 0.
    if (!api_edit_operation::is_known(operation.kind)) command.kind = 0;
    switch (api_edit_operation::kind(command.kind)) {
    case api_edit_operation::drag:
        // The drag is sent as a bare displacement: begin stays at zero and end holds the offset,
        // with the vertical part as z.
        command.end = {v[offset_x], v[offset_y], v[vertical_offset]};
        break;
    case api_edit_operation::rotate:
        command.origin = {px, py};
        // The rotation is given as a turn from begin to end around origin. With reference (2, 3)
        // and rotation (0, 1), begin is (3, 3) and end is (2, 4), a quarter turn.
        command.begin = {px + 1.0, py, 0.0};
        command.end = {px + v[rotation_x], py + v[rotation_y], 0.0};
        break;
    case api_edit_operation::mirror:
        // The mirror axis is a line through two points: the reference point and that point moved
        // along the axis direction.
        command.begin = {px, py, 0.0};
        command.end = {px + v[axis_x], py + v[axis_y], 0.0};
        break;
    case api_edit_operation::elevate:
    case api_edit_operation::vertical_stretch:
        command.end = {0.0, 0.0, v[vertical_offset]};
        break;
    case api_edit_operation::stretch:
        command.end = {v[offset_x], v[offset_y], 0.0};
        break;
    case api_edit_operation::pdst:
    case api_edit_operation::phst:
        // Here the offset is added to the reference point, so both ends are positions in the plan,
        // whereas drag and stretch send the offset alone.
        command.begin = {px, py, 0.0};
        command.end = {px + v[offset_x], py + v[offset_y], 0.0};
        break;
    case api_edit_operation::resize:
        // The ratio is expressed by two lengths from the same point. With reference (10, 0) and
        // ratio 2.5, end is (11, 0) and further is (12.5, 0), so a length of 1 becomes 2.5.
        command.begin = {px, py, 0.0};
        command.end = {px + 1.0, py, 0.0};
        command.further = {px + v[ratio], py};
        break;
    case api_edit_operation::gene:
        command.kind = 0;
        break;
    }
    GSHandle neigs = handle_of(get_pick_record());
    if (neigs == nullptr) return false;
    const GSErrCode answer = host_element_edit(neigs, 1, &command);
    // Freed before the answer is examined, so success and refusal both release it.
    BMKillHandle(&neigs);
    if (answer == NoError) return true;
    host_write_report("Error in ACAPI_Element_Edit", true);
    return false;
}

// Same sending step as apply_edit, but the command goes out exactly as given and a refusal is only
// returned, not written to the report.
bool Archi_element::edit(const API_EditPars& edit_command) {
    GSHandle neigs = handle_of(get_pick_record());
    if (neigs == nullptr) return false;
    const GSErrCode answer = host_element_edit(neigs, 1, &edit_command);
    BMKillHandle(&neigs);
    return answer == NoError;
}

bool Archi_element::set_user_data(const element_user_data& record) {
    return host_element_user_data_set(&header, &record) == NoError;
}

bool Archi_element::get_user_data(element_user_data& record) {
    return host_element_user_data_get(&header, &record, 0) == NoError;
}

bool Archi_element::delete_user_data() {
    return host_element_user_data_clear(&header) == NoError;
}

// An owned element counts as grouped whatever the suspend state. Membership through the group GUID
// counts only while that state is 0, so the same element can give different answers as the state
// changes.
bool Archi_element::is_grouped() const {
    if (!(header.owner_guid == API_Guid{})) return true;
    if (the_application.suspend_state() != 0) return false;
    return !(header.group_guid == API_Guid{});
}

// The tests run from the least to the most repairable state. A layer that cannot be read or is not
// in the workspace leads to a question without a third button, while a locked or hidden layer can
// be changed on the spot.
UInt16 Archi_element::check_tool_layer() {
    API_Attribute layer{};
    layer.header.type_code = api_layer_attribute;
    layer.header.index = header.layer_index;
    if (host_attribute_get(&layer) != NoError) return ask_layer_cleared();
    const Int16 flags = layer.header.flags;
    // The length is capped at the size of the array, so a name that fills it without a terminating
    // zero is still read correctly.
    const std::string name(layer.header.name, strnlen(layer.header.name, sizeof layer.header.name));
    if ((flags & (api_layer_hidden | api_layer_locked | api_layer_not_in_workspace)) == 0) return 3;
    if (flags & api_layer_not_in_workspace) return ask_layer_not_in_workspace(name);
    // Each question the user does not answer with its third button ends the check with nothing written;
    // only the states the user agreed to change are cleared.
    Int16 agreed = 0;
    if (flags & api_layer_locked) {
        const UInt16 button = ask_layer_locked(name);
        // For a layer both locked and hidden, agreeing to unlock it and then pressing "Cancel" at
        // the second question returns 2, and the layer stays locked.
        if (button != 3) return button;
        agreed |= api_layer_locked;
    }
    if (flags & api_layer_hidden) {
        const UInt16 button = ask_layer_hidden(name);
        if (button != 3) return button;
        agreed |= api_layer_hidden;
    }
    // Only the agreed bits are removed and the other flags go back as they were read. The
    // operators widen to int, hence the cast back to Int16.
    layer.header.flags = Int16(flags & ~agreed);
    return host_attribute_modify(&layer, nullptr) == NoError ? 3 : 2;
}

// This and the three questions below are virtual, so a kind can word them differently. An override
// must keep the button numbers, because check_tool_layer treats 3 as consent or success.
UInt16 Archi_element::ask_layer_cleared() {
    return ask_layer("The former layer of this tool has been cleared. Please choose another layer.", nullptr);
}

UInt16 Archi_element::ask_layer_not_in_workspace(const std::string& layer_name) {
    return ask_layer("The layer named " + quoted(layer_name) +
                         " is not in you workspace. Please choose another layer.",
                     nullptr);
}

UInt16 Archi_element::ask_layer_locked(const std::string& layer_name) {
    return ask_layer("The layer named " + quoted(layer_name) +
                         " is locked. Please unlock it or choose another layer for this tool.",
                     "Unlock Layer");
}

UInt16 Archi_element::ask_layer_hidden(const std::string& layer_name) {
    return ask_layer("The layer named " + quoted(layer_name) +
                         " is hidden. Please show it or choose another layer for this tool.",
                     "Show Layer");
}

UInt32 element_type_to_pick_kind(UInt32 type_code) {
    return api_selection_kind_of(type_code);
}

// The host request takes addresses for input and output, so the kind is copied to a local variable
// first. A result of 0 thus means no usable type, not an element kind.
UInt32 pick_kind_to_element_type(UInt32 kind) {
    UInt32 pick_kind = kind;
    Int32 type = 0;
    if (host_utility_request(api_utility::kind_to_element_type, &pick_kind, &type, nullptr) != NoError)
        return 0;
    return UInt32(type);
}

} // namespace Archi_frame
