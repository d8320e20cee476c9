// UTF-8 and UTF-16 for the XML model: expat reads and hands over UTF-8, the model keeps UTF-16.
#pragma once

#include <string>

namespace Archi_frame {

// A lone surrogate becomes U+FFFD. No failure.
std::string utf8_from_wide(const std::u16string& text);
// Bytes that are no valid UTF-8 become U+FFFD, one per byte. No failure.
std::u16string wide_from_utf8(const char* text, std::size_t length);

} // namespace Archi_frame
