/*
 * Shows the descriptions of the newest issue's revisions that are neither abandoned nor fully
 * released, and turns the user's radio choice into a number. The caller uses ask, which runs the
 * dialog; initialise fills the list, and dialog_closed saves the choice so that ask can return it
 * once the dialog has ended.
 */
#include "dialogs/unreleased_revision_dlg.h"

#include <set>

#include "platform/dg/dg.h"
#include "platform/dg/dg_list.h"
#include "platform/gsroot/gs_memory.h"

#include "framework/resource_strings.h"

#include "register/records/folioset.h"

namespace {
constexpr UInt16 resource_base = 32414;
constexpr Int16 revision_list = 4;
constexpr Int16 move_and_copy = 6;
// A radio group number, not an item number; item 1 is the button that makes ask return the choice.
constexpr Int16 radio_group = 1;
} // namespace

unreleased_revision_dlg::unreleased_revision_dlg()
    : Archi_dialog(UInt16(resource_base + language_offset), false) {}

Int32 unreleased_revision_dlg::ask() {
    // The choice is stored however the dialog closes, so only this test for 1 separates an answer
    // from a cancel.
    return run_modal() == 1 ? choice : 2;
}

void unreleased_revision_dlg::initialise(DGMessageData) {
    // Long descriptions are read in the help of the row under the pointer.
    DGListSetHelpStyle(Int16(dialog_id()), revision_list, 1);
    set_size(450, 328, DG_CLIENT);
    select_radio(move_and_copy);
    folioset& reg = *folioset::instance();
    // Without an issue the index below would be -1; the list then stays empty.
    if (reg.issue_count() == 0) return;
    // Byte order, equal descriptions once.
    std::set<std::string> descriptions;
    for (const revision_record& revision : reg.phases(reg.issue_count() - 1).revisions())
        if (!revision.abandoned() && !revision_fully_released(revision))
            descriptions.insert(revision.description().str());
    for (const std::string& text : descriptions) {
        DGListInsertItem(Int16(dialog_id()), revision_list, -1);
        // The row was added at the end, so the new count is also its number; rows count from 1.
        const Int16 row = DGListGetItemCount(Int16(dialog_id()), revision_list);
        DGListSetTabItemText(Int16(dialog_id()), revision_list, row, 1, text.c_str());
    }
}

Int16 unreleased_revision_dlg::item_help(UInt16 item, DGMessageData data) {
    auto* help = reinterpret_cast<DGHelpData*>(data);
    if (help == nullptr || help->help_type != 0 || item != revision_list || help->row < 1) return 0;
    const Int16 id = Int16(dialog_id());
    // The first call has no buffer and only yields the length; a text of 40 characters then gets
    // 41 bytes, the last for the closing zero.
    const Int32 length = DGListGetTabItemText(id, revision_list, help->row, 1, nullptr, 0);
    GSPtr text = BMAllocatePtr(GSSize(length + 1), ALLOCATE_CLEAR, 0);
    if (text == nullptr) return 0;
    DGListGetTabItemText(id, revision_list, help->row, 1, text, length + 1);
    // Not freed here, as the help record still points to it after the return.
    help->text = text;
    return 1;
}

Int16 unreleased_revision_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (item == 1 || item == 2) return Int16(item);
    return Archi_dialog::item_clicked(item, data);
}

void unreleased_revision_dlg::dialog_closed(UInt16) {
    choice = checked_radio(radio_group) == move_and_copy ? 0 : 1;
}
