/*
 * Runs the three pages on which a transmittal is put together: the date, reasons and formats of
 * the release, the layouts it covers, and the recipients with their copies. Each page is filled in
 * initialise and hands its choices to a release_record in store_release; the layouts and
 * recipients pages also have a validate that tells the user what is still lacking. Edits of
 * packages, external layouts and recipients change the register in memory at once, while check
 * marks and copy numbers live only in the controls until the release is stored. Without an issue
 * the pages start disabled.
 */
#include "dialogs/transmittal_pages.h"

#include <set>

#include "platform/dg/dg_list.h"
#include "platform/gsroot/ti.h"

#include "framework/language_file.h"
#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

#include "register/records/folioset.h"
#include "register/records/layout_record.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/release_record.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/enter_text_dlg.h"
#include "dialogs/transmittal_texts.h"

using namespace Archi_frame;

namespace {

bool has_issue() {
    return folioset::instance()->issue_count() > 0;
}

void set_enabled(Archi_dialog& page, std::initializer_list<Int16> items, bool on) {
    for (Int16 item : items)
        on ? (void)page.enable_item(item) : (void)page.disable_item(item);
}

Int32 inform(const std::string& text, const std::string& first, const std::string& second) {
    // The answer is the number of the pressed button; callers with a choice compare it with 1, the
    // first button. For a plain notice they pass an empty second text.
    Archi_notify alert(Archi_notify::information_kind, the_application.full_name());
    return alert.ask(Archi_notify::information_kind, the_application.full_name(), text, first, second, "");
}

} // namespace

// --- Release page. ---

namespace release_item {
constexpr Int16 date = 2;
constexpr Int16 reasons[] = {4, 5, 6};
constexpr Int16 formats[] = {8, 9, 10};
} // namespace release_item

release_tabpage_dlg::release_tabpage_dlg(Archi_dialog* parent)
    : Archi_tabpage(UInt16(32408 + language_offset), 20, 1) {
    (void)parent;
}

void release_tabpage_dlg::initialise(DGMessageData) {
    for (Int16 item : release_item::reasons)
        fill_popup(item, "reason");
    for (Int16 item : release_item::formats)
        fill_popup(item, "format");
    // The date starts as the current time; store_release reads it back from the same item, so a
    // date the user sets replaces it.
    set_item_long(release_item::date, Int32(TIGetTime()));
    if (!has_issue()) enable_all(false);
}

void release_tabpage_dlg::enable_all(bool on) {
    // The date, the three reason popups and the three format popups.
    set_enabled(*this, {2, 4, 5, 6, 8, 9, 10}, on);
}

void release_tabpage_dlg::allow_editing() {
    // Without an issue this does nothing and leaves the items as they are, whereas refresh_enabled
    // would turn them off.
    if (has_issue()) enable_all(true);
}
void release_tabpage_dlg::forbid_editing() {
    enable_all(false);
}
void release_tabpage_dlg::enable_editing() {
    // Turns the items on without asking for an issue, unlike allow_editing.
    enable_all(true);
}
void release_tabpage_dlg::refresh_enabled() {
    enable_all(has_issue());
}

