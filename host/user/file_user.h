// The scripted user's side of file dialogs: the file and filter a test or session script chooses, in
// order, and the log of every file dialog shown. A file dialog the script has no answer for is
// cancelled, and the host reports it.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dg/dg_file_dialog.h"
#include "platform/gsroot/gs_types.h"

#include "host/user/scripted_answer.h"

namespace host {

struct shown_file_dialog {
    DG::file_dialog_request request;
    // False when the user cancelled it (no scripted answer, or a filter it does not offer).
    bool answered = false;
    DG::file_dialog_answer answer;
};

class file_user {
public:
    // Queues the file (a path of this system; a relative one is taken from the working folder) and the
    // filter (from 0) chosen at the next file dialog.
    void answer_next(const std::string& path, UInt32 filter, std::size_t tag = 0);
    std::size_t pending_answers() const { return answers_.size(); }
    // The scripted answers whose filter the dialog did not offer, in order.
    const std::vector<failed_answer>& failed_answers() const { return failed_; }
    // Whether the report is that of an answer in failed_answers().
    bool reports_failure(std::size_t report) const;
    // The tags of the answers still queued, taken off the queue.
    std::vector<std::size_t> take_unused();
    const std::vector<shown_file_dialog>& shown() const { return shown_; }
    // What the host reported about cancelled file dialogs, one line each.
    const std::vector<std::string>& reports() const { return reports_; }

    // Called as each file dialog opens, before it is answered. Empty: nobody is told.
    using open_listener = std::function<void(const DG::file_dialog_request& request)>;
    void on_open(open_listener listener) { opened_ = std::move(listener); }

    // The next scripted answer when its filter is offered; false (reported) otherwise.
    bool respond(const DG::file_dialog_request& request, DG::file_dialog_answer& answer);
    // Forgets answers, logs and reports.
    void reset();

private:
    std::deque<DG::file_dialog_answer> answers_;
    std::deque<std::size_t> tags_;
    std::vector<failed_answer> failed_;
    std::vector<std::size_t> failed_reports_;
    std::vector<shown_file_dialog> shown_;
    std::vector<std::string> reports_;
    open_listener opened_;
};

// The host's one file user, answering the dialog manager's file dialogs.
file_user& file_dialogs();

} // namespace host
