// Loads an add-on module, hands it the host's function table and takes its entry table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/host_table.h"

namespace host {

class loaded_module {
public:
    // Null, with the reason in `error`, when the file cannot be loaded (a truncated or damaged file is
    // refused before it is mapped), lacks the binding exports or embeds malformed resources. The
    // module's resources become the host's add-on resources.
    static std::unique_ptr<loaded_module> load(const std::string& path, std::string& error);
    ~loaded_module();
    loaded_module(const loaded_module&) = delete;
    loaded_module& operator=(const loaded_module&) = delete;

    // Hands over the table (kept alive by this object); the module's answer.
    GSErrCode bind(std::vector<void*> table);
    // The module's answer; `table` is filled on success.
    GSErrCode entry_table(API_EntryTable& table) const;
    // A further exported symbol, null when absent.
    void* symbol(const char* name) const;
    const std::string& path() const { return path_; }
    // The module's registered resources; InvalidResModule when it embeds none.
    Int32 resource_module() const { return resource_module_; }

private:
    loaded_module(void* handle, std::string path);
    void* handle_;
    std::string path_;
    std::vector<void*> table_;
    set_imported_func_addrs_fn set_imported_ = nullptr;
    get_exported_func_addrs_fn get_exported_ = nullptr;
    Int32 resource_module_ = -1;
};

// Whether an entry table is one this host accepts (version word and trailer).
bool entry_table_valid(const API_EntryTable& table);

} // namespace host
