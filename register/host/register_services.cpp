/*
 * Replaces the form's user data by a separate read and write, and makes GUID texts with the
 * Windows RPC runtime.
 */
#include "register/host/register_services.h"

#include "platform/win/rpc.h"

bool register_host_questions::replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                                     form_user_data& before) const {
    before = read_form_user_data(view);
    return write_form_user_data(view, bytes);
}

std::string register_host_questions::create_uuid_string() const {
    UUID uuid;
    if (UuidCreate(&uuid) != RPC_S_OK) return {};
    unsigned char* text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr) return {};
    std::string result(reinterpret_cast<const char*>(text));
    // The RPC runtime allocated this text, so it is given back once copied.
    RpcStringFreeA(&text);
    return result;
}
