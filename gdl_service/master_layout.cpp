/*
 * Keeps copies of a master layout's "velmoran revisions" and "velmoran layout info" parts on the
 * layouts that use it. An element batch that touched such a part on a master ends in a push to its
 * layouts, while a layout-book event for a new or reassigned layout syncs that layout alone; both
 * paths meet in `sync_layout`. `layout_masters` holds the last known master per layout item, and
 * events are judged against it, so it must be read before it is updated. Parts are read while the
 * master is the current database and written after the switch to the layout.
 */
#include "gdl_service/master_layout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "geometry/point.h"

#include "addon/archi_application.h"

#include "database/attributes/layer_state_saver.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/layout_book.h"
#include "database/library/archi_specification.h"
#include "database/selection/archi_select.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::plan_scan;

namespace {

constexpr Int32 layout_type = 5;
// Only compared with the type in a record; requests and database switches pass 5, for masters as
// well.
constexpr Int32 master_layout_type = 9;
constexpr Int32 step_name_index = 119;
constexpr UInt16 user_texts = 32420;

// Reads a database's record as a layout ('GDBI' with type 5, which finds master layouts too).
bool layout_database_info(const API_DatabaseUnId& id, API_DatabaseInfo& info) {
    // The request takes its key from the same record it fills, so the record is zeroed first and
    // the type and id are set afterwards. Callers use `info` only when this returns true.
    std::memset(&info, 0, sizeof info);
    info.type_code = layout_type;
    set_database_unid(info, id);
    return host_database_request(api_database::get_database_info, &info, nullptr, nullptr) == NoError;
}

std::string step_name() {
    return load_localised_string(UInt16(user_texts + language_offset), step_name_index);
}

// Takes the first copy of the master part's name out of the list.
std::unique_ptr<Archi_object> take_matching_copy(Archi_object& master_part, part_list& copies) {
    const std::string wanted = placed_part_name(master_part);
    // Taking the copy out of the list means it can be paired only once. With two "velmoran
    // revisions" on the master and three copies on the layout, two copies are paired in list order
    // and the third stays behind for `sync_layout` to delete.
    for (auto it = copies.begin(); it != copies.end(); ++it) {
        if (placed_part_name(**it) != wanted) continue;
        std::unique_ptr<Archi_object> copy = std::move(*it);
        copies.erase(it);
        return copy;
    }
    return nullptr;
}

// Element records carry no memo, so wrappers of the database's objects need their parameters loaded.
std::unique_ptr<Archi_object> loaded_copy(Archi_element* element) {
    // The memo is loaded into the wrapper before it is copied, so that the copy has the parameters
    // too and does not depend on the selection that holds the original. Null for anything but an
    // object.
    Archi_object* object = Archi_object::cast(element);
    if (object == nullptr) return nullptr;
    object->init_memo();
    return std::make_unique<Archi_object>(*object);
}

} // namespace

namespace {

// The order of the masters' list: the GUID's two halves as numbers, which need no call per comparison.
bool guid_before(const GS::Guid& a, const GS::Guid& b) {
    // The halves are read in the machine's byte order, so this is not the order of the GUID texts.
    // It only has to be the same for the sort and for the search.
    static_assert(sizeof a == 16);
    UInt64 x[2];
    UInt64 y[2];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return x[0] != y[0] ? x[0] < y[0] : x[1] < y[1];
}

// Gives the first entry not before `guid`, which may be the end or another GUID's entry, so
// callers check both. It is a template so that const and non-const lists get the matching
// iterator.
template <typename List> auto master_place(List& list, const GS::Guid& guid) {
    return std::lower_bound(list.begin(), list.end(), guid,
                            [](const auto& entry, const GS::Guid& g) { return guid_before(entry.first, g); });
}

} // namespace

// The pointer goes into the vector: an insertion by `set_master` or a rebuild may leave it
// dangling, and an update changes what it points to.
const API_DatabaseUnId* master_layout::known_master(const GS::Guid& guid) const {
    const auto at = master_place(layout_masters, guid);
    return at != layout_masters.end() && at->first == guid ? &at->second : nullptr;
}

