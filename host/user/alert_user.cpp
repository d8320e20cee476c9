/*
 * Answers alerts from a queue of scripted button presses and logs the outcome. The dialog manager
 * calls the driver object, which hands the request to the alert_user in the host state. There
 * respond() uses up at most one queued answer per alert, and falls back to button 1 with a report
 * line when that answer is missing or names no shown button.
 */
#include "host/user/alert_user.h"

#include <cstdio>

#include <unistd.h>

#include "host/host_state.h"

namespace host {
namespace {

// The range test must come first: button 0 would otherwise become a huge index in the cast.
bool names_a_button(const DG::alert_request& alert, Int16 button) {
    return button >= 1 && button <= 3 && alert.buttons[std::size_t(button - 1)].has_value();
}

// The dialog manager asks the host's user through this driver, installed when the host is loaded.
class scripted_alert_driver : public DG::alert_driver {
public:
    scripted_alert_driver() { DG::set_alert_driver(this); }
    ~scripted_alert_driver() override {
        // Unregisters only itself, so a driver installed in its place later stays installed.
        if (DG::current_alert_driver() == this) DG::set_alert_driver(nullptr);
    }
    Int16 answer_alert(const DG::alert_request& alert) override { return state().alerts.respond(alert); }
};

scripted_alert_driver the_driver;

} // namespace

Int16 alert_user::respond(const DG::alert_request& alert) {
    shown_alert entry{alert, 1, false, {}};
    std::string problem;
    if (answers_.empty()) {
        problem = "no scripted answer";
    } else {
        // The answer leaves the queue even if it turns out to be unusable, so one bad answer
        // cannot spoil the alerts after it.
        const answer wanted = answers_.front();
        answers_.pop_front();
        if (names_a_button(alert, wanted.button)) {
            entry.answer = wanted.button;
            entry.scripted = true;
        } else {
            int buttons = 0;
            for (const auto& button : alert.buttons)
                buttons += button.has_value() ? 1 : 0;
            problem = "the scripted button " + std::to_string(wanted.button) +
                      " is not shown; the alert has " + std::to_string(buttons);
            failed_.push_back({wanted.tag, "alert \"" + alert.heading.value_or("") + "\": " + problem});
        }
    }
    entry.problem = problem;
    if (!entry.scripted) {
        std::string line = "alert \"" + alert.heading.value_or("") + "\": \"" + alert.text.value_or("") +
                           "\": " + problem + "; pressed button 1";
        reports_.push_back(line);
        // On a terminal the user sees it; tests stay quiet.
        if (report_on_terminal_ && ::isatty(STDERR_FILENO))
            std::fprintf(stderr, "velmoran-host: %s\n", line.c_str());
    }
    shown_.push_back(entry);
    return entry.answer;
}

std::vector<std::size_t> alert_user::take_unused() {
    std::vector<std::size_t> tags;
    for (const answer& a : answers_)
        tags.push_back(a.tag);
    answers_.clear();
    return tags;
}

} // namespace host
