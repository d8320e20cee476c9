// The Windows module calls the GDL extension uses to find the add-on module, over the dynamic loader.
// Paths are the module path form with "\" separators ("\opt\a\b.apx" is /opt/a/b.apx).
#pragma once

#include "platform/gsroot/gs_types.h"

using HMODULE = void*;
using FARPROC = void*;

constexpr UInt32 GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
constexpr UInt32 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;

// The handle of a module already loaded from `path`; null when none is (a module is never loaded here).
HMODULE GetModuleHandleA(const char* path);
// With FLAG_FROM_ADDRESS: the module that holds `address`. False (and *module null) when none does.
bool GetModuleHandleExA(UInt32 flags, const void* address, HMODULE* module);
// Writes the module's file path (terminated) into `buffer`; answers its length, or 0 when the module is
// unknown or the buffer is too small.
UInt32 GetModuleFileNameA(HMODULE module, char* buffer, UInt32 size);
// The export's address; null for a null module or a missing export.
FARPROC GetProcAddress(HMODULE module, const char* name);
