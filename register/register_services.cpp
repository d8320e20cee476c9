#include "register/register_services.h"

#include "platform/win/rpc.h"

std::string register_services::create_uuid_string() const {
    UUID uuid;
    if (UuidCreate(&uuid) != RPC_S_OK) return {};
    unsigned char* text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr) return {};
    std::string result(reinterpret_cast<const char*>(text));
    RpcStringFreeA(&text);
    return result;
}
