// The lines of a session script, read into the steps a session plays. Reading checks everything a line
// says before anything runs, so that a bad line is told with its cause and changes nothing.
//
// Script lines ('#' starts a comment; blanks, tabs and a carriage return at either end are ignored;
// "double quotes" keep blanks inside one word):
//   menu PATH                 choose a menu item (the rest of the line), e.g. "Velmoran/Revisions/Amendry..."
//   event open|new|save|close|send|receive|CODE
//                             post a project notification
//   alert N                   the next alert is answered with button N
//   input X Y [Z]             the next point input is answered with this point
//   file PATH [FILTER]        the next file dialog is answered with this file and filter (from 0)
//   gdl NAME [VALUE ...]      a placed part's request through the GDL extension: an output request with
//                             the values (when given), then the input request; a whole number is an
//                             integer (32 bits), another number a real (finite), any other word a string
//   library                   list the host's loaded library: the project's parts and the add-on's
//                             built-in ones
//   clouds                    list the revision clouds the layouts' drawings show
//   layout NAME NUMBER MASTER add a layout that uses the master layout named MASTER
//   master move MASTER X Y    move the first placed object of the master layout to (X, Y)
//   master delete MASTER      delete the first placed object of the master layout
//   parts                     list the placed objects of every layout and master layout
//   labels                    list the revision labels the layouts carry
//   tool CODE X Y X Y X Y ...  the user places an element with the add-on's tool CODE (four characters)
//                             in the current database, drawing the outline through the points
//   window NAME               the user brings the window of the database named NAME to the front (it
//                             becomes the current database), e.g. "Floor Plan"
//   print TEXT                print the text
//   save PATH [older]         save the project as the host does: the save events around writing the
//                             project file; with "older", in the older file format (type 39), whose add-on
//                             data the add-on's older-format handler writes
//   reopen PATH               close the project, open the project file and post the open event
//   merge PATH                a teamwork receive's merge: the open project's add-on data and that of
//                             another member's copy of the project (the file) go to the add-on's merge
//                             handler, whose result becomes the open project's add-on data
//   dialog ID ACTION ...      the next modal dialog of resource ID is answered with the actions, in order:
//                             text ITEM WORD (an edit's text), type ITEM WORD (typed through its filter),
//                             set ITEM N (check box 0/1, radio, pop-up entry, number), rows ITEM N,N...,
//                             tree ITEM N,N..., click ITEM, close (the close box), print (its items as
//                             the user reads them at that moment)
//   palette ID ACTION ...     the same actions, done at once in the open palette or modeless dialog of
//                             resource ID
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "host/gdl/gdl_interpreter.h"
#include "host/user/dialog_driver.h"

namespace host {

struct script_step {
    enum class kind {
        print,
        menu,
        event,
        alert,
        input,
        gdl,
        file,
        dialog,
        library,
        clouds,
        labels,
        save,
        reopen,
        merge,
        layout,
        master_move,
        master_delete,
        parts,
        tool,
        window,
        palette
    };
    kind what = kind::print;
    // The printed text, the menu path, the window's database name, the event as written, the GDL record's
    // name or the file's path. For a save in the older file format `button` is 1.
    std::string text;
    UInt32 event_code = 0;
    Int16 button = 0;
    // The file dialog's filter.
    UInt32 filter = 0;
    std::array<double, 3> point{};
    std::vector<gdl_value> values;
    // A tool placement: the tool's four characters in `text`, the outline drawn with it.
    std::vector<std::pair<double, double>> outline;
    // A dialog or palette step: the resource id in `button`, what the user does there.
    std::vector<dialog_step> dialog_steps;
    // A layout step's name, number and master; a master step's master.
    std::vector<std::string> words;
};

struct script_line {
    // Nothing to do: an empty line or a comment.
    bool blank = false;
    // Why the line is no step; empty when it is one.
    std::string error;
    script_step step;
};

script_line read_script_line(std::string_view text);

// The steps a script is written in, one a line ("menu PATH  choose a menu item ..."), in the order the
// run command's help lists them.
std::string session_step_table(const std::string& indent);
// A dialog or palette step's actions, one a line, the same way.
std::string dialog_action_table(const std::string& indent);

// The lines of the script file. False, with the cause and the system's reason in `error`, when it
// cannot be read (a folder among them).
bool read_script_file(const std::string& path, std::vector<std::string>& lines, std::string& error);

} // namespace host
