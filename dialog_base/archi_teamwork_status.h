// The teamwork status area of the dialogs that change the register: an icon, one or two lines of text
// and the "Reserve" and "Release" buttons. Given a state, it shows the items that belong to it, hides
// the others, sets the icon and the texts, and tells the dialog whether editing is allowed.
//
// Items are numbered 1 to 10: 1 the icon; 2 and 3 the two variants of the first text line; 4 and 5
// shown in every visible state (4 is the "Teamwork Status:" label); 6 the second text line; 7 the
// extra item of the reserved state, 8 of the free state ("Reserve"), 9 and 10 of the editable state
// ("Release"). An item id that is not above 0 as a signed 16-bit number means the dialog has no such
// item, and nothing is done with it. Icons 1 to 4: free, editable, reserved, not accessible.
//
// States: 1 teamwork not in use (all hidden), 2 free for reservation, 3 editable, 4 reserved by
// another member, 5 no access right, 6 not accessible (offline), 7 hidden but for item 4, 8 editable
// (shown as 3).
#pragma once

#include <string>

#include "platform/gsroot/gs_array.h"
#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// The states of the area, as listed above.
enum teamwork_shown_state : UInt32 {
    teamwork_not_in_use = 1,
    teamwork_free = 2,
    teamwork_editable = 3,
    teamwork_reserved = 4,
    teamwork_no_access_right = 5,
    teamwork_offline = 6,
    teamwork_hidden = 7,
    teamwork_also_editable = 8,
};

class Archi_teamwork_status {
public:
    Archi_teamwork_status(UInt16 dialog_id, UInt16 item1, UInt16 item2, UInt16 item3, UInt16 item4,
                          UInt16 item5, UInt16 item6, UInt16 item7, UInt16 item8, UInt16 item9, UInt16 item10,
                          UInt16 icon1, UInt16 icon2, UInt16 icon3, UInt16 icon4, UInt16 text_list);
    // A copy takes every id and starts with no state shown.
    Archi_teamwork_status(const Archi_teamwork_status& other);
    Archi_teamwork_status& operator=(const Archi_teamwork_status& other);

    // Shows the state (redrawn only when it differs from the one shown last); `user_name` is the
    // member who holds the reservation in state 4, empty when unknown. Answers whether the dialog may
    // let the user edit: false in states 2, 4, 5 and 6, true otherwise (also for an unknown state,
    // which changes nothing on screen).
    bool set_state(UInt32 shown, std::string user_name);
    // The dialog grew by `h` and `v`: the area moves down by `v` and its texts widen by `h`.
    void move_grow(Int16 h, Int16 v);
    // Works the state out from the host's teamwork and the reservation code (0 to 4), with the first
    // of the names as the reserving member, and shows it. Answers as set_state; true, doing nothing,
    // for a dialog id of 0.
    bool update(UInt32 reservation, GS::Array<GS::UniString> names);
    // Hides everything but item 4: state 7.
    void hide_status();

    UInt32 shown_state() const { return state; }

private:
    bool has(int item) const;
    void show(int item);
    void hide(int item);
    void set_text(int item, Int16 text);
    void redraw(UInt32 shown, const std::string& user_name);

    UInt16 dialog_id;
    UInt16 items[10];
    UInt16 icons[4];
    UInt16 text_list;
    UInt32 state = 0;
};

} // namespace Archi_frame
