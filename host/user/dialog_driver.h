// The scripted user's side of dialogs: for each modal dialog a test or session script names the
// dialog by resource id and lists what the user does in it, item by item; modeless dialogs and
// palettes are operated on the spot. A modal dialog the script leaves open is closed with Cancel and
// reported, as is every step the user could not do.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

#include "host/user/scripted_answer.h"

namespace host {

// One thing the user does in a dialog.
struct dialog_step {
    enum class action {
        click,        // a button, icon button, user item, check box (toggles) or radio (selects)
        double_click, // a list, list view or tree
        close,        // the close box
        set_text,     // an edit's whole text
        type,         // characters typed into an edit, one by one through its character filter
        set_value,    // an integer edit, date, check box, radio (1), pop-up, push menu or tab control
        set_real,     // a real edit
        select_rows,  // list box or list view rows
        select_tree,  // tree items
        check_tree,   // the check box of one tree item (value)
        select_page,  // a tab control's page
        focus,        // the focus moves to the item
        resize,       // the dialog grows by (value, second)
        help,         // asks for the item's help (the pointer on row `value` of a list); the text is kept in
                      // help_texts()
        paint,        // a user item is painted
        idle,         // one idle message
        point_at,     // the pointer rests on the item, at (value, second)
        inspect,      // the test looks at the dialog: `check` runs with the dialog's id
    };

    action what = action::click;
    Int16 item = 0;
    std::string text;
    Int32 value = 0;
    Int32 second = 0;
    double real = 0.0;
    std::vector<Int32> rows;
    // A step on a tab page: the dialog's tab control and the page's number there (0: the dialog).
    Int16 tab_item = 0;
    Int16 page = 0;
    std::function<void(Int16 dialog_id)> check;

    static dialog_step click(Int16 item);
    static dialog_step double_click(Int16 item);
    static dialog_step close();
    static dialog_step set_text(Int16 item, std::string text);
    static dialog_step type(Int16 item, std::string characters);
    static dialog_step set_value(Int16 item, Int32 value);
    static dialog_step set_real(Int16 item, double value);
    static dialog_step select_rows(Int16 item, std::vector<Int32> rows);
    static dialog_step select_tree(Int16 item, std::vector<Int32> tree_items);
    static dialog_step check_tree(Int16 item, Int32 tree_item);
    static dialog_step select_page(Int16 tab_item, Int16 page);
    static dialog_step focus(Int16 item);
    static dialog_step resize(Int16 width_change, Int16 height_change);
    // The pointer rests on the item, on row `row` of a list (0: on no row).
    static dialog_step help(Int16 item, Int16 row = 0);
    static dialog_step paint(Int16 item);
    static dialog_step idle();
    static dialog_step point_at(Int16 item, Int16 x, Int16 y);
    static dialog_step inspect(std::function<void(Int16 dialog_id)> check);
    // The same step on page `number` of the tab control `tab_item`.
    dialog_step on_page(Int16 tab_item, Int16 number) const;

    // For reports: "click item 4", "type \"ab\" into item 3 on page 1 of item 12".
    std::string describe() const;
};

struct shown_dialog {
    Int16 resource_id = 0;
    // The item that ended it.
    Int16 result = 0;
    // The script had an answer for it.
    bool scripted = false;
    // The script left it open, and the host closed it with Cancel.
    bool cancelled_by_host = false;
};

class dialog_user {
public:
    // Queues what the user does in the next modal dialog made from the resource. Answers are taken in
    // the order they were queued, the first one for the dialog's resource.
    void answer_next(Int16 resource_id, std::vector<dialog_step> steps, std::size_t tag = 0);
    std::size_t pending_answers() const { return answers_.size(); }
    // The answers whose dialog opened but one of whose steps could not be done, in order.
    const std::vector<failed_answer>& failed_answers() const { return failed_; }
    // Whether the report is that of an answer in failed_answers().
    bool reports_failure(std::size_t report) const;
    // The answers still queued, as (resource id, tag), taken off the queue.
    std::vector<std::pair<Int16, std::size_t>> take_unused();
    // Whether a report is also written to a terminal's error stream; off while a session tells every
    // report in its own output.
    void report_on_terminal(bool on) { report_on_terminal_ = on; }
    // Called as each modal dialog opens, before its answer is played: a session tells it then, so that
    // what the answer prints follows it. Empty: nobody is told.
    using open_listener = std::function<void(const shown_dialog& dialog, const std::string& title)>;
    void on_open(open_listener listener) { opened_ = std::move(listener); }
    // Does the steps now in an open dialog or palette; false when one could not be done (reported;
    // the rest are not done).
    bool operate(Int16 dialog_id, const std::vector<dialog_step>& steps);
    // The same in the open dialog made from the resource (the newest); false (reported) for none.
    bool operate_resource(Int16 resource_id, const std::vector<dialog_step>& steps);
    bool operate_palette(const GS::Guid& guid, const std::vector<dialog_step>& steps);
    // The open palette or modeless dialog made from the resource (the newest); 0 when none.
    static Int16 find_modeless(Int16 resource_id);
    // Does the steps now in that palette or modeless dialog; false (reported) for none.
    bool operate_modeless(Int16 resource_id, const std::vector<dialog_step>& steps);

    const std::vector<shown_dialog>& shown() const { return shown_; }
    // The help texts the dialogs gave to help steps, in order.
    const std::vector<std::string>& help_texts() const { return help_texts_; }
    // What the host reported: unanswered dialogs and steps that could not be done, one line each.
    const std::vector<std::string>& reports() const { return reports_; }
    // Forgets answers, logs and reports.
    void reset();

    // The dialog manager's side: play the modal dialog's answer, or leave it to be cancelled.
    void play_modal(Int16 dialog_id);
    void unanswered(Int16 dialog_id, Int16 resource_id, Int16 result);

private:
    struct answer {
        Int16 resource_id;
        std::vector<dialog_step> steps;
        std::size_t tag = 0;
    };
    bool run(Int16 dialog_id, const std::vector<dialog_step>& steps);
    bool perform(Int16 dialog_id, const dialog_step& step);
    void report(std::string line);

    std::deque<answer> answers_;
    std::vector<shown_dialog> shown_;
    // The entry in shown_ of each modal dialog being played, by dialog id.
    std::map<Int16, std::size_t> playing_;
    std::vector<std::string> help_texts_;
    std::vector<std::string> reports_;
    std::vector<failed_answer> failed_;
    std::vector<std::size_t> failed_reports_;
    bool report_on_terminal_ = true;
    open_listener opened_;
};

// The host's one scripted dialog user; its driver is installed when the host library is loaded.
dialog_user& dialogs();

} // namespace host
