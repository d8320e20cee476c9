/*
 * Runs the modeless revision palette, which follows the layout in front: it shows that layout's
 * revisions, hides when there is none and comes back with the next. Project events only mark the
 * palette for reopening, and a later front window event opens it once the register is ready. The
 * editor page holds one revision and the assignment page the layout's list; store_fields carries
 * edits from the first into the register and on to the second. Whether the palette is open and
 * whether its lower section is expanded are kept in the preferences.
 */
#include "dialogs/amendry_pal.h"

#include <algorithm>

#include "platform/acapi/records/project_info.h"
#include "platform/acapi/request_selectors.h"
#include "platform/dg/dg_types.h"

#include "host_calls/host_calls.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "register/records/folioset.h"
#include "register/records/preference_data.h"
#include "register/records/revision_record.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/existing_tabpage.h"
#include "dialogs/revision_editor_tab.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 resource_base = 32415;
constexpr UInt16 palette_menu = 32402;

enum item : Int16 {
    editor_tab = 1,
    lower_header = 2,
    lower_tab = 3,
};

// Compared as whole values in on_project_event, so a notification is expected to carry one of
// these bits at a time.
constexpr UInt32 project_new = 0x1;
constexpr UInt32 project_new_reset = 0x2;
constexpr UInt32 project_open = 0x4;
constexpr UInt32 project_close = 0x20;
constexpr UInt32 front_window_changed = 0x80000;

GS::Guid guid_of_palette() {
    GS::Guid guid;
    guid.ConvertFromString(amendry_pal::palette_guid);
    return guid;
}

} // namespace

// Divides the client height between the editor and the lower tab, with 25 kept for the gap and
// header. The upper part is half the rest, held between 210 and 260: a height of 475 gives 225 and
// 225, 625 gives 260 and 340, and 425 gives 210 and 190. With the lower tab hidden, the editor
// gets everything but the 25.
palette_split split_palette(Int16 height, bool lower_shown) {
    if (!lower_shown) return {Int16(height - 25), 155};
    Int16 upper = Int16((height - 25) / 2);
    upper = std::max<Int16>(std::min<Int16>(upper, 260), 210);
    return {upper, Int16(height - upper - 25)};
}

amendry_pal::amendry_pal()
    : Archi_dialog(UInt16(resource_base + language_offset), false),
      editor(new revision_editor_tab(this, revision_editor_tab::palette_mode)),
      assignment_tab(new revision_assignment_tab(this)) {
    add_page(editor);
    add_page(assignment_tab);
}

// An open palette still uses its pages, so it is closed before they are deleted.
amendry_pal::~amendry_pal() {
    if (is_open()) close_modeless();
    delete_pages();
}

void amendry_pal::open() {
    const GS::Guid guid = guid_of_palette();
    open_palette(true, &guid);
}

layout_record* amendry_pal::current_layout() {
    return revision_assignment_tab::current_layout();
}

// Just these two error codes mean that no project is open; another error still counts as open.
bool amendry_pal::project_is_open() {
    API_ProjectInfo info{};
    const GSErrCode error = host_environment_request(api_environment::project_info, &info, nullptr, nullptr);
    return error != GSErrCode(0x810600CB) && error != GSErrCode(0x81060068);
}

// The menu command is a switch that opens or closes the palette and records the choice. Only the
// menu is compared, not the item. A refused opening also returns true, as the command has been
// dealt with.
bool amendry_pal::on_menu_command(menu_event& event) {
    if (event.menu_id() != palette_menu + language_offset) return false;
    preference_data& preferences = *preference_data::instance();
    if (!is_open()) {
        // Its edits would not be stored: the user is told, and the choice to show it is left as it was.
        if (!revision_pages::may_change_register()) return true;
        preferences.palette_open = true;
        preferences.save();
        open();
    } else {
        preferences.palette_open = false;
        preferences.save();
        close_modeless();
    }
    return true;
}

