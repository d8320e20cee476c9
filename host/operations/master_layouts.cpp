/*
 * Finds a master layout by name, edits the project model, then posts the event that tells the
 * add-on of the edit. Each edit begins with master_named and returns the reason from no_master
 * before anything has changed. Moving and deleting go on to first_object, make the master the
 * current database, change the element and call notify_batch, so the model is already in its new
 * state when the events go out. The listing changes nothing and prints names through the same
 * utf8_name that the lookup compares with, so a printed name can be typed back.
 */
#include "host/operations/master_layouts.h"

#include <cstddef>
#include <cstdio>

#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/notifications.h"

#include "host/loader/registrations.h"
#include "host/project/element_shapes.h"
#include "host/project/project.h"

namespace host {
namespace {

// The two database type codes this code tells apart; databases of other types are passed over.
constexpr Int32 layout_type = 5, master_type = 9;

std::string utf8_name(const std::u16string& name) {
    std::string out;
    for (char16_t c : name)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

// The first match in database order wins when two masters share a name. The name is compared after
// utf8_name, so a master with other than ASCII characters is asked for with '?' in their place.
// The result points into the project's own list.
database_model* master_named(project_model& project, const std::string& name) {
    for (database_model& database : project.databases)
        if (database.type_code == master_type && utf8_name(database.name) == name) return &database;
    return nullptr;
}

// "no master layout 'X'; the master layouts are 'A', 'B'": the names a user can write instead.
std::string no_master(const project_model& project, const std::string& name) {
    std::string names;
    for (const database_model& database : project.databases)
        if (database.type_code == master_type)
            names += (names.empty() ? "'" : ", '") + utf8_name(database.name) + "'";
    return "no master layout '" + name + "'; " +
           (names.empty() ? std::string("the project has none") : "the master layouts are " + names);
}

// Deleted elements stay in the list with their flag set and must be skipped here; after one
// deletion the next call gives the following object.
element_model* first_object(database_model& database) {
    for (element_model& element : database.elements[api_object_element])
        if (!element.deleted) return &element;
    return nullptr;
}

// With a null element the header stays zero, which is the form used for the start and end of a
// batch.
void notify(Int32 code, const element_model* element) {
    API_NotifyElementType record{};
    record.notification_code = code;
    if (element != nullptr) {
        record.element_header.type_code = element->type_code;
        record.element_header.index = element->index;
        record.element_header.guid = to_api_guid(element->guid);
    }
    post_element_event(record);
}

// The add-on hears of an element only when it watches it, and of the batch around it.
void notify_batch(Int32 code, const element_model& element) {
    if (!element.watched) return;
    notify(api_element_notification::batch_start, nullptr);
    notify(code, &element);
    notify(api_element_notification::batch_end, nullptr);
}

// Null both for an element without a parameter list and for a list without that name, so a caller
// has one test to make. The name must match exactly.
const parameter_model* parameter_named(const element_model& element, const std::string& name) {
    if (!element.parameters) return nullptr;
    for (const parameter_model& parameter : *element.parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

std::string part_name(const project_model& project, const element_model& element) {
    for (const library_part_model& part : project.library_parts)
        if (part.own_id == element.library_part_id) return utf8_name(part.name);
    return "(no part)";
}

} // namespace

bool add_layout_with_master(project_model& project, const std::string& name, const std::string& number,
                            const std::string& master_name, std::string& error) {
    // Looked up before the layout is added, so an unknown master leaves the project as it was.
    const database_model* master = master_named(project, master_name);
    if (master == nullptr) {
        error = no_master(project, master_name);
        return false;
    }
    // The layout has to exist first, because the event carries the id that add_layout returns.
    const GS::Guid item = add_layout(project, name, number, 841, 594, {}, master->id);
    API_NotifyViewEventType record{};
    record.notification_kind = api_view_event::item_added;
    record.map_id = UInt32(API_LayoutBookMap);
    record.item_id = to_api_guid(item);
    post_view_event(record);
    return true;
}

bool move_master_object(project_model& project, const std::string& master_name, double x, double y,
                        std::string& error) {
    database_model* master = master_named(project, master_name);
    // The comma expression stores the reason and then yields false as the result.
    if (master == nullptr) return (error = no_master(project, master_name), false);
    element_model* element = first_object(*master);
    if (element == nullptr) {
        error = "no placed object on master layout '" + master_name + "'";
        return false;
    }
    // Set only once both master and object are found, so a failed call leaves the user's window
    // alone, and before the event is posted, so that the master is already current by then.
    project.current_database = project.front_window = project_model::key_of(*master);
    // Overwrites only the position inside the element's stored record; its angle, level and other
    // fields keep their values.
    put_field(*element, offsetof(API_ObjectRecord, position), API_Coord2D{x, y});
    notify_batch(api_element_notification::changed, *element);
    return true;
}

bool delete_master_object(project_model& project, const std::string& master_name, std::string& error) {
    database_model* master = master_named(project, master_name);
    if (master == nullptr) return (error = no_master(project, master_name), false);
    element_model* element = first_object(*master);
    if (element == nullptr) {
        error = "no placed object on master layout '" + master_name + "'";
        return false;
    }
    project.current_database = project.front_window = project_model::key_of(*master);
    // Flagged and not erased, so the element's type, index and guid can still be read for the
    // notification that follows.
    element->deleted = true;
    notify_batch(api_element_notification::deleted, *element);
    return true;
}

std::string placed_object_listing(project_model& project, const std::string& indent) {
    std::string out;
    char line[256];
    for (database_model& database : project.databases) {
        if (database.type_code != layout_type && database.type_code != master_type) continue;
        out += indent + (database.type_code == master_type ? "master layout " : "layout ") +
               utf8_name(database.name) + "\n";
        for (const element_model& element : database.elements[api_object_element]) {
            if (element.deleted) continue;
            const auto at = get_field<API_Coord2D>(element, offsetof(API_ObjectRecord, position));
            // The mark needs all of three things: the parameter exists, holds at least one number,
            // and its first number is not 0. They are tested in that order below, so a null
            // pointer or an empty list is never read.
            const parameter_model* created = parameter_named(element, "apiCreated");
            // With an empty indent, a locked object of part "Stamp" at (10, 5.25) on layer 3 gives
            // "  Stamp at (10.000, 5.250), layer 3, locked".
            std::snprintf(line, sizeof line, "%s  %s at (%.3f, %.3f), layer %d%s%s\n", indent.c_str(),
                          part_name(project, element).c_str(), at.x, at.y, element.layer_index,
                          element.locked ? ", locked" : "",
                          created != nullptr && !created->numbers.empty() && created->numbers[0] != 0.0
                              ? ", apiCreated"
                              : "");
            out += line;
        }
    }
    return out;
}

} // namespace host
