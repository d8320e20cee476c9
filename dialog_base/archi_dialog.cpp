/*
 * Opens a dialog in one of several modes and turns the messages that come back into virtual
 * handler calls. A callback recovers the object from the user data, or hands the message to the
 * application object; route then picks the dialog or page whose id matches, and dispatch_message
 * picks the handler. The id is the state they share: 0 means not open, and closing or the end of a
 * modal run resets it. Tab pages have to be added before the dialog opens, because the
 * initialisation message is what gives them their ids and controls.
 */
#include "dialog_base/archi_dialog.h"

#include "platform/dg/dg_dialog.h"

#include "host_calls/host_scopes.h"

#include "addon/archi_application.h"
#include "addon/fault_translator.h"
#include "addon/module_entry_count.h"

#include "dialog_base/archi_control.h"
#include "dialog_base/archi_exception_dlg.h"

namespace Archi_frame {
namespace {

// Marks a tab item, page number or page id not yet given. The close box arrives as the same value,
// since item -1 becomes 65535 when the callbacks cast it to UInt16.
constexpr UInt16 unset = 65535;

// A modal run is over when the dialog manager returns, also by an exception: the dialog id goes.
class modal_run {
public:
    explicit modal_run(UInt16& id) : id_(id) {}
    ~modal_run() { id_ = 0; }
    modal_run(const modal_run&) = delete;
    modal_run& operator=(const modal_run&) = delete;

private:
    // Refers to the dialog's own field, so the dialog object must outlive the modal run.
    UInt16& id_;
};

} // namespace

Archi_dialog::Archi_dialog(UInt16 resource_id, bool page)
    : id(page ? resource_id : 0), resource_id(resource_id), is_page(page) {}

Archi_dialog::~Archi_dialog() {
    if (id != 0) close_modeless();
}

Archi_tabpage::Archi_tabpage(UInt16 resource_id, UInt16 tab_item, UInt16 page_number)
    : Archi_dialog(resource_id, false) {
    // The base is told false and the flag is set here, so the id never takes the resource id;
    // 65535 stands in until the parent's initialisation looks up the real one.
    is_page = true;
    this->tab_item = tab_item;
    this->page_number = page_number;
    id = unset;
}

// --- Default handlers. ---

void Archi_dialog::message_14(bool) {}
void Archi_dialog::item_changed(UInt16, DGMessageData) {}
// An override that does not keep this rule for item 65535 also takes over what the close box does.
Int16 Archi_dialog::item_clicked(UInt16 item, DGMessageData) {
    return item == unset ? DG_CANCEL : 0;
}
void Archi_dialog::dialog_closed(UInt16) {}
void Archi_dialog::item_double_clicked(UInt16, DGMessageData) {}
Int16 Archi_dialog::message_17(UInt16, DGMessageData) {
    return 0;
}
Int16 Archi_dialog::filter_character(UInt16, DGMessageData) {
    return 0;
}
void Archi_dialog::focus_changed(UInt16, bool) {}
void Archi_dialog::dialog_grown(UInt16, UInt16) {}
bool Archi_dialog::message_11(DGMessageData) {
    return false;
}
void Archi_dialog::initialise(DGMessageData) {}
Int16 Archi_dialog::item_help(UInt16, DGMessageData) {
    return 0;
}
void Archi_dialog::create_controls(DGMessageData) {}
Int16 Archi_dialog::message_8(UInt16, DGMessageData) {
    return 0;
}
Int16 Archi_dialog::idle() {
    return 0;
}
void Archi_dialog::message_27(UInt16, DGMessageData) {}
void Archi_dialog::message_15(DGMessageData) {}
void Archi_dialog::message_7(UInt16) {}
void Archi_dialog::draw_user_item(UInt16, DGMessageData) {}
Int16 Archi_dialog::message_16383(UInt16, DGMessageData) {
    return 0;
}

// --- Pages and controls. ---

void Archi_dialog::add_page(Archi_dialog* page) {
    // Pages cannot hold pages, so target_of has to search only one level. A page must not be added
    // twice, because delete_pages deletes every entry.
    if (is_page || page == nullptr || !page->is_page) return;
    pages.push_back(page);
}

void Archi_dialog::delete_pages() {
    for (Archi_dialog* page : pages)
        delete page;
    pages.clear();
}

Archi_dialog* Archi_dialog::find_page(UInt16 dialog_id) const {
    if (is_page) return nullptr;
    for (Archi_dialog* page : pages)
        if (page != nullptr && page->id == dialog_id) return page;
    return nullptr;
}

void Archi_dialog::add_control(Archi_control* control, bool create) {
    if (control == nullptr) return;
    // The key is the item id the wrapper has before create runs, and create's answer is dropped,
    // so the wrapper must already carry the right id. A replaced control is not deleted.
    controls[control->item()] = control;
    if (create) control->create();
}

Archi_control* Archi_dialog::control(UInt16 item) {
    return controls[item];
}

// --- Running. ---

Int16 Archi_dialog::run_modal() {
    // A tab page is refused here too, since its id starts as 65535.
    if (id != 0) return 0;
    own_resources resources;
    modal_run run(id);
    return DGModalDialog(Int16(resource_id), &dg_callback, reinterpret_cast<DGUserData>(this));
}

bool Archi_dialog::open_modeless(bool show) {
    if (id == 0) {
        own_resources resources;
        // The result is not used: route stores the id when the initialisation message arrives, and
        // the return below reports success from that.
        DGModelessInit(Int16(resource_id), &guarded_callback, reinterpret_cast<DGUserData>(this),
                       show ? 1 : 0);
    } else if (show) {
        show_modeless();
    }
    return id != 0;
}

bool Archi_dialog::open_palette(bool show, const GS::Guid* guid) {
    if (id == 0) {
        own_resources resources;
        auto self = reinterpret_cast<DGUserData>(this);
        if (guid != nullptr) {
            id = UInt16(DGCreateDockablePalette(Int16(resource_id), &guarded_callback, self, *guid));
            if (id != 0) {
                DGBeginProcessEvents(Int16(id));
                DGShowModelessDialog(Int16(id), Int16(0x8000));
            }
        } else {
            // The returned id replaces whatever route stored during the call, so a result of 0
            // leaves the dialog marked as not open.
            id = UInt16(DGModelessInit(Int16(resource_id), &guarded_callback, self, show ? 1 : 0));
        }
    } else if (show) {
        show_modeless();
    }
    return id != 0;
}

Int16 Archi_dialog::invoke(DGUserData user_data, bool modal) {
    // The guard unregisters the dialog on every way out, so that no exclusive task is left behind and
    // the application object never comes to own (and delete) a dialog that its caller deletes.
    scoped_task_registration registration(the_application, this, modal);
    if (modal) {
        own_resources resources;
        modal_run run(id);
        // Messages go to the application object with the caller's user data. For handle_own_event
        // to accept them, that data must be this dialog's address.
        return DGModalDialog(Int16(resource_id), &application_callback, user_data);
    }
    // The dialog is opened hidden so that the one call below shows both a new dialog and one
    // already open. It uses this object's address, not the caller's user data, and stays open
    // after the registration has ended.
    if (id == 0 && !open_modeless(false)) return 0;
    show_modeless();
    return 0;
}

Int16 Archi_dialog::application_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                         DGMessageData message_data) {
    count_module_entry();
    return Int16(the_application.dialog_message(UInt16(message), UInt16(dialog_id), UInt16(item), user_data,
                                                message_data));
}