// Returns false for each notification, including those it acts on.
bool amendry_pal::on_project_event(project_event& event) {
    switch (event.notification) {
    case project_new:
    case project_new_reset:
    case project_open:
        reopen_pending = true;
        break;
    case front_window_changed:
        // Over a register that is not initialised it waits, and opens once the register is.
        if (reopen_pending && revision_pages::register_initialised()) {
            if (preference_data::instance()->palette_open && !is_open()) open();
            // Cleared even when the preference keeps the palette shut, so later window changes do
            // not open it for this project.
            reopen_pending = false;
        }
        follow_window();
        break;
    case project_close:
        // The preference is left alone, so a palette closed with its project opens again with the
        // next one.
        if (is_open()) close_modeless();
        reopen_pending = false;
        break;
    default:
        break;
    }
    return false;
}

// Without a layout the palette is hidden, not closed, so is_open() can still bring it back when a
// layout comes to the front.
void amendry_pal::follow_window() {
    if (!project_is_open()) return;
    const layout_record* layout = current_layout();
    if (layout != nullptr) {
        editor->clear_for_layout(layout);
        assignment_tab->show_layout(layout);
        if (is_open()) show_modeless();
    } else {
        editor->clear_for_layout(nullptr);
        assignment_tab->clear();
        if (is_open()) hide_modeless();
    }
}

bool amendry_pal::on_broadcast(broadcast_event& event) {
    if (event.code == 1) refresh();
    return false;
}

// Rebuilds the list and the editor from the register, keeping the selection and the shown revision
// where they still exist. Without a layout in front the contents stay as they are.
void amendry_pal::refresh() {
    if (!is_open()) return;
    const layout_record* layout = current_layout();
    if (layout == nullptr) return;
    revision_record* selected = nullptr;
    const bool had_selection = assignment_tab->selected_assigned(selected);
    // The guid is copied before show_layout rebuilds the list, because the register may have been
    // reloaded and the selection is then found again by guid, not by pointer.
    const std::string selected_guid = had_selection ? selected->guid().str() : std::string();
    assignment_tab->show_layout(layout);
    revision_record* again = nullptr;
    if (had_selection && folioset::instance()->find_revision(selected_guid, again))
        assignment_tab->select_assigned(*again);
    revision_record* shown = nullptr;
    // A revision no longer linked to this layout is cleared from the editor even if it still
    // exists.
    if (editor->revision_exists(shown) && revision_pages::linked_to(*layout, *shown))
        editor->show_revision(*shown);
    else
        editor->clear();
}

void amendry_pal::initialise(DGMessageData data) {
    // For a collapsed palette the editor takes over the height of the lower tab: if that is 155,
    // the editor grows by 155 and the header moves down by the same amount.
    if (!preference_data::instance()->palette_expanded) {
        UInt16 width = 0, height = 0;
        item_size(lower_tab, width, height);
        const Int16 change = Int16(height);
        grow_item(editor_tab, 0, change);
        move_item(lower_header, 0, change);
        editor->arrange_items(0, change);
        hide_item(lower_tab);
    }
    // The palette lays itself out when its lower section opens or closes; the user does not size it.
    disable_grow_box();
    refresh();
    Archi_dialog::initialise(data);
}

Int16 amendry_pal::item_clicked(UInt16 item, DGMessageData data) {
    preference_data& preferences = *preference_data::instance();
    if (item == lower_header) {
        // The state before the click, so its opposite is what gets saved. lay_out has to follow
        // the show or hide, since it reads the tab's visibility.
        const bool shown = is_item_visible(lower_tab);
        preferences.palette_expanded = !shown;
        preferences.save();
        shown ? hide_item(lower_tab) : (void)show_item(lower_tab);
        redraw_item(lower_header);
        lay_out();
        return 0;
    }
    // In a UInt16 this leaves just 65535. It switches the preference off, as closing through the
    // menu does.
    if (item > 65534) {
        preferences.palette_open = false;
        preferences.save();
    }
    return Archi_dialog::item_clicked(item, data);
}

