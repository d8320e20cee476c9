// Handlers of the menu item selectors of the interface family, over the add-on's registered menus;
// each answers NoError, or APIERR_GENERAL for a null parameter or an item the menus do not have.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace host {

// 'GMIF' / 'SMIF': the flags word (p2, Int32) of the item p1 (API_MenuItemRef) names; 0 while unset.
GSErrCode get_menu_item_flags(void* ref, void* flags, void*);
GSErrCode set_menu_item_flags(void* ref, void* flags, void*);
// 'GMIT' / 'SMIT': the item's text (p2, 256 bytes); its registered text until one is set.
GSErrCode get_menu_item_text(void* ref, void* text, void*);
GSErrCode set_menu_item_text(void* ref, void* text, void*);

} // namespace host
