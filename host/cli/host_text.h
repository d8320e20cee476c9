// Text crossing between this system (UTF-8: scripts, the terminal) and the host's text types, which
// hold the host's code page (Windows-1252).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// The UTF-8 text in the host's code page. False, with `out` empty and `bad_at` the byte offset of the
// first character, when a character is no UTF-8 or one the code page cannot hold.
bool code_page_of_utf8(std::string_view utf8, std::string& out, std::size_t& bad_at);

// Code-page text as UTF-8, for the terminal.
std::string utf8_of_code_page(std::string_view text);

// The character of the UTF-8 text that starts at byte `at` (one byte when it is no UTF-8), and its
// column: characters counted from 1.
std::string character_at(std::string_view utf8, std::size_t at);
std::size_t column_of(std::string_view utf8, std::size_t at);

} // namespace host
