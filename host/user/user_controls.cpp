/*
 * Keeps the set-up records of user controls and reads the material list a picker gives back.
 * Records are copied into one shared store, where a lookup by dialog and item finds the kind. The
 * material list is a packed byte buffer, a header followed by fixed-size entries, checked for
 * length before it is unpacked.
 */
#include "host/user/user_controls.h"

#include <cstring>

#include "platform/acapi/host_table.h"

namespace host {
namespace {

// The next terminated text of the entry's text area, from `at`.
std::string next_text(const UCMaterialEntry& entry, std::size_t& at) {
    constexpr std::size_t text_area = sizeof entry.texts;
    if (at >= text_area) return {};
    // For an area starting "Oak\0Ash\0", a call at 0 returns "Oak" and moves `at` to 4, where
    // "Ash" begins. A text without a terminator ends with the area, and later calls return empty.
    const std::size_t n = strnlen(entry.texts + at, text_area - at);
    std::string text(entry.texts + at, n);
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
    // Searches from the newest record, so a repeated set-up of the same item overrides the earlier
    // one; -1 means none was found.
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
    UCMaterialListHeader header;
    if (list.size() < sizeof header) return false;
    std::memcpy(&header, list.data(), sizeof header);
    // Dividing the remaining bytes avoids the overflow that multiplying a large count could cause;
    // the size test above keeps the subtraction from wrapping.
    if (header.entry_count > (list.size() - sizeof header) / sizeof(UCMaterialEntry)) return false;
    for (UInt32 n = 0; n < header.entry_count; ++n) {
        UCMaterialEntry entry;
        std::memcpy(&entry, list.data() + sizeof header + std::size_t(n) * sizeof entry, sizeof entry);
        picker_material m;
        std::size_t at = 0;
        m.name = next_text(entry, at);
        m.flags = entry.flags;
        // The texts lie one after another, so they must be read in this order. A general material
        // keeps the default fill, texture and index.
        if (m.flags != UC_general_material_flag) {
            m.fill = next_text(entry, at);
            m.texture = next_text(entry, at);
            m.index = entry.index;
        }
        m.red = entry.colour[0];
        m.green = entry.colour[1];
        m.blue = entry.colour[2];
        // Appends, so materials already in the caller's vector stay.
        materials.push_back(std::move(m));
    }
    return true;
}

bool open_material_picker(Int16 dialog_id, Int16 item, std::vector<picker_material>& materials) {
    std::vector<char> list;
    return UCUserOpenMaterialPicker(dialog_id, item, list) && read_material_list(list, materials);
}

} // namespace host
