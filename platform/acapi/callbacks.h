// The callbacks an add-on installs with the host, and the records they receive.
#pragma once

#include "platform/acapi/records/menu_item_ref.h"
#include "platform/acapi/records/notifications.h"
#include "platform/gsroot/gs_types.h"

using api_menu_callback = GSErrCode (*)(const API_MenuParams* params);
using api_project_event_callback = GSErrCode (*)(UInt32 notification, UInt32 parameter);
using api_element_event_callback = GSErrCode (*)(const API_NotifyElementType* notify);
using api_view_event_callback = GSErrCode (*)(const API_NotifyViewEventType* notify);
// The parameter handle, the host's result pointer, and whether the call is silent.
using api_addon_command_callback = GSErrCode (*)(UInt64 parameter_handle, void* result, UInt8 silent);
// Merge mode, a value not passed on, the first copy, the second copy and the result (module-data blocks).
using api_module_data_merge_callback = GSErrCode (*)(UInt32 mode, UInt64 unused, const void* first,
                                                     const void* second, void* result);
using api_save_old_format_callback = GSErrCode (*)(Int32 file_type, void* module_data_table);
using api_panel_create_callback = GSErrCode (*)(Int32 refcon, void* tab_control, void* data, void** page);
using api_panel_destroy_callback = GSErrCode (*)(Int32 refcon, void* page);

// Toolbox item of a new-element handler: element type, tool variation, 8 bytes 0.
struct API_ToolBoxItem {
    UInt32 element_type;
    UInt32 variation;
    UInt8 padding[8];
};
static_assert(sizeof(API_ToolBoxItem) == 16);

// describe_addon's environment record: only these fields are the add-on's.
struct API_EnvirParams {
    UInt32 request; // must be 0
    UInt16 version; // +4, written 6
    Int16 flags;    // +6, written -1
    UInt8 padding0[120];
    char name[256];        // +128
    char description[256]; // +384
};
static_assert(offsetof(API_EnvirParams, version) == 4);
static_assert(offsetof(API_EnvirParams, flags) == 6);
static_assert(offsetof(API_EnvirParams, name) == 128);
static_assert(offsetof(API_EnvirParams, description) == 384);
