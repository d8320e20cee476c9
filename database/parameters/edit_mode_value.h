// The value of an edit mode that the environment announces to the project's library parts: its name,
// its kind and one 256-byte field shared by the three kinds of value.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

struct edit_mode_value {
    enum kind : UInt32 { integer = 0, real = 1, text = 2 };
    static constexpr std::size_t value_field_size = 256;
    // The longest text the field holds with its terminator.
    static constexpr std::size_t max_text_length = value_field_size - 1;

    GS::UniString name;
    UInt32 type = integer;
    // Integer: an Int32 at the front; real: a double at the front; text: zero-terminated 8-bit text.
    std::array<UInt8, value_field_size> value{};

    Int32 integer_value() const {
        Int32 v;
        std::memcpy(&v, value.data(), sizeof v);
        return v;
    }
    double real_value() const {
        double v;
        std::memcpy(&v, value.data(), sizeof v);
        return v;
    }
    std::string text_value() const {
        const char* chars = reinterpret_cast<const char*>(value.data());
        return std::string(chars, strnlen(chars, value_field_size));
    }
    void set_integer(Int32 v) {
        type = integer;
        std::memcpy(value.data(), &v, sizeof v);
    }
    void set_real(double v) {
        type = real;
        std::memcpy(value.data(), &v, sizeof v);
    }
    // A longer text is cut to the first max_text_length characters, so the terminator always fits.
    void set_text(const std::string& v) {
        type = text;
        value.fill(0);
        v.copy(reinterpret_cast<char*>(value.data()), max_text_length);
    }
};

} // namespace Archi_frame
