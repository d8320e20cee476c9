// The stand-in host's own state: the call log, injected faults and the stores the operations keep.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "host/loader/registrations.h"
#include "host/operations/progress.h"
#include "host/project/project.h"
#include "host/user/alert_user.h"
#include "host/user/input_user.h"

namespace host {

struct host_call {
    Int32 slot;
    std::string name;
};

class host_state {
public:
    // Call log: every call through the function table, in order. `name` must outlive the log (the
    // table passes its operations' literal names), so a call costs the log no copy of its name.
    void record_call(Int32 slot, const char* name) {
        if (logging_calls_) calls_.push_back({slot, name});
    }
    // Whether calls are logged: on for tests, which read the log; off for the command line, whose
    // long sessions would otherwise grow it by every host call. Kept across reset().
    void log_calls(bool on) {
        logging_calls_ = on;
        if (!on) calls_ = {};
    }
    const std::vector<host_call>& calls() const;
    // Names of the logged calls, in order; handy for asserting call sequences.
    std::vector<std::string> call_names() const;
    void clear_calls() { calls_.clear(); }

    // Fault injection: the operation answers `code` without running.
    void fail(const std::string& operation, GSErrCode code);
    // The operation's slot stays empty in the next function table, as if the host lacked it.
    void remove(const std::string& operation);
    void clear_faults();
    std::optional<GSErrCode> injected_fault(Int32 slot) const;
    bool removed(Int32 slot) const { return removed_.count(slot) != 0; }

    // Menu item flags that 'GMIF' reads and 'SMIF' writes, keyed by (menu id, item index).
    std::map<std::pair<Int32, Int32>, Int32> menu_item_flags;
    // Item texts 'SMIT' set; other items show their registered text.
    std::map<std::pair<Int32, Int32>, std::string> menu_item_texts;
    // The edit operation that host_get_edit_operation reports (160 bytes); none when empty.
    std::vector<unsigned char> edit_operation;
    Int32 entry_hook_calls = 0;
    // The loaded add-on's resource module (registered from its embedded resource text).
    Int32 addon_resource_module = -1;
    // The loaded add-on module's file, in the module path form ("\" separators).
    std::string addon_file_path;

    // The add-on data stored with the project is in `project.module_data`.
    using module_data_entry = module_data_model;
    // The add-on's preference record in the host's preference store (kept across projects); version 0
    // while nothing is stored.
    module_data_entry preferences;

    // What the add-on registered and installed.
    registrations registered;
    // The scripted user's point, line, arc and polygon answers.
    input_user input;
    // The open project.
    project_model project;
    // Other project files the host opened to run an add-on command in (call_addon_command), by the
    // module path form of their location; they stay open for later calls. Tests may place one here.
    std::map<std::string, project_model> other_projects;
    // The module path of the project a command runs in while call_addon_command runs one; empty else.
    std::string running_in_other_project;
    // While an element event of a user edit is posted: the element as it was before the edit.
    std::optional<element_model> element_before_edit;
    // The library parts the loaded add-on registered from its resources; they outlive projects.
    std::vector<library_part_model> builtin_parts;
    // The parameter list 'OPAR' opened: whose it is and the values 'CHGP' changes until 'CPAR'.
    struct open_parameter_list {
        Int32 library_index = 0;
        UInt32 type_code = 0;
        Int32 index = 0;
        std::vector<parameter_model> parameters;
    };
    std::optional<open_parameter_list> open_parameters;
    // The list as it stood when it was last closed, for scripts and tests to inspect.
    std::optional<open_parameter_list> closed_parameters;
    // The room of the list closed before the last one, which the next list opened is copied into.
    std::vector<parameter_model> spare_parameters;

    // The scripted user's alert answers and the log of shown alerts.
    alert_user alerts;
    // The process window of the progress requests.
    progress_window_model progress;

    // Everything back to a fresh host.
    void reset();

private:
    struct logged_call {
        Int32 slot;
        const char* name;
    };
    std::vector<logged_call> calls_;
    bool logging_calls_ = true;
    // The log as calls() hands it out, made when asked.
    mutable std::vector<host_call> calls_shown_;
    std::map<Int32, GSErrCode> faults_;
    std::set<Int32> removed_;
};

host_state& state();

// Slot of a named operation; -1 when there is none.
Int32 slot_of(const std::string& operation);

} // namespace host
