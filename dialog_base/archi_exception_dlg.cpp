/*
 * Reports a failure in a modal dialog whose items are created in code. The exception being handled
 * is first turned into text, the text is stored in the dialog object, and running the dialog then
 * shows it. Initialising stores the number of each appended item, and the click handling compares
 * against those numbers, so it depends on initialisation having run. The message field lies below
 * the small height, so showing or hiding the details is just a change of the dialog's height.
 */
#include "dialog_base/archi_exception_dlg.h"

#include <exception>

#include "platform/dg/dg_types.h"
#include "platform/gsroot/rs.h"

#include "framework/exceptions.h"

namespace {

// The message field starts at 71 and is 139 high, so it ends at 210: the small height leaves it
// just out of view and the large one shows it whole. Change these together with the item positions
// in initialise.
constexpr Int16 small_height = 70;
constexpr Int16 large_height = 210;
constexpr Int16 width = 500;
constexpr Int16 client_size = 0;
constexpr const char* explanation =
    "An internal error has occurred in the current tool.  Please record this error including information "
    "shown by the details button, and forward this fault to Velmoran Solutions Ltd.";

} // namespace

Archi_exception_dlg::Archi_exception_dlg() : Archi_dialog(0, false) {}

Archi_exception_dlg::Archi_exception_dlg(std::string message)
    : Archi_dialog(0, false), message(std::move(message)) {}

void Archi_exception_dlg::initialise(DGMessageData) {
    set_size(width, small_height, client_size);

    // The add-on's name, from its language-independent table.
    char name[256];
    RSGetIndString(name, sizeof name, 32000, 1, CurrentResModule, RS_LocalizedString);
    set_title(std::string(name) + " - Internal Error");

    icon_item = append_item(DG_ITM_ICON, 0, 0, 17, 10, 32, 32);
    close_button = append_item(DG_ITM_BUTTON, 1, 0, 420, 10, 70, 20);
    details_button = append_item(DG_ITM_BUTTON, 1, 0, 420, 40, 70, 20);
    explanation_item = append_item(DG_ITM_STATICTEXT, 0, 0, 64, 10, 342, 50);
    message_item = append_item(DG_ITM_EDITTEXT, DG_ET_MULTILINE | DG_ET_READONLY, 0, 0, 71, 500, 139);

    set_item_image_id(Int16(icon_item), 0);
    set_item_text(Int16(close_button), "Close");
    set_item_text(Int16(message_item), message);
    set_item_text(Int16(explanation_item), explanation);
    for (Int32 item : {icon_item, close_button, details_button, explanation_item, message_item})
        show_item(Int16(item));

    // The open state is taken from the height the dialog really has, not from the one asked for
    // above, so the button's label and the first toggle agree with what is on screen.
    Int16 w = 0, h = 0;
    get_size(w, h, client_size);
    details_open = h > small_height;
    set_item_text(Int16(details_button), details_open ? "Details <<" : "Details >>");
}

// The close button's number is returned directly, without passing through the base class. A click
// on the details button toggles the pane and then still gets the base class's handling, like a
// click on any other item.
Int16 Archi_exception_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (Int32(item) == close_button) return Int16(item);
    if (Int32(item) == details_button) toggle_details();
    return Archi_dialog::item_clicked(item, data);
}

void Archi_exception_dlg::toggle_details() {
    // details_open still holds the old state in this line and the next, so the label and the
    // height chosen are those of the state being entered; the flag must be flipped last.
    set_item_text(Int16(details_button), details_open ? "Details >>" : "Details <<");
    set_size(width, details_open ? small_height : large_height, client_size);
    details_open = !details_open;
}

// Rethrows the exception being handled to sort it by type. With none being handled, the bare throw
// ends the program through std::terminate, and the catch clauses here can't prevent that.
std::string Archi_exception_dlg::current_exception_text() {
    try {
        throw;
    } catch (const Archi_frame::Archi_exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return Archi_frame::Archi_except_std(e).message();
    } catch (...) {
        return "No internal error information is available.";
    }
}

void Archi_exception_dlg::show_current_exception() noexcept {
    try {
        // The text is built inside the try as well, so a failure while composing it is dropped
        // like one of the dialog.
        Archi_exception_dlg dialog(current_exception_text());
        dialog.run_modal();
    } catch (...) {
        // The internal-error dialog itself failed: nothing is left to show it with.
    }
}
