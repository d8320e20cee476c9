/*
 * Builds a text listing of the markers seen through the drawings placed on layouts. marker_listing
 * walks the project's databases, keeps the layouts, and resolves each drawing's link to a view
 * item and then to the database that view shows. That database goes to markers_of, which writes
 * one line per detail, section and elevation, with the name of the view it opens and the marker
 * objects it shows. Deleted elements are skipped throughout, and a link that cannot be resolved
 * gets words in the text instead of ending the walk.
 */
#include "host/cli/marker_listing.h"

#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/gsroot/ch.h"

#include "host/project/element_shapes.h"
#include "host/project/project.h"
#include "host/project/view_map.h"

namespace host {
namespace {

// The buffer allows two bytes for each UTF-16 unit plus one, so a name of 3 units gets 7 bytes; a
// negative answer from the conversion gives an empty string.
std::string narrow(const std::u16string& text) {
    std::string out(text.size() * 2 + 1, '\0');
    const Int32 n = CHUnicode2ANSI(text.data(), Int32(text.size()), out.data(), Int32(out.size()));
    out.resize(n < 0 ? 0 : std::size_t(n));
    return out;
}

// The view a marker opens: its database's name, or its id when the project holds no such database.
std::string opened_view(project_model& project, const API_DatabaseUnId& id) {
    database_model* view = project.find_database(0, id.window_index, id.number);
    if (view == nullptr) return "database " + std::to_string(id.number);
    return "'" + narrow(view->name) + "'";
}

// The marker object of that database index in the source; "(none)" when it is not there.
std::string object_at(const database_model& source, Int32 index) {
    // Marker indices count from 1: with three objects, 3 reads slot 2, while 0 and 4 give
    // "(none)". The test for an index below 1 comes first, so a negative one is never cast to an
    // unsigned size.
    auto objects = source.elements.find(api_object_element);
    if (index < 1 || objects == source.elements.end() || std::size_t(index) > objects->second.size() ||
        objects->second[std::size_t(index - 1)].deleted)
        return "(none)";
    return objects->second[std::size_t(index - 1)].guid.ToString();
}

std::string where(const element_model& element) {
    return "story " + std::to_string(element.story_index) + ", layer " + std::to_string(element.layer_index);
}

std::string markers_of(project_model& project, const database_model& source, const std::string& indent) {
    std::string text;
    for (const UInt32 type :
         {UInt32(api_detail_element), UInt32(api_cut_plane_element), UInt32(api_elevation_element)}) {
        auto found = source.elements.find(type);
        if (found == source.elements.end()) continue;
        for (const element_model& e : found->second) {
            if (e.deleted) continue;
            std::vector<Int32> objects;
            API_DatabaseUnId view{};
            const char* kind = "detail";
            if (type == api_detail_element) {
                // Fields are read by their offset in the element's record, so the record type must
                // match the element type: details have their own, while sections and elevations
                // share API_CutPlaneType.
                view = get_field<API_DatabaseUnId>(e, offsetof(API_DetailType, view_database));
                objects.push_back(get_field<Int32>(e, offsetof(API_DetailType, marker_index)));
            } else {
                view = get_field<API_DatabaseUnId>(e, offsetof(API_CutPlaneType, view_database));
                if (type == api_elevation_element) {
                    kind = "elevation";
                    objects.push_back(get_field<Int32>(e, offsetof(API_CutPlaneType, middle_marker)));
                } else {
                    kind = "section";
                    // A section shows up to two markers, each behind its own flag. With both flags
                    // zero the list stays empty, which is the one case the empty test below
                    // catches.
                    if (get_field<UInt8>(e, offsetof(API_CutPlaneType, start_marker_shown)) != 0)
                        objects.push_back(get_field<Int32>(e, offsetof(API_CutPlaneType, start_marker)));
                    if (get_field<UInt8>(e, offsetof(API_CutPlaneType, end_marker_shown)) != 0)
                        objects.push_back(get_field<Int32>(e, offsetof(API_CutPlaneType, end_marker)));
                }
            }
            text += indent + "  " + kind + " " + e.guid.ToString() + ", " + where(e) + ", opens " +
                    opened_view(project, view) + "; marker";
            // The indices refer to objects in the database that holds the marker, not in the view
            // it opens.
            for (const Int32 index : objects)
                text += " " + object_at(source, index);
            if (objects.empty()) text += " (none)";
            text += "\n";
        }
    }
    return text;
}

} // namespace

std::string marker_listing(project_model& project, const std::string& indent) {
    std::string text;
    for (const database_model& layout : project.databases) {
        if (layout.type_code != 5) continue;
        auto drawings = layout.elements.find(api_placed_drawing_element);
        if (drawings == layout.elements.end()) continue;
        for (const element_model& drawing : drawings->second) {
            if (drawing.deleted || !drawing.drawing_link) continue;
            text += indent + "layout '" + narrow(layout.name) + "', drawing " +
                    std::to_string(drawing.index) + ": ";
            // A link of this kind is told by its file path alone; its item is not looked up in
            // this project's view map.
            if (drawing.drawing_link->kind == 2) {
                text += "a view of " + drawing.drawing_link->file_path + "\n";
                continue;
            }
            const view_item_model* view = find_view(project, drawing.drawing_link->item);
            if (view == nullptr) {
                text +=
                    "view " + drawing.drawing_link->item.ToString() + ", which the view map does not hold\n";
                continue;
            }
            text += "view '" + view->name + "' (story " + std::to_string(view->story_index) + ")\n";
            database_model* source =
                project.find_database(view->database_type, view->window_index, view->database_id);
            // Without a source database the drawing's line stands alone. Two drawings of one view
            // list its markers twice.
            if (source != nullptr) text += markers_of(project, *source, indent);
        }
    }
    // A drawing with a file link or an unknown view has already written a line, so this appears
    // only when no layout holds a linked, undeleted drawing.
    if (text.empty()) text = indent + "(no drawing on a layout shows a view)\n";
    return text;
}

} // namespace host
