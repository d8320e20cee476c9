/*
 * Joins a layout name and a revision into one text and takes the revision off again, by three
 * stored integers. Composing and stripping draw on the same separator and opening texts, so a name
 * comes back only under the settings that composed it. Formats other than 2, 3 and 4 leave the
 * name alone.
 */
#include "register/layout_name_format.h"

#include "framework/text.h"
#include "register/module_data_stream.h"

void layout_name_format::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(format_).write_int(separator_).write_int(parenthesis_);
        return;
    }
    // Data below version 1 is not read for these settings, and the current ones stay.
    if (stream.version() < 1) return;
    // Read into locals in the order written, so a failed read leaves the object unchanged.
    Int32 format = 0, separator = 0, parenthesis = 0;
    stream.read_int(format).read_int(separator).read_int(parenthesis);
    if (stream.failed()) return;
    *this = layout_name_format(format, separator, parenthesis);
}

std::string layout_name_format::separator_text() const {
    switch (separator_) {
    case 2:
        return " - ";
    case 3:
        return "_";
    case 4:
        return " _ ";
    case 5:
        return ".";
    case 6:
        return " ";
    default:
        return "-";
    }
}

// The leading space belongs to the text, so stripping from here leaves no trailing space on the
// name.
std::string layout_name_format::opening_text() const {
    switch (parenthesis_) {
    case 2:
        return " {";
    case 3:
        return " [";
    case 4:
        return " <";
    default:
        return " (";
    }
}

std::string layout_name_format::closing_text() const {
    switch (parenthesis_) {
    case 2:
        return "}";
    case 3:
        return "]";
    case 4:
        return ">";
    default:
        return ")";
    }
}

std::string layout_name_format::compose(const std::string& name, const std::string& revision) const {
    switch (format_) {
    case 2:
        return revision + separator_text() + name;
    case 3:
        return name + separator_text() + revision;
    case 4:
        return name + opening_text() + revision + closing_text();
    default:
        return name;
    }
}

std::string layout_name_format::strip(const std::string& annotated) const {
    using Archi_frame::string_mid;
    const Int32 whole = Int32(annotated.size());
    switch (format_) {
    case 2: {
        const std::string separator = separator_text();
        // The revision stands in front, so the first separator ends it: "B-Plan-1" gives "Plan-1".
        const std::size_t at = annotated.find(separator);
        if (at == std::string::npos) return annotated;
        return string_mid(annotated, Int32(at + separator.size()), whole);
    }
    case 3: {
        // The last separator is the one added: "Plan-A-03" is cut at 6, giving "Plan-A".
        const std::size_t at = annotated.rfind(separator_text());
        return at == std::string::npos ? annotated : string_mid(annotated, 0, Int32(at));
    }
    case 4: {
        const std::size_t at = annotated.rfind(opening_text());
        return at == std::string::npos ? annotated : string_mid(annotated, 0, Int32(at));
    }
    default:
        return annotated;
    }
}
