/*
 * Writes the open project to a file, or replaces it with one read from a file, and posts project
 * events around the work. An older-format save writes a copy of the project whose add-on data
 * comes from a temporary table the add-on fills, so the open project keeps its own data. Reopening
 * reads into a separate model first, so the close event is posted only once a replacement is
 * ready.
 */
#include "host/operations/project_save.h"

#include <cstring>

#include "platform/acapi/notification_codes.h"
#include "platform/acapi/records/module_data_block.h"

#include "host/host_state.h"
#include "host/loader/registrations.h"
#include "host/project/project_file.h"

namespace host {
namespace {

// Frees the handles the add-on filed in the table, whatever happens to the save.
struct filed_blocks {
    module_data_table table;
    ~filed_blocks() {
        for (auto& [name, block] : table.blocks)
            BMKillHandle(&block.data_handle);
    }
};

// Copies the bytes out of the handle, since filed_blocks frees it at the end of the save. An empty
// handle gives a model without bytes.
module_data_model model_of(const module_data_block& block) {
    module_data_model model;
    model.version = block.data_version;
    model.platform_sign = block.platform_sign;
    const GSSize size = BMGetHandleSize(block.data_handle);
    if (size > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*block.data_handle);
        model.bytes.assign(bytes, bytes + size);
    }
    return model;
}

} // namespace

bool save_open_project(const std::string& path, bool older, std::string& error) {
    post_project_event(api_project_event::pre_save, 0);
    bool saved = false;
    if (older) {
        filed_blocks filed;
        // An add-on that writes nothing for the format leaves its data out of the older file.
        project_model written = state().project;
        // Cleared before the add-on is asked, so blocks it does not file, or a handler that fails,
        // leave no current-format data in the older file.
        written.module_data.clear();
        if (post_save_old_format(39, &filed.table) == NoError)
            for (const auto& [name, block] : filed.table.blocks)
                written.module_data[name] = model_of(block);
        saved = save_project_file(path, written, error);
    } else {
        saved = save_project_file(path, state().project, error);
    }
    if (!saved) return false;
    post_project_event(api_project_event::save_done, 0);
    return true;
}

bool reopen_project(const std::string& path, std::string& error) {
    project_model opened;
    if (!load_project_file(path, opened, error)) return false;
    post_project_event(api_project_event::close, 0);
    // Swapped between the two events, so a close handler still finds the old project and an open
    // handler the new one.
    state().project = std::move(opened);
    post_project_event(api_project_event::open, 0);
    return true;
}

} // namespace host