// Inserting at the place found keeps the list sorted, with one entry per GUID, as the binary
// search requires.
void master_layout::set_master(const GS::Guid& guid, const API_DatabaseUnId& master) {
    const auto at = master_place(layout_masters, guid);
    if (at != layout_masters.end() && at->first == guid)
        at->second = master;
    else
        layout_masters.insert(at, {guid, master});
}

bool master_layout::same_database(const API_DatabaseUnId& a, const API_DatabaseUnId& b) {
    return a.window_index == b.window_index && a.number == b.number;
}

std::map<std::string, API_DatabaseUnId> master_layout::known_layouts() const {
    std::map<std::string, API_DatabaseUnId> texts;
    for (const auto& [guid, master] : layout_masters)
        texts.emplace(guid.ToString(), master);
    return texts;
}

// `placed_part_name` gives lower case, so the names here must be lower case too. It gives an empty
// text for anything but an object, so once a name has matched, the cast below cannot yield null.
bool master_layout::object_filter::accepts(Archi_element& element) {
    const std::string name = placed_part_name(element);
    if (name != "velmoran revisions" && name != "velmoran layout info") return false;
    if (!api_created_only) return true;
    return Archi_object::cast(&element)->get_boolean("apiCreated", 0, 0);
}

bool master_layout::on_project_event(Archi_frame::project_event& event) {
    if (event.notification == api_project_event::open ||
        event.notification == api_project_event::teamwork_receive) {
        // Either event can bring layouts and masters the task has not met, so the list is built
        // afresh rather than patched.
        rebuild_layout_masters();
        watch_all_masters();
    }
    return false;
}

bool master_layout::on_view_event(Archi_frame::view_event& event) {
    // Item ids are looked up in the layout book later on, so events of other navigator maps are
    // dropped here.
    if (event.notify == nullptr || event.notify->map_id != UInt32(API_LayoutBookMap)) return false;
    if (event.notify->notification_kind == api_view_event::item_added)
        on_layout_added(event.notify->item_id);
    else if (event.notify->notification_kind == api_view_event::item_changed)
        on_layout_changed(event.notify->item_id);
    return false;
}

// Edits only raise `master_changed`; the copying waits for the end of the batch. Three edits of
// revision parts in one batch thus cause one push over the layouts, not three.
bool master_layout::on_element_event(Archi_frame::element_event& event) {
    switch (event.notification()) {
    case api_element_notification::batch_end:
        if (master_changed) push_current_master();
        // Cleared after the push, so that a flag raised while the push itself changes elements
        // does not carry over.
        master_changed = false;
        break;
    case api_element_notification::batch_start:
        master_changed = false;
        break;
    case api_element_notification::created:
    case api_element_notification::code_2:
        on_master_element(event, true);
        break;
    case api_element_notification::changed:
    case api_element_notification::edit:
        on_master_element(event, false);
        break;
    case api_element_notification::deleted:
        on_master_element_deleted(event);
        break;
    default:
        break;
    }
    return false;
}

// The cheap type test comes first, since the others ask for the current database and fetch the
// element. `watch` is true for newly placed parts, which `watch_all_masters` could not have
// covered.
void master_layout::on_master_element(const Archi_frame::element_event& event, bool watch) {
    if (event.element_type() != Int32(api_object_element) || !current_is_master()) return;
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    std::unique_ptr<Archi_element> element(plan->element_by_guid(event.element_guid(), api_object_element));
    if (element == nullptr || !is_revision_part(*element)) return;
    if (watch) element->watch(true);
    master_changed = true;
}

