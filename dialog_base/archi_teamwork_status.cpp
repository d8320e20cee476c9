/*
 * Turns a teamwork state into what a group of dialog items shows. The usual way in is update(),
 * which derives the state from the host's teamwork and a reservation code and passes it to
 * set_state(); that one compares it with the state stored last and calls redraw() on a difference.
 * redraw() looks up the icon, texts and extra items in a fixed table and applies them through
 * show(), hide() and set_text(), which skip items the dialog lacks. The stored state is what links
 * the calls: hide_status() and assignment set it too, so that the next set_state() compares
 * correctly.
 */
#include "dialog_base/archi_teamwork_status.h"

#include <algorithm>
#include <initializer_list>

#include "platform/dg/dg_item.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/text.h"

#include "addon/archi_application.h"

namespace Archi_frame {
namespace {

// Texts of the status list.
constexpr Int16 reserved_text = 1;
constexpr Int16 editable_text = 2;
constexpr Int16 not_accessible_text = 3;
constexpr Int16 by_another_member_text = 4;
// Used for item 6 when the member's name is known, with the name put in for "%s"; text 4 takes its
// place when the name is empty.
constexpr Int16 by_member_text = 5;
constexpr Int16 free_text = 6;
constexpr Int16 no_access_right_text = 7;
constexpr Int16 offline_text = 9;

// A string of the add-on's own localised list, as the add-on's string loader gives it (that loader
// sits in the shell, above this layer).
std::string load_text(UInt16 list, Int16 index) {
    char buffer[1024] = {};
    GSErrCode loaded = NoError;
    {
        // The scope object lives just for the loading call, so its effect has ended before the
        // result is checked or an error text is built.
        const own_resources active;
        loaded = host_get_localised_string(buffer, sizeof buffer, Int16(list), index);
    }
    // A failed load gives a readable text with both numbers instead of an error code, so callers
    // can put the result on screen without a check of their own.
    if (loaded != NoError)
        return "Failed to load localised string resource (id = " + int64_to_string(Int16(list)) +
               ", index = " + int64_to_string(index) + ")";
    return buffer;
}

// The text's "%s" becomes the name; a text without one stays as it is.
std::string with_name(std::string text, const std::string& name) {
    // One occurrence is replaced, the first. The search is not repeated, so a "%s" inside the name
    // itself stays as plain text.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

// What each shown state looks like: its icon (1 to 4), its first text line (item 2 or 3), the text of
// item 6 (0: hidden) and its extra items.
struct look {
    int icon;
    int line_item;
    Int16 line_text;
    Int16 second_text;
    std::initializer_list<int> extras;
};

// The looks are static, so the pointer handed out stays valid after the return. Null means there
// is nothing to draw from the table: the two hiding states, which redraw() deals with before it
// asks, and numbers outside 1 to 8.
const look* look_of(UInt32 state) {
    static const look free{1, 2, free_text, 0, {8}};
    static const look editable{2, 2, editable_text, 0, {9, 10}};
    static const look reserved{3, 3, reserved_text, by_another_member_text, {7}};
    static const look no_right{4, 2, no_access_right_text, 0, {}};
    static const look offline{4, 3, not_accessible_text, offline_text, {}};
    if (state < teamwork_not_in_use || state > teamwork_also_editable) return nullptr;
    switch (teamwork_shown_state(state)) {
    case teamwork_free:
        return &free;
    case teamwork_editable:
    case teamwork_also_editable:
        return &editable;
    case teamwork_reserved:
        return &reserved;
    case teamwork_no_access_right:
        return &no_right;
    case teamwork_offline:
        return &offline;
    case teamwork_not_in_use:
    case teamwork_hidden:
        return nullptr;
    }
    return nullptr;
}

} // namespace

// The ids are stored from index 0 while the rest of the class counts items and icons from 1, hence
// the "- 1" at each access. The state starts at 0, which is none of the listed states, so the
// first set_state() with a listed state draws.
Archi_teamwork_status::Archi_teamwork_status(UInt16 dialog_id, UInt16 item1, UInt16 item2, UInt16 item3,
                                             UInt16 item4, UInt16 item5, UInt16 item6, UInt16 item7,
                                             UInt16 item8, UInt16 item9, UInt16 item10, UInt16 icon1,
                                             UInt16 icon2, UInt16 icon3, UInt16 icon4, UInt16 text_list)
    : dialog_id(dialog_id), items{item1, item2, item3, item4, item5, item6, item7, item8, item9, item10},
      icons{icon1, icon2, icon3, icon4}, text_list(text_list) {}

Archi_teamwork_status::Archi_teamwork_status(const Archi_teamwork_status& other)
    : dialog_id(other.dialog_id), text_list(other.text_list) {
    std::copy(std::begin(other.items), std::end(other.items), items);
    std::copy(std::begin(other.icons), std::end(other.icons), icons);
}

Archi_teamwork_status& Archi_teamwork_status::operator=(const Archi_teamwork_status& other) {
    dialog_id = other.dialog_id;
    std::copy(std::begin(other.items), std::end(other.items), items);
    std::copy(std::begin(other.icons), std::end(other.icons), icons);
    text_list = other.text_list;
    // The ids may now belong to other dialog items, so the remembered state no longer describes
    // the screen. With 0 stored, the next listed state is drawn even if it equals the earlier one.
    state = 0;
    return *this;
}

bool Archi_teamwork_status::has(int item) const {
    // The cast makes ids from 32768 up negative: 65535 becomes -1 and counts as absent, just as 0
    // does.
    return Int16(items[item - 1]) > 0;
}

void Archi_teamwork_status::show(int item) {
    if (has(item)) DGShowItem(Int16(dialog_id), Int16(items[item - 1]));
}

void Archi_teamwork_status::hide(int item) {
    if (has(item)) DGHideItem(Int16(dialog_id), Int16(items[item - 1]));
}

void Archi_teamwork_status::set_text(int item, Int16 text) {
    if (!has(item)) return;
    // redraw() hides the text items before it fills them, so an item that gets a text has to be
    // shown again here.
    DGShowItem(Int16(dialog_id), Int16(items[item - 1]));
    DGSetItemText(Int16(dialog_id), Int16(items[item - 1]), load_text(text_list, text).c_str());
}

bool Archi_teamwork_status::set_state(UInt32 shown, std::string user_name) {
    // Must be worked out before the new state is stored on the next line, or the two would always
    // be equal and nothing would be drawn.
    const bool changed = shown != state;
    state = shown;
    if (changed) redraw(shown, user_name);
    return !(shown == teamwork_free || shown == teamwork_reserved || shown == teamwork_no_access_right ||
             shown == teamwork_offline);
}

// Hides what varies between states first, then shows what this state needs, so nothing is left
// over from the state before. For example, state 4 with the name "Anna" gives icon 3, text 1 in
// item 3, text 5 with "Anna" in item 6, and item 7 shown.
void Archi_teamwork_status::redraw(UInt32 shown, const std::string& user_name) {
    if (shown == teamwork_not_in_use) {
        for (int item = 1; item <= 10; ++item)
            hide(item);
        return;
    }
    if (shown == teamwork_hidden) {
        // Item 4 is missing from the list on purpose: it keeps whatever visibility it has.
        for (int item : {1, 2, 3, 5, 6, 7, 8, 9, 10})
            hide(item);
        return;
    }
    const look* l = look_of(shown);
    // An unknown state leaves before the first show or hide, so the items keep their last look.
    if (l == nullptr) return;
    for (int item : {1, 4, 5})
        show(item);
    for (int item : {2, 3, 6, 7, 8, 9, 10})
        hide(item);
    if (has(1)) DGSetItemImageId(Int16(dialog_id), Int16(items[0]), Int16(icons[l->icon - 1]));
    set_text(l->line_item, l->line_text);
    // A second text of 0 means the state has no second line; item 6 then stays hidden from the
    // loop above.
    if (l->second_text != 0 && has(6)) {
        if (shown == teamwork_reserved && !user_name.empty()) {
            DGShowItem(Int16(dialog_id), Int16(items[5]));
            DGSetItemText(Int16(dialog_id), Int16(items[5]),
                          with_name(load_text(text_list, by_member_text), user_name).c_str());
        } else {
            set_text(6, l->second_text);
        }
    }
    for (int item : l->extras)
        show(item);
}

void Archi_teamwork_status::move_grow(Int16 h, Int16 v) {
    const auto id = Int16(dialog_id);
    const auto move = [&](int item, Int16 dx, Int16 dy) {
        if (has(item)) DGMoveItem(id, Int16(items[item - 1]), dx, dy);
    };
    // Moves down by v and widens by h, with the left edge and the height kept.
    const auto move_widen = [&](int item) {
        if (has(item)) DGMoveGrowItem(id, Int16(items[item - 1]), 0, v, h, 0);
    };
    move(1, 0, v);
    for (int item : {2, 3, 4, 6})
        move_widen(item);
    move(5, h, v);
    // With an item 5 in the dialog these three keep their size and shift right and down together
    // with it; without one they stay at the left and widen like the text lines.
    for (int item : {7, 8, 9}) {
        if (has(5))
            move(item, h, v);
        else
            move_widen(item);
    }
    move(10, h, v);
}

bool Archi_teamwork_status::update(UInt32 reservation, GS::Array<GS::UniString> names) {
    if (dialog_id == 0) return true;
    UInt32 shown = teamwork_free;
    // A project without teamwork has no online state to lose: never shown as offline.
    if (!the_application.teamwork_available())
        shown = teamwork_not_in_use;
    else if (!the_application.teamwork_online())
        shown = teamwork_offline;
    // Applies only while the state is still free, so missing or offline teamwork takes precedence
    // over the reservation. The codes sit one below the states: 1 becomes 2 (free), 3 becomes 4
    // (reserved), and 0 becomes 1, which hides the area.
    if (shown == teamwork_free && reservation <= 4) shown = reservation + 1;
    // The list may be empty, so it is tested before its first element is read; an empty name makes
    // redraw() choose the text without a name.
    const std::string user_name = names.IsEmpty() ? std::string() : narrow_from_wide(names[0].units());
    return set_state(shown, user_name);
}

void Archi_teamwork_status::hide_status() {
    for (int item : {1, 2, 3, 5, 6, 7, 8, 9, 10})
        hide(item);
    // Stored by hand because the items were hidden without set_state(). A later set_state() with a
    // visible state then sees a difference and draws the area again.
    state = teamwork_hidden;
}

} // namespace Archi_frame
