// Tests and cuts of the head or tail of an 8-bit text.
#pragma once

#include <cstdint>
#include <string>

namespace Archi_frame {

// An empty prefix or suffix always matches; a longer one never. Case-insensitive compares lower-case
// copies. No failure.
bool starts_with(const std::string& text, std::string prefix, bool case_insensitive);
bool ends_with(const std::string& text, std::string suffix, bool case_insensitive);

// The head up to the last `character` after the first position: just after it, or just before it with
// `drop`. The empty text when it occurs nowhere after the first position (with `drop` false and the
// character in the first position: that one character). No failure.
std::string text_before_last(const std::string& text, char character, bool drop);

// The last `count` characters; the whole text when it is not longer. No failure.
std::string last_chars(const std::string& text, std::uint32_t count);

} // namespace Archi_frame