void master_layout::on_master_element_deleted(const Archi_frame::element_event& event) {
    if (event.element_type() != Int32(api_object_element) || !current_is_master()) return;
    // A deleted element can no longer be fetched through the plan by GUID, so its name is found
    // from a wrapper built on the record the host returns along with the error code.
    API_Element record{};
    record.header.type_code = api_object_element;
    record.header.guid = event.element_guid();
    // Only a deleted element is of interest here; the host still fills its record.
    if (host_element_get(&record) != APIERR_DELETED) return;
    std::unique_ptr<Archi_element> element(Archi_object::new_from_record(record, nullptr, nullptr));
    if (element != nullptr && is_revision_part(*element)) master_changed = true;
}

// False as well when there is no plan or the current database cannot be read, so callers then do
// nothing.
bool master_layout::current_is_master() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    API_DatabaseInfo info{};
    return plan != nullptr && plan->get_current_database(info) && info.type_code == master_layout_type;
}

// An id of zeros stands for a layout whose record cannot be read.
API_DatabaseUnId master_layout::master_of_layout(const API_DatabaseUnId& layout) {
    API_DatabaseInfo info;
    if (!layout_database_info(layout, info)) return {};
    return info.master_id;
}

bool master_layout::layout_uses_master(const API_DatabaseUnId& layout, const API_DatabaseInfo& master) {
    API_DatabaseInfo info;
    if (!layout_database_info(layout, info)) return false;
    return same_database(info.master_id, database_unid(master));
}

API_DatabaseUnId master_layout::item_database(const API_Guid& guid) {
    API_NavigatorItem item;
    if (!Archi_frame::Archi_layout_book::item(guid, item)) return {};
    return database_unid(item.database);
}

// With `false` the filter goes by name alone, so a part on a master counts whether or not it
// carries `apiCreated`.
bool master_layout::is_revision_part(Archi_element& element) {
    return object_filter(false).accepts(element);
}

// Works in two passes: the scan gathers elements into a selection, and the loaded copies are made
// only after the plan has been released from the filter. Appends to `out` and works on whichever
// database is current, so callers switch first.
bool master_layout::collect_parts(bool api_created_only, part_list& out) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return false;
    Archi_frame::Archi_select selection(nullptr, 20);
    selection.clear(false);
    // The scan owns the filter.
    if (plan->set_scan(0, api_object_element, new object_filter(api_created_only), 0)) {
        do {
            if (Archi_element* element = plan->current_element()) selection.add_element(element, false);
        } while (plan->next());
    }
    // The plan is shared: the next user walks it without this filter.
    plan->set_scan(0, 0, nullptr, 0);
    for (Int32 i = 0; i < selection.count(); ++i)
        if (auto copy = loaded_copy(selection.pick_at(i)->element())) out.push_back(std::move(copy));
    // Counts the elements found, not the copies that could be made from them.
    return selection.count() > 0;
}

// An empty list means either no parts or no plan; the result of `collect_parts` is not passed on.
part_list master_layout::current_parts() {
    part_list parts;
    collect_parts(false, parts);
    return parts;
}

// Leaves the master as the current database, so the caller must remember its own beforehand and
// switch to the layout before writing. True with an empty list is a valid answer: the master has
// no parts, and syncing then removes the layout's copies.
bool master_layout::load_master_parts(const API_DatabaseUnId& layout, part_list& out) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return false;
    const API_DatabaseUnId master = master_of_layout(layout);
    if (!plan->change_database_to(layout_type, master)) return false;
    out = current_parts();
    return true;
}

// Expects the target layout to be the current database. Only parts with `apiCreated` are
// collected, so parts without it can be neither overwritten nor deleted. Each master part takes
// its match out of `copies`, and what remains has no counterpart and is deleted.
void master_layout::sync_layout(part_list& master_parts) {
    Archi_frame::layer_state_saver layers(true);
    part_list copies;
    collect_parts(true, copies);
    for (auto& master_part : master_parts)
        sync_part(*master_part, copies);
    if (copies.empty()) return;
    std::vector<API_Elem_Head> headers;
    for (auto& copy : copies) {
        // Copies are kept locked, so each is unlocked before deletion, and its header is taken
        // only after the index has been refreshed.
        copy->unlock();
        copy->refresh_index();
        API_Elem_Head header;
        headers.push_back(copy->get_header(header));
    }
    if (Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none))
        plan->delete_elements(headers);
}

