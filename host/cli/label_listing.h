// The revision labels a project's layouts carry, as the host sees them: per layout, every object of
// the revision label part with the cloud and revision it names, whether the cloud lies in another
// project file, where it stands and the drawing it is linked to.
#pragma once

#include <string>

namespace host {

struct project_model;

// One line per layout that carries labels and one per label below it, each after `indent`; a line
// saying so when no layout carries one.
std::string label_listing(const project_model& project, const std::string& indent);

} // namespace host
