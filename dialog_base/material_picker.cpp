#include "dialog_base/material_picker.h"

#include "host_calls/host_calls.h"
#include "framework/text.h"
#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Archi_frame {
namespace {

constexpr Int32 symbol_fill_kind = 3;
constexpr UInt16 texture_bit = 0x1000;
constexpr Int32 missing_text_at = 48;
constexpr std::size_t text_area = material_entry_colour;

// The material's part of the host's attribute record, from byte 296.
struct material_part {
    UInt8 reserved0[24];
    double surface[3]; // +320: red, green, blue, 0 to 1
    UInt8 reserved1[48];
    Int16 fill_index; // +392
    UInt8 reserved2[6];
    UInt16 flags; // +400
    UInt8 reserved3[38];
    GS::UniChar texture_name[264]; // +440, to the record's end
};
static_assert(offsetof(material_part, surface) == 320 - 296);
static_assert(offsetof(material_part, fill_index) == 392 - 296);
static_assert(offsetof(material_part, flags) == 400 - 296);
static_assert(offsetof(material_part, texture_name) == 440 - 296);
static_assert(sizeof(material_part) == sizeof(API_Attribute::type_part));

// The fill's part, from byte 296.
struct fill_part {
    Int32 kind; // +296
    UInt8 reserved0[4];
    UInt8 pattern[8]; // +304
    UInt8 reserved1[656];
};
static_assert(offsetof(fill_part, pattern) == 304 - 296);
static_assert(sizeof(fill_part) == sizeof(API_Attribute::type_part));

void put32(char* at, UInt32 value) {
    for (int i = 0; i < 4; ++i)
        at[i] = char(UInt8(value >> (8 * i)));
}

void put16(char* at, UInt16 value) {
    at[0] = char(UInt8(value));
    at[1] = char(UInt8(value >> 8));
}

bool read_attribute(UInt32 type, Int16 index, API_Attribute& record) {
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type;
    record.header.index = index;
    return host_attribute_get(&record) == NoError;
}

std::string name_of(const API_Attribute& record) {
    return std::string(record.header.name, strnlen(record.header.name, sizeof record.header.name));
}

// A component of 1 would give 256: it is white, not black.
char colour_byte(double component) {
    if (!(component > 0.0)) return 0;
    return char(UInt8(std::min(component * 256.0, 255.0)));
}

// The texture name is not always terminated inside the record.
std::string texture_name(const material_part& material) {
    constexpr std::size_t length = std::extent_v<decltype(material_part::texture_name)>;
    GS::UniChar text[length + 1];
    std::copy(std::begin(material.texture_name), std::end(material.texture_name), text);
    text[length] = 0;
    return narrow_from_wide_cstr(text);
}

// The texts one after the other, each terminated, within the entry's text area.
void write_texts(char* entry, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        if (at >= text_area) return;
        const std::size_t n = std::min(strnlen(text.c_str(), text.size()), text_area - 1 - at);
        std::memcpy(entry + at, text.data(), n);
        entry[at + n] = '\0';
        at += n + 1;
    }
}

// Writes the entry of material index `index`; false, leaving the entry's bytes alone, when the
// material cannot be read.
bool write_entry(char* entry, UInt16 index) {
    if (index == 0) {
        std::memset(entry, 0, material_entry_size);
        write_texts(entry, {"GENERAL"});
        put32(entry + material_entry_flags, general_material_flag);
        return true;
    }
    API_Attribute record;
    if (!read_attribute(api_material_attribute, Int16(index), record)) return false;
    material_part material;
    std::memcpy(&material, record.type_part, sizeof material);

    std::memset(entry, 0, material_entry_size);
    UInt32 flags = material_flag;
    for (int c = 0; c < 3; ++c)
        entry[material_entry_colour + c] = colour_byte(material.surface[c]);

    std::string fill_name;
    API_Attribute fill_record;
    if (material.fill_index > 0 &&
        read_attribute(api_fill_type_attribute, material.fill_index, fill_record)) {
        fill_part fill;
        std::memcpy(&fill, fill_record.type_part, sizeof fill);
        if (fill.kind != symbol_fill_kind) {
            std::memcpy(entry + material_entry_pattern, fill.pattern, sizeof fill.pattern);
            fill_name = name_of(fill_record);
            flags |= material_fill_flag;
        }
    }
    std::string texture;
    if ((material.flags & texture_bit) != 0) {
        texture = texture_name(material);
        flags |= material_texture_flag;
    }
    write_texts(entry, {name_of(record), fill_name, texture});
    put32(entry + material_entry_flags, flags);
    put16(entry + material_entry_index, index);
    put16(entry + material_entry_index_again, index);
    return true;
}

// Every material index of the project, 0 where a material is missing.
std::vector<UInt16> project_materials() {
    Int16 count = 0;
    if (host_attribute_get_count(api_material_attribute, &count) != NoError) return {};
    std::vector<UInt16> indexes(std::size_t(std::max<Int16>(count, 0)), 0);
    API_Attribute record;
    for (Int16 index = 1; index <= count; ++index)
        if (read_attribute(api_material_attribute, index, record))
            indexes[std::size_t(index - 1)] = UInt16(index);
    return indexes;
}

// The indexes to list, in a host handle of u16 (the caller's); null when none could be allocated.
GSHandle index_handle(const UCMaterialRequest& request) {
    std::vector<UInt16> indexes;
    if (request.indexes != nullptr && request.indexes[0] != 0) {
        const UInt32 count = request.indexes[0];
        indexes.reserve(count);
        for (UInt32 n = 1; n <= count; ++n)
            indexes.push_back(UInt16(request.indexes[n]));
    } else {
        indexes = project_materials();
    }
    GSHandle handle = BMAllocateHandle(GSSize(indexes.size() * sizeof(UInt16)), 0, 0);
    if (handle == nullptr) return nullptr;
    if (!indexes.empty()) std::memcpy(*handle, indexes.data(), indexes.size() * sizeof(UInt16));
    return handle;
}

void fill_list(const UCMaterialRequest& request, const UInt16* indexes, std::size_t count) {
    char* list = request.buffer;
    put32(list, 128);
    put32(list + 4, 0);
    std::strcpy(list + missing_text_at, "MISSING");
    UInt32 written = 0;
    for (std::size_t n = 0; n < count; ++n)
        if (write_entry(list + material_list_header_size + std::size_t(written) * material_entry_size,
                        indexes[n]))
            ++written;
    put32(list + 8, written);
}

} // namespace

void material_picker_callback(UCMaterialRequest* request) {
    if (request == nullptr) return;
    const bool size_request = request->kind == UC_size_request || request->kind == 3;
    const bool fill_request = request->kind == UC_fill_request || request->kind == 4;
    if (!size_request && !fill_request) return;

    // Without a handle the list is empty: the picker shows no materials rather than stale ones.
    GSHandle handle = index_handle(*request);
    const std::size_t count = handle == nullptr ? 0 : std::size_t(BMGetHandleSize(handle)) / sizeof(UInt16);
    const Int64 size = material_list_size(Int64(count));
    if (size_request) {
        request->buffer_size = Int32(std::min<Int64>(size, std::numeric_limits<Int32>::max()));
    } else if (request->buffer != nullptr && Int64(request->buffer_size) >= size) {
        std::vector<UInt16> indexes(count);
        if (count != 0) std::memcpy(indexes.data(), *handle, count * sizeof(UInt16));
        fill_list(*request, indexes.data(), count);
    }
    BMKillHandle(&handle);
}

} // namespace Archi_frame
