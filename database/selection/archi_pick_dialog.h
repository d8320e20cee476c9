// The pick-list dialog: the picks of a set in a list, where the user marks all (item 1), none and
// cancels (item 2), or the rows selected in the list (item 3). The marks are read from the set
// afterwards.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"

namespace Archi_frame {

class Archi_list_box;
class Archi_select;

class Archi_pick_dialog : public Archi_dialog {
public:
    // The set is the caller's; its elements' texts fill the list.
    explicit Archi_pick_dialog(Archi_select& picks);
    ~Archi_pick_dialog() override;

    std::string name() const override { return "Pick List Dialog"; }
    void initialise(DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;

    // True unless the user cancelled.
    bool run();
    // The text of static item 5; shown when the dialog opens, and at once while it is open.
    void set_prompt(const std::string& text);
    // Item 4's control; null before the dialog opened.
    Archi_list_box* list_box();
    // Marks the picks of the selected rows and unmarks the others (row r shows pick r - 1).
    void mark_from_list();

protected:
    // The list's rows, one per pick: its element's type name and index.
    virtual void fill_list();
    virtual void fill_prompt();

private:
    Archi_select& picks_;
    // The dialog base keeps controls but does not own them.
    std::unique_ptr<Archi_list_box> list_;
    std::string prompt_;
    bool cancelled_ = false;
};

} // namespace Archi_frame
