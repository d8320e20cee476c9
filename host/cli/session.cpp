#include "host/cli/session.h"

#include "host/cli/module_start.h"

#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"
#include "platform/acapi/notification_codes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace host {
namespace {

// Project events by their script names; events without one go by number.
const std::map<std::string, UInt32> project_events = [] {
    std::map<std::string, UInt32> events;
#define PROJECT_EVENT(code, name, script_name, installed)                                                    \
    if (*script_name != '\0') events[script_name] = code;
#include "platform/acapi/notification_codes.def"
    return events;
}();

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> std::ws) {
        if (in.peek() == '"') {
            in.get();
            std::getline(in, word, '"');
        } else {
            in >> word;
        }
        out.push_back(word);
    }
    return out;
}

// A value of a GDL request: a number when the word reads as one, else a string.
gdl_value gdl_value_of(const std::string& word) {
    char* end = nullptr;
    const double d = std::strtod(word.c_str(), &end);
    if (!word.empty() && end != nullptr && *end == '\0') {
        if (word.find_first_of(".eE") == std::string::npos) return gdl_value::of_integer(Int32(d));
        return gdl_value::of_real(d);
    }
    return gdl_value::of_text(word);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class session {
public:
    explicit session(const session_options& options) : options_(options) {}

    int run() {
        if (!open_project() || !load_module()) return 1;
        std::ifstream script(options_.script_path);
        if (!script) return report("cannot read the script '" + options_.script_path + "'"), 1;
        std::string line;
        int number = 0;
        int status = 0;
        while (std::getline(script, line)) {
            ++number;
            const auto w = words(line);
            if (w.empty() || w[0][0] == '#') continue;
            if (!step(w)) {
                std::fprintf(stderr, "velmoran-host: %s:%d: %s\n", options_.script_path.c_str(), number,
                             error_.c_str());
                status = 1;
            }
        }
        stop_module(running_);
        if (!options_.save_path.empty()) {
            std::string error;
            if (!save_project_file(options_.save_path, state().project, error)) return report(error), 1;
            std::printf("saved the project to %s\n", options_.save_path.c_str());
        }
        return status;
    }

private:
    static bool report(const std::string& message) {
        std::fprintf(stderr, "velmoran-host: %s\n", message.c_str());
        return false;
    }

    bool open_project() {
        std::string error;
        if (!load_project_file(options_.project_path, state().project, error)) return report(error);
        std::printf("opened %s\n", options_.project_path.c_str());
        std::fputs(project_summary(state().project).c_str(), stdout);
        return true;
    }

    bool load_module() {
        if (start_module(options_.module_path, false, running_) != start_result::started)
            return report("the module could not be started");
        std::printf("loaded %s\n", running_.name.c_str());
        post_project_event(api_project_event::open, 0);
        return true;
    }

    bool step(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        if (verb == "print") {
            std::string text;
            for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
            std::printf("%s\n", text.c_str());
            return true;
        }
        if (verb == "menu" && w.size() >= 2) {
            std::string path;
            for (std::size_t i = 1; i < w.size(); ++i) path += (i > 1 ? " " : "") + w[i];
            Int16 menu = 0, item = 0;
            if (!find_menu_item(path, menu, item)) return refuse("no menu item '" + path + "'");
            std::printf("> menu %s\n", path.c_str());
            post_menu_command(menu, item);
            return true;
        }
        if (verb == "event" && w.size() == 2) {
            auto it = project_events.find(w[1]);
            const UInt32 code = it != project_events.end() ? it->second : UInt32(std::strtoul(w[1].c_str(), nullptr, 0));
            if (code == 0) return refuse("unknown event '" + w[1] + "'");
            std::printf("> event %s\n", w[1].c_str());
            post_project_event(code, 0);
            return true;
        }
        if (verb == "alert" && w.size() == 2) {
            state().alerts.answer_next(Int16(std::atoi(w[1].c_str())));
            return true;
        }
        if (verb == "input" && (w.size() == 3 || w.size() == 4)) {
            state().input.answers.push_back({{{std::atof(w[1].c_str()), std::atof(w[2].c_str()),
                                               w.size() == 4 ? std::atof(w[3].c_str()) : 0.0}}});
            return true;
        }
        if (verb == "gdl" && w.size() >= 2) return gdl(w);
        return refuse("cannot read the step '" + verb + "'");
    }

    bool gdl(const std::vector<std::string>& w) {
        if (!extension_) {
            std::string error;
            extension_ = gdl_interpreter::load(folder_of(options_.module_path) + "/Velmoran Revisions GDL.so", error);
            if (!extension_) return refuse(error);
        }
        extension_->locate();
        std::printf("> gdl %s\n", w[1].c_str());
        if (w.size() > 2) {
            std::vector<gdl_value> values;
            for (std::size_t i = 2; i < w.size(); ++i) values.push_back(gdl_value_of(w[i]));
            if (extension_->output(w[1], values) != 0) std::printf("  (the parameters were refused)\n");
        }
        const gdl_answer answer = extension_->input(w[1]);
        if (answer.values.empty()) {
            std::printf("  (no values)\n");
            return true;
        }
        const auto rows = answer_rows(answer);
        if (rows.empty()) std::printf("  (no rows)\n");
        for (const auto& row : rows) {
            std::string line = " ";
            for (const auto& cell : row) line += " | " + cell;
            std::printf("%s |\n", line.c_str());
        }
        return true;
    }

    bool refuse(const std::string& message) {
        error_ = message;
        return false;
    }

    const session_options& options_;
    running_module running_;
    std::unique_ptr<gdl_interpreter> extension_;
    std::string error_;
};

} // namespace

int run_session(const session_options& options) { return session(options).run(); }

} // namespace host
