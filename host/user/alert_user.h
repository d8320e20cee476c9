// The scripted user's side of alerts: the answers a test or session script gives, in order, and the
// log of every alert shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/dg/dg_alert_driver.h"
#include "platform/gsroot/gs_types.h"

#include "host/user/scripted_answer.h"

namespace host {

struct shown_alert {
    DG::alert_request alert;
    Int16 answer = 1;
    // False when the script had no (usable) answer and the first button was taken.
    bool scripted = false;
    // Why the first button was taken: "no scripted answer", or what was wrong with the scripted one.
    std::string problem;
};

class alert_user {
public:
    // Queues the button the user presses at the next unanswered alert.
    void answer_next(Int16 button, std::size_t tag = 0) { answers_.push_back({button, tag}); }
    std::size_t pending_answers() const { return answers_.size(); }
    // The scripted answers that named a button the alert did not show, in order.
    const std::vector<failed_answer>& failed_answers() const { return failed_; }
    // The tags of the answers still queued, taken off the queue.
    std::vector<std::size_t> take_unused();
    const std::vector<shown_alert>& shown() const { return shown_; }
    // What the host reported about alerts the script left unanswered, one line each.
    const std::vector<std::string>& reports() const { return reports_; }

    // The user's answer: the next scripted one when it names a shown button, else the first button
    // (reported).
    Int16 respond(const DG::alert_request& alert);

    // Whether a report is also written to a terminal's error stream; off while a session tells every
    // alert in its own output.
    void report_on_terminal(bool on) { report_on_terminal_ = on; }

private:
    bool report_on_terminal_ = true;
    struct answer {
        Int16 button;
        std::size_t tag;
    };
    std::deque<answer> answers_;
    std::vector<failed_answer> failed_;
    std::vector<shown_alert> shown_;
    std::vector<std::string> reports_;
};

} // namespace host
