// The one table of the module's seams: every object the shell hands a lower layer at start-up. The
// module's initialisation installs every row and its free uninstalls every row; what is left installed
// after that is a fault the free entry reports.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace Archi_frame {

struct seam_row {
    const char* name;
    void (*install)();
    void (*uninstall)();
    // Whether anything is left in the row's registry (installed by the row or by anyone else).
    bool (*installed)();
};

std::span<const seam_row> module_seams();

void install_module_seams();
void uninstall_module_seams();
// The names of the rows whose registry still holds something, in table order.
std::vector<std::string> installed_module_seams();
// Raises Archi_exception naming the rows that still hold something; nothing when none does.
void check_no_seam_left();

// The host describes and registers the module before it initialises it, and both read the language
// settings: the location query is put in place then unless something is already installed there.
void install_language_location();

} // namespace Archi_frame
