/*
 * Supplies the register's user texts by number and fills values into them. A lookup goes to the
 * installed source if there is one, otherwise to a built-in English table. The text found may
 * still contain placeholders, which format_text replaces in a separate step, so a caller looks up
 * first and formats afterwards.
 */
#include "register/register_texts.h"

#include <map>

namespace {

std::string built_in_text(Int32 index) {
    // Built once, on the first lookup that reaches it, and kept until the program ends.
    static const std::map<Int32, std::string> texts = {
        {register_text::new_revision, "(New Revision)"},
        {register_text::approved_locked,
         "The approved field cannot be altered from '%s' to '%s'. Cause: A team leader has released this "
         "revision in a document transmittal."},
        {register_text::revision_heading, "Unable to modified one or more fields in revision '%s'."},
        {register_text::date_locked,
         "The revision date cannot be altered from '%s' to '%s'. Cause: A team leader has released this "
         "revision in a document transmittal."},
        {register_text::deletion_locked,
         "The revision cannot be deleted. Cause: A team leader has released this revision in a document "
         "transmittal."},
        {register_text::description_new_issue,
         "The description field cannot be altered from '%s' to '%s'. Cause: A team leader has started a new "
         "issue."},
        {register_text::drawn_locked,
         "The drawn field cannot be altered from '%s' to '%s'. Cause: A team leader has released this "
         "revision in a document transmittal."},
        {register_text::notes_new_issue,
         "The additional notes field cannot be altered from '%s' to '%s'. Cause: A team leader has started a "
         "new issue."},
        {register_text::read_error,
         "An error has occurred while reading Amendry information from the current project (error code: %i)"},
        {register_text::newer_version,
         "This project was last edited with a newer version of the Amendry. You need to obtain an updated "
         "version of the Amendry to work with this project."},
        {register_text::save_error,
         "An error has occurred while saving Amendry information into the current project (error code: %i)"},
        {register_text::damaged_data,
         "The Amendry information stored in the current project is damaged and cannot be read."},
    };
    auto it = texts.find(index);
    return it == texts.end() ? std::string() : it->second;
}

register_string_source current_source = nullptr;

} // namespace

std::string register_string(Int32 index) {
    // An installed source replaces the built-in table entirely: an empty text from it is returned
    // as it is, with no second lookup here.
    return current_source != nullptr ? current_source(index) : built_in_text(index);
}

void set_register_string_source(register_string_source source) {
    current_source = source;
}

std::string format_text(const std::string& format, std::initializer_list<std::string> values) {
    std::string result;
    result.reserve(format.size());
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A zero character stands in past the end, so a lone "%" at the end of the format matches
        // no placeholder and is copied.
        const char following = i + 1 < format.size() ? format[i + 1] : '\0';
        // Other pairs stay as written: "%d" comes out as "%d" and uses up no value.
        if (c != '%' || (following != 's' && following != 'i' && following != '%')) {
            result += c;
            continue;
        }
        // Steps over the second character too, so "%%s" gives "%s" and the "s" is not taken for a
        // placeholder.
        ++i;
        if (following == '%') {
            result += '%';
        } else if (value != values.end()) {
            // Inserted text is not scanned again, so a "%s" inside a value stays. With the single
            // value "7", "%i: %s" becomes "7: "; values beyond the last placeholder are ignored.
            result += *value++;
        }
    }
    return result;
}
