#include "shell/project_events.h"

#include "platform/acapi/records/module_data_block.h"

#include "addon/module_entry_count.h"

#include "register/records/folioset.h"

namespace Archi_frame {
namespace {

project_events built_in;
seam<project_events> installed;

} // namespace

// The register's storage and the teamwork merge of its copies.
bool project_events::load(std::string& reason) {
    return folioset::instance()->load(reason);
}
void project_events::load_and_report() {
    folioset::instance()->load_and_report();
}
void project_events::open_teamwork_project() {
    folioset::instance()->open_teamwork_project();
}
void project_events::save_and_report(bool after_host_save, bool untouched) {
    folioset::instance()->save_and_report(after_host_save, untouched);
}
bool project_events::merge_module_data(UInt32 mode, const void* first, const void* second, void* result) {
    if (first == nullptr || second == nullptr || result == nullptr) return false;
    return folioset::instance()->merge_module_data(mode, *static_cast<const module_data_block*>(first),
                                                   *static_cast<const module_data_block*>(second),
                                                   *static_cast<module_data_block*>(result));
}
bool project_events::save_old_format(Int32 file_type, void* module_data_table) {
    return folioset::instance()->save_old_format(file_type,
                                                 static_cast<::module_data_table*>(module_data_table));
}

void project_events::save_event(bool after_host_save) {
    if (!after_host_save) {
        saving_ = false;
        save_and_report(false);
        // No task after the save task does anything on this event, so the register stays as stored
        // until the module is entered again.
        saving_ = true;
        entries_after_store_ = module_entry_count();
        return;
    }
    // The entry of this event is the only one since the store, whatever the host did between.
    const bool untouched = saving_ && module_entry_count() == entries_after_store_ + 1;
    saving_ = false;
    save_and_report(true, untouched);
}

project_events& installed_project_events() {
    project_events* events = installed.installed();
    return events != nullptr ? *events : built_in;
}

seam<project_events>& project_events_seam() {
    return installed;
}

} // namespace Archi_frame
