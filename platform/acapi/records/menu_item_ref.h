// Menu item reference of the interface requests 'GMIF', 'SMIF', 'GMIT', 'SMIT'.
#pragma once

#include <cstddef>

#include "platform/gsroot/gs_types.h"

struct API_MenuItemRef {
    UInt16 menu_res_id;
    UInt8 padding0[2];
    Int32 item_index;
    UInt8 padding1[8];
};
static_assert(offsetof(API_MenuItemRef, menu_res_id) == 0);
static_assert(offsetof(API_MenuItemRef, item_index) == 4);
static_assert(sizeof(API_MenuItemRef) == 16);

// Where a registered menu goes: under the add-ons' menu unless a position names another.
constexpr Int32 API_MenuPositionPalettes = 12; // Window/Palettes

// Menu item flags word.
constexpr Int32 API_MenuItemDisabled = 0x0001;
constexpr Int32 API_MenuItemChecked = 0x0002;

// The host's menu record that a menu-command callback receives.
struct API_MenuParams {
    UInt16 menu_res_id;
    UInt8 padding0[2];
    Int16 item_index; // from 1 for the first item under the menu's titles
    UInt8 padding1[2];
};
static_assert(offsetof(API_MenuParams, menu_res_id) == 0);
static_assert(offsetof(API_MenuParams, item_index) == 4);
