/*
 * Walks the project's databases, picks out the layouts and writes a block of text for each one
 * that holds live revision labels. An object counts as a label by the name of its library part,
 * and its details come from its parameters and its stored record. The link to a drawing is kept on
 * the drawing's side, so the layout's drawings are searched for each label. Nothing in the project
 * is changed.
 */
#include "host/cli/label_listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/gsroot/ch.h"

#include "host/project/element_shapes.h"
#include "host/project/project.h"

namespace host {
namespace {

// Two bytes per UTF-16 unit plus one are set aside, then the text is cut to what was written; a
// failed conversion gives an empty string.
std::string narrow(const std::u16string& text) {
    std::string out(text.size() * 2 + 1, '\0');
    const Int32 n = CHUnicode2ANSI(text.data(), Int32(text.size()), out.data(), Int32(out.size()));
    out.resize(n < 0 ? 0 : std::size_t(n));
    return out;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The first library part with the object's id decides, whatever parts follow; an object whose part
// is not in the project is no label. Case in the part's name is ignored.
bool is_label(const project_model& project, const element_model& object) {
    for (const library_part_model& part : project.library_parts)
        if (part.own_id == object.library_part_id)
            return lower(narrow(part.name)) == "velmoran revision label";
    return false;
}

// Names are compared exactly, case included. The pointer leads into the object's own parameter
// list, so it is good only while that list stays unchanged.
const parameter_model* parameter(const element_model& object, const std::string& name) {
    if (object.parameters)
        for (const parameter_model& p : *object.parameters)
            if (p.name == name) return &p;
    return nullptr;
}

std::string text_of(const element_model& object, const std::string& name) {
    const parameter_model* p = parameter(object, name);
    return p != nullptr && !p->texts.empty() ? narrow(p->texts[0]) : "";
}

// Four significant digits: 12.3456 becomes "12.35", and 12345.6 becomes "1.235e+04".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

std::string label_listing(const project_model& project, const std::string& indent) {
    std::string text;
    for (const database_model& layout : project.databases) {
        if (layout.type_code != 5) continue;
        auto objects = layout.elements.find(api_object_element);
        if (objects == layout.elements.end()) continue;
        // Labels are gathered apart from the heading, so a layout whose objects are all deleted or
        // of other parts gets no heading.
        std::string lines;
        for (const element_model& object : objects->second) {
            if (object.deleted || !is_label(project, object)) continue;
            const parameter_model* external = parameter(object, "externalCloud");
            const auto position = get_field<API_Coord2D>(object, offsetof(API_ObjectRecord, position));
            lines +=
                indent + "  label " + object.guid.ToString() + ": cloud " + text_of(object, "cloudGuid") +
                ", revision " + text_of(object, "revisionGuid") +
                (external != nullptr && !external->numbers.empty() && external->numbers[0] != 0 ? ", external"
                                                                                                : "") +
                ", at (" + number(position.x) + ", " + number(position.y) + ")";
            auto drawings = layout.elements.find(api_placed_drawing_element);
            if (drawings != layout.elements.end())
                for (const element_model& drawing : drawings->second)
                    if (std::find(drawing.links.begin(), drawing.links.end(), object.guid) !=
                        drawing.links.end())
                        lines += ", linked to drawing " + drawing.guid.ToString();
            lines += "\n";
        }
        if (!lines.empty()) text += indent + "layout '" + narrow(layout.name) + "':\n" + lines;
    }
    if (text.empty()) text = indent + "(no layout carries a revision label)\n";
    return text;
}

} // namespace host
