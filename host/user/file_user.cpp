/*
 * Answers the dialog manager's file dialogs from a queue of scripted choices. A static driver
 * object registers itself and hands each request to the one shared file_user, which takes the
 * oldest answer, checks its filter and logs the outcome. Answers and their tags sit in two queues
 * that must be pushed, popped and cleared together, since only position links them.
 */
#include "host/user/file_user.h"

#include <algorithm>
#include <filesystem>

#include "platform/io/io_posix.h"

namespace host {
namespace {

// The dialog manager asks the host's user through this driver, installed when the host is loaded.
class scripted_file_driver : public DG::file_dialog_driver {
public:
    scripted_file_driver() { DG::set_file_dialog_driver(this); }
    ~scripted_file_driver() override {
        // A driver installed later by someone else stays in place.
        if (DG::current_file_dialog_driver() == this) DG::set_file_dialog_driver(nullptr);
    }
    bool answer_file_dialog(const DG::file_dialog_request& request, DG::file_dialog_answer& answer) override {
        return file_dialogs().respond(request, answer);
    }
};

scripted_file_driver the_driver;

} // namespace

void file_user::answer_next(const std::string& path, UInt32 filter, std::size_t tag) {
    tags_.push_back(tag);
    // With the error code, a path that cannot be made absolute does not throw; it is queued as
    // given.
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    answers_.push_back({error ? path : full.lexically_normal().string(), filter});
    // The module may name the file in an alert; the host shows it as the user wrote it.
    IO::posix::remember_user_path(answers_.back().path);
}

bool file_user::respond(const DG::file_dialog_request& request, DG::file_dialog_answer& answer) {
    // Runs before the queue is looked at, so a listener can still queue the answer for this very
    // dialog.
    if (opened_) opened_(request);
    shown_file_dialog entry{request, false, {}};
    std::string problem;
    if (answers_.empty()) {
        problem = "no scripted answer";
    } else {
        // The answer is used up even when its filter is then refused, so the next dialog gets the
        // next answer.
        entry.answer = answers_.front();
        answers_.pop_front();
        const std::size_t tag = tags_.front();
        tags_.pop_front();
        // Filters count from 0: with three offered, 0 to 2 pass and 3 is refused. A request that
        // lists no filters accepts any number.
        if (!request.filters.empty() && entry.answer.filter >= request.filters.size()) {
            problem = "the scripted filter " + std::to_string(entry.answer.filter) +
                      " is not offered (it has " + std::to_string(request.filters.size()) + ", from 0)";
            failed_.push_back({tag, "file dialog \"" + request.title + "\": " + problem});
            // Holds the index of the report pushed just below, so it must be taken before that
            // push.
            failed_reports_.push_back(reports_.size());
        } else {
            entry.answered = true;
        }
    }
    if (!entry.answered)
        reports_.push_back("file dialog \"" + request.title + "\": " + problem + "; cancelled");
    shown_.push_back(entry);
    if (entry.answered) answer = entry.answer;
    return entry.answered;
}

void file_user::reset() {
    // The listener outlives a reset, so it is moved aside before every member is replaced.
    open_listener kept = std::move(opened_);
    *this = file_user{};
    opened_ = std::move(kept);
}

bool file_user::reports_failure(std::size_t report) const {
    return std::find(failed_reports_.begin(), failed_reports_.end(), report) != failed_reports_.end();
}

std::vector<std::size_t> file_user::take_unused() {
    std::vector<std::size_t> tags(tags_.begin(), tags_.end());
    answers_.clear();
    tags_.clear();
    return tags;
}

// Created on first use, so the driver can reach it whatever the order of static initialisation.
file_user& file_dialogs() {
    static file_user the_user;
    return the_user;
}

} // namespace host
