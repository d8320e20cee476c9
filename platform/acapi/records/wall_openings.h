// The doors and windows of a wall as its memo lists them: two handles of 16-byte GUIDs, each asked for
// by its own memo part (a part bit names the memo slot of the same number).
#pragma once

#include <cstring>
#include <vector>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

constexpr Int32 api_memo_window_list_slot = 16; // +128
constexpr Int32 api_memo_door_list_slot = 17;   // +136
constexpr UInt32 api_memo_window_list_part = UInt32(1) << api_memo_window_list_slot;
constexpr UInt32 api_memo_door_list_part = UInt32(1) << api_memo_door_list_slot;
static_assert(api_memo_window_list_part == 0x10000 && api_memo_door_list_part == 0x20000);
static_assert(offsetof(API_ElementMemo, handles_104) + 3 * sizeof(char**) == 128);

// The whole GUIDs the list's handle holds; none without a handle.
inline std::vector<API_Guid> api_opening_guids(const API_ElementMemo& memo, Int32 slot) {
    std::vector<API_Guid> guids;
    char** handle = api_memo_handle(memo, slot);
    if (handle == nullptr || *handle == nullptr) return guids;
    guids.resize(std::size_t(BMGetHandleSize(handle)) / sizeof(API_Guid));
    if (!guids.empty()) std::memcpy(guids.data(), *handle, guids.size() * sizeof(API_Guid));
    return guids;
}
