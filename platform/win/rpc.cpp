#include "platform/win/rpc.h"

#include <cstdio>

#include <uuid/uuid.h>

#include "platform/gsroot/gs_memory.h"

RPC_STATUS UuidCreate(UUID* uuid) {
    if (uuid == nullptr) return RPC_S_INVALID_ARG;
    uuid_t bytes;
    uuid_generate_random(bytes);
    // libuuid's bytes are in text order; the first three fields are big-endian there.
    uuid->Data1 =
        (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | UInt32(bytes[3]);
    uuid->Data2 = UInt16((bytes[4] << 8) | bytes[5]);
    uuid->Data3 = UInt16((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        uuid->Data4[i] = bytes[8 + i];
    return RPC_S_OK;
}

RPC_STATUS UuidToStringA(const UUID* uuid, unsigned char** text) {
    if (uuid == nullptr || text == nullptr) return RPC_S_INVALID_ARG;
    // From the shared allocator, so a text made in one module may be freed in another.
    GSPtr buffer = BMAllocatePtr(37, 0, 0);
    if (buffer == nullptr) return RPC_S_OUT_OF_MEMORY;
    const UInt8* d4 = uuid->Data4;
    std::snprintf(buffer, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", unsigned(uuid->Data1),
                  unsigned(uuid->Data2), unsigned(uuid->Data3), d4[0], d4[1], d4[2], d4[3], d4[4], d4[5],
                  d4[6], d4[7]);
    *text = reinterpret_cast<unsigned char*>(buffer);
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(unsigned char** text) {
    if (text == nullptr) return RPC_S_INVALID_ARG;
    GSPtr buffer = reinterpret_cast<GSPtr>(*text);
    BMKillPtr(&buffer);
    *text = nullptr;
    return RPC_S_OK;
}
