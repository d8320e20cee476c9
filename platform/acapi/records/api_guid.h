// The host's 16-byte GUID record, byte for byte the layout of GS::Guid.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

// Holds a GUID as separate fields and converts it to and from GS::Guid by copying the 16 bytes
// unchanged, so no byte order is swapped and a round trip gives an equal value.
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8 clock_seq_hi_and_reserved;
    UInt8 clock_seq_low;
    UInt8 node[6];

    // Compares field by field, all six node bytes included; != follows from it.
    friend bool operator==(const API_Guid&, const API_Guid&) = default;
};

static_assert(sizeof(API_Guid) == 16);
static_assert(offsetof(API_Guid, time_low) == 0);
static_assert(offsetof(API_Guid, time_mid) == 4);
static_assert(offsetof(API_Guid, time_hi_and_version) == 6);
static_assert(offsetof(API_Guid, clock_seq_hi_and_reserved) == 8);
static_assert(offsetof(API_Guid, clock_seq_low) == 9);
static_assert(offsetof(API_Guid, node) == 10);
// Both converters rely on this: memcpy between objects is only defined for trivially copyable
// types.
static_assert(std::is_trivially_copyable_v<API_Guid> && std::is_trivially_copyable_v<GS::Guid>);
static_assert(sizeof(GS::Guid) == sizeof(API_Guid));

// The host treats the two records as the same 16 bytes.
inline GS::Guid to_gs_guid(const API_Guid& guid) {
    GS::Guid result;
    std::memcpy(static_cast<void*>(&result), &guid, sizeof guid);
    return result;
}

inline API_Guid to_api_guid(const GS::Guid& guid) {
    // Starts uninitialised; the copy below fills all 16 bytes.
    API_Guid result;
    std::memcpy(&result, &guid, sizeof result);
    return result;
}