void release_tabpage_dlg::fill_popup(Int16 item, const std::string& kind) {
    // Whatever does not contain "reason", in any letter case, is treated as a format.
    const bool reasons = to_lower(kind).find("reason") != std::string::npos;
    const std::string texts = reasons ? "reasons" : "formats";
    const std::string keys = reasons ? "reasonKeys" : "formatKeys";
    const std::string count = reasons ? "nReasons" : "nFormats";
    Archi_library* library = Archi_environment::current_library();
    std::unique_ptr<Archi_libpart_definition> part =
        library != nullptr ? library->definition_by_name(wide_from_narrow("ZOLEK_Language")) : nullptr;
    // The entries come from the library's language part; without it the popup gets none, not even
    // the one for no selection.
    if (part == nullptr) return;
    // Row 0 serves as the fallback when there is no language file or when none of the part's rows
    // names the current language.
    Int32 row = 0;
    if (Archi_language_file* language = the_application.language_file()) {
        const std::string current = to_lower(narrow_from_wide(language->current_language()));
        const Int32 rows = part->get_row_count("languageIndex");
        for (Int32 r = 0; r < rows; ++r)
            if (to_lower(narrow_from_wide(part->get_string("languageIndex", r, 0))) == current) {
                row = r;
                break;
            }
    }
    // The number of entries is read from the row of the chosen language, so the languages may
    // differ in how many they offer.
    for (Int32 k = 0; part->get_integer(count, row, 0) > k; ++k) {
        const std::string text = narrow_from_wide(part->get_string(texts, row, k));
        const std::string key = narrow_from_wide(part->get_string(keys, row, k));
        // The entry carries the first byte of its key as user data; an empty key gives 0. The cast
        // to UInt8 keeps a byte above 127 positive, for example 196 instead of -60.
        popup_insert(item, text, -2, key.empty() ? 0 : DGUserData(UInt8(key[0])));
    }
    // Inserted at position 1 after the others, so it heads the popup and is selected at first. Its
    // user data 0 makes store_release pass over it.
    popup_insert(item, dialog_string(transmittal_text::no_selection), 1, 0);
    popup_select(item, 1);
}

void release_tabpage_dlg::store_release(release_record& release) {
    release.set_date(UInt32(item_long(release_item::date)));
    // The old keys are dropped first, so storing into the same release twice does not double them.
    release.format_keys().clear();
    release.reason_keys().clear();
    // Ascending as signed bytes, each key once.
    const auto collect = [this](const Int16(&items)[3]) {
        std::set<signed char> keys;
        for (Int16 item : items) {
            const Int16 entry = popup_selected(item);
            // An entry of 0 means that nothing is selected and gives key 0, which is left out like
            // the entry for no selection.
            const Int32 key = entry > 0 ? popup_user_data(item, entry) : 0;
            // User data 196 becomes -60 here and so sorts before 65; the cast to UInt8 when the
            // keys are stored turns it back into 196. Two popups with the same choice yield one
            // key.
            if (key != 0) keys.insert(static_cast<signed char>(key));
        }
        return keys;
    };
    for (signed char key : collect(release_item::reasons))
        release.reason_keys().push_back(UInt8(key));
    for (signed char key : collect(release_item::formats))
        release.format_keys().push_back(UInt8(key));
}

// --- Layouts page. ---

namespace layouts_item {
constexpr Int16 tree_view = 2;
constexpr Int16 current_revisions = 3;
constexpr Int16 package = 4;
constexpr Int16 packages = 5;
constexpr Int16 custom = 6;
constexpr Int16 save_package = 7;
constexpr Int16 add_external = 9;
constexpr Int16 edit_external = 10;
constexpr Int16 delete_external = 11;
} // namespace layouts_item

layouts_tabpage_dlg::layouts_tabpage_dlg(Archi_dialog* parent)
    : Archi_tabpage(UInt16(32409 + language_offset), 16, 1) {
    (void)parent;
}

layouts_tabpage_dlg::~layouts_tabpage_dlg() = default;

void layouts_tabpage_dlg::create_controls(DGMessageData) {
    // The tree is bound to this dialog's id, so it is made here, before initialise fills it, and
    // dropped in dialog_closed. The other methods that use it allow for a null tree.
    layout_tree = std::make_unique<layout_tree_dlg_item>(dialog_id(), layouts_item::tree_view, true);
}

void layouts_tabpage_dlg::dialog_closed(UInt16) {
    layout_tree.reset();
}

void layouts_tabpage_dlg::initialise(DGMessageData) {
    if (layout_tree == nullptr) return;
    // The tree is rebuilt before layouts are checked in it, and refresh_enabled comes last because
    // it reads the popup's entry count and the tree's selection.
    layout_tree->rebuild();
    layout_tree->show_unreleased_icons();
    layout_tree->expand_all();
    select_current_revisions();
    fill_package_popup();
    refresh_enabled();
}