// The copy keeps its own header, and with it its identity and layer; only the two size ratios are
// taken from the master's record. Placement and parameter values follow through their own setters.
void master_layout::copy_from_master(Archi_object& copy, Archi_object& master_part) {
    API_Elem_Head header;
    API_ObjectRecord record = copy.object_part();
    record.header = copy.get_header(header);
    record.x_ratio = master_part.object_part().x_ratio;
    record.y_ratio = master_part.object_part().y_ratio;
    copy.set_record(record);
    copy.mark_modified();
    copy.set_position(master_part.get_position());
    copy.set_angle(master_part.get_angle());
    copy.set_mirrored(master_part.is_mirrored());
    copy.copy_values_from(master_part, false);
    // Set after the values are copied, because the master's part may hold a different
    // `apiCreated`. Without the mark, the next sync would not find this copy and would place
    // another one.
    copy.set_boolean("apiCreated", true, 0, 0, false);
}

// Rewrites the matching copy if there is one, otherwise places a new element. Both ways end with a
// locked element, and the matching copy has left `copies`, which saves it from deletion.
void master_layout::sync_part(Archi_object& master_part, part_list& copies) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    if (std::unique_ptr<Archi_object> copy = take_matching_copy(master_part, copies)) {
        copy_from_master(*copy, master_part);
        API_Elem_Head header;
        // The layer is shown and unlocked before the copy is; the saver in `sync_layout` holds the
        // layer states from before.
        if (Archi_frame::Archi_specification* specification = Archi_environment::current_specification())
            specification->show_and_unlock_layer_at(UInt16(copy->get_header(header).layer_index));
        copy->unlock();
        copy->refresh_index();
        copy->change_all(plan);
        copy->lock();
        return;
    }
    // The master's own wrapper becomes the new element; it serves again for the next layout.
    master_part.set_boolean("apiCreated", true, 0, 0, false);
    // A new copy goes on layer index 1, whereas a matched copy stays on its own layer.
    master_part.put_layer_index(1);
    master_part.mark_modified();
    // The wrapper still carries the identity of the master's part, or of the element it created on
    // the previous layout, so this is cleared before each creation.
    master_part.clear_identity();
    if (master_part.create(plan)) master_part.lock();
}

// Expects the master to be the current database, and reads its parts before any switch. The parts
// are read once and serve all its layouts.
void master_layout::push_master() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    part_list master_parts = current_parts();
    std::vector<API_DatabaseUnId> layouts;
    if (!plan->get_layout_databases(layouts)) return;
    database_switch master;
    // The remembered database is the master itself, and the loop compares each layout's master
    // with it; without it there is nothing to match.
    if (!master.is_remembered()) return;
    for (const API_DatabaseUnId& layout : layouts) {
        if (!layout_uses_master(layout, master.remembered_database())) continue;
        // A layout that cannot be made current is skipped, and the rest are still synced.
        if (master.change_to(layout_type, layout)) sync_layout(master_parts);
    }
}

void master_layout::push_current_master() {
    // The flag was raised during the batch and this runs at its end, so the current database is
    // checked again.
    if (!current_is_master()) return;
    if (Archi_environment::current_plan(plan_scan::none) == nullptr) return;
    const database_switch current;
    if (!current.is_remembered()) return;
    push_master();
}

void master_layout::watch_parts(part_list& parts) {
    for (auto& part : parts)
        part->watch(true);
}

// Covers the parts already placed when a project is opened or received; those placed later are
// watched by `on_master_element`. A master that cannot be made current is passed over.
void master_layout::watch_all_masters() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    std::vector<API_DatabaseUnId> masters;
    if (!plan->get_master_databases(masters)) return;
    database_switch current;
    if (!current.is_remembered()) return;
    for (const API_DatabaseUnId& master : masters) {
        if (!current.change_to(layout_type, master)) continue;
        part_list parts = current_parts();
        watch_parts(parts);
    }
}

