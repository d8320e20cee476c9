/*
 * Keeps a short text in a fixed block whose first byte holds the length, so copying the object
 * copies the text and nothing is allocated for it. Assignment and appending cut what does not fit,
 * while a bad index or length raises an exception. The length byte alone decides which characters
 * count; bytes behind it may hold remains of earlier texts.
 */
#include "framework/pascal_string.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "framework/exceptions.h"

namespace Archi_frame {
namespace {

const std::string class_name = "Archi_pascal_string";

// The minimum is taken before narrowing, so a huge size cannot turn negative: 300 gives 255.
std::int32_t clamped_length(std::size_t size) {
    return static_cast<std::int32_t>(std::min<std::size_t>(size, Archi_pascal_string::max_length));
}

} // namespace

Archi_pascal_string::Archi_pascal_string(const std::string& text) {
    *this = text;
}

// "abc" puts 3 into byte 0 and the characters into bytes 1 to 3; no terminating zero is added.
Archi_pascal_string& Archi_pascal_string::operator=(const std::string& text) {
    const std::int32_t n = clamped_length(text.size());
    bytes_[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes_.data() + 1, text.data(), static_cast<std::size_t>(n));
    return *this;
}

// Growing the length brings back whatever bytes lie there: "abc" cut to 1 and set to 3 again reads
// "abc".
void Archi_pascal_string::set_length(std::int32_t n) {
    if (n < 0 || n > max_length) throw Archi_except_badindex(class_name);
    bytes_[0] = static_cast<unsigned char>(n);
}

char Archi_pascal_string::at(std::int32_t index) const {
    if (index < 0 || index >= length()) throw Archi_except_badindex(class_name);
    return characters()[index];
}

char& Archi_pascal_string::at(std::int32_t index) {
    if (index < 0 || index >= length()) throw Archi_except_badindex(class_name);
    return reinterpret_cast<char*>(bytes_.data() + 1)[index];
}

// The sizes are compared first, which keeps memcmp within both texts; a text of more than 255
// characters is therefore never equal.
bool Archi_pascal_string::operator==(const std::string& text) const {
    return text.size() == static_cast<std::size_t>(length()) &&
           std::memcmp(characters(), text.data(), text.size()) == 0;
}

bool Archi_pascal_string::operator==(const Archi_pascal_string& other) const {
    return length() == other.length() &&
           std::memcmp(characters(), other.characters(), static_cast<std::size_t>(length())) == 0;
}

// Works on a copy, so both operands stay as they were.
Archi_pascal_string Archi_pascal_string::operator+(const Archi_pascal_string& other) const {
    Archi_pascal_string result(*this);
    return result += other;
}

Archi_pascal_string Archi_pascal_string::operator+(const std::string& text) const {
    Archi_pascal_string result(*this);
    return result += text;
}

Archi_pascal_string& Archi_pascal_string::operator+=(const Archi_pascal_string& other) {
    append(other.characters(), other.length());
    return *this;
}

Archi_pascal_string& Archi_pascal_string::operator+=(const std::string& text) {
    append(text.data(), clamped_length(text.size()));
    return *this;
}

std::string Archi_pascal_string::text() const {
    return std::string(characters(), static_cast<std::size_t>(length()));
}

// With 250 characters present and 10 to add, the new length is 255 and only the first 5 are
// copied. The length is set last and lies within the range `set_length` accepts.
void Archi_pascal_string::append(const char* source, std::int32_t count) {
    const std::int32_t old_length = length();
    const std::int32_t new_length = std::min(old_length + count, max_length);
    // memmove: `source` may be this string's own characters, which lie before the copied-to range.
    std::memmove(bytes_.data() + 1 + old_length, source, static_cast<std::size_t>(new_length - old_length));
    set_length(new_length);
}

} // namespace Archi_frame
