/*
 * Composes a layout's annotated name from its plain name and revision code, and takes the
 * annotation off again. Both directions use the same separator and bracket texts, so strip needs
 * the format with which the name was composed.
 */
#include "register/records/layout_name_format.h"

#include "framework/text.h"

#include "register/storage/module_data_stream.h"

void layout_name_format::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(format_).write_int(separator_).write_int(parenthesis_);
        return;
    }
    if (stream.version() < 1) return;
    Int32 format = 0, separator = 0, parenthesis = 0;
    stream.read_int(format).read_int(separator).read_int(parenthesis);
    // The values are read into locals first, so a failed read leaves the present choice whole.
    if (stream.failed()) return;
    *this = layout_name_format(format, separator, parenthesis);
}

namespace {

// By code from 1; any other code reads as the first.
constexpr const char* separators[] = {"-", " - ", "_", " _ ", ".", " "};
constexpr const char* openings[] = {" (", " {", " [", " <"};
constexpr const char* closings[] = {")", "}", "]", ">"};

// Code 2 gives the second text; 0, a negative code or one beyond the table gives the first, so the
// index stays inside the array.
template <std::size_t n> std::string choice(const char* const (&texts)[n], Int32 code) {
    return texts[code >= 1 && code <= Int32(n) ? code - 1 : 0];
}

} // namespace

std::string layout_name_format::separator_text() const {
    return choice(separators, separator_);
}

std::string layout_name_format::opening_text() const {
    return choice(openings, parenthesis_);
}

std::string layout_name_format::closing_text() const {
    return choice(closings, parenthesis_);
}

std::string layout_name_format::compose(const std::string& name, const std::string& revision) const {
    switch (format_) {
    case revision_first:
        return revision + separator_text() + name;
    case revision_last:
        return name + separator_text() + revision;
    case revision_in_brackets:
        return name + opening_text() + revision + closing_text();
    default:
        return name;
    }
}

// The revision is found by the separator or bracket alone and is not checked to be a code.
std::string layout_name_format::strip(const std::string& annotated) const {
    using Archi_frame::string_mid;
    const Int32 whole = Int32(annotated.size());
    switch (format_) {
    case revision_first: {
        const std::string separator = separator_text();
        // The first separator ends a leading revision: "A-Plan-2" gives "Plan-2".
        const std::size_t at = annotated.find(separator);
        if (at == std::string::npos) return annotated;
        return string_mid(annotated, Int32(at + separator.size()), whole);
    }
    case revision_last: {
        // The last separator starts a trailing revision: "Plan-2-A" gives "Plan-2".
        const std::size_t at = annotated.rfind(separator_text());
        return at == std::string::npos ? annotated : string_mid(annotated, 0, Int32(at));
    }
    case revision_in_brackets: {
        // Searching from the end keeps brackets of the name itself: "Plan (old) (B)" gives "Plan
        // (old)".
        const std::size_t at = annotated.rfind(opening_text());
        return at == std::string::npos ? annotated : string_mid(annotated, 0, Int32(at));
    }
    default:
        return annotated;
    }
}
