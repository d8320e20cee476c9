/*
 * Shows the messages of a refused merge in a two-column list, icon and text, and repeats the
 * selected line in a larger field below. show_conflicts must store the messages before it runs the
 * dialog, because initialise sizes and fills the list from them. Later selection changes only
 * refresh the text field, and a resize lays the columns out anew.
 */
#include "dialogs/teamwork_conflict_dlg.h"

#include "framework/resource_strings.h"

namespace {

constexpr UInt16 resource_base = 32419;
constexpr UInt16 continue_button = 1;
constexpr UInt16 message_list = 3;
constexpr Int16 group_box = 4;
constexpr Int16 full_text = 5;
constexpr Int16 icon_field_width = 20;
// The text field ends this far before the list's right edge, clear of its scroll bar.
constexpr Int16 text_field_margin = 30;

} // namespace

teamwork_conflict_dlg::teamwork_conflict_dlg()
    : Archi_dialog(UInt16(resource_base + language_offset), false) {}

teamwork_conflict_dlg::~teamwork_conflict_dlg() = default;

void teamwork_conflict_dlg::show_conflicts(const conflict_list& conflicts) {
    messages = conflicts;
    run_modal();
}

Int16 teamwork_conflict_dlg::icon_of(const conflict_list& messages, std::size_t i) {
    // The codes 0, 2, 2, 0, 1 give heading, detail, last detail, heading, last detail: a detail is
    // the last when the list ends or the next code is lower.
    if (messages[i].code <= 0) return heading_icon;
    const bool last = i + 1 == messages.size() || messages[i + 1].code < messages[i].code;
    return last ? last_detail_icon : detail_icon;
}

void teamwork_conflict_dlg::initialise(DGMessageData) {
    list =
        std::make_unique<Archi_frame::Archi_list_box>(dialog_id(), message_list, 2, UInt16(messages.size()));
    // tab_field counts the columns from 0, while set_tab_icon and set_text below count rows and
    // columns from 1.
    lay_out_fields();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto row = Int16(i + 1);
        list->set_tab_icon(row, 1, icon_of(messages, i));
        list->set_text(messages[i].text, row, 2);
    }
    if (!messages.empty()) list->select(1);
    show_selected_text();
}

void teamwork_conflict_dlg::lay_out_fields() {
    DGListTabData* icon = list->tab_field(0);
    DGListTabData* text = list->tab_field(1);
    if (icon == nullptr || text == nullptr) return;
    UInt16 width = 0;
    UInt16 height = 0;
    item_size(message_list, width, height);
    icon->begin = 0;
    icon->end = icon_field_width;
    text->begin = icon_field_width;
    // A list 400 wide gives a text column from 20 to 370.
    text->end = Int16(width - text_field_margin);
    list->set_size(-1, -1);
}

void teamwork_conflict_dlg::show_selected_text() {
    const Int16 row = list->first_selected(0);
    std::string text;
    // Without a selected row the text stays empty, which clears the field.
    if (row >= 1 && std::size_t(row) <= messages.size()) list->get_text(text, row, 2);
    set_item_text(full_text, text);
}

void teamwork_conflict_dlg::item_changed(UInt16 item, DGMessageData) {
    // The list exists only once initialise has made it, so an earlier change is ignored.
    if (item == message_list && list) show_selected_text();
}

Int16 teamwork_conflict_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (item == continue_button) return 1;
    return Archi_dialog::item_clicked(item, data);
}

void teamwork_conflict_dlg::dialog_grown(UInt16 width_change, UInt16 height_change) {
    // The changes arrive unsigned; a dialog made 10 narrower brings 65526, which the cast turns
    // back into -10.
    const auto dx = Int16(width_change);
    const auto dy = Int16(height_change);
    begin_move_grow();
    grow_item(message_list, dx, dy);
    move_grow_item(group_box, 0, dy, dx, 0);
    move_grow_item(full_text, 0, dy, dx, 0);
    move_item(continue_button, dx, dy);
    end_move_grow();
    // The text column's end is derived from the list's width, so it has to be worked out again
    // after the list has grown.
    if (list) lay_out_fields();
}
