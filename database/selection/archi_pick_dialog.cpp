/*
 * Lets the user narrow the picks of an Archi_select in a modal list dialog. Opening it fills one
 * row per pick, and the button that ends it writes the marks into the picks before run answers
 * whether it was left without cancelling. Rows count from 1 and picks from 0, so row n stands for
 * pick n - 1.
 */
#include "database/selection/archi_pick_dialog.h"

#include "framework/resource_strings.h"

#include "dialog_base/archi_list_box.h"

#include "database/elements/archi_element.h"
#include "database/selection/archi_select.h"

namespace Archi_frame {
namespace {

constexpr UInt16 pick_list_resource = 32445;
constexpr Int16 all_button = 1, none_button = 2, selected_button = 3, list_item = 4, prompt_item = 5;

} // namespace

Archi_pick_dialog::Archi_pick_dialog(Archi_select& picks)
    : Archi_dialog(UInt16(pick_list_resource + language_offset), false), picks_(picks) {}

Archi_pick_dialog::~Archi_pick_dialog() = default;

void Archi_pick_dialog::initialise(DGMessageData) {
    cancelled_ = false;
    list_ = std::make_unique<Archi_list_box>(dialog_id(), list_item, 1, 0);
    // Has to come before fill_list, which reaches the list through control() and does nothing when
    // it is not found there.
    add_control(list_.get(), false);
    fill_list();
    fill_prompt();
}

Int16 Archi_pick_dialog::item_clicked(UInt16 item, DGMessageData data) {
    switch (item) {
    case all_button:
        picks_.set_marks(true);
        return Int16(item);
    case none_button:
        picks_.set_marks(false);
        cancelled_ = true;
        return Int16(item);
    case selected_button:
        mark_from_list();
        return Int16(item);
    default: {
        // The close box ends the dialog as Cancel does.
        const Int16 answer = Archi_dialog::item_clicked(item, data);
        // Borrows the none button's branch to clear the marks and set cancelled_; the answer stays
        // DG_CANCEL.
        if (answer == DG_CANCEL) item_clicked(none_button, data);
        return answer;
    }
    }
}

bool Archi_pick_dialog::run() {
    cancelled_ = false;
    run_modal();
    return !cancelled_;
}

void Archi_pick_dialog::set_prompt(const std::string& text) {
    prompt_ = text;
    // Before opening, the text is only kept, and initialise shows it through fill_prompt.
    if (is_open()) set_item_text(prompt_item, prompt_);
}

Archi_list_box* Archi_pick_dialog::list_box() {
    return dynamic_cast<Archi_list_box*>(control(list_item));
}

// Jumps from one selected row to the next, unmarking those between: of 5 picks with rows 2 and 4
// selected, 1, 3 and 5 are unmarked.
void Archi_pick_dialog::mark_from_list() {
    Archi_list_box* list = list_box();
    const Int16 count = Int16(picks_.count());
    Int16 row = 1;
    while (row <= count) {
        Int16 selected = list != nullptr ? list->first_selected(row) : Int16(-1);
        // With no further selection, or no list box, count + 1 makes the loop unmark the remaining
        // rows and end.
        if (selected < row || selected > count) selected = Int16(count + 1);
        for (; row < selected; ++row)
            picks_.pick_at(row - 1)->set_mark(false);
        if (selected <= count) picks_.pick_at(selected - 1)->set_mark(true);
        row = Int16(selected + 1);
    }
}

void Archi_pick_dialog::fill_list() {
    Archi_list_box* list = list_box();
    if (list == nullptr) return;
    list->set_size(Int16(picks_.count()), 1);
    for (Int32 i = 0; i < picks_.count(); ++i) {
        const Archi_element* element = picks_.pick_at(i)->element();
        // A pick without an element keeps a blank row, so later rows still match their picks.
        list->set_text(element != nullptr ? element->type_name() + " " + std::to_string(element->get_index())
                                          : "",
                       Int16(i + 1), 1);
    }
}

void Archi_pick_dialog::fill_prompt() {
    set_item_text(prompt_item, prompt_);
}

} // namespace Archi_frame
