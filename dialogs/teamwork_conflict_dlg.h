// The changes a teamwork merge refused, listed for the user: each message with an icon that marks it
// as a heading (a warning sign) or as one of the detail lines under it, and the full text of the
// selected message below the list. The user acknowledges with "Continue"; nothing is changed.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_list_box.h"

#include "register/merge/conflict_message.h"

class teamwork_conflict_dlg : public Archi_frame::Archi_dialog {
public:
    // The icons of the list's lines.
    static constexpr Int16 heading_icon = 32437;
    static constexpr Int16 detail_icon = 32438;
    static constexpr Int16 last_detail_icon = 32439;

    teamwork_conflict_dlg();
    ~teamwork_conflict_dlg() override;

    std::string name() const override { return "Teamwork Conflict Dialog"; }
    void initialise(DGMessageData data) override;
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_grown(UInt16 width_change, UInt16 height_change) override;

    // Shows a copy of the messages in the dialog, modally.
    void show_conflicts(const conflict_list& conflicts);

    // The icon of message i of the list: the heading's for a code of 0 (or less), otherwise a detail's,
    // the last one's where the group of details ends.
    static Int16 icon_of(const conflict_list& messages, std::size_t i);

private:
    void lay_out_fields();
    void show_selected_text();

    std::unique_ptr<Archi_frame::Archi_list_box> list;
    conflict_list messages;
};
