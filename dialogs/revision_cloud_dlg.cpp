/*
 * Links a revision cloud to a revision of the register by writing that revision's GUID into the
 * cloud's "revisionGuid" parameter. In link mode a new-element event prepares a revision that is
 * not yet in the register, runs the dialog modally and then links or deletes the cloud by the
 * button that closed it. In palette mode broadcasts open and close a modeless window, and a pick
 * in the list relinks the selected cloud at once. The embedded editor keeps a pointer to the
 * revision it was given, so that revision must outlive its display. List entries count from 1, and
 * entry 1 is the new revision.
 */
#include "dialogs/revision_cloud_dlg.h"

#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/dg/dg.h"

#include "host_calls/host_scopes.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/revision_record.h"

#include "clouds/cloud_parts.h"
#include "clouds/cloud_record.h"

#include "dialogs/cloud_maintenance.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/revision_editor_tab.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {

// Base numbers: language_offset is added to each before use, so an id from the host must be
// compared with the sum, as on_menu_command does.
constexpr UInt16 link_resource = 32431;
constexpr UInt16 palette_resource = 32432;
constexpr UInt16 cloud_menu = 32401;

enum item : Int16 {
    editor_tab = 1,
    revision_popup = 3,
    continue_button = 4,
    cancel_button = 5,
};

constexpr Int32 new_revision_description = 40;
constexpr Int32 no_issue_text = 138;
constexpr Int32 no_issue_advice = 139;
constexpr Int32 new_revision_entry = 150;

// The issue the dialog lists and adds to: the newest one not deleted, where a cloud's revision made
// by a rebuild goes too. With none the register counts as having no issue.
issue_record* last_issue() {
    return issue_for_new_cloud_revisions(*folioset::instance());
}

// The revisions of that issue that the list offers: those not abandoned, in the issue's order.
std::vector<revision_record*> listed_revisions() {
    // The pointers lead to the issue's own records, so callers build this list afresh for each use
    // instead of keeping it.
    std::vector<revision_record*> listed;
    if (issue_record* issue = last_issue())
        for (revision_record& revision : issue->revisions())
            if (!revision.abandoned()) listed.push_back(&revision);
    return listed;
}

void show_error(const std::string& message) {
    Archi_error alert("Error");
    alert.show(message);
}

} // namespace

revision_cloud_dlg::revision_cloud_dlg(UInt32 mode)
    : Archi_dialog(resource_id(mode), false),
      editor(new revision_editor_tab(this, revision_editor_tab::cloud_mode)), mode_(mode) {
    add_page(editor);
}

// A palette still on screen is closed before its pages go, so that no open window is left with a
// page that has been deleted.
revision_cloud_dlg::~revision_cloud_dlg() {
    if (mode_ == palette_mode && is_open()) close_modeless();
    delete_pages();
}

UInt16 revision_cloud_dlg::resource_id(UInt32 mode) {
    return UInt16((mode == palette_mode ? palette_resource : link_resource) + language_offset);
}

// The palette instance ignores element events, so a placed cloud is not asked about twice when
// both modes exist side by side.
bool revision_cloud_dlg::on_element_event(element_event& event) {
    if (mode_ != link_mode) return false;
    const UInt32 type = UInt32(event.element_type());
    if (event.notification() == api_element_notification::new_element && type == api_object_element)
        on_new_element(event);
    else if (event.notification() == api_element_notification::edit && type == api_placed_drawing_element)
        cloud_maintenance::current().drawing_event(event);
    return false;
}

bool revision_cloud_dlg::is_revision_cloud(Archi_element& element) {
    return is_revision_cloud_object(element);
}