Int16 Archi_dialog::dg_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                DGMessageData message_data) {
    // Modeless dialogs and palettes are called by the dialog manager outside any host callback.
    count_module_entry();
    // The user data must be the address of the Archi_dialog itself. The class has two bases, so a
    // pointer to one of them may hold a different address and would be misread here.
    auto* target = reinterpret_cast<Archi_dialog*>(user_data);
    if (target == nullptr) return 0;
    dialog_event event(UInt16(message), UInt16(dialog_id), UInt16(item), user_data, message_data);
    return target->route(event);
}

Int16 Archi_dialog::guarded_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                     DGMessageData message_data) {
    try {
        // Declared inside the try block, so it covers the handlers but is already destroyed when
        // the catch block shows the exception.
        scoped_fault_translator translator;
        return dg_callback(message, dialog_id, item, user_data, message_data);
    } catch (...) {
        Archi_exception_dlg::show_current_exception();
        return 0;
    }
}

bool Archi_dialog::handle_own_event(dialog_event& event) {
    if (event.user_data != reinterpret_cast<DGUserData>(this)) return false;
    // The step through UInt16 prevents sign extension: an answer of -1 is stored as 65535, and
    // narrowing that to Int16 gives -1 again.
    event.answer = UInt32(UInt16(route(event)));
    return true;
}

// With id 5 and one page of id 7, a message for 5 goes to this dialog, one for 7 to the page, and
// one for 9 gives null, which route answers with 0.
Archi_dialog* Archi_dialog::target_of(UInt16 dialog_id) {
    if (id == dialog_id) return this;
    if (is_page || pages.empty()) return nullptr;
    Archi_dialog* page = find_page(dialog_id);
    if (page == nullptr || page->id != dialog_id) return nullptr;
    return page;
}

