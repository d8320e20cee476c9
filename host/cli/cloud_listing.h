// The revision clouds a project's layouts show, as the host sees them: for every drawing placed on a
// layout, the view it shows and the objects of the revision cloud part (or a part descending from it)
// in that view's database, with the revision each names and where it stands.
#pragma once

#include <string>

namespace host {

struct project_model;

// One line per layout drawing and one per cloud below it, each line after `indent`; a line saying so
// when no drawing shows a cloud view.
std::string cloud_listing(project_model& project, const std::string& indent);

} // namespace host