void layouts_tabpage_dlg::select_current_revisions() {
    // The check marks are replaced by the layouts that have unreleased revisions, and the radio
    // button is set to match, so this serves both the opening of the page and a click on that
    // button.
    std::vector<Int32> layouts;
    for (const layout_record& layout : folioset::instance()->layout_list())
        if (layout.has_unreleased_revisions()) layouts.push_back(layout.index());
    if (layout_tree != nullptr) layout_tree->set_checked_layouts(layouts);
    select_radio(layouts_item::current_revisions);
}

void layouts_tabpage_dlg::fill_package_popup() {
    // Entry 0 stands for all entries, so the popup is emptied before it is filled.
    popup_delete(layouts_item::packages, 0);
    for (const package_record& package : folioset::instance()->package_list())
        popup_insert(layouts_item::packages, package.name(), -2, DGUserData(package.index()));
}

void layouts_tabpage_dlg::apply_package() {
    folioset& reg = *folioset::instance();
    const Int16 entry = popup_selected(layouts_item::packages);
    // With nothing selected in the popup the check marks stay as they were.
    if (entry <= 0) return;
    const Int32 index = popup_user_data(layouts_item::packages, entry);
    if (index < 0 || index >= Int32(reg.package_list().size()) || layout_tree == nullptr) return;
    layout_tree->set_checked_layouts(reg.packages(index).layout_indexes());
    // Choosing an entry in the popup also moves the radio choice to the package button, since both
    // items lead here.
    select_radio(layouts_item::package);
}

void layouts_tabpage_dlg::refresh_enabled() {
    using namespace layouts_item;
    if (has_issue() && editable) {
        set_enabled(*this, {tree_view, current_revisions, custom, save_package, add_external}, true);
        // The package button is of use only when the popup has something to choose.
        set_enabled(*this, {package, packages}, popup_item_count(packages) > 0);
        const layout_record* layout = selected_layout();
        // Only external layouts, those of type 1, may be edited or deleted here; a project layout
        // or no selection turns both buttons off.
        set_enabled(*this, {edit_external, delete_external}, layout != nullptr && layout->type() == 1);
    } else {
        set_enabled(*this,
                    {tree_view, current_revisions, package, packages, custom, save_package, add_external,
                     edit_external, delete_external},
                    false);
    }
}

void layouts_tabpage_dlg::allow_editing() {
    editable = true;
    refresh_enabled();
}

void layouts_tabpage_dlg::forbid_editing() {
    using namespace layouts_item;
    set_enabled(*this,
                {tree_view, current_revisions, package, packages, custom, save_package, add_external,
                 edit_external, delete_external},
                false);
    // With the flag off, later calls of refresh_enabled, such as after a new tree selection, keep
    // the page disabled until allow_editing sets it again.
    editable = false;
}

layout_record* layouts_tabpage_dlg::selected_layout() const {
    if (layout_tree == nullptr) return nullptr;
    const Int32 item = layout_tree->selected_item();
    if (item == -1) return nullptr;
    const Int32 index = layout_tree->item_user_data(item);
    folioset& reg = *folioset::instance();
    // An item whose user data is not an index of the layout list gives null, so callers need only
    // the one test. The pointer leads into the register, and changes made through it take effect
    // there at once.
    if (index < 0 || index >= Int32(reg.layout_list().size())) return nullptr;
    return &reg.layouts(index);
}

void layouts_tabpage_dlg::item_changed(UInt16 item, DGMessageData) {
    switch (item) {
    case layouts_item::tree_view:
        // The edit and delete buttons depend on the selected item, so they follow it.
        refresh_enabled();
        break;
    case layouts_item::current_revisions:
        select_current_revisions();
        break;
    case layouts_item::package:
    case layouts_item::packages:
        apply_package();
        break;
    default:
        break;
    }
}

