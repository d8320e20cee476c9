// The RPC run-time's GUID calls, over libuuid.
#pragma once

#include "platform/gsroot/gs_types.h"

struct UUID {
    UInt32 Data1;
    UInt16 Data2;
    UInt16 Data3;
    UInt8 Data4[8];
};
static_assert(sizeof(UUID) == 16);

using RPC_STATUS = Int32;
constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_INVALID_ARG = 87;
constexpr RPC_STATUS RPC_S_OUT_OF_MEMORY = 14;

// A fresh random GUID; RPC_S_INVALID_ARG for a null pointer.
RPC_STATUS UuidCreate(UUID* uuid);
// Allocates "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower case, as the RPC run-time writes it) into
// *text, to be freed with RpcStringFreeA; RPC_S_INVALID_ARG for null arguments, RPC_S_OUT_OF_MEMORY
// when the shared allocator has no memory for the text.
RPC_STATUS UuidToStringA(const UUID* uuid, unsigned char** text);
// Frees a text from UuidToStringA and sets *text to null; RPC_S_INVALID_ARG for a null `text`.
RPC_STATUS RpcStringFreeA(unsigned char** text);
