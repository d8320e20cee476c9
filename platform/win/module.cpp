/*
 * Answers Windows-style module calls from the dynamic loader, turning "\" into "/" for paths
 * coming in and back again for paths going out. The handles are the loader's own and hold no
 * reference, so they stay valid just as long as something else keeps the module loaded.
 */
#include "platform/win/module.h"

#include <cstring>
#include <string>

#include <dlfcn.h>
#include <link.h>

namespace {

std::string to_posix(const char* path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::string to_module_form(const char* path) {
    std::string p = path;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// Takes the loader's handle of an already loaded file without keeping a reference of our own.
HMODULE loaded_handle(const std::string& posix_path) {
    // RTLD_NOLOAD gives null for a file that is not loaded yet. A success still adds a reference,
    // which the dlclose below takes back.
    void* handle = dlopen(posix_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle;
}

} // namespace

HMODULE GetModuleHandleA(const char* path) {
    if (path == nullptr || *path == '\0') return nullptr;
    return loaded_handle(to_posix(path));
}

bool GetModuleHandleExA(UInt32 flags, const void* address, HMODULE* module) {
    if (module == nullptr) return false;
    *module = nullptr;
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0 || address == nullptr) return false;
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
    *module = loaded_handle(info.dli_fname);
    return *module != nullptr;
}

UInt32 GetModuleFileNameA(HMODULE module, char* buffer, UInt32 size) {
    if (module == nullptr || buffer == nullptr || size == 0) return 0;
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return 0;
    const std::string path = to_module_form(map->l_name);
    // The size must leave room for the terminator, which the answered length leaves out: a path of
    // 10 characters needs a size of 11.
    if (path.empty() || path.size() + 1 > size) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return UInt32(path.size());
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return dlsym(module, name);
}
