/*
 * Converts texts between the host code page and UTF-16, turns numbers into text and back, and
 * changes case, escapes, trims and cuts. Conversions between the two encodings end in
 * ansi_to_unicode or unicode_to_ansi, which run the host's converter on a temporary buffer and
 * turn failures into an empty text. Where the logic is the same for narrow and wide texts, both
 * share a template. Nothing is kept between calls, and remove_path_levels is the one function that
 * edits the text it is given.
 */
#include "framework/text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_string.h"

namespace Archi_frame {
namespace {

// A zero-filled buffer from the host's shared allocator, freed on every way out.
template <typename T> class host_buffer {
public:
    // The count is in elements, not bytes. The memory is raw and its elements are only assigned,
    // never constructed or destroyed, so T has to be a plain character type.
    explicit host_buffer(std::size_t count)
        : data_(static_cast<T*>(GS::NewArrayOperator(count * sizeof(T)))) {
        std::fill_n(data_, count, T{});
    }
    ~host_buffer() { GS::DeleteArrayOperator(data_); }
    // A copy would free the same memory a second time.
    host_buffer(const host_buffer&) = delete;
    host_buffer& operator=(const host_buffer&) = delete;

    T* get() const { return data_; }

private:
    T* data_;
};

// Enough for the number formats used below: the longest int64 text, -9223372036854775808, takes 20
// characters.
constexpr std::size_t number_buffer_size = 50;

template <typename... Args> std::string format_narrow(const char* format, Args... args) {
    char buffer[number_buffer_size] = {};
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

template <typename... Args> wide_string format_wide(const GS::UniChar* format, Args... args) {
    GS::UniChar buffer[number_buffer_size] = {};
    GS::snuprintf(buffer, number_buffer_size, format, args...);
    // Guarantees a terminator for the conversion to wide_string, even if the formatted text filled
    // the buffer.
    buffer[number_buffer_size - 1] = 0;
    return buffer;
}

// atol on the host platform saturates at the 32-bit limits; strtol here is 64 bits wide.
std::int32_t saturate_to_int32(long value) {
    constexpr long low = std::numeric_limits<std::int32_t>::min();
    constexpr long high = std::numeric_limits<std::int32_t>::max();
    // For example, 3000000000 becomes 2147483647; a bare cast would wrap it to a negative number.
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

// The host's conversions take 32-bit lengths and need room for a terminator.
bool fits_host_length(std::size_t length) {
    // Half the Int32 range, because unicode_to_ansi doubles the length: the longest text let
    // through has 1073741822 units, and 2 * (1073741822 + 1) = 2147483646 still fits an Int32.
    return length < static_cast<std::size_t>(std::numeric_limits<Int32>::max() / 2);
}

enum class case_change { upper, lower };

// The length goes straight to the host: -1 from the callers that convert the whole text, 1 from
// capitalise, which wants the first character only.
std::string change_case(const std::string& text, case_change change, Int32 length) {
    host_buffer<char> buffer(text.size() + 1);
    // The copy ends at the first zero byte, so a buffer sized for the full text is large enough.
    CHCopyC(text.c_str(), buffer.get());
    if (change == case_change::upper)
        CHtoUpper(buffer.get(), length, CC_Default);
    else
        CHtoLower(buffer.get(), length, CC_Default);
    return buffer.get();
}

// Takes the text by value and edits that copy, making one pass over it per entity.
template <typename Text> Text escape_reserved(Text text) {
    using Char = typename Text::value_type;
    struct entity {
        Char character;
        const char* replacement;
    };
    // "&" first, so the ampersands of the later entities stay as they are.
    static constexpr entity entities[] = {
        {Char('&'), "&amp;"},   {Char('<'), "&lt;"},   {Char('>'), "&gt;"},
        {Char('\''), "&apos;"}, {Char('"'), "&quot;"},
    };
    for (const entity& e : entities) {
        // The iterator pair widens the ASCII entity one character at a time, so the same table
        // serves both char and char16_t texts.
        const Text replacement(e.replacement, e.replacement + std::char_traits<char>::length(e.replacement));
        for (auto at = text.find(e.character); at != Text::npos; at = text.find(e.character, at)) {
            text.replace(at, 1, replacement);
            // Continues behind the inserted entity. In "a&b" the match is at 1 and the search
            // resumes at 6, on the b; resuming at 1 would find the new ampersand again and never
            // finish.
            at += replacement.size();
        }
    }
    return text;
}

template <typename Text> void append_ascii(Text& out, const char* ascii) {
    while (*ascii != '\0')
        out.push_back(static_cast<typename Text::value_type>(*ascii++));
}

// `number` prints the decimal value of a code unit from 128 up.
template <typename Text, typename Unit, typename Number>
Text escape(const Text& text, bool markup, Number number) {
    Text out;
    out.reserve(text.size());
    for (const auto c : text) {
        // Plain char may be signed. Read through the unsigned Unit, byte 0xE4 is 228 and not -28,
        // so it passes the test below and is written as number 228.
        const auto unit = static_cast<Unit>(c);
        if (unit > 127) {
            append_ascii(out, "&#");
            out += number(static_cast<std::int64_t>(unit));
            append_ascii(out, ";");
            continue;
        }
        switch (unit) {
        case '&':
            append_ascii(out, "&amp;");
            continue;
        case '"':
            append_ascii(out, markup ? "&quot;" : "\"");
            continue;
        case '\'':
            append_ascii(out, markup ? "&apos;" : "'");
            continue;
        case '<':
            append_ascii(out, markup ? "&lt;" : "<");
            continue;
        case '>':
            append_ascii(out, markup ? "&gt;" : ">");
            continue;
        default:
            out.push_back(c);
        }
    }
    return out;
}

template <typename Text> Text substring(const Text& text, std::int32_t position, std::int32_t count) {
    // The position is checked because substr throws when it lies beyond the end. The count needs
    // no upper check, as substr shortens it: position 3 and count 10 in "abcde" give "de".
    if (position < 0 || count < 1 || static_cast<std::size_t>(position) >= text.size()) return {};
    return text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

bool is_blank(char c, bool also_line_feeds) {
    return c == ' ' || c == '\t' || c == '\0' || c == '\r' || (also_line_feeds && c == '\n');
}

} // namespace

// --- Conversion sets ---

std::string narrow_from_cstr(const char* text) {
    return text;
}
wide_string wide_from_cstr(const char* text) {
    return ansi_to_unicode(narrow_from_cstr(text));
}
std::string narrow_from_wide_cstr(const GS::UniChar* text) {
    return unicode_to_ansi(wide_from_wide_cstr(text));
}
wide_string wide_from_wide_cstr(const GS::UniChar* text) {
    return text;
}
std::string narrow_copy(const std::string& text) {
    return text;
}
wide_string wide_from_narrow(const std::string& text) {
    return ansi_to_unicode(text);
}
std::string narrow_from_wide(const wide_string& text) {
    return unicode_to_ansi(text);
}
wide_string wide_copy(const wide_string& text) {
    return text;
}

std::string int_to_string(std::int32_t value) {
    return format_narrow("%i", value);
}
wide_string int_to_wide(std::int32_t value) {
    return format_wide(u"%i", value);
}
std::string float_to_string(float value) {
    // Six significant digits are what a float reliably holds, so 0.1f prints as 0.1 without the
    // stray digits of its double value.
    return format_narrow("%.6g", static_cast<double>(value));
}
wide_string float_to_wide(float value) {
    return format_wide(u"%.6g", static_cast<double>(value));
}
std::string double_to_string(double value) {
    // Fourteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    return format_narrow("%.14g", value);
}
wide_string double_to_wide(double value) {
    return format_wide(u"%.14g", value);
}
std::string int64_to_string(std::int64_t value) {
    return format_narrow("%lli", static_cast<long long>(value));
}
wide_string int64_to_wide(std::int64_t value) {
    return format_wide(u"%lli", static_cast<long long>(value));
}
std::string ulong_to_string(std::uint32_t value) {
    // The format reads an unsigned long, which can be wider than 32 bits, so the argument is cast
    // to match it.
    return format_narrow("%lu", static_cast<unsigned long>(value));
}
wide_string ulong_to_wide(std::uint32_t value) {
    return format_wide(u"%lu", static_cast<unsigned long>(value));
}

std::string time_to_string(GSTime time, std::uint32_t flags) {
    char buffer[1024] = {};
    TIGetTimeString(time, buffer, flags);
    // Forces a terminator, so building the std::string cannot run past the buffer.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

wide_string time_to_wide(GSTime time, std::uint32_t flags) {
    return ansi_to_unicode(time_to_string(time, flags));
}

std::string guid_to_string(const API_Guid& guid) {
    return to_gs_guid(guid).ToString();
}

wide_string guid_to_wide(const API_Guid& guid) {
    return ansi_to_unicode(guid_to_string(guid));
}

// --- Numbers from texts ---

// strtod rather than atof: the same answer, but defined when the value is out of range.
double string_to_double(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
double cstr_to_double(const char* text, char** end) {
    return std::strtod(text, end);
}
std::int32_t string_to_long(const std::string& text) {
    return saturate_to_int32(std::strtol(text.c_str(), nullptr, 10));
}
double wide_to_double(const wide_string& text) {
    return GS::ucstod(text.c_str(), nullptr);
}
double wide_cstr_to_double(const GS::UniChar* text, GS::UniChar** end) {
    return GS::ucstod(text, end);
}
std::int32_t wide_to_long(const wide_string& text) {
    return saturate_to_int32(GS::ucstol(text.c_str(), nullptr, 10));
}

// --- Case sets ---

std::string string_as_is(const std::string& text) {
    return text;
}
wide_string wide_as_is(const wide_string& text) {
    return text;
}
std::string to_upper(const std::string& text) {
    return change_case(text, case_change::upper, -1);
}
std::string to_lower(const std::string& text) {
    return change_case(text, case_change::lower, -1);
}

std::string capitalise(const std::string& text) {
    // Returns early so that the host is not told to convert one character of an empty text.
    if (text.empty()) return {};
    return change_case(text, case_change::upper, 1);
}

wide_string to_upper_wide(const wide_string& text) {
    wide_string result(text);
    // Maps one UTF-16 unit at a time, so the length stays the same and an embedded zero does not
    // cut the text as it does in to_upper.
    std::transform(result.begin(), result.end(), result.begin(), GS::touupper);
    return result;
}

wide_string to_lower_wide(const wide_string& text) {
    wide_string result(text);
    std::transform(result.begin(), result.end(), result.begin(), GS::toulower);
    return result;
}

wide_string capitalise_wide(const wide_string& text) {
    wide_string result(text);
    if (!result.empty()) result[0] = GS::touupper(result[0]);
    return result;
}

// --- Code-page conversion ---

wide_string ansi_to_unicode(const std::string& text) {
    if (!fits_host_length(text.size())) return {};
    const auto length = static_cast<Int32>(text.size());
    // Allocating the buffer can raise a host exception and building the result a standard one.
    // Both handlers are empty, so either case falls through to the empty text at the end.
    try {
        host_buffer<GS::UniChar> buffer(text.size() + 1);
        // The buffer allows one unit per byte plus the terminator. A negative result counts as
        // failure, and whatever was written by then is dropped.
        if (CHANSI2Unicode(text.data(), length, buffer.get(), length + 1, CC_Default, nullptr) < 0) return {};
        return buffer.get();
    } catch (const GS::Exception&) {
    } catch (const std::exception&) {
    }
    return {};
}

std::string unicode_to_ansi(const wide_string& text) {
    if (!fits_host_length(text.size())) return {};
    // Up to two bytes per UTF-16 unit, plus room for the terminator: three units get 8 bytes.
    const std::size_t size = 2 * (text.size() + 1);
    try {
        host_buffer<char> buffer(size);
        // With -1 in place of a length the source has to be zero-terminated, which c_str provides.
        if (CHUnicode2ANSI(text.c_str(), -1, buffer.get(), static_cast<Int32>(size), CC_Default, true,
                           nullptr) < 0)
            return {};
        return buffer.get();
    } catch (const GS::Exception&) {
    } catch (const std::exception&) {
    }
    return {};
}

// --- XML escaping ---

std::string xml_escape_reserved(const std::string& text) {
    return escape_reserved(text);
}
wide_string xml_escape_reserved_wide(const wide_string& text) {
    return escape_reserved(text);
}

std::string xml_escape(const std::string& text, bool markup) {
    return escape<std::string, unsigned char>(text, markup, int64_to_string);
}

wide_string xml_escape_wide(const wide_string& text, bool markup) {
    return escape<wide_string, char16_t>(text, markup, int64_to_wide);
}

// --- Trimming and sub-texts ---

std::string string_trim(const std::string& text, bool also_line_feeds) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(text[first], also_line_feeds))
        ++first;
    // Stops at first, so a text made only of blanks ends with both positions equal and gives an
    // empty result.
    while (last > first && is_blank(text[last - 1], also_line_feeds))
        --last;
    return text.substr(first, last - first);
}

std::string string_mid(const std::string& text, std::int32_t position, std::int32_t count) {
    return substring(text, position, count);
}

wide_string wide_substring(const wide_string& text, std::int32_t position, std::int32_t count) {
    return substring(text, position, count);
}

std::string string_before_char(const std::string& text, char character, bool drop) {
    const auto at = text.find(character);
    if (at == std::string::npos) return text;
    // For "key=value" cut at the equals sign, this gives "key" with drop and "key=" without.
    return text.substr(0, drop ? at : at + 1);
}

std::string string_after_char(const std::string& text, char character, bool drop) {
    const auto at = text.find(character);
    if (at == std::string::npos) return {};
    // For "key=value" cut at the equals sign, this gives "value" with drop and "=value" without.
    return text.substr(drop ? at + 1 : at);
}

std::string make_spaces(std::int32_t count) {
    if (count < 1) return {};
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string make_string_n(const char* text, std::int32_t count) {
    if (count < 1) return {};
    // Copies exactly count characters without looking for a terminator, so zero bytes among them
    // are kept.
    return std::string(text, static_cast<std::size_t>(count));
}

std::string remove_path_levels(std::string& path, std::int32_t levels) {
    if (levels < 1) return path;
    // Step back over one component per level; running off the front means there were too few.
    auto p = static_cast<std::ptrdiff_t>(path.size()) - 1;
    for (std::int32_t level = 0; level < levels; ++level) {
        // Steps off the path's last character, or off the backslash where the previous level
        // stopped, so that the search below finds the next one to the left. In "C:\a\b\" the first
        // level moves from 6 to 5 and stops at 4; a second would stop at 2.
        --p;
        if (p < 0) {
            path.clear();
            return path;
        }
        while (p > 0 && path[static_cast<std::size_t>(p)] != '\\')
            --p;
    }
    // Stopped on a backslash, the cut goes just behind it: position 4 in "C:\a\b\" leaves "C:\a\".
    // Otherwise the walk reached the front of the path without finding one, p is 0 and nothing
    // remains.
    if (path[static_cast<std::size_t>(p)] == '\\') ++p;
    path.resize(static_cast<std::size_t>(p));
    return path;
}

} // namespace Archi_frame