void master_layout::rebuild_layout_masters() {
    // Cleared before the checks, so a failure leaves an empty list and not one from an earlier
    // project. An item missing from it counts as unknown: a later change then only records its
    // master.
    layout_masters.clear();
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    std::vector<API_DatabaseUnId> layouts;
    if (plan == nullptr || !plan->get_layout_databases(layouts)) return;
    layout_masters.reserve(layouts.size());
    // One walk of the book rather than a search per layout; each item carries its database's record,
    // master and all, so no layout's record is asked for on its own.
    const auto items = Archi_frame::Archi_layout_items::within_notification();
    for (const API_DatabaseUnId& layout : layouts) {
        API_Guid guid;
        API_DatabaseUnId master;
        if (items->layout_item_guid(layout, guid, master))
            layout_masters.emplace_back(to_gs_guid(guid), master);
    }
    // Sorted once; of an item met twice, the last master met is the one kept.
    std::stable_sort(layout_masters.begin(), layout_masters.end(),
                     [](const auto& a, const auto& b) { return guid_before(a.first, b.first); });
    // Compacts in place, skipping an entry when the next one has the same GUID. Sorted entries
    // A:m1, A:m2, B:m3 become A:m2, B:m3, and `kept` ends at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < layout_masters.size(); ++i) {
        if (i + 1 < layout_masters.size() && layout_masters[i + 1].first == layout_masters[i].first) continue;
        layout_masters[kept++] = layout_masters[i];
    }
    layout_masters.resize(kept);
}

// Copies the master's parts onto a new layout. For an item already in the list only its master is
// recorded, so a repeated notification does not sync again.
void master_layout::on_layout_added(const API_Guid& guid) {
    const std::string title = step_name();
    const API_DatabaseUnId layout = item_database(guid);
    // Must be asked before `set_master`, after which the item is always known.
    const bool known = known_master(to_gs_guid(guid)) != nullptr;
    set_master(to_gs_guid(guid), master_of_layout(layout));
    if (known) return;
    if (Archi_environment::current_plan(plan_scan::none) == nullptr) return;
    const database_switch current;
    if (!current.is_remembered()) return;
    part_list master_parts;
    if (load_master_parts(layout, master_parts)) {
        // The layout is made current by opening its view, since `load_master_parts` has left the
        // master current. The request takes a writable pointer, hence the local string.
        std::string view = Archi_frame::guid_to_string(guid);
        if (host_automation_request(api_automation::open_view, view.data(), nullptr, nullptr) == NoError) {
            undo_session step(title);
            sync_layout(master_parts);
        }
    }
}

// Syncs only when the layout's master differs from the one on record. A change from M1 to M2
// replaces the copies; a change that keeps M1, such as a new title, does nothing more.
void master_layout::on_layout_changed(const API_Guid& guid) {
    const std::string title = step_name();
    const API_DatabaseUnId layout = item_database(guid);
    const API_DatabaseUnId master = master_of_layout(layout);
    const API_DatabaseUnId* known = known_master(to_gs_guid(guid));
    // Compared before `set_master`, which would overwrite the old id behind `known` and make the
    // two equal.
    const bool changed = known != nullptr && !same_database(*known, master);
    set_master(to_gs_guid(guid), master);
    if (!changed) return;
    if (Archi_environment::current_plan(plan_scan::none) == nullptr) return;
    database_switch current;
    if (!current.is_remembered()) return;
    part_list master_parts;
    // The order matters: the first call makes the old layout's new master current to read the
    // parts, the second goes to the layout to write them.
    if (load_master_parts(layout, master_parts) && current.change_to(layout_type, layout)) {
        undo_session step(title);
        sync_layout(master_parts);
    }
}
