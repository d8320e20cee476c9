// The dialog manager's state: every open dialog, tab page and palette with its items. Nothing is
// drawn; the items hold what a screen would show, so that tests and the host's user driver read it.
//
// Dialogs are built from DIALOG resources of the active resource module (platform/gsroot/rs.h). The
// item kinds of a resource and the flags each one takes (words, or key=value):
//   button, iconbutton      icon=<id>
//   checkbox                checked
//   radio                   group=<n> checked
//   edit                    maxlen=<n> readonly multiline
//   intedit, realedit, date value=<v> min=<v> max=<v>
//   text, group, separator, icon (icon=<id>), user
//   popup, pushmenu         the text holds the entries, separated by "\n"; selected=<n>
//   listbox                 tabs=<begin>-<end>,... multi
//   listview                multi
//   tree                    multi
//   tab                     pages=<resource id>,... : one tab page dialog (kind tabpage) per page
// Every item also takes: hidden, disabled, font=<code>.
// Resource id 0 is the empty modal dialog of 500 x 70 to which the caller appends its items.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dg/dg_types.h"
#include "platform/gsroot/gs_guid.h"

namespace DG {

enum class dialog_kind { modal, modeless, palette, tab_page };

struct colour {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend bool operator==(const colour&, const colour&) = default;
};

struct popup_entry {
    std::string text;
    DGUserData user_data = 0;
    Int16 icon = 0;
};

struct list_cell {
    std::string text;
    Int16 icon = 0;
};

struct list_row {
    std::vector<list_cell> cells; // one per tab field, field 1 first; grows as cells are set
    DGUserData user_data = 0;
    Int16 status = 0;
    Int16 style = 0;
    colour background;
    bool selected = false;
    Int32 redraws = 0;
};

struct list_view_entry {
    std::string text;
    DGUserData user_data = 0;
    Int16 image_kind =
        0; // as the last picture call gave it: its kind, 3 or 4 for ids, 5 index, 6 owner drawn
    DGImageValue image = 0;
    Int16 image_id = 0;
    Int16 image_index = 0;
    bool owner_drawn = false;
    Int16 style = 0;
    colour text_colour;
    bool selected = false;
};

struct tree_node {
    Int32 parent = DG_TVI_NONE;
    std::vector<Int32> children; // in order
    std::string text;
    Int16 icons[2] = {0, 0}; // normal, state
    DGUserData user_data = 0;
    colour text_colour;
    bool expanded = false;
    bool selected = false;
};

struct item_state {
    Int16 number = 0;
    Int16 type = 0;
    Int16 subtype = 0;
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
    bool enabled = true;
    bool visible = true;
    Int16 font = 0;
    Int16 image_id = 0;
    DGImageValue image = 0;
    Int32 redraws = 0;
    Int32 draw_disabled = 0; // nesting of the DisableDraw calls of lists and trees

    // Edits.
    Int32 max_length = 0; // 0: no limit
    bool read_only = false;
    bool multi_line = false;
    // Values: integer edits, dates, check boxes and radios (0/1), pop-ups and push menus (the selected
    // entry), tab controls (the shown page).
    Int32 long_value = 0;
    Int32 long_min = INT32_MIN;
    Int32 long_max = INT32_MAX;
    double real_value = 0.0;
    double real_min = -1.0e308;
    double real_max = 1.0e308;
    Int16 radio_group = 0;

    // Pop-ups and push menus.
    std::vector<popup_entry> entries;
    // List boxes.
    bool multi_selection = false;
    std::vector<DGListTabData> tab_fields;
    std::vector<list_row> rows;
    // 1: every row has a help text of its own, and a help request names the row under the pointer.
    Int16 help_style = 0;
    // An item that DGListSetDialItemOnTabField put on a tab field of a list's selected row: that list
    // and field (0 for none). It stays there, over the rectangle it was given, until it is put again.
    Int16 on_list = 0;
    Int16 on_field = 0;
    Int16 on_row = 0;
    // List views.
    std::vector<list_view_entry> view_entries;
    Int16 view_image_kind = 0;
    DGImageValue view_image = 0;
    Int16 view_image_count = 0;
    Int16 view_image_columns = 0;
    Int16 view_item_width = 0;
    Int16 view_item_height = 0;
    // Tree views: node 0 is the root.
    std::map<Int32, tree_node> nodes;
    Int32 next_node = 1;
    // Tab controls: the page dialog of each page, page 1 first (0 where the page resource is missing).
    std::vector<Int16> pages;

    Int16 width() const { return Int16(right - left); }
    Int16 height() const { return Int16(bottom - top); }
};

struct dialog_state {
    Int16 id = 0;
    Int16 resource_id = 0;
    dialog_kind kind = dialog_kind::modal;
    std::string title;
    // The client area: its size and its top-left corner on the screen.
    Int16 width = 0, height = 0;
    Int16 min_width = 0, min_height = 0;
    bool grow_box = true; // the user may resize it
    Int16 x = 0, y = 0;
    bool visible = false;
    bool processing_events = true; // palettes start without, until DGBeginProcessEvents
    bool active = false;
    Int16 show_value = 0; // the second value of the last DGShowModelessDialog
    bool ended = false;   // a modal dialog that is to close
    Int16 result = 0;
    DGDialCallBack callback = nullptr;
    DGUserData user_data = 0;
    // Tab pages: the dialog and tab control that show the page, and its page number there.
    Int16 parent = 0;
    Int16 tab_item = 0;
    Int16 page_number = 0;
    GS::Guid palette_guid;
    std::vector<item_state> items; // item n is items[n - 1]
    Int16 focus = 0;
    std::set<std::pair<Int16, Int16>> enabled_messages; // (item, message)
    Int32 move_grow_depth = 0;
    Int32 move_grow_brackets = 0;    // brackets closed so far
    std::map<Int16, Int32> statuses; // DGSetModelessDialogStatus, by item

    const item_state* item(Int16 number) const;
};

// One message as it went to a callback, with the callback's answer.
struct message_record {
    Int16 dialog_id;
    Int16 message;
    Int16 item;
    DGMessageData data;
    Int16 answer;
};

// Null when no dialog of that id is open.
const dialog_state* find_dialog(Int16 dialog_id);
// The open dialogs (pages included), oldest first.
std::vector<Int16> open_dialogs();
// Every message sent since the last reset, in order.
const std::vector<message_record>& message_log();
void clear_message_log();
// Closes every dialog without a message and forgets palettes' places, monitors and the log: a fresh
// dialog manager for the next test.
void reset();

} // namespace DG
