// The view markers a project's layouts show, as the host sees them: for every drawing placed on a layout
// whose view lies in this project, the sections, elevations and details in that view's database, with
// the view each opens and the marker objects it shows.
#pragma once

#include <string>

namespace host {

struct project_model;

// One line per layout drawing and one per marker below it, each line after `indent`; a line saying so
// when no drawing shows a view.
std::string marker_listing(project_model& project, const std::string& indent);

} // namespace host