Int16 layouts_tabpage_dlg::item_clicked(UInt16 item, DGMessageData data) {
    switch (item) {
    case layouts_item::tree_view:
        // For the tree the message data is the clicked item. Toggling by hand means that the
        // checks need no longer match a package or the current revisions, so the choice becomes
        // custom.
        if (layout_tree != nullptr && layout_tree->is_enabled(Int32(data))) {
            layout_tree->toggle_item(Int32(data));
            select_radio(layouts_item::custom);
        }
        return 0;
    case layouts_item::save_package:
        save_package_clicked();
        break;
    case layouts_item::add_external:
        add_external_clicked();
        break;
    case layouts_item::edit_external:
        edit_external_clicked();
        break;
    case layouts_item::delete_external:
        delete_external_clicked();
        break;
    default:
        break;
    }
    // The button clicks also go on to the base class, which decides the answer; only the tree's
    // clicks end above with 0.
    return Archi_tabpage::item_clicked(item, data);
}

void layouts_tabpage_dlg::item_double_clicked(UInt16 item, DGMessageData) {
    // edit_external_clicked does its own test, so a double click on a layout that is not external
    // does nothing.
    if (item == layouts_item::tree_view) edit_external_clicked();
}

bool layouts_tabpage_dlg::validate() const {
    std::vector<Int32> layouts;
    if (layout_tree != nullptr) layout_tree->checked_layouts(layouts);
    if (!layouts.empty()) return true;
    // A page without its tree counts as one with nothing checked and gets the same message.
    inform(dialog_string(transmittal_text::no_layouts), dialog_string(dialog_text::ok), "");
    return false;
}

void layouts_tabpage_dlg::store_release(release_record& release) {
    std::vector<Int32> layouts;
    if (layout_tree != nullptr) layout_tree->checked_layouts(layouts);
    release.add_layouts(layouts);
}

void layouts_tabpage_dlg::save_package_clicked() {
    enter_text_dlg dialog(enter_text_dlg::package_title);
    if (!dialog.run()) return;
    std::vector<Int32> layouts;
    // The checks are read once the name is confirmed; cancelling the dialog leaves packages and
    // popup untouched.
    if (layout_tree != nullptr) layout_tree->checked_layouts(layouts);
    folioset& reg = *folioset::instance();
    const std::string wanted = to_lower(dialog.text());
    for (package_record& package : reg.package_list()) {
        if (to_lower(package.name()) != wanted) continue;
        if (inform(dialog_string(transmittal_text::package_exists),
                   dialog_string(transmittal_text::overwrite), dialog_string(dialog_text::cancel)) == 1) {
            // The package keeps its name and index; only its layouts change.
            package_record replaced(package.name(), layouts);
            // The popup entries refer to packages by index, so the replacement has to keep the old
            // one.
            replaced.set_index(package.index());
            if (package.deleted()) replaced.mark_deleted();
            package = replaced;
            select_package_entry(package);
        }
        // Left here whether the user overwrote or declined, so no second package with the same
        // name is added.
        return;
    }
    reg.package_list().push_back(package_record(dialog.text(), layouts));
    package_record& added = reg.package_list().back();
    // The index is the position in the list, so the third package gets 2; apply_package relies on
    // this when it calls packages(index).
    added.set_index(Int32(reg.package_list().size()) - 1);
    popup_insert(layouts_item::packages, added.name(), -2, DGUserData(added.index()));
    select_package_entry(added);
}

void layouts_tabpage_dlg::select_package_entry(const package_record& package) {
    const Int32 count = popup_item_count(layouts_item::packages);
    for (Int16 entry = 1; entry <= count; ++entry)
        if (popup_user_data(layouts_item::packages, entry) == package.index()) {
            popup_select(layouts_item::packages, entry);
            break;
        }
    // The enabled state comes first, because the package button is disabled while the popup is
    // empty and the first saved package has just filled it.
    refresh_enabled();
    select_radio(layouts_item::package);
}