Int16 Archi_dialog::route(dialog_event& event) {
    // The initialisation names the dialog's id before anything else looks at it.
    if (Int16(event.message) == DG_MSG_INIT) id = event.dialog_id;
    Archi_dialog* target = target_of(event.dialog_id);
    if (target == nullptr) return 0;
    return target->dispatch_message(event);
}

Int16 Archi_dialog::dispatch_message(dialog_event& event) {
    const auto code = Int16(event.message);
    const UInt16 item = event.item;
    const DGMessageData data = event.message_data;
    // Other codes reach no handler.
    if (!DGIsMessage(code)) return 0;
    switch (DGMessage(code)) {
    case DG_MSG_IDLE:
        return idle();
    // Runs in two passes: all controls are created first, the dialog's before the pages', and only
    // then is initialise called. A handler in the second pass can therefore rely on the controls
    // of every page.
    case DG_MSG_INIT:
        create_controls(data);
        for (Archi_dialog* page : pages) {
            // The id is looked up before the page's create_controls, which needs it to address
            // items. A page without a tab item and page number keeps the id it has.
            if (page->tab_item != unset && page->page_number != unset)
                page->id = UInt16(DGTabControlGetTabPageId(Int16(event.dialog_id), Int16(page->tab_item),
                                                           Int16(page->page_number)));
            page->create_controls(data);
        }
        initialise(data);
        for (Archi_dialog* page : pages)
            page->initialise(data);
        return 0;
    // The pages hear of the closing before the dialog does, and the id is cleared last so that the
    // handlers can still reach the dialog's items.
    case DG_MSG_CLOSE:
        for (Archi_dialog* page : pages)
            page->dialog_closed(item);
        dialog_closed(item);
        id = 0;
        return 0;
    case DG_MSG_CLICK:
        return item_clicked(item, data);
    case DG_MSG_DOUBLECLICK:
        item_double_clicked(item, data);
        return 0;
    case DG_MSG_CHANGE:
        item_changed(item, data);
        return 0;
    case DG_MSG_7:
        message_7(item);
        return 0;
    case DG_MSG_8:
        return message_8(item, data);
    case DG_MSG_FOCUS:
        focus_changed(item, data == 1);
        return 0;
    case DG_MSG_FILTERCHAR:
        return filter_character(item, data);
    case DG_MSG_11:
        return message_11(data) ? 1 : 0;
    case DG_MSG_GROW:
        // Both changes are packed into one value, width in the low 16 bits: 0x0014000A gives width
        // 10 and height 20. A negative change shows up as a large number, 65531 for -5, until it
        // is cast to Int16.
        dialog_grown(UInt16(data & 0xFFFF), UInt16((data >> 16) & 0xFFFF));
        return 0;
    case DG_MSG_14:
        message_14(data == 1);
        return 0;
    case DG_MSG_15:
        message_15(data);
        return 0;
    case DG_MSG_UPDATE:
        draw_user_item(item, data);
        return 0;
    case DG_MSG_17:
        return message_17(item, data);
    case DG_MSG_HELP:
        return item_help(item, data);
    case DG_MSG_27:
        message_27(item, data);
        return 0;
    case DG_MSG_16383:
        return message_16383(item, data);
    }
    return 0;
}

// --- Showing, hiding, closing. ---

void Archi_dialog::show_modeless() {
    if (id != 0) DGShowModelessDialog(Int16(id), Int16(resource_id));
}

void Archi_dialog::hide_modeless() {
    if (id != 0) DGHideModelessDialog(Int16(id));
}

void Archi_dialog::close_modeless() {
    if (id == 0) return;
    DGModelessClose(Int16(id));
    // Cleared here as well as on the close message, so the object can be opened again whether or
    // not that message came.
    id = 0;
}

bool Archi_dialog::activate_modeless() {
    return id != 0 && DGActivateModelessDialog(Int16(id));
}

bool Archi_dialog::set_modeless_status(Int16 item, Int32 status) {
    return id != 0 && DGSetModelessDialogStatus(Int16(id), item, status);
}

Int32 Archi_dialog::modeless_status(Int16 item) const {
    return id != 0 ? DGGetModelessDialogStatus(Int16(id), item) : 0;
}

bool Archi_dialog::abort_modal() {
    // Leaves the id alone; modal_run clears it once DGModalDialog has returned.
    return id != 0 && DGAbortModalDialog(Int16(id));
}

bool Archi_dialog::is_open() const {
    // The dialog manager's answer is compared with the id itself, so any other non-zero answer
    // counts as not open.
    return id != 0 && DGIsDialogOpen(Int16(id)) == Int16(id);
}

bool Archi_dialog::is_modeless_visible() const {
    // Only a positive answer means visible; zero and negative answers both give false.
    return DGIsModelessDialogVisible(Int16(id)) > 0;
}

} // namespace Archi_frame
