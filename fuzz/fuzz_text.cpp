// Arbitrary bytes through the text toolkit's readers of outside text: number parsers, path shortening,
// XML escaping, code-page conversion and wildcard patterns. None of them may crash or leave the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/text.h"
#include "framework/wildcard_pattern.h"

namespace {

Archi_frame::wide_string units_of(const std::uint8_t* data, std::size_t size) {
    Archi_frame::wide_string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Archi_frame;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const wide_string wide = units_of(data, size);

    (void)string_to_double(text);
    (void)string_to_long(text);
    char* end = nullptr;
    (void)cstr_to_double(text.c_str(), &end);
    (void)wide_to_double(wide);
    (void)wide_to_long(wide);
    GS::UniChar* wide_end = nullptr;
    (void)wide_cstr_to_double(wide.c_str(), &wide_end);

    // The first byte, read as signed, chooses the levels: negative, zero and too many included.
    std::string path = text.substr(1);
    (void)remove_path_levels(path, static_cast<std::int8_t>(data[0]));

    (void)xml_escape(text, true);
    (void)xml_escape(text, false);
    (void)xml_escape_reserved(text);
    (void)xml_escape_wide(wide, data[0] & 1);

    (void)unicode_to_ansi(wide);
    (void)ansi_to_unicode(text);
    (void)string_trim(text, data[0] & 1);

    // Pattern and candidate split at the first zero byte; the wildcard is the second byte, or none.
    const std::size_t split = text.find('\0');
    const std::string pattern_text = text.substr(0, split);
    const std::string candidate = split == std::string::npos ? text : text.substr(split + 1);
    const std::string wildcard = size > 1 ? text.substr(1, data[0] % 3) : std::string("*");
    const wildcard_pattern pattern(pattern_text, wildcard);
    (void)pattern.matches(candidate);
    (void)pattern.matches(pattern_text);
    (void)pattern.text();
    const wildcard_pattern star(pattern_text, "*");
    (void)star.matches(candidate);
    (void)star.text();
    return 0;
}
