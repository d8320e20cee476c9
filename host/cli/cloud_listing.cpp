/*
 * Builds the listing by following links: from each layout database to its placed drawings, from a
 * drawing to its view, and from the view to the database whose objects are searched for clouds. A
 * drawing writes its own line before its clouds are looked for, so it appears even when the trail
 * ends early. Nothing in the project is changed.
 */
#include "host/cli/cloud_listing.h"

#include <cstdio>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/gsroot/ch.h"

#include "host/operations/library.h"
#include "host/project/element_shapes.h"
#include "host/project/project.h"

namespace host {
namespace {

// The cloud tool's part; clouds are its objects and those of the parts descending from it.
constexpr const char* cloud_part_id =
    "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";

// The buffer allows two bytes for each UTF-16 unit and one more; the text is then cut to the count
// returned, and a negative count gives an empty text.
std::string narrow(const std::u16string& text) {
    std::string out(text.size() * 2 + 1, '\0');
    const Int32 n = CHUnicode2ANSI(text.data(), Int32(text.size()), out.data(), Int32(out.size()));
    out.resize(n < 0 ? 0 : std::size_t(n));
    return out;
}

// Takes the first text of the first such parameter that has one; an empty answer is printed as
// "(none)".
std::string revision_of(const element_model& cloud) {
    if (cloud.parameters)
        for (const parameter_model& parameter : *cloud.parameters)
            if (parameter.name == "revisionGuid" && !parameter.texts.empty())
                return narrow(parameter.texts[0]);
    return "";
}

// %g keeps six significant digits: 12.5 stays 12.5, but 1234567 becomes 1.23457e+06.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string cloud_listing(project_model& project, const std::string& indent) {
    std::string text;
    for (const database_model& layout : project.databases) {
        if (layout.type_code != 5) continue;
        auto drawings = layout.elements.find(api_placed_drawing_element);
        if (drawings == layout.elements.end()) continue;
        for (const element_model& drawing : drawings->second) {
            // Deleted elements stay in the lists with a flag. The link must be tested here because
            // the next line dereferences it.
            if (drawing.deleted || !drawing.drawing_link) continue;
            const view_item_model* view = find_view(project, drawing.drawing_link->item);
            text +=
                indent + "layout '" + narrow(layout.name) + "', drawing " + drawing.guid.ToString() + ": ";
            // Such a link is shown by its file path and not followed. The test comes before the
            // null check, so a view missing from the project does not matter here.
            if (drawing.drawing_link->kind == 2) {
                text += "a view of " + drawing.drawing_link->file_path + "\n";
                continue;
            }
            if (view == nullptr) {
                text +=
                    "view " + drawing.drawing_link->item.ToString() + ", which the view map does not hold\n";
                continue;
            }
            text += "view '" + view->name + "' (story " + std::to_string(view->story_index) + ")\n";
            database_model* source =
                project.find_database(view->database_type, view->window_index, view->database_id);
            // The drawing's line is already written and simply stays without clouds below it.
            if (source == nullptr) continue;
            auto objects = source->elements.find(api_object_element);
            if (objects == source->elements.end()) continue;
            for (const element_model& object : objects->second) {
                if (object.deleted || !descends_from(object.library_part_id, cloud_part_id)) continue;
                // The field is read by its offset in the record, so the type named here must match
                // the field's own.
                const auto position = get_field<API_Coord2D>(object, offsetof(API_ObjectRecord, position));
                const std::string revision = revision_of(object);
                text += indent + "  cloud " + object.guid.ToString() + " at (" + number(position.x) + ", " +
                        number(position.y) + "), story " + std::to_string(object.story_index) + ", layer " +
                        std::to_string(object.layer_index) + ", revision " +
                        (revision.empty() ? "(none)" : revision) + "\n";
            }
        }
    }
    // Still empty only when no undeleted drawing with a link was met on a layout; a drawing
    // without clouds has already written its line.
    if (text.empty()) text = indent + "(no drawing on a layout shows a view)\n";
    return text;
}

} // namespace host
