/*
 * Turns a drawn outline into a stored object element and reports it to the add-on. The variation
 * picks a registered tool, whose resource blob yields the id of a library part; the part held in
 * the library then supplies parameters and size. All lookups come before the element is built, so
 * a failure adds nothing to the database and leaves its reason in the error text. The notification
 * is posted last, when the element has its final GUID.
 */
#include "host/operations/tool_placement.h"

#include <cstring>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/notifications.h"
#include "platform/gsroot/rs.h"

#include "host/host_state.h"
#include "host/loader/registrations.h"
#include "host/operations/library.h"

namespace host {
namespace {

// The highest byte comes first: 0x41424344 gives "ABCD".
std::string four_characters(UInt32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xFF);
    return text;
}

} // namespace

bool place_with_tool(UInt32 variation, const std::vector<std::pair<double, double>>& outline,
                     GS::Guid& placed, std::string& error) {
    const tool_registration* tool = nullptr;
    // The search does not stop at a match, so of several tools with the same variation the last
    // one registered is used.
    for (const tool_registration& t : state().registered.tools)
        if (t.variation == variation) tool = &t;
    if (tool == nullptr) {
        std::string codes;
        for (const tool_registration& t : state().registered.tools)
            codes += (codes.empty() ? "'" : ", '") + four_characters(t.variation) + "'";
        error =
            "no tool '" + four_characters(variation) + "' is registered; " +
            (codes.empty() ? std::string("the add-on registered none") : "the registered tools are " + codes);
        return false;
    }
    // The blob is decoded only to learn the part's own id. The parameters and sizes used below
    // come from the library's part of that id.
    const RS_blob* blob = RSGetBlob(state().addon_resource_module, "FILE", tool->library_part);
    library_part_model read;
    if (blob == nullptr || !read_builtin_part(*blob, read, error))
        return (error = "the tool's library part cannot be read", false);
    const library_part_model* part = library_part_of(read.own_id);
    if (part == nullptr) return (error = "the tool's library part is not in the library", false);
    database_model* database = state().project.current();
    if (database == nullptr) return (error = "no current database", false);

    element_model element;
    element.type_code = 6;
    element.variation = variation;
    element.library_part_id = part->own_id;
    element.parameters = part->parameters;
    for (parameter_model& p : *element.parameters) {
        // An outline of 4 points sets cloudPgonN to 4 and makes cloudPgonXY 4 rows by 2 columns,
        // with 8 numbers in the order x, y, x, y. Other parameters keep the part's values.
        if (p.name == "cloudPgonN") p.numbers = {double(outline.size())};
        if (p.name != "cloudPgonXY") continue;
        p.rows = Int32(outline.size());
        p.columns = 2;
        p.numbers.clear();
        for (const auto& [x, y] : outline)
            p.numbers.insert(p.numbers.end(), {x, y});
    }
    // The part's own size, placed at the origin (the outline is in the plan's coordinates) and shown on its
    // home story, as the tool's defaults place it.
    API_ObjectRecord record{};
    record.x_ratio = part->size_a;
    record.y_ratio = part->size_b;
    record.story_visibility.on_home_story = 1;
    // The stored kind record begins after the element header, so the copy skips API_Elem_Head. The
    // bytes beyond the object's own fields stay zero.
    element.kind_record.assign(sizeof(API_Element::kind_record), 0);
    std::memcpy(element.kind_record.data(), reinterpret_cast<const UInt8*>(&record) + sizeof(API_Elem_Head),
                sizeof record - sizeof(API_Elem_Head));
    // The GUID is taken from the stored element because add generates one when the given GUID is
    // null or already in use.
    placed = database->add(element).guid;

    API_NotifyElementType notify{};
    notify.notification_code = 1;
    notify.element_header.type_code = 6;
    notify.element_header.variation = variation;
    notify.element_header.guid = to_api_guid(placed);
    post_element_event(notify);
    return true;
}

} // namespace host
