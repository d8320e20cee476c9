// The road a placed part's request takes, as the stand-in host builds it from one tools folder: the
// add-on module loaded and bound to the host's function table, then the GDL interpreter with the GDL
// extension, which finds the module.
//
// Header only and free of the test framework, so that benchmarks take the same road.
#pragma once

#include <memory>
#include <string>

#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/operations/function_table.h"

namespace test_support {

class gdl_road {
public:
    gdl_road() = default;
    ~gdl_road() { close(); }
    gdl_road(const gdl_road&) = delete;
    gdl_road& operator=(const gdl_road&) = delete;

    // Loads the module and binds it to the host; the reason when that fails, else empty.
    std::string load_module(const std::string& path) {
        std::string error;
        module = host::loaded_module::load(path, error);
        if (!module) return error.empty() ? "cannot load " + path : error;
        const GSErrCode bound = module->bind(host::function_table());
        if (bound != NoError) return "the module refuses the host's function table: " + std::to_string(bound);
        return {};
    }
    // Loads the extension and lets it find the module; the reason when that fails, else empty.
    std::string load_extension(const std::string& path) {
        std::string error;
        gdl = host::gdl_interpreter::load(path, error);
        if (!gdl) return error.empty() ? "cannot load " + path : error;
        const Int16 located = gdl->locate();
        if (located != 0) return "the extension does not find the module: " + std::to_string(located);
        return {};
    }
    // The module's export of that name as a `Function`; null when it has none or none is loaded.
    template <typename Function> Function module_function(const char* name) const {
        return module ? reinterpret_cast<Function>(module->symbol(name)) : nullptr;
    }
    // Unloads the extension, then the module, and resets the host.
    void close() {
        gdl.reset();
        module.reset();
        host::state().reset();
    }

    std::unique_ptr<host::loaded_module> module;
    std::unique_ptr<host::gdl_interpreter> gdl;
};

} // namespace test_support