void layouts_tabpage_dlg::add_external_clicked() {
    external_layout_dlg dialog(external_layout_dlg::new_layout);
    if (!dialog.run()) return;
    folioset& reg = *folioset::instance();
    layout_record& layout =
        add_external_layout(reg.layout_list(false), dialog.title(), dialog.reference(), dialog.revision());
    // The revision is kept as the base code too, since edit_external_clicked reads it from there.
    layout.set_base_code(dialog.revision());
    // The layout is in the register by now; without a tree only its display is left out.
    if (layout_tree == nullptr) return;
    const Int32 item = layout_tree->add_external_layout(layout_tree->external_folder(), layout);
    layout_tree->expand_item(item);
    // The new item becomes the selection, so the refresh that follows judges the edit and delete
    // buttons by the new layout.
    layout_tree->select_item(item);
    refresh_enabled();
}

void layouts_tabpage_dlg::edit_external_clicked() {
    layout_record* layout = selected_layout();
    // Reached from the button and from a double click, so the type is tested here and not only
    // through the enabled state.
    if (layout == nullptr || layout->type() != 1) return;
    external_layout_dlg dialog(external_layout_dlg::edit_layout);
    // The dialog starts with the layout's present values and the layout is written only after run
    // answers true, so cancelling changes nothing.
    dialog.reference_text = layout->reference();
    dialog.title_text = layout->title();
    dialog.revision_text = layout->base_code();
    if (!dialog.run()) return;
    layout->set_reference(dialog.reference());
    layout->set_title(dialog.title());
    layout->set_base_code(dialog.revision());
    // The tree needs no test of its own: selected_layout would have given null without it.
    layout_tree->set_item_text(layout_tree->selected_item(), layout->display_name());
}

void layouts_tabpage_dlg::delete_external_clicked() {
    layout_record* layout = selected_layout();
    if (layout == nullptr || layout->type() != 1) return;
    layout_tree->delete_item(layout_tree->selected_item());
    // The record is marked and stays in the list, so the indexes that the other tree items and the
    // packages hold remain valid.
    layout->mark_deleted();
    refresh_enabled();
}

// --- Recipients page. ---

namespace recipients_item {
constexpr Int16 copies = 3;
constexpr Int16 list = 4;
constexpr Int16 add = 5;
constexpr Int16 edit = 6;
constexpr Int16 remove = 7;
} // namespace recipients_item

namespace {
// The number of the list's third tab field. The copies control's item number is 3 as well, but the
// two count different things.
constexpr Int16 copies_field = 3;
} // namespace

recipients_tabpage_dlg::recipients_tabpage_dlg(Archi_dialog* parent)
    : Archi_tabpage(UInt16(32410 + language_offset), 12, 1) {
    (void)parent;
}

bool recipients_tabpage_dlg::is_number(const std::string& text) {
    // Digits with an optional leading minus pass: "12" and "-3" do, "12a" and "1-2" do not. An
    // empty text and a lone "-" pass too, and number_value turns both into 0. The cast to UInt8 is
    // needed because isdigit is not defined for negative values.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(std::isdigit(UInt8(text[i])) || (i == 0 && text[i] == '-'))) return false;
    return true;
}

Int32 recipients_tabpage_dlg::number_value(const std::string& text) {
    return text.empty() || text == "-" ? 0 : Int32(std::strtol(text.c_str(), nullptr, 10));
}

Int16 recipients_tabpage_dlg::row_count() const {
    return DGListGetItemCount(Int16(dialog_id()), recipients_item::list);
}
Int16 recipients_tabpage_dlg::selected_row() const {
    // Rows count from 1; the callers take 0 as no selection.
    return DGListGetSelected(Int16(dialog_id()), recipients_item::list, 1);
}

std::string recipients_tabpage_dlg::cell(Int16 row, Int16 field) const {
    // The buffer starts zeroed, so a cell for which nothing is written reads as an empty text.
    char buffer[256] = {};
    DGListGetTabItemText(Int16(dialog_id()), recipients_item::list, row, field, buffer, sizeof buffer);
    return buffer;
}

// The member hides the function of the same name at file scope, which is why the body calls that
// one with a leading "::".
void recipients_tabpage_dlg::set_enabled(std::initializer_list<Int16> items, bool on) {
    ::set_enabled(*this, items, on);
}

