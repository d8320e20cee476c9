// What the host and the add-on module share across the module boundary: the function table the host hands
// over, the entry table the module hands back, and the error codes of the boundary.
#pragma once

#include <iterator>

#include "platform/gsroot/gs_types.h"

using API_AddonToken = void*;

namespace IO {
class Location;
}
namespace GS {
class UniString;
}

// Slots in the host's function table.
constexpr Int32 host_function_count = 344;

constexpr GSErrCode APIERR_MISSINGFUNCTION = GSErrCode(0x81060387); // the host left the slot empty
constexpr GSErrCode APIERR_NOMODULEDATA = GSErrCode(0x81060195);    // no stored data yet
constexpr GSErrCode APIERR_REFUSEDENTRY = GSErrCode(0x81060001);    // entry called without a table
constexpr GSErrCode APIERR_GENERAL = GSErrCode(0x81060002);
constexpr GSErrCode APIERR_CANCEL = GSErrCode(0x81060003); // the user cancelled

// The parameter list of every host function: the add-on token, then the row's own parameters.
#define HOST_WITH_TOKEN(...) API_AddonToken token __VA_OPT__(, ) __VA_ARGS__
// The row's arguments after the token: ", a, b", or nothing.
#define HOST_COMMA_ARGS(...) __VA_OPT__(, ) __VA_ARGS__

// One function-pointer type per host operation: host_function_<name>.
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    using host_function_##name = GSErrCode (*)(HOST_WITH_TOKEN parameters);                                  \
    constexpr Int32 host_slot_##name = slot;
#include "platform/acapi/host_operations.def"

// Every row has a slot of its own inside the table.
constexpr bool host_slots_are_distinct() {
    constexpr Int32 slots[] = {
#define HOST_OPERATION(slot, name, parameters, arguments) slot,
#include "platform/acapi/host_operations.def"
    };
    for (Int32 slot : slots)
        if (slot < 0 || slot >= host_function_count) return false;
    for (std::size_t i = 0; i < std::size(slots); ++i)
        for (std::size_t k = i + 1; k < std::size(slots); ++k)
            if (slots[i] == slots[k]) return false;
    return true;
}
static_assert(host_slots_are_distinct(),
              "two host operations share a slot, or a slot lies outside the table");

// The module's entry table, answered by GetExportedFuncAddrs.
constexpr UInt32 api_entry_table_version = 0x000E0001;
constexpr UInt32 api_entry_table_trailer = 14000;

using api_describe_entry = GSErrCode (*)(API_AddonToken token, void* environment_record);
using api_plain_entry = GSErrCode (*)(API_AddonToken token);

struct API_EntryTable {
    UInt32 version;
    api_describe_entry describe_addon;
    api_plain_entry register_addon_interface;
    api_plain_entry initialize_addon;
    api_plain_entry free_addon_data;
    UInt32 trailer;
};

// The module's exports.
extern "C" {
using set_imported_func_addrs_fn = GSErrCode (*)(void* const* functions, Int32 count);
using get_exported_func_addrs_fn = GSErrCode (*)(API_EntryTable* table);
}
