/*
 * Loads a record text in the user's language and fills its placeholders with values.
 */
#include "register/records/register_texts.h"

#include "framework/resource_strings.h"

std::string register_string(Int32 index) {
    return load_localised_text(UInt16(register_text::string_table + language_offset), Int16(index));
}

std::string format_text(const std::string& format, std::initializer_list<std::string> values) {
    std::string result;
    result.reserve(format.size());
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char following = i + 1 < format.size() ? format[i + 1] : '\0';
        // Any other percent sign is copied as it stands, also one at the end. Inserted values are
        // not scanned again: "%s: 5%% %d" with the value "A" gives "A: 5% %d".
        if (c != '%' || (following != 's' && following != 'i' && following != '%')) {
            result += c;
            continue;
        }
        ++i;
        if (following == '%') {
            result += '%';
        } else if (value != values.end()) {
            result += *value++;
        }
    }
    return result;
}
