/*
 * Plays a script of steps against an opened project with the add-on running, and prints what
 * happens. run() reads the whole script, opens the project, starts the module and passes each step
 * to step(); after each it tells new palettes, alerts and report lines, then settles the answers
 * the script had queued. Alerts, dialogs and file dialogs live in objects shared by the whole
 * program whose lists grow, so the session keeps a counter for each list to tell an entry once.
 * Failed steps are counted, and that count decides the exit status and whether the project is
 * saved.
 */
#include "host/cli/session.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/acapi/notification_codes.h"
#include "platform/dg/dg_model.h"
#include "platform/io/io_posix.h"

#include "host/cli/cloud_listing.h"
#include "host/cli/gdl_requests.h"
#include "host/cli/host_text.h"
#include "host/cli/label_listing.h"
#include "host/cli/module_start.h"
#include "host/cli/session_script.h"
#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/loader/registrations.h"
#include "host/operations/library.h"
#include "host/operations/master_layouts.h"
#include "host/operations/module_data_merge.h"
#include "host/operations/project_save.h"
#include "host/operations/tool_placement.h"
#include "host/project/project_file.h"
#include "host/user/file_user.h"

namespace host {
namespace {

std::string folder_of(const std::string& path) {
    // "/a/b.so" gives "/a" and "b.so" gives ".". "/b.so" gives an empty string, which still works
    // for a caller that appends "/" and a file name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The module's alerts as the session's output tells them: after each step, each text it showed once,
// with the number of times it was shown; a text an earlier step told already is marked so.
class alert_teller {
public:
    // The session tells the alerts and the dialogs' reports itself, once each, and every dialog and
    // file dialog as it opens.
    alert_teller() {
        // These settings belong to objects that outlive the session, so whatever is changed here
        // must be undone in the destructor.
        state().alerts.report_on_terminal(false);
        dialogs().report_on_terminal(false);
        dialogs().on_open([](const shown_dialog& dialog, const std::string& title) {
            std::printf("  dialog %d \"%s\" opens\n", int(dialog.resource_id),
                        utf8_of_code_page(title).c_str());
        });
        file_dialogs().on_open([](const DG::file_dialog_request& request) {
            std::printf("  file dialog \"%s\" opens%s\n", utf8_of_code_page(request.title).c_str(),
                        request.type == DG::FileDialog::Save ? " to save a file" : "");
        });
    }
    ~alert_teller() {
        state().alerts.report_on_terminal(true);
        dialogs().report_on_terminal(true);
        dialogs().on_open(nullptr);
        file_dialogs().on_open(nullptr);
    }

    // Tells the alerts shown since the last call.
    void tell_new() {
        // seen_ is a position, not an iterator, so it stays valid while the list grows between
        // calls.
        const auto& shown = state().alerts.shown();
        // A vector with a linear search keeps the order of first showing, which a map would sort
        // away. Alerts A, B, A are told as "A (2 times)" and then "B".
        std::vector<std::pair<std::string, int>> fresh;
        for (; seen_ < shown.size(); ++seen_) {
            const std::string line = line_of(shown[seen_]);
            auto same =
                std::find_if(fresh.begin(), fresh.end(), [&](const auto& f) { return f.first == line; });
            if (same == fresh.end())
                fresh.emplace_back(line, 1);
            else
                ++same->second;
        }
        for (const auto& [line, count] : fresh) {
            // The insertion fails when an earlier call told the same line. One more showing then
            // reads "(again)", and two read "(2 times, again)".
            const bool again = !told_.insert(line).second;
            std::string said = count > 1 ? std::to_string(count) + " times" : std::string();
            if (again) said += said.empty() ? "again" : ", again";
            std::printf("  %s%s\n", line.c_str(), said.empty() ? "" : (" (" + said + ")").c_str());
        }
    }

private:
    static std::string line_of(const shown_alert& alert) {
        // A file the alert names is shown as the user gave it.
        const auto shown = [](const std::optional<std::string>& text) {
            return IO::posix::user_text(utf8_of_code_page(text.value_or("")));
        };
        // This line is also the key by which alerts are counted as equal, and it includes the
        // answer: the same text answered with button 1 and then with button 2 makes two lines.
        std::string line =
            "alert \"" + shown(alert.alert.heading) + "\": \"" + shown(alert.alert.text) + "\"";
        if (!alert.scripted)
            line += ": " + (alert.problem.empty() ? std::string("no scripted answer") : alert.problem) +
                    "; pressed button 1";
        else
            line += ": pressed button " + std::to_string(alert.answer);
        return line;
    }

    std::size_t seen_ = 0;
    std::set<std::string> told_;
};

// The lines the module writes into the host's report window, told as they come.
class report_teller {
public:
    // Unlike alerts, repeated report lines are not gathered: each is printed as often as it was
    // written.
    void tell_new() {
        const auto& lines = state().project.report_lines;
        for (; seen_ < lines.size(); ++seen_)
            std::printf("  report: %s\n", IO::posix::user_text(utf8_of_code_page(lines[seen_])).c_str());
    }

private:
    std::size_t seen_ = 0;
};

class session {
public:
    explicit session(const session_options& options) : options_(options) {}

    // Returns the exit status: 0 when every step succeeded and any save worked, 1 otherwise.
    int run() {
        std::vector<std::string> lines;
        std::string error;
        // report() returns false; the comma expression discards that and returns 1.
        if (!read_script_file(options_.script_path, lines, error)) return report(error), 1;
        // The whole script is read before its first step, so that a damaged one changes nothing.
        std::vector<std::pair<std::size_t, script_step>> steps;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            script_line line = read_script_line(lines[i]);
            if (line.blank) continue;
            if (!line.error.empty())
                fail(i + 1, line.error);
            else
                steps.emplace_back(i + 1, std::move(line.step));
        }
        if (failed_ != 0) return 1;
        if (!open_project()) return 1;
        const bool started = load_module();
        // Told before the result is looked at, so that alerts and report lines from a failed start
        // are seen too.
        alerts_.tell_new();
        report_.tell_new();
        if (!started) return 1;
        for (const auto& [number, step] : steps) {
            // tell_file_dialogs compares file times with this moment to know which files the step
            // wrote.
            step_started_ = std::filesystem::file_time_type::clock::now();
            // The palettes on screen before and after the step are compared, so one that opens and
            // closes again within the step is not told.
            const std::set<Int16> palettes_before = shown_palettes();
            // The loop variable hides the method of the same name, hence the explicit this.
            const bool done = this->step(number, step);
            for (const Int16 id : shown_palettes())
                if (palettes_before.count(id) == 0)
                    if (const DG::dialog_state* shown = DG::find_dialog(id))
                        std::printf("  palette %d \"%s\" opens\n", int(shown->resource_id),
                                    utf8_of_code_page(shown->title).c_str());
            alerts_.tell_new();
            report_.tell_new();
            // The failure comes after the step's alerts and report lines, which often explain it,
            // and before its answers are settled.
            if (!done) fail(number, error_);
            // With the lines alert, dialog, menu, the first two leave their answers queued and the
            // menu step settles both.
            if (takes_answers(step.what)) settle_answers(number, &step, done);
            std::fflush(stdout);
        }
        // Answers queued after the last acting step have no step left to use them and fail here.
        settle_answers(0, nullptr, true);
        // The GDL extension is released while the module is still started. Alerts and report lines
        // that stopping the module causes are told just below.
        extension_.reset();
        stop_module(running_);
        alerts_.tell_new();
        report_.tell_new();
        if (options_.save_path.empty()) return failed_ != 0;
        // With --save-anyway the file is written despite failed steps, but the exit status is
        // still 1.
        if (failed_ != 0 && !options_.save_anyway) {
            report("the project is not saved to " + options_.save_path + ": " + std::to_string(failed_) +
                   (failed_ == 1 ? " step" : " steps") + " failed (--save-anyway saves it all the same)");
            return 1;
        }
        if (!save_project_file(options_.save_path, state().project, error)) return report(error), 1;
        std::printf("saved the project to %s\n", options_.save_path.c_str());
        return failed_ != 0;
    }

private:
    // A failed step, told after everything the session printed before it.
    void fail(std::size_t line, const std::string& why) {
        // Flushing both streams around the message keeps it in its place when stdout and stderr go
        // to the same terminal or file.
        std::fflush(stdout);
        std::fprintf(stderr, "velmoran-host: %s:%zu: %s\n", options_.script_path.c_str(), line, why.c_str());
        std::fflush(stderr);
        ++failed_;
    }

    // The steps that only queue an answer, and those that only list or print, leave the queued answers
    // to the next step that acts.
    static bool takes_answers(script_step::kind what) {
        using kind = script_step::kind;
        switch (what) {
        case kind::print:
        case kind::alert:
        case kind::input:
        case kind::file:
        case kind::dialog:
        case kind::library:
        case kind::clouds:
        case kind::labels:
        case kind::parts:
            return false;
        // A step kind not listed above counts as acting, so a new kind that only queues or lists
        // must be added there, or it would use up the answers waiting for a later step.
        default:
            return true;
        }
    }

    // The answers the step (none: the script's end) took but could not use, and those it left unused:
    // each is a failed step of the line that gave it. An answer never waits for a later step. The answers
    // of a step that failed itself go with it, which is told already.
    void settle_answers(std::size_t line, const script_step* step, bool step_done) {
        // The line given here serves only the wording; each failure is charged to the script line
        // that queued the answer.
        const std::string when =
            step == nullptr ? std::string("before the script ended") : "at line " + std::to_string(line);
        // The counter is taken by reference and moves past what was told, so a failure already
        // charged is not charged again by a later step.
        auto tell = [&](const std::vector<failed_answer>& failures, std::size_t& told) {
            for (; told < failures.size(); ++told)
                fail(failures[told].tag, failures[told].reason);
        };
        tell(dialogs().failed_answers(), dialog_failures_told_);
        tell(state().alerts.failed_answers(), alert_failures_told_);
        tell(file_dialogs().failed_answers(), file_failures_told_);
        // Leftovers of a failed step are dropped without a message, yet they must still be
        // emptied, or the next step would take them.
        if (!step_done) {
            dialogs().take_unused();
            state().alerts.take_unused();
            file_dialogs().take_unused();
            state().input.answers.clear();
            input_lines_.clear();
            return;
        }
        for (const auto& [resource, tag] : dialogs().take_unused())
            fail(tag,
                 "dialog " + std::to_string(resource) + " did not open " + when + "; its answer is unused");
        for (std::size_t tag : state().alerts.take_unused())
            fail(tag, "no alert was shown " + when + "; the answer is unused");
        for (std::size_t tag : file_dialogs().take_unused())
            fail(tag, "no file dialog opened " + when + "; the answer is unused");
        auto& inputs = state().input.answers;
        // Input answers are taken in order: those left are the last ones queued.
        const std::size_t used = input_lines_.size() - std::min(input_lines_.size(), inputs.size());
        for (std::size_t n = used; n < input_lines_.size(); ++n)
            fail(input_lines_[n], "no input was asked for " + when + "; the point is unused");
        // Both lists are cleared together, since the count above relies on them starting level.
        inputs.clear();
        input_lines_.clear();
    }

    // The palettes and modeless dialogs on the screen.
    static std::set<Int16> shown_palettes() {
        std::set<Int16> shown;
        for (const Int16 id : DG::open_dialogs())
            if (const DG::dialog_state* dialog = DG::find_dialog(id);
                dialog != nullptr && dialog->visible &&
                (dialog->kind == DG::dialog_kind::palette || dialog->kind == DG::dialog_kind::modeless))
                shown.insert(id);
        return shown;
    }

    // Prints at once and returns false, so that a caller can return it directly. A step uses
    // refuse() instead, which keeps the message for run() to print with the line number.
    static bool report(const std::string& message) {
        std::fprintf(stderr, "velmoran-host: %s\n", message.c_str());
        return false;
    }

    bool open_project() {
        std::string error;
        if (!load_project_file(options_.project_path, state().project, error)) return report(error);
        std::printf("opened %s\n", options_.project_path.c_str());
        if (!options_.no_summary) std::fputs(project_summary(state().project).c_str(), stdout);
        return true;
    }

    // A module that cannot be started has said why already.
    bool load_module() {
        switch (start_module(options_.module_path, false, running_)) {
        case start_result::failed:
            return false;
        case start_result::no_entries:
            // start_module returns this result without a message, so it is told here.
            return report("the module '" + options_.module_path + "' has no entries");
        case start_result::started:
            break;
        }
        std::printf("loaded %s\n", running_.name.c_str());
        // The project was opened before the module was loaded, so the module learns of it through
        // this event, sent once it can receive it.
        post_project_event(api_project_event::open, 0);
        return true;
    }

    // Returns whether the step was done; on false, error_ holds the reason. Steps that only queue
    // an answer print nothing and pass their line number along, so that an unused answer can be
    // traced back to it.
    bool step(std::size_t line, const script_step& step) {
        switch (step.what) {
        case script_step::kind::print:
            std::printf("%s\n", step.text.c_str());
            return true;
        case script_step::kind::menu: {
            Int16 menu = 0, item = 0;
            // Both checks come before the step's own line is printed, so a refused menu step shows
            // only its error.
            if (!find_menu_item(step.text, menu, item)) return refuse("no menu item '" + step.text + "'");
            if (menu_item_disabled(menu, item)) return refuse("menu item '" + step.text + "' is disabled");
            std::printf("> menu %s\n", step.text.c_str());
            post_menu_command(menu, item);
            tell_dialogs();
            // tell_file_dialogs always returns true, so the step counts as done once the command
            // was posted.
            return tell_file_dialogs();
        }
        case script_step::kind::event:
            std::printf("> event %s\n", step.text.c_str());
            post_project_event(step.event_code, 0);
            return true;
        case script_step::kind::alert:
            state().alerts.answer_next(step.button, line);
            return true;
        case script_step::kind::input:
            state().input.answers.push_back({{step.point}});
            // One line number for each queued point: settle_answers matches the two lists by their
            // lengths.
            input_lines_.push_back(line);
            return true;
        case script_step::kind::gdl:
            return gdl(step);
        case script_step::kind::file:
            file_dialogs().answer_next(step.text, step.filter, line);
            return true;
        case script_step::kind::dialog:
            dialogs().answer_next(step.button, step.dialog_steps, line);
            return true;
        case script_step::kind::palette:
            return palette(step);
        case script_step::kind::save: {
            // For this step the button field is a flag: any value but 0 asks for the older format.
            std::printf("> save %s%s\n", step.text.c_str(), step.button != 0 ? " (older format)" : "");
            std::string error;
            if (!save_open_project(step.text, step.button != 0, error)) return refuse(error);
            return true;
        }
        case script_step::kind::reopen: {
            std::printf("> reopen %s\n", step.text.c_str());
            std::string error;
            if (!reopen_project(step.text, error)) return refuse(error);
            std::fputs(project_summary(state().project).c_str(), stdout);
            return true;
        }
        case script_step::kind::merge: {
            std::printf("> merge %s\n", step.text.c_str());
            GSErrCode answer = NoError;
            std::string error;
            // There are two kinds of failure here. A merge that could not be carried out fails the
            // step, while an error code answered by the add-on is only printed and the step counts
            // as done.
            if (!merge_module_data_from(step.text, answer, error)) return refuse(error);
            if (answer == NoError)
                std::printf("  the add-on merged the two copies of its data\n");
            else
                std::printf("  the add-on answered 0x%08X: the project's data is left as it was\n",
                            UInt32(answer));
            return true;
        }
        case script_step::kind::library:
            std::printf("> library\n");
            std::fputs(library_listing("  ").c_str(), stdout);
            return true;
        case script_step::kind::clouds:
            std::printf("> clouds\n");
            std::fputs(cloud_listing(state().project, "  ").c_str(), stdout);
            return true;
        case script_step::kind::layout:
        case script_step::kind::master_move:
        case script_step::kind::master_delete:
        case script_step::kind::parts:
            return master_layout_step(step);
        case script_step::kind::tool: {
            std::printf("> tool %s\n", step.text.c_str());
            // Packs the first four characters into one number, the first in the highest byte:
            // "ABCD" gives 0x41424344. The cast to UInt8 stops a character above 0x7F from
            // spreading its sign into the higher bytes. The text must hold at least four
            // characters.
            const UInt32 variation = UInt32(UInt8(step.text[0])) << 24 | UInt32(UInt8(step.text[1])) << 16 |
                                     UInt32(UInt8(step.text[2])) << 8 | UInt32(UInt8(step.text[3]));
            GS::Guid placed;
            std::string error;
            if (!place_with_tool(variation, step.outline, placed, error)) return refuse(error);
            return true;
        }
        case script_step::kind::window: {
            std::printf("> window %s\n", step.text.c_str());
            project_model& project = state().project;
            const database_model* database = project.find_named(step.text);
            if (database == nullptr) return refuse("no database is named '" + step.text + "'");
            // The current database and the front window are set to the same key, so the two agree
            // after this step.
            project.current_database = project.front_window = project_model::key_of(*database);
            return true;
        }
        case script_step::kind::labels:
            std::printf("> labels\n");
            std::fputs(label_listing(state().project, "  ").c_str(), stdout);
            return true;
        }
        // Every case above returns, so this is reached only by a kind the switch does not name.
        return refuse("cannot read the step");
    }

    bool master_layout_step(const script_step& step) {
        std::string error;
        // Starts as true because the parts listing, the default case, cannot fail.
        bool done = true;
        switch (step.what) {
        case script_step::kind::layout:
            std::printf("> layout %s %s (master %s)\n", step.words[0].c_str(), step.words[1].c_str(),
                        step.words[2].c_str());
            done =
                add_layout_with_master(state().project, step.words[0], step.words[1], step.words[2], error);
            break;
        case script_step::kind::master_move:
            std::printf("> master move %s %g %g\n", step.words[0].c_str(), step.point[0], step.point[1]);
            done = move_master_object(state().project, step.words[0], step.point[0], step.point[1], error);
            break;
        case script_step::kind::master_delete:
            std::printf("> master delete %s\n", step.words[0].c_str());
            done = delete_master_object(state().project, step.words[0], error);
            break;
        default:
            std::printf("> parts\n");
            std::fputs(placed_object_listing(state().project, "  ").c_str(), stdout);
            break;
        }
        return done || refuse(error);
    }

    // A palette stays open between steps, so its actions are done now rather than queued.
    bool palette(const script_step& step) {
        std::printf("> palette %s\n", step.text.c_str());
        // Here the button field holds the palette's resource number, while the text serves only
        // the messages. An id of 0 means it is not open.
        const Int16 id = dialog_user::find_modeless(step.button);
        if (id == 0) return refuse("no palette " + step.text + " is open");
        const DG::dialog_state* shown = DG::find_dialog(id);
        if (shown != nullptr && !shown->visible) return refuse("the palette " + step.text + " is hidden");
        // The result is kept until the dialogs are told, so that what happened is printed even
        // when an action failed.
        const bool done = dialogs().operate_modeless(step.button, step.dialog_steps);
        tell_dialogs();
        tell_file_dialogs();
        return done || refuse("the palette " + step.text + " did not take every action");
    }

    bool gdl(const script_step& step) {
        // Loaded at the first gdl step, from the module's own folder, and kept for later ones. If
        // loading fails the pointer stays null, and the next gdl step tries again.
        if (!extension_) {
            std::string error;
            extension_ =
                gdl_interpreter::load(folder_of(options_.module_path) + "/Velmoran Revisions GDL.so", error);
            if (!extension_) return refuse(error);
        }
        extension_->locate();
        std::printf("> gdl %s\n", step.text.c_str());
        // Values are handed over first, and the extension is then asked under the same name. If it
        // refuses the values, the question is not put.
        if (!step.values.empty()) {
            const Int16 taken = extension_->output(step.text, step.values);
            if (taken != 0) return refuse(gdl_refused_output(step.text, taken));
        }
        const gdl_answer answer = extension_->input(step.text);
        // No values at all means the request went unanswered, which fails the step. An answer that
        // has values but yields no rows is a valid one, told as "(no rows)".
        if (answer.values.empty()) return refuse(gdl_unanswered(step.text, step.values.size()));
        const auto rows = answer_rows(answer);
        if (rows.empty()) std::printf("  (no rows)\n");
        for (const auto& row : rows) {
            // Cells a and b come out as "  | a | b |", the closing bar being added when the line
            // is printed.
            std::string line = " ";
            for (const auto& cell : row)
                line += " | " + utf8_of_code_page(cell);
            std::printf("%s |\n", line.c_str());
        }
        // What the table is, after it, so that the rows follow the step's own line.
        const std::string caption =
            gdl_table_caption(state().project, step.text, step.values, rows.size(),
                              rows.empty() ? 0 : rows.front().size(), answer.values.size() == 1);
        std::printf("  (%s)\n", utf8_of_code_page(caption).c_str());
        return true;
    }

    bool refuse(const std::string& message) {
        error_ = message;
        return false;
    }

    // Tells the file dialogs the script left unanswered since the last call; they were cancelled. A file
    // named in a save dialog is told with its size once the step has written it.
    bool tell_file_dialogs() {
        const auto& reports = file_dialogs().reports();
        // A report that marks a failure is passed over but still counted as told; failed answers
        // are charged to their script lines in settle_answers.
        for (; file_reports_told_ < reports.size(); ++file_reports_told_)
            if (!file_dialogs().reports_failure(file_reports_told_))
                std::printf("%s\n", reports[file_reports_told_].c_str());
        const auto& shown = file_dialogs().shown();
        for (; file_dialogs_told_ < shown.size(); ++file_dialogs_told_) {
            const shown_file_dialog& dialog = shown[file_dialogs_told_];
            // The counter also moves past dialogs skipped here, so each one is looked at once.
            if (!dialog.answered || dialog.request.type != DG::FileDialog::Save) continue;
            // Written by this step, not left by an earlier run; file times lag the clock by a tick.
            std::error_code error;
            // The error_code form does not throw: a file that was named but not written sets the
            // error and is left out.
            const auto written = std::filesystem::last_write_time(dialog.answer.path, error);
            // For a step begun at 10.000 s, a file stamped 9.960 counts as written by it and one
            // stamped 9.900 does not.
            if (error || written < step_started_ - std::chrono::milliseconds(50)) continue;
            const auto size = std::filesystem::file_size(dialog.answer.path, error);
            if (!error)
                std::printf("  wrote %s (%ju bytes)\n", dialog.answer.path.c_str(), std::uintmax_t(size));
        }
        return true;
    }

    // Tells the dialog steps the user could not do and the dialogs the script left open since the last call.
    void tell_dialogs() {
        // Works like its counterpart for file dialogs, with a counter of its own.
        const auto& reports = dialogs().reports();
        for (; dialog_reports_told_ < reports.size(); ++dialog_reports_told_)
            if (!dialogs().reports_failure(dialog_reports_told_))
                std::printf("%s\n", reports[dialog_reports_told_].c_str());
    }

    // A reference, so the options must outlive the session.
    const session_options& options_;
    // Members are destroyed in reverse order, so the alert handling set up here stays in place
    // until the extension and the module below are gone, also when run() returns early.
    alert_teller alerts_;
    report_teller report_;
    running_module running_;
    std::unique_ptr<gdl_interpreter> extension_;
    // Meaningful only right after a step returned false; a later success does not clear it.
    std::string error_;
    int failed_ = 0;
    // This counter and the next two say how many failed answers of each kind have been charged to
    // the script.
    std::size_t dialog_failures_told_ = 0;
    std::size_t alert_failures_told_ = 0;
    std::size_t file_failures_told_ = 0;
    std::vector<std::size_t> input_lines_;
    std::size_t file_reports_told_ = 0;
    std::size_t file_dialogs_told_ = 0;
    std::filesystem::file_time_type step_started_{};
    std::size_t dialog_reports_told_ = 0;
};

} // namespace

int run_session(const session_options& options) {
    // The temporary session is destroyed before the result reaches the caller, so terminal
    // reporting is switched back on by then.
    return session(options).run();
}

} // namespace host
