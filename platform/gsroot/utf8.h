// UTF-16 to UTF-8, shared by the file library and the XML model.
#pragma once

#include <string>

namespace GS {

// A lone surrogate becomes U+FFFD. No failure.
std::string utf8_from_utf16(const std::u16string& text);

} // namespace GS