// Other newly placed objects arrive here too, hence the cloud test before anything is shown. A
// result that is neither Continue nor Cancel leaves the cloud in place and unlinked.
void revision_cloud_dlg::on_new_element(const element_event& event) {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    if (plan == nullptr) return;
    std::unique_ptr<Archi_element> cloud(plan->element_by_guid(event.element_guid(), api_object_element));
    if (cloud == nullptr || !is_revision_cloud(*cloud)) return;
    if (!prepare_new_revision(*cloud)) return;
    const Int16 result = run_modal();
    if (result == continue_button) {
        link_cloud(*cloud);
    } else if (result == cancel_button) {
        API_Elem_Head header;
        plan->delete_element(cloud->get_header(header));
    }
}

// Makes the revision that entry 1 of the list stands for. It carries the latest issue's index and
// a default description, and stays in new_revision_, outside the register, until link_cloud adds
// it; after Cancel the register has gained nothing.
bool revision_cloud_dlg::prepare_new_revision(Archi_element& cloud) {
    issue_record* issue = last_issue();
    if (issue == nullptr) {
        cloud.remove();
        tell_no_issue();
        return false;
    }
    // A revision made here would not be stored, and the cloud would name one the register lacks.
    if (!revision_pages::register_initialised()) {
        cloud.remove();
        revision_pages::tell_not_initialised();
        return false;
    }
    new_revision_ = std::make_unique<revision_record>(issue->index());
    new_revision_->set_description(dialog_string(new_revision_description));
    // After an earlier cancelled run the editor may still point at the revision that the
    // assignment above has just freed; this call moves it to the new one.
    editor->set_revision(*new_revision_);
    return true;
}

void revision_cloud_dlg::tell_no_issue() {
    Archi_message alert(the_application.full_name());
    alert.ask(Archi_notify::information_kind, the_application.full_name(),
              dialog_string(no_issue_text) + "\r\n\r\n" + dialog_string(no_issue_advice),
              dialog_string(dialog_text::ok), "", "");
}

// Relies on item_clicked having run first: it sets use_existing and reads the editor's fields into
// the revision. An existing revision was already named in chosen_revision_ by item_changed.
void revision_cloud_dlg::link_cloud(Archi_element& cloud) {
    issue_record* issue = last_issue();
    if (issue == nullptr) return;
    if (!use_existing && new_revision_ != nullptr) {
        // The GUID is taken from the record that add_revision returns, the one the register now
        // holds. A failed save is shown but does not stop the linking, since the revision is
        // already in the issue in memory.
        chosen_revision_ = issue->add_revision(*new_revision_).guid().str();
        std::string message;
        if (!folioset::instance()->save(message)) show_error(message);
    }
    if (auto* object = dynamic_cast<Archi_object*>(&cloud)) {
        object->set_string("revisionGuid", wide_from_narrow(chosen_revision_), 0, 0, false);
        object->store(nullptr, nullptr);
    }
    // The editor must not go on naming a revision the dialog no longer holds.
    editor->clear();
    new_revision_.reset();
}

// The register is loaded first because the list and the editor both read its records.
void revision_cloud_dlg::initialise(DGMessageData) {
    use_existing = false;
    std::string message;
    if (!folioset::instance()->load(message)) show_error(message);
    fill_revision_list();
    if (mode_ == palette_mode) {
        revision_record* shown = nullptr;
        if (folioset::instance()->find_revision(request_.cloud_revision, shown)) editor->set_revision(*shown);
        place_palette();
    } else if (new_revision_ != nullptr) {
        // prepare_new_revision has already set this revision, but set_revision fills the fields
        // only while the page is open, so the call is repeated now.
        editor->set_revision(*new_revision_);
    }
}

