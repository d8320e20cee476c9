/*
 * Tests a text for a prefix or suffix, optionally ignoring case through to_lower, and cuts a text
 * at its last separator or down to its final characters.
 */
#include "framework/text_affixes.h"

#include <cstddef>

#include "framework/text.h"

namespace Archi_frame {
namespace {

bool same_text(const std::string& piece, const std::string& wanted, bool case_insensitive) {
    if (!case_insensitive) return piece == wanted;
    return to_lower(piece) == to_lower(wanted);
}

} // namespace

bool starts_with(const std::string& text, std::string prefix, bool case_insensitive) {
    if (prefix.size() > text.size()) return false;
    return same_text(text.substr(0, prefix.size()), prefix, case_insensitive);
}

bool ends_with(const std::string& text, std::string suffix, bool case_insensitive) {
    // The subtraction below is unsigned; a longer suffix would wrap it to a huge position, and
    // substr would throw.
    if (suffix.size() > text.size()) return false;
    return same_text(text.substr(text.size() - suffix.size()), suffix, case_insensitive);
}

std::string text_before_last(const std::string& text, char character, bool drop) {
    if (text.empty()) return {};
    // The first character is never searched; the walk ends on it when nothing was found.
    std::size_t at = text.size() - 1;
    while (at > 0 && text[at] != character)
        --at;
    // For "a.b.c" the walk stops at 3, giving "a.b" with drop and "a.b." without. When no match
    // exists, at is 0 and the result is empty.
    if (!drop && text[at] == character) ++at;
    return text.substr(0, at);
}

std::string last_chars(const std::string& text, std::uint32_t count) {
    if (count < text.size()) return text.substr(text.size() - count);
    return text;
}

} // namespace Archi_frame
