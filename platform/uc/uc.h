// The user-control library's stand-in: the material picker, and the record with which the host sets up
// its attribute user controls on an add-on's items. A dialog item becomes a picker when its
// owner gives it an index array and a data callback through the exported function table `ucFt`; when
// the user opens the picker, it asks the callback how large the material list is, then for the list.
//
// The picker keeps the index array (a BM pointer block of u32 count, then that many u32 material
// indexes) until the item is detached, which hands the block back to the owner. Pickers are not tied
// to the life of their dialog: the owner detaches them.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <cstddef>
#include <vector>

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
static_assert(offsetof(UCMaterialRequest, kind) == 6);
static_assert(offsetof(UCMaterialRequest, indexes) == 32);
static_assert(offsetof(UCMaterialRequest, buffer_size) == 40);
static_assert(offsetof(UCMaterialRequest, buffer) == 48);
static_assert(sizeof(UCMaterialRequest) == 56);

constexpr UInt8 UC_size_request = 1;
constexpr UInt8 UC_fill_request = 2;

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
