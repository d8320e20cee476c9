// A session of the stand-in host: open a project file, load the add-on, play a script of user actions,
// save the project.
//
// Script lines ('#' starts a comment):
//   menu PATH                 choose a menu item (the rest of the line), e.g. "Velmoran/Revisions/Amendry..."
//   event open|new|save|close|send|receive|CODE
//                             post a project notification
//   alert N                   the next alert is answered with button N
//   input X Y [Z]             the next point input is answered with this point
//   gdl NAME [VALUE ...]      a placed part's request through the GDL extension: an output request with
//                             the values (when given), then the input request; prints the answer
//   print TEXT                print the text
#pragma once

#include <string>

namespace host {

struct session_options {
    std::string project_path;
    std::string script_path;
    std::string save_path;   // empty: the project is not saved
    std::string module_path; // the add-on module
};

// Runs the session, printing what happens; the process exit status (0 when every step worked).
int run_session(const session_options& options);

} // namespace host
