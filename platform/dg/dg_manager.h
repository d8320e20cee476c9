// Inside the dialog manager: the one store of open dialogs and the sending of messages. Only the
// platform/dg sources include this.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dg/dg_model.h"

namespace DG {
class dialog_driver;
}

namespace DG::detail {

class manager {
public:
    static manager& instance();

    // Null when no dialog of that id is open.
    dialog_state* dialog(Int16 id);
    // Null when the dialog or the item is missing, or the item is not of `type` (0: any type).
    item_state* item(Int16 dialog_id, Int16 number, Int16 type = 0);

    // Opens a dialog from resource `resource_id` of the active module, with a tab page dialog for
    // every page its tab controls name; 0 when the resource is missing (or no id is free).
    Int16 create(Int16 resource_id, dialog_kind kind, DGDialCallBack callback, DGUserData user_data);
    // Closes the dialog and its tab pages without a message.
    void destroy(Int16 id);

    // Sends a message to the callback of the dialog (of its parent, for a tab page) and logs it; 0
    // when the dialog or its callback is gone. Exceptions of the callback pass through.
    Int16 send(Int16 dialog_id, Int16 message, Int16 item, DGMessageData data);
    // The top dialog of a tab page (the dialog itself otherwise); null when gone.
    dialog_state* root(Int16 dialog_id);

    // Ends a dialog as a non-zero click answer does: a modal dialog is marked to close (its run sends
    // the close message), a modeless dialog or palette gets the close message and is closed now.
    void end(Int16 dialog_id, Int16 result);

    std::vector<Int16> ids() const;
    std::vector<message_record> log;
    std::vector<DGRect> monitors;
    DGMousePosData pointer;
    std::map<GS::Guid, DGRect> palette_places; // client rectangles palettes had when they closed
    dialog_driver* driver = nullptr;
    std::vector<Int16> modal_stack;

    void reset();

private:
    manager();
    Int16 build(Int16 resource_id, dialog_kind kind, DGDialCallBack callback, DGUserData user_data);
    Int16 free_id() const;
    void place_on_screen(dialog_state& dialog);

    std::map<Int16, std::unique_ptr<dialog_state>> dialogs_;
    std::vector<Int16> order_;    // ids in opening order
    std::vector<Int16> building_; // resources being built, outermost first
    Int16 last_id_ = 0;
};

// The screen until a test or the host gives others.
constexpr DGRect default_monitor{0, 0, 1280, 1024};

inline manager& dg() {
    return manager::instance();
}

// Copies `text` into the caller's buffer the way every text query does: with no buffer (or size 0)
// it answers the length; otherwise it copies at most size - 1 characters and a terminator and answers
// how many characters it copied.
Int32 copy_text(const std::string& text, char* buffer, Int32 size);

// The program's and the user's changes of an item's value, kept within what the item takes: false
// when the item has no value of that kind (or the entry or page is out of range).
bool set_long_value(dialog_state& dialog, item_state& item, Int32 value);
bool set_real_value(item_state& item, double value);
// Edits keep at most their length limit.
void set_text_value(item_state& item, const std::string& text);

// A 1-based index with -1 for the last one, as an index into a container of `count`; -1 when none.
Int32 index_of(Int32 index, std::size_t count);

} // namespace DG::detail
