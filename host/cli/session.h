// A session of the stand-in host: open a project file, load the add-on, play a script of user actions
// (host/cli/session_script.h), save the project. The module's alerts are told in the session's output.
#pragma once

#include <string>

namespace host {

struct session_options {
    std::string project_path;
    std::string script_path;
    std::string save_path;   // empty: the project is not saved
    std::string module_path; // the add-on module
    // Save also when steps failed; otherwise such a session is not saved.
    bool save_anyway = false;
    // Leave out the project's summary after it is opened (told already by an earlier session of the
    // same file).
    bool no_summary = false;
};

// Runs the session, printing what happens; the process exit status (0 when every step worked).
int run_session(const session_options& options);

} // namespace host
