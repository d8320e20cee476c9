/*
 * Plays scripted user actions on dialogs and palettes and records how each went. A modal dialog
 * reaches play_modal() through the driver, which picks the queued steps for its resource id; the
 * operate functions run steps on dialogs that are already open. Both ways lead through run(),
 * which stops at the first step that fails, and perform(), which turns one step into one dialog
 * manager call. The lists of shown dialogs and reports only grow between resets, because other
 * members keep indexes into them.
 */
#include "host/user/dialog_driver.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_model.h"
#include "platform/dg/dg_user.h"

namespace host {
namespace {

// The dialog manager asks the host's user through this driver, installed when the host is loaded.
class scripted_dialog_driver : public DG::dialog_driver {
public:
    scripted_dialog_driver() { DG::set_dialog_driver(this); }
    ~scripted_dialog_driver() override {
        // Another driver may have been installed since; that one must not be removed here.
        if (DG::current_dialog_driver() == this) DG::set_dialog_driver(nullptr);
    }
    void play_modal(Int16 dialog_id) override { dialogs().play_modal(dialog_id); }
    void unanswered(Int16 dialog_id, Int16 resource_id, Int16 result) override {
        dialogs().unanswered(dialog_id, resource_id, result);
    }
};

scripted_dialog_driver the_driver;

std::string item_words(Int16 item) {
    return "item " + std::to_string(item);
}

// Joins the numbers with commas and no spaces: rows 2, 5 and 7 give "2,5,7", an empty list gives
// an empty string.
std::string rows_text(const std::vector<Int32>& rows) {
    std::string text;
    for (Int32 row : rows)
        text += (text.empty() ? "" : ",") + std::to_string(row);
    return text;
}

} // namespace

dialog_user& dialogs() {
    // Made at the first call, so code that runs during static initialization can use it whatever
    // the order of the source files.
    static dialog_user the_user;
    return the_user;
}

// Most other factories start from this one and then replace the action, so a field set here
// reaches them too.
dialog_step dialog_step::click(Int16 item) {
    dialog_step s;
    s.what = action::click;
    s.item = item;
    return s;
}

dialog_step dialog_step::double_click(Int16 item) {
    dialog_step s = click(item);
    s.what = action::double_click;
    return s;
}

dialog_step dialog_step::close() {
    dialog_step s;
    s.what = action::close;
    return s;
}

dialog_step dialog_step::set_text(Int16 item, std::string text) {
    dialog_step s = click(item);
    s.what = action::set_text;
    s.text = std::move(text);
    return s;
}

dialog_step dialog_step::type(Int16 item, std::string characters) {
    // Shares the text field with set_text; only the action tells perform() whether to replace the
    // text or to type the characters.
    dialog_step s = set_text(item, std::move(characters));
    s.what = action::type;
    return s;
}

dialog_step dialog_step::set_value(Int16 item, Int32 value) {
    dialog_step s = click(item);
    s.what = action::set_value;
    s.value = value;
    return s;
}

dialog_step dialog_step::set_real(Int16 item, double value) {
    dialog_step s = click(item);
    s.what = action::set_real;
    s.real = value;
    return s;
}

dialog_step dialog_step::select_rows(Int16 item, std::vector<Int32> rows) {
    dialog_step s = click(item);
    s.what = action::select_rows;
    s.rows = std::move(rows);
    return s;
}

dialog_step dialog_step::select_tree(Int16 item, std::vector<Int32> tree_items) {
    // Tree items travel in the rows field, which is why describe() and perform() read rows for
    // both kinds of selection.
    dialog_step s = select_rows(item, std::move(tree_items));
    s.what = action::select_tree;
    return s;
}

dialog_step dialog_step::check_tree(Int16 item, Int32 tree_item) {
    // The tree item whose check box is clicked is carried in value; item stays the tree control
    // itself.
    dialog_step s = set_value(item, tree_item);
    s.what = action::check_tree;
    return s;
}

dialog_step dialog_step::select_page(Int16 tab_item, Int16 page) {
    // Here the tab control is the step's item and the page its value. The tab_item and page fields
    // stay unset, since they say where a step takes place, not which page it shows.
    dialog_step s = set_value(tab_item, page);
    s.what = action::select_page;
    return s;
}

dialog_step dialog_step::focus(Int16 item) {
    dialog_step s = click(item);
    s.what = action::focus;
    return s;
}

dialog_step dialog_step::resize(Int16 width_change, Int16 height_change) {
    dialog_step s;
    s.what = action::resize;
    // Width goes into value and height into second; point_at() stores x and y in the same two
    // fields.
    s.value = width_change;
    s.second = height_change;
    return s;
}

dialog_step dialog_step::help(Int16 item, Int16 row) {
    dialog_step s = click(item);
    s.what = action::help;
    // Row 0 stands for the item as a whole, and describe() then leaves the row out.
    s.value = row;
    return s;
}

dialog_step dialog_step::paint(Int16 item) {
    dialog_step s = click(item);
    s.what = action::paint;
    return s;
}

dialog_step dialog_step::idle() {
    dialog_step s;
    s.what = action::idle;
    return s;
}

dialog_step dialog_step::point_at(Int16 item, Int16 x, Int16 y) {
    dialog_step s = click(item);
    s.what = action::point_at;
    s.value = x;
    s.second = y;
    return s;
}

dialog_step dialog_step::inspect(std::function<void(Int16 dialog_id)> check) {
    dialog_step s;
    s.what = action::inspect;
    s.check = std::move(check);
    return s;
}

// Returns a changed copy, so one step can be reused for several pages. Page 0 means the step acts
// on the dialog itself.
dialog_step dialog_step::on_page(Int16 tab, Int16 number) const {
    dialog_step s = *this;
    s.tab_item = tab;
    s.page = number;
    return s;
}

std::string dialog_step::describe() const {
    std::string text;
    switch (what) {
    case action::click:
        text = "click " + item_words(item);
        break;
    case action::double_click:
        text = "double-click " + item_words(item);
        break;
    case action::close:
        text = "close the dialog";
        break;
    case action::set_text:
        // The local variable hides the member of the same name, so the step's own text needs
        // this->.
        text = "set the text of " + item_words(item) + " to \"" + this->text + "\"";
        break;
    case action::type:
        text = "type \"" + this->text + "\" into " + item_words(item);
        break;
    case action::set_value:
        text = "set " + item_words(item) + " to " + std::to_string(value);
        break;
    case action::set_real:
        // std::to_string writes six decimals, so 2.5 appears as 2.500000 in a report.
        text = "set " + item_words(item) + " to " + std::to_string(real);
        break;
    case action::select_rows:
        text = "select rows " + rows_text(rows) + " of " + item_words(item);
        break;
    case action::select_tree:
        text = "select tree items " + rows_text(rows) + " of " + item_words(item);
        break;
    case action::check_tree:
        text = "click the check box of tree item " + std::to_string(value) + " of " + item_words(item);
        break;
    case action::select_page:
        text = "show page " + std::to_string(value) + " of " + item_words(item);
        break;
    case action::focus:
        text = "focus " + item_words(item);
        break;
    case action::resize:
        text = "resize by " + std::to_string(value) + ", " + std::to_string(second);
        break;
    case action::help:
        text = "ask for the help of " +
               (value != 0 ? "row " + std::to_string(value) + " of " : std::string()) + item_words(item);
        break;
    case action::paint:
        text = "paint " + item_words(item);
        break;
    case action::idle:
        text = "wait idle";
        break;
    case action::point_at:
        text = "point at " + item_words(item);
        break;
    case action::inspect:
        text = "inspect the dialog";
        break;
    }
    // A click on item 4 with tab item 10 and page 2 reads "click item 4 on page 2 of item 10".
    if (page != 0) text += " on page " + std::to_string(page) + " of " + item_words(tab_item);
    return text;
}

void dialog_user::answer_next(Int16 resource_id, std::vector<dialog_step> steps, std::size_t tag) {
    answers_.push_back(answer{resource_id, std::move(steps), tag});
}

// The argument is an index into the reports; failed_reports_ holds the indexes of those lines that
// came from a scripted answer that failed.
bool dialog_user::reports_failure(std::size_t report) const {
    return std::find(failed_reports_.begin(), failed_reports_.end(), report) != failed_reports_.end();
}

std::vector<std::pair<Int16, std::size_t>> dialog_user::take_unused() {
    std::vector<std::pair<Int16, std::size_t>> unused;
    for (const answer& a : answers_)
        unused.emplace_back(a.resource_id, a.tag);
    answers_.clear();
    return unused;
}

// The lists are emptied together because playing_ holds indexes into shown_ and failed_reports_
// holds indexes into reports_; clearing just one of a pair would leave indexes to entries that are
// gone. The opened_ callback and the terminal setting are kept.
void dialog_user::reset() {
    answers_.clear();
    shown_.clear();
    playing_.clear();
    help_texts_.clear();
    reports_.clear();
    failed_.clear();
    failed_reports_.clear();
}

void dialog_user::report(std::string line) {
    // On a terminal the user sees it; tests stay quiet.
    if (report_on_terminal_ && ::isatty(STDERR_FILENO))
        std::fprintf(stderr, "velmoran-host: %s\n", line.c_str());
    // Comes last because the move empties the line that was just printed.
    reports_.push_back(std::move(line));
}

// Runs while the modal dialog is open. A step may itself open another modal dialog and so enter
// this function again before run() returns, which is why the state is kept by dialog id and by
// index, not by reference.
void dialog_user::play_modal(Int16 dialog_id) {
    const DG::dialog_state* dialog = DG::find_dialog(dialog_id);
    if (dialog == nullptr) return;
    const Int16 resource_id = dialog->resource_id;
    std::vector<dialog_step> steps;
    bool scripted = false;
    std::size_t tag = 0;
    // Takes the first answer for this resource id, not simply the front one. Answers for different
    // dialogs may thus be queued in any order, while several for the same dialog are used in the
    // order given.
    for (auto it = answers_.begin(); it != answers_.end(); ++it)
        if (it->resource_id == resource_id) {
            // Taken off the queue first: a nested modal dialog takes the answers after it.
            steps = std::move(it->steps);
            tag = it->tag;
            answers_.erase(it);
            scripted = true;
            break;
        }
    shown_.push_back(shown_dialog{resource_id, 0, scripted, false});
    // An index stays right when a nested dialog adds to shown_; a pointer or reference could
    // dangle once the vector grows.
    playing_[dialog_id] = shown_.size() - 1;
    if (opened_) opened_(shown_.back(), dialog->title);
    try {
        // Without an answer the step list is empty and run() succeeds at once, leaving the dialog
        // open.
        if (!run(dialog_id, steps) && scripted) {
            // run() adds its report just before it returns false, so the last line is the one
            // about this failure.
            failed_.push_back({tag, reports_.back()});
            failed_reports_.push_back(reports_.size() - 1);
        }
    } catch (...) {
        // A handler's exception leaves the modal run; the dialog is no longer being played.
        playing_.erase(dialog_id);
        throw;
    }
    // Looked up again because the steps may have ended or removed the dialog, which would make the
    // earlier pointer stale.
    const DG::dialog_state* after = DG::find_dialog(dialog_id);
    // A dialog that is still open keeps its playing_ entry, so that unanswered() can complete the
    // same log entry instead of adding a second one.
    if (after == nullptr || after->ended) {
        if (after != nullptr) shown_[playing_[dialog_id]].result = after->result;
        playing_.erase(dialog_id);
    }
}

// Records a dialog that was closed with Cancel for want of an answer. If play_modal() left it in
// playing_, its existing entry gets the result; otherwise the dialog was not logged yet, so an
// entry is added and announced through opened_.
void dialog_user::unanswered(Int16 dialog_id, Int16 resource_id, Int16 result) {
    auto it = playing_.find(dialog_id);
    if (it == playing_.end()) {
        shown_.push_back(shown_dialog{resource_id, result, false, true});
        const DG::dialog_state* dialog = DG::find_dialog(dialog_id);
        if (opened_) opened_(shown_.back(), dialog != nullptr ? dialog->title : std::string());
    } else {
        shown_[it->second].result = result;
        shown_[it->second].cancelled_by_host = true;
        playing_.erase(it);
    }
    report("dialog " + std::to_string(resource_id) + ": not answered; closed with Cancel");
}

// A failure here shows in the return value and the reports but is not added to failed_, which
// play_modal() fills for queued answers with their tags.
bool dialog_user::operate(Int16 dialog_id, const std::vector<dialog_step>& steps) {
    if (DG::find_dialog(dialog_id) == nullptr) {
        report("dialog id " + std::to_string(dialog_id) + ": not open");
        return false;
    }
    return run(dialog_id, steps);
}

bool dialog_user::operate_resource(Int16 resource_id, const std::vector<dialog_step>& steps) {
    // Id 0 means that no open dialog was found.
    const Int16 id = DGUserFindDialog(resource_id);
    if (id == 0) {
        report("dialog " + std::to_string(resource_id) + ": not open");
        return false;
    }
    return run(id, steps);
}

bool dialog_user::operate_palette(const GS::Guid& guid, const std::vector<dialog_step>& steps) {
    const Int16 id = DGUserFindPalette(guid);
    if (id == 0) {
        report("palette " + guid.ToString() + ": not open");
        return false;
    }
    return run(id, steps);
}

Int16 dialog_user::find_modeless(Int16 resource_id) {
    const Int16 id = DGUserFindDialog(resource_id);
    const DG::dialog_state* dialog = DG::find_dialog(id);
    // The lookup by resource id can also find a modal dialog; that one counts as not found here.
    return dialog != nullptr && dialog->kind != DG::dialog_kind::modal ? id : 0;
}

bool dialog_user::operate_modeless(Int16 resource_id, const std::vector<dialog_step>& steps) {
    const Int16 id = find_modeless(resource_id);
    if (id == 0) {
        report("palette " + std::to_string(resource_id) + ": not open");
        return false;
    }
    return run(id, steps);
}

// Performs the steps in order and gives up at the first that fails, without trying the rest. An
// empty list succeeds, even for a dialog that is not open.
bool dialog_user::run(Int16 dialog_id, const std::vector<dialog_step>& steps) {
    const DG::dialog_state* dialog = DG::find_dialog(dialog_id);
    // Read before the first step, since the dialog may be gone by the time a failure is reported.
    const Int16 resource_id = dialog != nullptr ? dialog->resource_id : 0;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const dialog_step& step = steps[n];
        // Each step may end the dialog, so it is looked up anew every time. If step 1 of 2 closes
        // it, step 2 is reported as not done; if the last step closes it, the run succeeds.
        const DG::dialog_state* now = DG::find_dialog(dialog_id);
        bool done = now != nullptr && !now->ended && perform(dialog_id, step);
        if (!done) {
            report("dialog " + std::to_string(resource_id) + ": step " + std::to_string(n + 1) + " (" +
                   step.describe() + ") could not be done");
            return false;
        }
    }
    return true;
}

