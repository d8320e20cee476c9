// What a dialog shows of the project's font table and typed values. Functions of the database model,
// which holds them, so that the dialog framework stays below it.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_dialog;
class value_list;

// Appends the font families (each with its scripts when `with_scripts`) to the popup `item`, then
// selects `selected`, else entry 1.
void fill_font_popup(Archi_dialog& dialog, Int16 item, const std::string& selected, bool with_scripts);
// Replaces the popup's entries by the family's scripts, keeping the selected text when it is among them.
void fill_script_popup(Archi_dialog& dialog, Int16 item, const std::string& family);
// Inserts the values of `list` below `parent` (0: the whole tree, emptied first): texts and numbers
// with the value icon, labelled "name - value" with `name_prefix`; vectors by name with the group icon,
// their elements below them.
void fill_value_tree(Archi_dialog& dialog, Int16 item, const value_list* list, bool name_prefix, Int32 parent,
                     Int16 group_icon, Int16 value_icon);

} // namespace Archi_frame
