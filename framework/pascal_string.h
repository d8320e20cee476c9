// A fixed-size text of at most 255 characters, stored with a leading length byte (256 bytes in all).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_pascal_string {
public:
    static constexpr std::int32_t max_length = 255;

    // The empty text.
    Archi_pascal_string() = default;
    // The text's first 255 characters at most.
    explicit Archi_pascal_string(const std::string& text);
    Archi_pascal_string& operator=(const std::string& text);

    std::int32_t length() const { return bytes_[0]; }
    // Characters are not touched. Raises Archi_except_badindex for n outside 0 .. 255.
    void set_length(std::int32_t n);
    // Raise Archi_except_badindex for an index outside 0 .. length - 1.
    char at(std::int32_t index) const;
    char& at(std::int32_t index);

    // Byte for byte within the length; no failure.
    bool operator==(const std::string& text) const;
    bool operator==(const Archi_pascal_string& other) const;

    // This text followed by as many of the other's characters as fit in 255; no failure.
    Archi_pascal_string operator+(const Archi_pascal_string& other) const;
    Archi_pascal_string operator+(const std::string& text) const;
    Archi_pascal_string& operator+=(const Archi_pascal_string& other);
    Archi_pascal_string& operator+=(const std::string& text);

    std::string text() const;

private:
    void append(const char* source, std::int32_t count);
    const char* characters() const { return reinterpret_cast<const char*>(bytes_.data() + 1); }

    // Byte 0 is the length; the character at index i is byte i + 1.
    std::array<unsigned char, 256> bytes_ = {};
};

} // namespace Archi_frame