// Puts the palette to the right of the button, or to its left when the right side lacks room. With
// a monitor edge at 1920 and a width of 300, a button from 1500 to 1600 gives 1901, which fits, so
// x is 1601; a button from 1700 to 1800 gives 2101, so x is 1400. Size and position both use
// DG_FRAME, so the window's border is counted in each.
void revision_cloud_dlg::place_palette() {
    DGRect button{request_.left, request_.top, request_.right, request_.bottom};
    DGRect monitor;
    DGGetMonitorRectFromRect(&button, &monitor);
    Int16 width = 0, height = 0;
    get_size(width, height, DG_FRAME);
    // Tops line up unless the palette would pass the monitor's bottom: with a bottom of 1080, a
    // height of 400 and a button top of 800, y is 680. A palette taller than the monitor would
    // give a negative y, and the floor of 1 keeps its top edge in view.
    Int32 y = std::min<Int32>(monitor.bottom - height, button.top);
    if (y < 1) y = 1;
    const Int32 x = button.right + width + 1 < monitor.right ? button.right + 1 : button.left - width;
    set_position(Int16(x), Int16(y), DG_FRAME, 0);
}

// Rebuilds the popup and selects the revision named by the request; without a match entry 1 stays
// selected. With no issue the popup is left as it was. The result tells whether there is an
// existing revision to choose.
bool revision_cloud_dlg::fill_revision_list() {
    if (last_issue() == nullptr) return false;
    popup_delete(revision_popup, 0);
    popup_insert(revision_popup, dialog_string(new_revision_entry), Int16(-1), 0);
    Int16 selected = 1;
    const std::vector<revision_record*> listed = listed_revisions();
    for (std::size_t n = 0; n < listed.size(); ++n) {
        popup_insert(revision_popup, listed[n]->description().str(), Int16(-1), 0);
        if (revision_pages::same_guid(listed[n]->guid().str(), request_.cloud_revision))
            selected = Int16(n + 2);
    }
    popup_select(revision_popup, selected);
    return !listed.empty();
}

bool revision_cloud_dlg::new_revision_selected() const {
    return popup_selected(revision_popup) <= 1;
}

// Undoes the numbering of fill_revision_list: entry 4 is listed[2]. The list is built again here
// and may have shrunk since the popup was filled, so with three revisions entry 4 passes the test
// (3 is not above 3) and entry 5 yields null.
std::unique_ptr<revision_record> revision_cloud_dlg::selected_revision() {
    const Int16 entry = popup_selected(revision_popup);
    if (entry <= 1) return nullptr;
    const std::vector<revision_record*> listed = listed_revisions();
    if (std::size_t(entry - 1) > listed.size()) return nullptr;
    return std::make_unique<revision_record>(*listed[std::size_t(entry - 2)]);
}

void revision_cloud_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item != revision_popup) return;
    if (const std::unique_ptr<revision_record> picked = selected_revision()) {
        chosen_revision_ = picked->guid().str();
        // The editor keeps the register's own revision, so that what is typed goes into it.
        revision_record* kept = nullptr;
        if (folioset::instance()->find_revision(chosen_revision_, kept)) editor->set_revision(*kept);
        // The palette relinks the cloud immediately; in link mode the GUID waits in
        // chosen_revision_ until link_cloud runs.
        if (mode_ == palette_mode) apply_to_selected_cloud();
        return;
    }
    if (new_revision_ != nullptr) editor->set_revision(*new_revision_);
    // Drawn, approved and date may still be read-only from a locked revision shown before, so they
    // are opened for the new one.
    editor->unlock_fields();
}

// The popup and the fields are read now, while the window is still open, because link_cloud runs
// after run_modal has returned. The number returned is what on_new_element compares.
Int16 revision_cloud_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (item == continue_button) {
        use_existing = popup_selected(revision_popup) > 1;
        store_editor_fields();
        return Int16(continue_button);
    }
    if (item == cancel_button) return Int16(cancel_button);
    return Archi_dialog::item_clicked(item, data);
}

// False means there was no revision to receive the fields. This changes the record in memory and
// does not save the register.
bool revision_cloud_dlg::store_editor_fields() {
    if (mode_ != palette_mode && new_revision_selected()) {
        if (new_revision_ == nullptr) return false;
        editor->read_fields(*new_revision_);
        return true;
    }
    revision_record* shown = nullptr;
    if (!editor->revision_exists(shown)) return false;
    editor->read_fields(*shown);
    return true;
}

