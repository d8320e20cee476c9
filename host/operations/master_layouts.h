// What a user does with master layouts and their placed parts, as the stand-in host plays it for
// session scripts: adding a layout that uses a master, moving or deleting a placed object on a master
// (with the element notifications the add-on asked for by watching it), and a listing of the placed
// objects of every layout and master layout.
#pragma once

#include <string>

namespace host {

struct project_model;

// A new layout using the master layout of that name, then the layout-book notification of an added
// item. False with the reason when there is no such master.
bool add_layout_with_master(project_model& project, const std::string& name, const std::string& number,
                            const std::string& master_name, std::string& error);
// The first placed object of the master of that name is moved to (x, y), or deleted; the master is the
// current database and the front window, as for a user working there. A watched object is notified in
// one batch. False with the reason when there is no such master or object.
bool move_master_object(project_model& project, const std::string& master_name, double x, double y,
                        std::string& error);
bool delete_master_object(project_model& project, const std::string& master_name, std::string& error);

// One line per layout and master layout, one per placed object below it: its part, position, layer and
// lock, and the parameter `apiCreated` when it has one.
std::string placed_object_listing(project_model& project, const std::string& indent);

} // namespace host
