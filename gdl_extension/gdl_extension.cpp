// The GDL extension: the module the host's GDL interpreter loads. It finds the add-on module loaded from
// its own folder, keeps the parameters of the last output request and forwards every input request to
// the add-on module's GDXEntryPoint.
#include <cstring>
#include <string>

#include "platform/acapi/gdl_interface.h"
#include "platform/gsroot/rs.h"
#include "platform/io/io_location.h"
#include "platform/win/module.h"

#include "gdl_extension/gdx_packing.h"
#include "gdl_extension/gdx_records.h"

extern "C" const unsigned char VelmoranGdlResources_data[];
extern "C" const std::size_t VelmoranGdlResources_size;

namespace {

constexpr const char* addon_file_name = "Velmoran Revisions.apx";

struct extension_state {
    IO::Location own_location;
    // The add-on module as the last locate call found it; its entry is looked up for each request.
    HMODULE addon_module_handle = nullptr;
    gdx_parameters request_parameters;
    // The last answer, emptied before each request so that its buffers serve the next one.
    gdx_table answer;
    Int16 imported_value = 0;
    GDL_EnvironmentTable environment{};
    GSResModule resources = InvalidResModule;

    extension_state() {
        HMODULE self = nullptr;
        char path[4096];
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                               reinterpret_cast<const void*>(&own_marker), &self) &&
            GetModuleFileNameA(self, path, sizeof path) != 0)
            own_location = IO::Location(path);
    }
    ~extension_state() {
        if (resources != InvalidResModule) RSUnregisterModule(resources);
    }
    static void own_marker() {}
};

extension_state& state() {
    static extension_state the_state;
    return the_state;
}

Int16 noop_handler() {
    return 0;
}

Int16 locate_addon_module() {
    auto& s = state();
    IO::Location location = s.own_location;
    s.addon_module_handle = nullptr;
    if (location.DeleteLastLocalName() != NoError) return 0;
    if (location.AppendToLocal(IO::Name(addon_file_name)) != NoError) return 0;
    GS::UniString path;
    if (location.ToPath(&path) != NoError) return 0;
    s.addon_module_handle = GetModuleHandleA(path.ToCStr().c_str());
    return 0;
}

Int16 input_handler(Int32, const GS::UniString& name, Int32, Int32, Int32* count, GDL_ValueArray* values,
                    GDL_TextArray* texts) {
    auto& s = state();
    if (s.addon_module_handle == nullptr || values == nullptr || texts == nullptr) return 0;
    const auto entry =
        reinterpret_cast<gdx_entry_point_fn>(GetProcAddress(s.addon_module_handle, "GDXEntryPoint"));
    if (entry == nullptr) return 0;
    s.answer.clear();
    short result;
    try {
        result = entry(gdl_extension::code_page_text(name).c_str(), &s.request_parameters, &s.answer);
    } catch (...) {
        // Nothing may cross into the interpreter: a throwing module answers like a failed request.
        result = -1;
    }
    if (result != 0) return 0;
    const Int32 n = gdl_extension::pack_answer(s.answer, *values, *texts);
    if (count != nullptr) *count = n;
    return 0;
}

Int16 output_handler(Int32, const GS::UniString& name, Int32, const GDL_ValueArray* values,
                     const GDL_TextArray* texts) {
    auto& s = state();
    if (values == nullptr || texts == nullptr) {
        gdl_extension::reset_request_parameters(s.request_parameters);
        return GDL_UnknownRequest;
    }
    return gdl_extension::take_output_request(gdl_extension::code_page_text(name).c_str(), *values, *texts,
                                              s.request_parameters);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) Int32 GetExportedFuncAddrs(GDL_HandlerTable* table) {
    if (table == nullptr) return -1;
    *table = GDL_HandlerTable{&noop_handler,   &locate_addon_module, &input_handler,
                              &output_handler, &noop_handler,        &noop_handler};
    return 0;
}

__attribute__((visibility("default"))) Int32 SetImportedFuncAddrs(Int16 value) {
    state().imported_value = value;
    return 0;
}

__attribute__((visibility("default"))) Int32 SetACEnvAddrs(const GDL_EnvironmentTable* table) {
    auto& s = state();
    if (table != nullptr) std::memcpy(&s.environment, table, sizeof s.environment);
    if (s.resources == InvalidResModule)
        s.resources = RSRegisterModule(reinterpret_cast<const char*>(VelmoranGdlResources_data),
                                       VelmoranGdlResources_size);
    return 0;
}

} // extern "C"