void recipients_tabpage_dlg::initialise(DGMessageData) {
    // The copies control stays hidden until place_copies_field can put it on a selected row.
    hide_item(recipients_item::copies);
    layout_fields();
    fill_list();
    place_copies_field();
    load_copies_field();
    refresh_edit_buttons();
    // This comes last, because refresh_edit_buttons goes by the selection alone and does not ask
    // for an issue.
    if (!has_issue()) set_enabled({4, 5, 6, 7}, false);
}

void recipients_tabpage_dlg::layout_fields() {
    const Int16 id = Int16(dialog_id());
    DGListDeleteItem(id, recipients_item::list, 0);
    DGListSetTabFieldCount(id, recipients_item::list, copies_field);
    // The name, a narrow gap, and the copies at the right edge, where the copies field is put.
    const Int16 width = DGListGetItemWidth(id, recipients_item::list);
    // In a list 300 wide the name runs from 0 to 244, the gap field from 253 to 254 and the copies
    // from 255 to 290.
    DGListTabData fields[3] = {};
    fields[0].begin = 0;
    fields[0].end = Int16(width - 56);
    fields[1].begin = Int16(width - 47);
    fields[1].end = Int16(width - 46);
    fields[2].begin = Int16(width - 45);
    fields[2].end = Int16(width - 10);
    DGListSetTabData(id, recipients_item::list, copies_field, fields);
}

void recipients_tabpage_dlg::fill_list() {
    DGListDeleteItem(Int16(dialog_id()), recipients_item::list, 0);
    // Deleted recipients stay in the register but get no row. Since insert_row writes "0" into the
    // copies field, filling the list anew also resets the numbers entered before.
    for (const recipient_record& recipient : folioset::instance()->recipient_list())
        if (!recipient.deleted()) insert_row(recipient, false);
}

void recipients_tabpage_dlg::insert_row(const recipient_record& recipient, bool select) {
    const Int16 id = Int16(dialog_id());
    const std::string name = to_lower(recipient.name());
    // Starts as the row after the last, for a name that sorts behind all others. Otherwise the row
    // goes before the first greater name: "Beta" added to "Alpha" and "Gamma" becomes row 2.
    Int16 row = Int16(row_count() + 1);
    for (Int16 r = 1; r <= row_count(); ++r)
        if (to_lower(cell(r, 1)) > name) {
            row = r;
            break;
        }
    DGListInsertItem(id, recipients_item::list, row);
    DGListSetTabItemText(id, recipients_item::list, row, 1, recipient.name().c_str());
    DGListSetTabItemText(id, recipients_item::list, row, 3, "0");
    // The row number does not match the register, because the list is sorted and omits deleted
    // recipients; the index stored here is the way back to the record.
    DGListSetItemUserData(id, recipients_item::list, row, DGUserData(recipient.index()));
    if (select) DGListSelectItem(id, recipients_item::list, row);
}

void recipients_tabpage_dlg::place_copies_field() {
    const Int16 row = selected_row();
    if (row == 0) {
        hide_item(recipients_item::copies);
        return;
    }
    const Int16 id = Int16(dialog_id());
    // Drawing is off while the control is moved onto the selected row, then only that row is
    // redrawn before the control is shown.
    DGListDisableDraw(id, recipients_item::list);
    DGListSetDialItemOnTabField(id, recipients_item::list, copies_field, recipients_item::copies);
    DGListEnableDraw(id, recipients_item::list);
    DGListRedrawItem(id, recipients_item::list, row);
    show_item(recipients_item::copies);
}

void recipients_tabpage_dlg::load_copies_field() {
    const Int16 row = selected_row();
    if (row == 0) return;
    const std::string text = cell(row, 3);
    // A cell that does not hold a number loads as 0.
    set_item_long(recipients_item::copies, is_number(text) ? number_value(text) : 0);
}

void recipients_tabpage_dlg::store_copies_field() {
    const Int16 row = selected_row();
    if (row == 0) return;
    // The list cell is where the number is kept; the control only edits the cell of the selected
    // row. validate and store_release read the cells and do not look at the control.
    DGListSetTabItemText(Int16(dialog_id()), recipients_item::list, row, 3,
                         std::to_string(item_long(recipients_item::copies)).c_str());
}

