#include "dialog_base/material_picker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/bm_owned.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

#include "addon/module_entry_count.h"

namespace Archi_frame {
namespace {

constexpr char missing_text[] = "MISSING";
constexpr std::size_t text_area = sizeof UCMaterialEntry::texts;

// Reads attribute `index` of the record's type into `record`, zeroed first; false when the host cannot.
template <typename Record> bool read_attribute(UInt32 type, Int16 index, Record& record) {
    static_assert(sizeof(Record) == sizeof(API_Attribute));
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type;
    record.header.index = index;
    return host_attribute_get(&record) == NoError;
}

std::string name_of(const API_AttributeHeader& header) {
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

// A component of 1 would give 256: it is white, not black.
UInt8 colour_byte(double component) {
    if (!(component > 0.0)) return 0;
    return UInt8(std::min(component * 256.0, 255.0));
}

// The texture name is not always terminated inside its field.
std::string texture_name(const API_MaterialRecord& material) {
    constexpr std::size_t length = std::extent_v<decltype(API_MaterialRecord::texture_name)>;
    GS::UniChar text[length + 1];
    std::copy(std::begin(material.texture_name), std::end(material.texture_name), text);
    text[length] = 0;
    return narrow_from_wide_cstr(text);
}

// The texts one after the other, each terminated, within the entry's text area.
void write_texts(UCMaterialEntry& entry, const std::vector<std::string>& texts) {
    std::size_t at = 0;
    for (const std::string& text : texts) {
        if (at >= text_area) return;
        const std::size_t n = std::min(strnlen(text.c_str(), text.size()), text_area - 1 - at);
        std::memcpy(entry.texts + at, text.data(), n);
        entry.texts[at + n] = '\0';
        at += n + 1;
    }
}

// The entry of material index `index`; false when the material cannot be read.
bool make_entry(UCMaterialEntry& entry, UInt16 index) {
    entry = UCMaterialEntry{};
    if (index == 0) {
        write_texts(entry, {"GENERAL"});
        entry.flags = UC_general_material_flag;
        return true;
    }
    API_MaterialRecord material;
    if (!read_attribute(api_material_attribute, Int16(index), material)) return false;

    UInt32 flags = UC_material_flag;
    for (int c = 0; c < 3; ++c)
        entry.colour[c] = colour_byte(material.colour[c]);

    std::string fill_name;
    API_FillTypeRecord fill;
    if (material.fill_index > 0 && read_attribute(api_fill_type_attribute, material.fill_index, fill) &&
        fill.kind != api_symbol_fill) {
        std::memcpy(entry.pattern, fill.pattern, sizeof entry.pattern);
        fill_name = name_of(fill.header);
        flags |= UC_material_fill_flag;
    }
    std::string texture;
    if ((material.flags & api_material_has_texture) != 0) {
        texture = texture_name(material);
        flags |= UC_material_texture_flag;
    }
    write_texts(entry, {name_of(material.header), fill_name, texture});
    entry.flags = flags;
    entry.index = index;
    entry.index_again = index;
    return true;
}

// Every material index of the project, 0 where a material is missing.
std::vector<UInt16> project_materials() {
    Int16 count = 0;
    if (host_attribute_get_count(api_material_attribute, &count) != NoError) return {};
    std::vector<UInt16> indexes(std::size_t(std::max<Int16>(count, 0)), 0);
    API_MaterialRecord record;
    for (Int16 index = 1; index <= count; ++index)
        if (read_attribute(api_material_attribute, index, record))
            indexes[std::size_t(index - 1)] = UInt16(index);
    return indexes;
}

// The indexes to list, in a host handle of u16; it holds null when none could be allocated.
BM::owned_handle index_handle(const UCMaterialRequest& request) {
    std::vector<UInt16> indexes;
    if (request.indexes != nullptr && request.indexes[0] != 0) {
        const UInt32 count = request.indexes[0];
        indexes.reserve(count);
        for (UInt32 n = 1; n <= count; ++n)
            indexes.push_back(UInt16(request.indexes[n]));
    } else {
        indexes = project_materials();
    }
    BM::owned_handle handle = BM::owned_handle::allocate(GSSize(indexes.size() * sizeof(UInt16)));
    if (handle && !indexes.empty())
        std::memcpy(handle.data(), indexes.data(), indexes.size() * sizeof(UInt16));
    return handle;
}

// Entries go in one after the other; a material that cannot be read leaves its slot to the next one.
void fill_list(const UCMaterialRequest& request, const UInt16* indexes, std::size_t count) {
    char* list = request.buffer;
    UCMaterialListHeader header;
    std::memcpy(&header, list, sizeof header);
    header.tag = UC_material_list_tag;
    header.zero = 0;
    std::memcpy(header.missing_text, missing_text, sizeof missing_text);
    UInt32 written = 0;
    UCMaterialEntry entry;
    for (std::size_t n = 0; n < count; ++n) {
        if (!make_entry(entry, indexes[n])) continue;
        std::memcpy(list + sizeof header + std::size_t(written) * sizeof entry, &entry, sizeof entry);
        ++written;
    }
    header.entry_count = written;
    std::memcpy(list, &header, sizeof header);
}

} // namespace

void material_picker_callback(UCMaterialRequest* request) {
    Archi_frame::count_module_entry();
    if (request == nullptr) return;
    const bool size_request = request->kind == UC_size_request || request->kind == 3;
    const bool fill_request = request->kind == UC_fill_request || request->kind == 4;
    if (!size_request && !fill_request) return;

    // Without a handle the list is empty: the picker shows no materials rather than stale ones.
    const BM::owned_handle handle = index_handle(*request);
    const std::size_t count = std::size_t(handle.size()) / sizeof(UInt16);
    const Int64 size = material_list_size(Int64(count));
    if (size_request) {
        request->buffer_size = Int32(std::min<Int64>(size, std::numeric_limits<Int32>::max()));
    } else if (request->buffer != nullptr && Int64(request->buffer_size) >= size) {
        std::vector<UInt16> indexes(count);
        if (count != 0) std::memcpy(indexes.data(), handle.data(), count * sizeof(UInt16));
        fill_list(*request, indexes.data(), count);
    }
}

} // namespace Archi_frame
