#include "attributes/archi_material.h"

#include <cstring>

#include "platform/gsroot/gs_string.h"
#include "platform/io/io_location.h"

namespace Archi_frame {
namespace {

// Out-of-range components are clamped, as the material picker clamps them, instead of wrapping
// around in the byte.
UInt8 colour_byte(double component) {
    if (!(component > 0.0)) return 0;
    if (component >= 1.0) return 255;
    return UInt8(component * 255.0);
}

} // namespace

std::string Archi_material::name() const {
    const char* text = kind_record.header.name;
    return std::string(text, strnlen(text, sizeof kind_record.header.name));
}

std::string Archi_material::texture_path() const {
    if (kind_record.texture == nullptr) return {};
    GS::UniString pathname;
    if (kind_record.texture->ToPath(&pathname) != NoError) return {};
    return pathname.ToCStr();
}

void Archi_material::colour_bytes(UInt8& red, UInt8& green, UInt8& blue) const {
    red = colour_byte(kind_record.colour[0]);
    green = colour_byte(kind_record.colour[1]);
    blue = colour_byte(kind_record.colour[2]);
}

} // namespace Archi_frame
