/*
 * Loads an add-on module as a shared object, looks up its two binding exports and registers the
 * resource data it may embed. load publishes the module's path and resource id in the global host
 * state, and the destructor withdraws the id before closing the library. Afterwards the caller
 * uses bind to hand over the function table and entry_table to fetch the module's own.
 */
#include "host/loader/module_loader.h"

#include <climits>
#include <cstdlib>

#include <dlfcn.h>

#include "platform/gsroot/rs.h"

#include "host/host_state.h"
#include "host/loader/shared_object_check.h"

namespace host {
namespace {

// The module's path as the module sees paths: absolute, with "\" separators.
std::string module_path_form(const std::string& path) {
    char resolved[PATH_MAX];
    // When realpath fails, for instance because the file does not exist, the path is used as given
    // and may stay relative.
    std::string p = realpath(path.c_str(), resolved) ? resolved : path;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

} // namespace

loaded_module::loaded_module(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {
    set_imported_ = reinterpret_cast<set_imported_func_addrs_fn>(dlsym(handle_, "SetImportedFuncAddrs"));
    get_exported_ = reinterpret_cast<get_exported_func_addrs_fn>(dlsym(handle_, "GetExportedFuncAddrs"));
}

loaded_module::~loaded_module() {
    if (resource_module_ != InvalidResModule) {
        RSUnregisterModule(resource_module_);
        // The shared id is cleared only while it is still this module's; a module loaded later may
        // have put its own there.
        if (state().addon_resource_module == resource_module_)
            state().addon_resource_module = InvalidResModule;
    }
    if (handle_ != nullptr) dlclose(handle_);
}

std::unique_ptr<loaded_module> loaded_module::load(const std::string& path, std::string& error) {
    std::string unsound;
    if (!check_shared_object(path, unsound)) {
        error = "cannot load module '" + path + "': " + unsound;
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "cannot load module '" + path + "': " + (reason ? reason : "unknown error");
        return nullptr;
    }
    // From here the object owns the handle, so the early returns below close the library through
    // the destructor.
    std::unique_ptr<loaded_module> module(new loaded_module(handle, path));
    // A GDL extension binds with the same two exports, and takes the interpreter's environment too.
    if (dlsym(handle, "SetACEnvAddrs") != nullptr) {
        error = "'" + path +
                "' is a GDL extension, not an add-on module: the GDL interpreter loads it from "
                "the add-on's folder (the gdl command and step do); give the add-on module itself";
        return nullptr;
    }
    if (module->set_imported_ == nullptr || module->get_exported_ == nullptr) {
        error =
            "'" + path + "' is not an add-on module: it lacks SetImportedFuncAddrs or GetExportedFuncAddrs";
        return nullptr;
    }
    state().addon_file_path = module_path_form(path);
    auto* data = static_cast<const char*>(dlsym(handle, "VelmoranResources_data"));
    auto* size = static_cast<const std::size_t*>(dlsym(handle, "VelmoranResources_size"));
    // Both symbols are needed to register resources; without them the module still loads and the
    // host's resource id is left as it was.
    if (data != nullptr && size != nullptr) {
        std::string reason;
        module->resource_module_ = RSRegisterModule(data, *size, &reason);
        if (module->resource_module_ == InvalidResModule) {
            error = "'" + path + "' has malformed resources: " + reason;
            return nullptr;
        }
        state().addon_resource_module = module->resource_module_;
    }
    return module;
}

GSErrCode loaded_module::bind(std::vector<void*> table) {
    // The module receives a bare pointer into this vector, so the table is stored in the object
    // first. A second bind replaces the array, and pointers kept from the first one no longer
    // hold.
    table_ = std::move(table);
    return set_imported_(table_.data(), Int32(table_.size()));
}

GSErrCode loaded_module::entry_table(API_EntryTable& table) const {
    // Cleared first, so that fields the module leaves unwritten read as zero and not as the
    // caller's old contents.
    table = API_EntryTable{};
    return get_exported_(&table);
}

void* loaded_module::symbol(const char* name) const {
    return dlsym(handle_, name);
}

bool entry_table_valid(const API_EntryTable& table) {
    return table.version == api_entry_table_version && table.trailer == api_entry_table_trailer;
}

} // namespace host
