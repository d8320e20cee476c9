/*
 * Opens and closes dialog sections on a click and marks the header under the pointer. The sections
 * must be added before initialise, which walks the list once to bring the dialog into its starting
 * state and then asks for idle messages. A click flips one section and then closes others while
 * the dialog is too tall. Idle calls keep the hot header up to date, and the painting reads it
 * together with what is currently visible.
 */
#include "dialogs/twirldown_dialog.h"

#include "platform/dg/dg.h"

twirldown_dialog::twirldown_dialog(UInt16 resource_id) : Archi_dialog(resource_id, false) {}

// The order of the calls matters: fit_on_screen closes the last-added sections first. Adding may
// also move the vector's storage, so no pointer from section_of may be held across this call.
void twirldown_dialog::add_section(Int16 header_item, bool open, UInt32 height, UInt32 icon,
                                   std::string title, bool fixed) {
    sections_.push_back({open || fixed, header_item, height, icon, std::move(title), fixed});
}

twirldown_section* twirldown_dialog::section_of(Int16 header) {
    for (twirldown_section& section : sections_)
        if (section.header_item == header) return &section;
    return nullptr;
}

// Flips only what is shown. The open flag is left to the caller: item_clicked and fit_on_screen
// flip it afterwards, initialise leaves it as it is.
void twirldown_dialog::toggle(const twirldown_section& section) {
    // The header's content is the one item below it.
    toggle_section(section.header_item, Int16(section.height), 2, false);
}

void twirldown_dialog::initialise(DGMessageData) {
    for (const twirldown_section& section : sections_) {
        // The hover marker starts hidden; idle shows it when the pointer arrives.
        hide_item(Int16(section.header_item + 1));
        // The resource lays every section out open; a disabled header shows its section closed but
        // keeps the flag.
        if (!section.open || is_item_enabled(section.header_item) == 0) toggle(section);
    }
    enable_message(0, DG_MSG_IDLE);
}

void twirldown_dialog::fit_on_screen(const twirldown_section& clicked) {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (!it->open || &*it == &clicked) continue;
        // Asked again before each closing, so no more is closed than needed. With A, B and D open
        // and A clicked, D goes first, and B only if the dialog still does not fit.
        if (keep_on_screen(true)) return;
        toggle(*it);
        it->open = !it->open;
    }
}

Int16 twirldown_dialog::item_clicked(UInt16 item, DGMessageData data) {
    twirldown_section* section = section_of(Int16(item));
    if (section == nullptr) return Archi_dialog::item_clicked(item, data);
    if (section->fixed) return 0;
    // Must come before fit_on_screen, which has to judge the dialog at its new height.
    toggle(*section);
    section->open = !section->open;
    fit_on_screen(*section);
    return 0;
}

Int16 twirldown_dialog::idle() {
    DGMousePosData position;
    mouse_position(position);
    // The dialog manager names the dialog under the pointer by its id.
    Int32 candidate = position.dialog_id == Int16(dialog_id()) ? position.item : 0;
    // The marker counts as part of its header: with header 12, items 12 and 13 both give 12.
    // Otherwise moving onto the marker would count as leaving the header and hide it.
    for (const twirldown_section& section : sections_)
        if (candidate == section.header_item + 1) candidate = section.header_item;
    if (candidate == hot_header_) return 0;
    const Int32 previous = hot_header_;
    // Set before the redraws, because draw_user_item compares against it. It can hold an item that
    // heads no section; the loops below then match nothing.
    hot_header_ = candidate;
    for (const twirldown_section& section : sections_) {
        if (section.header_item != previous) continue;
        hide_item(Int16(section.header_item + 1));
        redraw_item(section.header_item);
    }
    for (const twirldown_section& section : sections_) {
        if (section.header_item != candidate || section.fixed || is_item_enabled(section.header_item) == 0)
            continue;
        show_item(Int16(section.header_item + 1));
        redraw_item(Int16(section.header_item + 1));
        redraw_item(section.header_item);
    }
    return 0;
}

void twirldown_dialog::draw_user_item(UInt16 item, DGMessageData data) {
    twirldown_section* section = section_of(Int16(item));
    if (section == nullptr) return;
    // The open state is taken from the content item's visibility, not from the flag, so a disabled
    // header whose section is shown closed is also painted closed.
    paint_twirl_header(reinterpret_cast<const DGUserUpdateData*>(data), is_item_visible(Int16(item - 1)),
                       Int32(item) == hot_header_, is_item_enabled(Int16(item)) == 0, section->section_title,
                       Int16(section->icon), section->fixed);
}