void revision_cloud_dlg::apply_to_selected_cloud() {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    if (plan == nullptr) return;
    // Clearing first makes the count reflect the present selection; clearing again after the read
    // leaves no cached selection behind.
    plan->clear_selection_cache();
    plan->cache_selection();
    const Int32 count = plan->selection_count();
    API_Element record;
    // The record is read while the cache still stands, and its GUID then serves to fetch the
    // element after the cache is gone.
    const bool read = count == 1 && plan->read_record_by_index(record, 1, 0, true, true);
    plan->clear_selection_cache();
    if (!read) return;
    std::unique_ptr<Archi_element> element(
        plan->element_by_guid(record.header.guid, record.header.type_code));
    auto* cloud = dynamic_cast<Archi_object*>(element.get());
    if (cloud == nullptr || !is_revision_cloud(*cloud)) return;
    // The cloud is relinked also when the host refuses the step.
    const undo_session step(dialog_string(dialog_text::edit_revision));
    cloud->set_string("revisionGuid", wide_from_narrow(chosen_revision_), 0, 0, false);
    cloud->store(nullptr, nullptr);
}

bool revision_cloud_dlg::on_broadcast(broadcast_event& event) {
    if (mode_ != palette_mode) return false;
    if (event.code == open_palette_code) {
        const auto* request = reinterpret_cast<const cloud_palette_request*>(event.value);
        // The settings page sends the address of a local variable, so the request is copied before
        // the broadcast returns. A null value keeps the previous request.
        if (request != nullptr) request_ = *request;
        if (!revision_pages::register_initialised()) {
            // The palette's edits would not be stored: it stays shut and the page's button unchecked.
            close_palette();
            if (request_.settings_page != 0) DGSetItemValLong(request_.settings_page, 1, 0);
            revision_pages::tell_not_initialised();
            return true;
        }
        open_palette();
        return true;
    }
    if (event.code == close_palette_code) {
        close_palette();
        return true;
    }
    return false;
}

void revision_cloud_dlg::open_palette() {
    // A new request places the palette anew.
    if (is_open()) close_modeless();
    open_modeless(true);
}

void revision_cloud_dlg::close_palette() {
    if (is_open()) close_modeless();
}

// Closes the palette and unchecks the page's button, except when the mouse is over that button. A
// click there toggles the check item by itself, and clearing it first would make the same click
// check it again and reopen the palette.
void revision_cloud_dlg::message_15(DGMessageData data) {
    if (Int16(data) != 0 || !is_open()) return;
    close_palette();
    if (request_.settings_page == 0) return;
    DGMousePosData mouse;
    const Int16 under = DGGetMousePosition(request_.settings_page, &mouse);
    if (under != 1) DGSetItemValLong(request_.settings_page, 1, 0);
}

void revision_cloud_dlg::dialog_grown(UInt16 width_change, UInt16 height_change) {
    // The changes arrive unsigned although a dialog can shrink: 65526 becomes -10 here.
    const Int16 dx = Int16(width_change);
    const Int16 dy = Int16(height_change);
    begin_move_grow();
    grow_item(revision_popup, dx, 0);
    move_item(continue_button, dx, dy);
    move_item(cancel_button, dx, dy);
    grow_item(editor_tab, dx, dy);
    end_move_grow();
    // Comes after end_move_grow, so that the tab item has its new size when the page works out its
    // widths.
    editor->arrange_items(dx, dy);
    redraw_item(editor_tab);
}

bool revision_cloud_dlg::on_menu_command(menu_event& event) {
    if (mode_ != palette_mode) return false;
    // The rebuild runs in the palette instance alone, so a link-mode instance that gets the same
    // command does not repeat it.
    if (event.menu_id() == cloud_menu + language_offset && event.item_index() == -1 &&
        the_application.front_window_is(5)) {
        guid_paged_array reserved;
        bool reservation_failed = false;
        cloud_maintenance::current().rebuild(0, false, reserved, reservation_failed);
    }
    return false;
}