void recipients_tabpage_dlg::refresh_edit_buttons() {
    set_enabled({recipients_item::edit, recipients_item::remove}, selected_row() != 0);
}

void recipients_tabpage_dlg::allow_editing() {
    // Without an issue the page stays as it is; enable_editing below does not make this test.
    if (!has_issue()) return;
    set_enabled({4, 5}, true);
    // The list and the add button are on by now; edit and remove depend on a selected row.
    refresh_edit_buttons();
}
void recipients_tabpage_dlg::forbid_editing() {
    set_enabled({4, 5, 6, 7}, false);
}
void recipients_tabpage_dlg::enable_editing() {
    set_enabled({4, 5}, true);
    refresh_edit_buttons();
}

void recipients_tabpage_dlg::reload() {
    // The control is hidden before the rows are removed, as it may be lying on one of them.
    hide_item(recipients_item::copies);
    fill_list();
    place_copies_field();
    load_copies_field();
    refresh_edit_buttons();
    set_enabled({4, 5, 6, 7}, has_issue());
}

void recipients_tabpage_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item == recipients_item::copies) {
        // Each change is written to the cell at once, so no number is lost when the selection
        // moves to another row.
        store_copies_field();
    } else if (item == recipients_item::list) {
        // The control is moved to the new row first and then given that row's number.
        place_copies_field();
        load_copies_field();
        refresh_edit_buttons();
    }
}

Int16 recipients_tabpage_dlg::item_clicked(UInt16 item, DGMessageData data) {
    switch (item) {
    case recipients_item::add:
        add_clicked();
        break;
    case recipients_item::edit:
        edit_clicked();
        break;
    case recipients_item::remove:
        delete_clicked();
        break;
    default:
        break;
    }
    return Archi_tabpage::item_clicked(item, data);
}

void recipients_tabpage_dlg::item_double_clicked(UInt16 item, DGMessageData) {
    if (item == recipients_item::list) edit_clicked();
}

bool recipients_tabpage_dlg::name_in_use(const std::string& name, Int32 except) const {
    const std::string wanted = to_lower(name);
    // Deleted recipients do not block a name. The exception is the recipient being renamed, so
    // "Office" may become "OFFICE"; a negative value excepts nobody, as for a new recipient.
    for (const recipient_record& recipient : folioset::instance()->recipient_list())
        if (!recipient.deleted() && to_lower(recipient.name()) == wanted &&
            (except < 0 || recipient.index() != except))
            return true;
    return false;
}

bool recipients_tabpage_dlg::deleted_name_exists(const std::string& name) const {
    const std::string wanted = to_lower(name);
    for (const recipient_record& recipient : folioset::instance()->recipient_list())
        if (recipient.deleted() && to_lower(recipient.name()) == wanted) return true;
    return false;
}

void recipients_tabpage_dlg::restore_deleted(const std::string& name) {
    const std::string wanted = to_lower(name);
    auto& recipients = folioset::instance()->recipient_list();
    // The search runs from the end, so of several deleted recipients with the name the one added
    // last comes back.
    for (std::size_t i = recipients.size(); i-- > 0;) {
        recipient_record& recipient = recipients[i];
        if (!recipient.deleted() || to_lower(recipient.name()) != wanted) continue;
        // A fresh record drops the deleted mark. It keeps the stored spelling of the name, not the
        // one just entered, and the old index, which has to match its place in the list.
        recipient_record restored(recipient.name());
        restored.set_index(recipient.index());
        recipient = restored;
        insert_row(recipient, false);
        return;
    }
}

void recipients_tabpage_dlg::select_row_by_name(const std::string& name) {
    const std::string wanted = to_lower(name);
    for (Int16 r = 1; r <= row_count(); ++r)
        if (to_lower(cell(r, 1)) == wanted) {
            // The control, its number and the buttons are brought in line here directly after the
            // row is selected.
            DGListSelectItem(Int16(dialog_id()), recipients_item::list, r);
            place_copies_field();
            load_copies_field();
            refresh_edit_buttons();
            return;
        }
}