bool dialog_user::perform(Int16 dialog_id, const dialog_step& step) {
    using action = dialog_step::action;
    Int16 target = dialog_id;
    if (step.page != 0) {
        // A tab page has a dialog id of its own, and the step's item number is looked up on that
        // page. Id 0 means there is no such page and fails the step.
        target = DGTabControlGetTabPageId(dialog_id, step.tab_item, step.page);
        if (target == 0) return false;
    }
    switch (step.what) {
    case action::click:
        return DGUserClick(target, step.item);
    case action::double_click:
        return DGUserDoubleClick(target, step.item);
    case action::close:
        // Closing, resizing and idling concern the whole dialog, so they use dialog_id even when
        // the step names a page.
        return DGUserClose(dialog_id);
    case action::set_text:
        return DGUserSetText(target, step.item, step.text);
    case action::type:
        return DGUserType(target, step.item, step.text);
    case action::set_value:
        return DGUserSetValue(target, step.item, step.value);
    case action::set_real:
        return DGUserSetReal(target, step.item, step.real);
    case action::select_rows: {
        // Row lists are passed on as Int16, so each number is narrowed here; tree items keep their
        // full Int32 values.
        std::vector<Int16> rows(step.rows.begin(), step.rows.end());
        return DGUserSelectRows(target, step.item, rows);
    }
    case action::select_tree:
        return DGUserSelectTreeItems(target, step.item, step.rows);
    case action::check_tree:
        return DGUserClickTreeCheckBox(target, step.item, step.value);
    case action::select_page:
        return DGUserSelectTabPage(target, step.item, Int16(step.value));
    case action::focus:
        return DGUserFocus(target, step.item);
    case action::resize:
        return DGUserResize(dialog_id, Int16(step.value), Int16(step.second));
    case action::help: {
        std::string text;
        // The help text is stored only when the call succeeds, so a failed request leaves no empty
        // entry behind.
        if (!DGUserHelp(target, step.item, text, Int16(step.value))) return false;
        help_texts_.push_back(text);
        return true;
    }
    case action::paint:
        return DGUserPaint(target, step.item);
    case action::idle:
        return DGUserIdle(dialog_id);
    case action::point_at:
        // The call's outcome is not looked at: pointing counts as done even if nothing reacts.
        DGUserMovePointer(target, step.item, Int16(step.value), Int16(step.second));
        return true;
    case action::inspect:
        // The check gets the page's id when the step names a page. It is tested first because
        // calling an empty std::function throws.
        if (step.check) step.check(target);
        return true;
    }
    return false;
}

} // namespace host