// Places the items from the present client size. Expanding at a height of 625 takes the editor
// from 600 to 260, with the header at 265 and the lower tab from 285 down to 625.
void amendry_pal::lay_out() {
    Int16 width = 0, height = 0;
    get_size(width, height, DG_CLIENT);
    const bool lower = is_item_visible(lower_tab);
    const palette_split split = split_palette(height, lower);
    UInt16 old_width = 0, old_height = 0;
    // Measured before the resize, because arrange_items is given the difference: 260 - 600 = -340
    // in that case.
    item_size(editor_tab, old_width, old_height);
    begin_move_grow();
    size_item_to(editor_tab, width, split.upper);
    move_item_to(lower_header, 0, Int16(split.upper + 5));
    if (lower) set_item_rect(lower_tab, 0, Int16(split.upper + 25), width, split.lower);
    end_move_grow();
    editor->arrange_items(0, Int16(split.upper - Int16(old_height)));
    assignment_tab->arrange_items(0, 0);
    redraw_item(lower_header);
}

// With the lower tab visible, the new split is worked out from the full height and not by halving
// dy, so the limits of split_palette hold. Growing from 425 to 475 gives the editor 15 more and
// the lower tab 35.
void amendry_pal::dialog_grown(UInt16 width_change, UInt16 height_change) {
    const Int16 dx = Int16(width_change);
    const Int16 dy = Int16(height_change);
    begin_move_grow();
    if (is_item_visible(lower_tab)) {
        Int16 width = 0, height = 0;
        get_size(width, height, DG_CLIENT);
        const palette_split split = split_palette(height, true);
        UInt16 w = 0, upper_height = 0, lower_height = 0;
        item_size(editor_tab, w, upper_height);
        item_size(lower_tab, w, lower_height);
        const Int16 du = Int16(split.upper - Int16(upper_height));
        const Int16 dl = Int16(split.lower - Int16(lower_height));
        grow_item(editor_tab, dx, du);
        move_grow_item(lower_header, 0, du, dx, 0);
        move_grow_item(lower_tab, 0, du, dx, dl);
        end_move_grow();
        editor->arrange_items(dx, du);
        assignment_tab->arrange_items(dx, dl);
    } else {
        grow_item(editor_tab, dx, dy);
        move_grow_item(lower_header, 0, dy, dx, 0);
        // The hidden tab still follows the width, so that it fits when it is shown again.
        grow_item(lower_tab, dx, 0);
        end_move_grow();
        editor->arrange_items(dx, dy);
        assignment_tab->arrange_items(dx, 0);
    }
    redraw_item(lower_header);
}

void amendry_pal::draw_user_item(UInt16 item, DGMessageData data) {
    if (item != lower_header) return;
    paint_palette_header(reinterpret_cast<const DGUserUpdateData*>(data), is_item_visible(lower_tab), false,
                         false, dialog_string(dialog_text::existing_revisions_section));
}

// Requires an issue and a layout in front. The link is made before saving, so the saved register
// already contains it.
void amendry_pal::add_revision() {
    folioset& reg = *folioset::instance();
    layout_record* layout = current_layout();
    if (reg.issue_count() == 0 || layout == nullptr) return;
    store_fields();
    revision_record& added = reg.phases(reg.issue_count() - 1).new_revision();
    layout->link_revision(added);
    revision_pages::save_register("Error");
    editor->show_revision(added);
    assignment_tab->add_revision(added);
}

void amendry_pal::revision_deleted(revision_record& revision) {
    if (revision_pages::same_guid(editor->revision_guid(), revision.guid())) editor->clear();
}

void amendry_pal::edit_revision(revision_record& revision) {
    store_fields();
    editor->show_revision(revision);
}

// Has to run before the editor receives another revision, as add_revision and edit_revision do.
void amendry_pal::store_fields() {
    revision_record* shown = nullptr;
    if (!editor->revision_exists(shown)) return;
    editor->read_fields(*shown);
    assignment_tab->update_revision(*shown);
}

// The interface declares this pure virtual, so a body is required although the palette does
// nothing here.
void amendry_pal::issue_deleted(issue_record) {}
