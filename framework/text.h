// The framework's free functions on texts. 8-bit texts (std::string) are in the host code page; wide
// texts are UTF-16. They hold no state; every conversion uses the host's default character code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/ti.h"

struct API_Guid;

namespace Archi_frame {

using wide_string = std::u16string;

// --- Conversion sets: one 8-bit and one wide member per value kind. ---
// The zero-terminated string arguments must not be null.
// Wide members that pass through ansi_to_unicode, and 8-bit members that pass through unicode_to_ansi,
// give an empty text when the conversion fails; the others cannot fail.

std::string narrow_from_cstr(const char* text);
wide_string wide_from_cstr(const char* text);
std::string narrow_from_wide_cstr(const GS::UniChar* text);
wide_string wide_from_wide_cstr(const GS::UniChar* text);
std::string narrow_copy(const std::string& text);
wide_string wide_from_narrow(const std::string& text);
std::string narrow_from_wide(const wide_string& text);
wide_string wide_copy(const wide_string& text);

std::string int_to_string(std::int32_t value); // "%i"
wide_string int_to_wide(std::int32_t value);
std::string float_to_string(float value); // "%.6g"
wide_string float_to_wide(float value);
std::string double_to_string(double value); // "%.14g"
wide_string double_to_wide(double value);
std::string int64_to_string(std::int64_t value); // "%lli"
wide_string int64_to_wide(std::int64_t value);
std::string ulong_to_string(std::uint32_t value); // "%lu"
wide_string ulong_to_wide(std::uint32_t value);

// The host's time text of `time` for the host's format `flags`; an empty text when the host writes none.
std::string time_to_string(GSTime time, std::uint32_t flags);
wide_string time_to_wide(GSTime time, std::uint32_t flags);
// The host's GUID text (upper-case 8-4-4-4-12, no braces); an empty text when the host reports an error.
std::string guid_to_string(const API_Guid& guid);
wide_string guid_to_wide(const API_Guid& guid);

// --- Numbers from texts. Text that is no number gives 0; never undefined on malformed input. ---

double string_to_double(const std::string& text); // out of range: +-HUGE_VAL
// `end` (may be null) receives the position after the number, or `text` when none was read.
double cstr_to_double(const char* text, char** end);
// Saturates at the int32 limits when the number does not fit.
std::int32_t string_to_long(const std::string& text);
double wide_to_double(const wide_string& text);                         // out of range: +-HUGE_VAL
double wide_cstr_to_double(const GS::UniChar* text, GS::UniChar** end); // as cstr_to_double
std::int32_t wide_to_long(const wide_string& text);                     // base 10, saturated

// --- Case sets. 8-bit members cut the text at an embedded zero byte. ---
// Out of memory raises GS::OutOfMemoryException from the 8-bit members; otherwise no failure.

std::string string_as_is(const std::string& text);
wide_string wide_as_is(const wide_string& text);
std::string to_upper(const std::string& text);
wide_string to_upper_wide(const wide_string& text);
std::string to_lower(const std::string& text);
wide_string to_lower_wide(const wide_string& text);
// First character in upper case, the rest unchanged.
std::string capitalise(const std::string& text);
wide_string capitalise_wide(const wide_string& text);

// --- Code-page conversion. An empty text when the conversion fails (a character the other side
// lacks, a lone surrogate, no memory); never throws. Both stop at an embedded zero. ---

wide_string ansi_to_unicode(const std::string& text);
std::string unicode_to_ansi(const wide_string& text);

// --- XML escaping. No failure. ---

// "&", "<", ">", the apostrophe and the double quote become entities.
std::string xml_escape_reserved(const std::string& text);
wide_string xml_escape_reserved_wide(const wide_string& text);
// "&" always, the quotes, "<" and ">" only with `markup`; bytes (units) from 128 up as "&#n;".
std::string xml_escape(const std::string& text, bool markup);
wide_string xml_escape_wide(const wide_string& text, bool markup);

// --- Trimming and sub-texts. No failure: out-of-range arguments give the empty text. ---

// Strips space, tab, the zero character, carriage return, and line feed too with `also_line_feeds`.
std::string string_trim(const std::string& text, bool also_line_feeds);
// Empty for a position outside the text or a count below 1; fewer characters at the end of the text.
std::string string_mid(const std::string& text, std::int32_t position, std::int32_t count);
wide_string wide_substring(const wide_string& text, std::int32_t position, std::int32_t count);
// The head up to the first `character` (kept unless `drop`); the whole text when it does not occur.
std::string string_before_char(const std::string& text, char character, bool drop);
// The tail from the first `character` (removed with `drop`); empty when it does not occur.
std::string string_after_char(const std::string& text, char character, bool drop);
std::string make_spaces(std::int32_t count); // empty for a count below 1
// The first `count` characters; `text` must hold at least that many. Empty for a count below 1.
std::string make_string_n(const char* text, std::int32_t count);
// Cuts the last `levels` backslash-separated components from `path` (keeping the final backslash)
// and returns the result. More levels than the path has, or an empty path: the path becomes empty.
// Levels below 1 leave the path unchanged.
std::string remove_path_levels(std::string& path, std::int32_t levels);

// --- Adapters: one call of the set member named beside each. Failures as that member's. ---

inline std::string make_empty_string() {
    return {};
}
inline std::string make_string(const char* text) {
    return narrow_from_cstr(text);
}
inline std::string make_narrow_string(const wide_string& text) {
    return narrow_from_wide(text);
}
inline wide_string make_wide_string(const char* text) {
    return wide_from_cstr(text);
}
inline std::string make_int64_string(std::int64_t value) {
    return int64_to_string(value);
}
inline std::string make_ulong_string(std::uint32_t value) {
    return ulong_to_string(value);
}
inline std::string make_double_string(double value) {
    return double_to_string(value);
}
inline std::string wide_cstr_to_string(const GS::UniChar* text) {
    return narrow_from_wide_cstr(text);
}
inline std::string string_copy_assign(const std::string& text) {
    return narrow_copy(text);
}
inline std::string string_copy(const std::string& text) {
    return string_as_is(text);
}
inline wide_string wide_string_from_string(const std::string& text) {
    return wide_from_narrow(text);
}
inline wide_string wide_string_from_chars(const GS::UniChar* text) {
    return wide_from_wide_cstr(text);
}
inline wide_string wide_string_copy(const wide_string& text) {
    return wide_copy(text);
}
inline std::string& assign_cstring(std::string& target, const char* text) {
    return target = narrow_from_cstr(text);
}
inline std::string& string_assign_from_wide(std::string& target, const wide_string& text) {
    return target = narrow_from_wide(text);
}
inline std::string& narrow_assign(std::string& target, const std::string& text) {
    return target = narrow_copy(text);
}
inline std::string concat_strings(const std::string& first, const std::string& second) {
    return first + narrow_copy(second);
}
inline std::string concat_cstring(const std::string& first, const char* second) {
    return first + narrow_from_cstr(second);
}
inline std::string string_to_lower(const std::string& text) {
    return to_lower(text);
}
inline std::string string_to_upper(const std::string& text) {
    return to_upper(text);
}
inline wide_string wide_string_to_lower(const wide_string& text) {
    return to_lower_wide(text);
}

} // namespace Archi_frame
