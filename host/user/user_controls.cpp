#include "host/user/user_controls.h"

#include "platform/acapi/host_table.h"

#include <cstring>

namespace host {
namespace {

constexpr std::size_t header_size = 176;
constexpr std::size_t entry_size = 3336;

UInt32 get32(const char* at) {
    UInt32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | UInt8(at[i]);
    return value;
}

// The next terminated text of the entry's text area, from `at`.
std::string next_text(const char* entry, std::size_t& at) {
    constexpr std::size_t text_area = 2048;
    if (at >= text_area) return {};
    const std::size_t n = strnlen(entry + at, text_area - at);
    std::string text(entry + at, n);
    at += n + 1;
    return text;
}

} // namespace

GSErrCode user_controls::set_up(const void* record) {
    if (record == nullptr) return APIERR_GENERAL;
    API_UserControlSetup setup;
    std::memcpy(&setup, record, sizeof setup);
    setups_.push_back(setup);
    return NoError;
}

Int64 user_controls::control_kind(Int16 dialog_id, Int16 item) const {
    for (auto it = setups_.rbegin(); it != setups_.rend(); ++it)
        if (it->dialog_id == UInt16(dialog_id) && it->item == UInt16(item)) return it->control_kind;
    return -1;
}

user_controls& controls() {
    static user_controls all;
    return all;
}

GSErrCode set_up_user_control(void* record, void*, void*) {
    return controls().set_up(record);
}

bool read_material_list(const std::vector<char>& list, std::vector<picker_material>& materials) {
    if (list.size() < header_size) return false;
    const UInt32 count = get32(list.data() + 8);
    if (count > (list.size() - header_size) / entry_size) return false;
    for (UInt32 n = 0; n < count; ++n) {
        const char* entry = list.data() + header_size + std::size_t(n) * entry_size;
        picker_material m;
        std::size_t at = 0;
        m.name = next_text(entry, at);
        m.flags = get32(entry + 3300);
        if (m.flags != 0x80010000) {
            m.fill = next_text(entry, at);
            m.texture = next_text(entry, at);
            m.index = UInt16(UInt8(entry[3314]) | (UInt8(entry[3315]) << 8));
        }
        m.red = UInt8(entry[2048]);
        m.green = UInt8(entry[2049]);
        m.blue = UInt8(entry[2050]);
        materials.push_back(std::move(m));
    }
    return true;
}

bool open_material_picker(Int16 dialog_id, Int16 item, std::vector<picker_material>& materials) {
    std::vector<char> list;
    return UCUserOpenMaterialPicker(dialog_id, item, list) && read_material_list(list, materials);
}

} // namespace host
