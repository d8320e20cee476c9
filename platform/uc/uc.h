// The user-control library's stand-in: the material picker, and the record with which the host sets up
// its attribute user controls on an add-on's items. A dialog item becomes a picker when its
// owner gives it an index array and a data callback through the exported function table `ucFt`; when
// the user opens the picker, it asks the callback how large the material list is, then for the list.
//
// The picker keeps the index array (a BM pointer block of u32 count, then that many u32 material
// indexes) until the item is detached, which hands the block back to the owner. Pickers are not tied
// to the life of their dialog: the owner detaches them.
#pragma once

#include <bit>
#include <cstddef>
#include <vector>

#include "platform/gsroot/gs_types.h"

// What the picker asks of its data callback.
struct UCMaterialRequest {
    UInt8 reserved0[6] = {};
    UInt8 kind = 0; // +6: UC_size_request (or 3), UC_fill_request (or 4)
    UInt8 reserved1[25] = {};
    const UInt32* indexes = nullptr; // +32: the item's index array, null when it has none
    Int32 buffer_size = 0;           // +40: written by a size request, read by a fill request
    UInt8 reserved2[4] = {};
    char* buffer = nullptr; // +48: the list to fill
};
static_assert(offsetof(UCMaterialRequest, reserved0) == 0);
static_assert(offsetof(UCMaterialRequest, kind) == 6);
static_assert(offsetof(UCMaterialRequest, reserved1) == 7);
static_assert(offsetof(UCMaterialRequest, indexes) == 32);
static_assert(offsetof(UCMaterialRequest, buffer_size) == 40);
static_assert(offsetof(UCMaterialRequest, reserved2) == 44);
static_assert(offsetof(UCMaterialRequest, buffer) == 48);
static_assert(sizeof(UCMaterialRequest) == 56);

constexpr UInt8 UC_size_request = 1;
constexpr UInt8 UC_fill_request = 2;

// The material list a fill request writes into the buffer: this header, then one entry per material.
// Its integers are little-endian, the order of every platform the picker runs on.
static_assert(std::endian::native == std::endian::little);

struct UCMaterialListHeader {
    UInt32 tag;             // +0: UC_material_list_tag
    UInt32 zero;            // +4
    UInt32 entry_count;     // +8
    UInt8 reserved0[36];    // +12
    char missing_text[128]; // +48: "MISSING", terminated
};
static_assert(offsetof(UCMaterialListHeader, tag) == 0);
static_assert(offsetof(UCMaterialListHeader, zero) == 4);
static_assert(offsetof(UCMaterialListHeader, entry_count) == 8);
static_assert(offsetof(UCMaterialListHeader, reserved0) == 12);
static_assert(offsetof(UCMaterialListHeader, missing_text) == 48);
static_assert(sizeof(UCMaterialListHeader) == 176);

constexpr UInt32 UC_material_list_tag = 128;

struct UCMaterialEntry {
    // +0: the material's name, its fill's name and its texture's name, each terminated, one after the
    // other (an empty text for none); the general entry holds one name alone.
    char texts[2048];
    UInt8 colour[3];      // +2048: surface red, green, blue
    UInt8 reserved0[865]; // +2051
    UInt8 pattern[8];     // +2916: the fill's pattern
    UInt8 reserved1[376]; // +2924
    UInt32 flags;         // +3300: UC_material_* flags
    UInt8 reserved2[10];  // +3304
    UInt16 index;         // +3314: the material's attribute index
    UInt16 index_again;   // +3316: the same index
    UInt8 reserved3[18];  // +3318
};
static_assert(offsetof(UCMaterialEntry, texts) == 0);
static_assert(offsetof(UCMaterialEntry, colour) == 2048);
static_assert(offsetof(UCMaterialEntry, reserved0) == 2051);
static_assert(offsetof(UCMaterialEntry, pattern) == 2916);
static_assert(offsetof(UCMaterialEntry, reserved1) == 2924);
static_assert(offsetof(UCMaterialEntry, flags) == 3300);
static_assert(offsetof(UCMaterialEntry, reserved2) == 3304);
static_assert(offsetof(UCMaterialEntry, index) == 3314);
static_assert(offsetof(UCMaterialEntry, index_again) == 3316);
static_assert(offsetof(UCMaterialEntry, reserved3) == 3318);
static_assert(sizeof(UCMaterialEntry) == 3336);

// Entry flags: a material, plus the found fill and the texture; or the general entry.
constexpr UInt32 UC_material_flag = 0x80050000;
constexpr UInt32 UC_material_fill_flag = 0x80000;
constexpr UInt32 UC_material_texture_flag = 0x20000;
constexpr UInt32 UC_general_material_flag = 0x80010000;

using UCMaterialCallback = void (*)(UCMaterialRequest* request);

// The functions of `ucFt` by index; the slots not listed here are empty.
// 0: installs the data callback of a picker item; ErrParam for a null callback.
using UCSetMaterialCallback = GSErrCode (*)(Int16 dialog_id, Int16 item, UCMaterialCallback callback);
constexpr Int32 UC_set_material_callback = 0;
// 10: gives the item its index array, which the picker keeps; an array it held before is released.
using UCSetMaterialIndexes = void (*)(Int16 dialog_id, Int16 item, UInt32* indexes);
constexpr Int32 UC_set_material_indexes = 10;
// 11: the item is a picker no more; answers its index array, the caller's again (null when none).
using UCDetachMaterialPicker = UInt32* (*)(Int16 dialog_id, Int16 item);
constexpr Int32 UC_detach_material_picker = 11;

// The host's attribute user controls (pen, fill, line type ... pickers) are set up through the host's
// interface request 'SUCC' with this record, zero-filled first.
struct API_UserControlSetup {
    UInt32 control_kind = 0;
    UInt16 dialog_id = 0; // +4
    UInt16 item = 0;      // +6
};
static_assert(offsetof(API_UserControlSetup, control_kind) == 0);
static_assert(offsetof(API_UserControlSetup, dialog_id) == 4);
static_assert(offsetof(API_UserControlSetup, item) == 6);
static_assert(sizeof(API_UserControlSetup) == 8);

using UCFunction = void (*)();
constexpr Int32 UC_function_count = 12;
extern "C" const UCFunction ucFt[UC_function_count];

// --- The user's side, for the host and tests. ---

// The user opens the picker of an item of an open dialog: a size request, then a fill request with a
// buffer of that size, whose bytes land in `list`. False (list empty) when the dialog is not open, the
// item is no picker or has no callback, or the size asked for is negative.
bool UCUserOpenMaterialPicker(Int16 dialog_id, Int16 item, std::vector<char>& list);
// The index array the item holds; null when it is no picker or holds none.
const UInt32* UCMaterialPickerIndexes(Int16 dialog_id, Int16 item);
// Whether the item has a data callback.
bool UCIsMaterialPicker(Int16 dialog_id, Int16 item);

namespace UC {
// Forgets every picker and releases the arrays they held: a fresh library for the next test.
void reset();
} // namespace UC