void recipients_tabpage_dlg::add_clicked() {
    enter_text_dlg dialog(enter_text_dlg::new_recipient);
    if (!dialog.run()) return;
    const std::string name = dialog.text();
    // A name already in the list adds nothing; the call at the end then selects the existing row.
    if (name_in_use(name, -1)) {
    } else if (deleted_name_exists(name)) {
        restore_deleted(name);
    } else {
        auto& recipients = folioset::instance()->recipient_list();
        recipients.push_back(recipient_record(name));
        // The index is the position in the list; it stays right because deleting only marks a
        // recipient.
        recipients.back().set_index(Int32(recipients.size()) - 1);
        insert_row(recipients.back(), true);
    }
    // Serves all three cases, so the existing, restored or new recipient ends up selected with the
    // copies field on its row.
    select_row_by_name(name);
}

void recipients_tabpage_dlg::edit_clicked() {
    const Int16 row = selected_row();
    if (row == 0) return;
    enter_text_dlg dialog(enter_text_dlg::edit_recipient);
    dialog.entered_text = cell(row, 1);
    if (!dialog.run()) return;
    const std::string name = dialog.text();
    // The row's user data gives the register's index, which names the recipient both in the search
    // for duplicates and in the renaming below.
    const Int32 index = Int32(DGListGetItemUserData(Int16(dialog_id()), recipients_item::list, row));
    if (name_in_use(name, index)) {
        inform(dialog_string(transmittal_text::recipient_exists), dialog_string(dialog_text::ok), "");
        // The rename is dropped and the recipient that already has the name is shown instead.
        select_row_by_name(name);
    } else if (deleted_name_exists(name)) {
        if (inform(dialog_string(transmittal_text::restore_recipient), dialog_string(dialog_text::ok),
                   dialog_string(dialog_text::cancel)) == 1) {
            // The deleted recipient returns as a row of its own, while the edited one keeps its
            // name.
            restore_deleted(name);
            select_row_by_name(name);
        }
    } else {
        // The row is renamed where it stands; it takes its sorted place when the list is next
        // filled.
        DGListSetTabItemText(Int16(dialog_id()), recipients_item::list, row, 1, name.c_str());
        folioset::instance()->recipients(index).set_name(name);
    }
}

void recipients_tabpage_dlg::delete_clicked() {
    const Int16 row = selected_row();
    if (row == 0) return;
    // The index has to be read before the row is deleted, since it is kept in the row.
    const Int32 index = Int32(DGListGetItemUserData(Int16(dialog_id()), recipients_item::list, row));
    // Marking instead of erasing keeps the indexes in the other rows valid and lets
    // restore_deleted find the recipient again.
    folioset::instance()->recipients(index).mark_deleted();
    DGListDeleteItem(Int16(dialog_id()), recipients_item::list, row);
    refresh_edit_buttons();
}

bool recipients_tabpage_dlg::validate() const {
    if (row_count() == 0) {
        inform(dialog_string(transmittal_text::no_recipients), dialog_string(dialog_text::ok), "");
        return false;
    }
    for (Int16 r = 1; r <= row_count(); ++r) {
        const std::string text = cell(r, 3);
        // One row with at least one copy is enough; rows at 0 are allowed beside it.
        if (is_number(text) && number_value(text) > 0) return true;
    }
    inform(dialog_string(transmittal_text::no_copies), dialog_string(dialog_text::ok), "");
    return false;
}

void recipients_tabpage_dlg::store_release(release_record& release) {
    for (Int16 r = 1; r <= row_count(); ++r) {
        const std::string text = cell(r, 3);
        // Recipients without a positive number are left out of the release, so 0 copies means not
        // sent.
        if (!is_number(text) || number_value(text) <= 0) continue;
        const Int32 index = Int32(DGListGetItemUserData(Int16(dialog_id()), recipients_item::list, r));
        // The copies are filed under the register's index and not the row, so the sorting of the
        // list does not matter.
        release.set_copies_by_index(index, number_value(text));
    }
}
