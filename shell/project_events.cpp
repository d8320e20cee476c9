#include "shell/project_events.h"

namespace Archi_frame {
namespace {

project_events built_in;
project_events* installed = nullptr;

} // namespace

// Until the register has its storage there is nothing to load, store or merge.
bool project_events::load(std::string&) { return true; }
void project_events::load_and_report() {}
void project_events::open_teamwork_project() {}
void project_events::save_and_report() {}
void project_events::merge_module_data(UInt32, const void*, const void*, void*) {}
bool project_events::save_old_format(Int32, void*) { return false; }

project_events& installed_project_events() { return installed != nullptr ? *installed : built_in; }

void set_project_events(project_events* events) { installed = events; }

} // namespace Archi_frame
