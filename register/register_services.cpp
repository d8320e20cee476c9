/*
 * Passes each question about the teamwork state, the form object and the layout book to one
 * installed object shared by the whole process. Every such method first compares that object with
 * itself, and gives a neutral answer of its own when none is installed or when it is the installed
 * one. Answers therefore depend on install_host_answers having been called before. New GUID texts
 * are the exception: they are made here with the Windows RPC library and involve no host.
 */
#include "register/register_services.h"

#include "platform/win/rpc.h"

namespace {

// Borrowed, not owned: nothing here deletes it, so the object must stay alive until another one or
// null is installed.
register_services* installed_host_answers = nullptr;

// The installed host answers, unless `asking` is they.
const register_services* host_for(const register_services* asking) {
    // An installed object that inherits one of the methods below would otherwise be sent back to
    // itself and call the same method without end.
    return installed_host_answers != asking ? installed_host_answers : nullptr;
}

} // namespace

void register_services::install_host_answers(register_services* answers) {
    installed_host_answers = answers;
}

register_services* register_services::host_answers() {
    return installed_host_answers;
}

bool register_services::teamwork_available() const {
    const register_services* host = host_for(this);
    return host != nullptr && host->teamwork_available();
}

bool register_services::teamwork_online() const {
    const register_services* host = host_for(this);
    // Without a host the answer is true, unlike the other yes-or-no questions, which then answer
    // false.
    return host == nullptr || host->teamwork_online();
}

bool register_services::is_teamwork_project() const {
    const register_services* host = host_for(this);
    return host != nullptr && host->is_teamwork_project();
}

Int32 register_services::current_user_id() const {
    const register_services* host = host_for(this);
    return host != nullptr ? host->current_user_id() : 0;
}

std::string register_services::user_name(Int16 user_id) const {
    const register_services* host = host_for(this);
    return host != nullptr ? host->user_name(user_id) : std::string();
}

form_object_facts register_services::read_form_object(const transmittal_form_view& view) const {
    const register_services* host = host_for(this);
    return host != nullptr ? host->read_form_object(view) : form_object_facts{};
}

form_user_data register_services::read_form_user_data(const transmittal_form_view& view) const {
    const register_services* host = host_for(this);
    return host != nullptr ? host->read_form_user_data(view) : form_user_data{};
}

bool register_services::write_form_user_data(const transmittal_form_view& view, GSConstHandle bytes) const {
    const register_services* host = host_for(this);
    return host != nullptr && host->write_form_user_data(view, bytes);
}

bool register_services::replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                               form_user_data& before) const {
    // A host does the exchange as one call of its own; the two steps below serve only when there
    // is nobody to forward to.
    if (const register_services* host = host_for(this))
        return host->replace_form_user_data(view, bytes, before);
    // Read before the write, so that `before` holds the earlier data; it is filled even when the
    // write then fails.
    before = read_form_user_data(view);
    return write_form_user_data(view, bytes);
}

bool register_services::reserve_form_object(const transmittal_form_view& view, bool& found) const {
    // Cleared first, so the caller gets a defined value when no host is there to set it.
    found = false;
    const register_services* host = host_for(this);
    return host != nullptr && host->reserve_form_object(view, found);
}

form_update register_services::update_form_object(folioset& reg, bool release) const {
    const register_services* host = host_for(this);
    return host != nullptr ? host->update_form_object(reg, release) : form_update::not_written;
}

bool register_services::is_form_window_current(const transmittal_form_view& view) const {
    const register_services* host = host_for(this);
    return host != nullptr && host->is_form_window_current(view);
}

void register_services::touch_project() const {
    if (const register_services* host = host_for(this)) host->touch_project();
}

void register_services::synchronise_layout_book(folioset& reg) {
    // The check is written out because host_for gives a const pointer, and this call may change
    // the host.
    if (register_services* host = installed_host_answers; host != nullptr && host != this)
        host->synchronise_layout_book(reg);
}

void register_services::refresh_drawing_scales(layout_record& layout) {
    if (register_services* host = installed_host_answers; host != nullptr && host != this)
        host->refresh_drawing_scales(layout);
}

std::string register_services::create_uuid_string() const {
    UUID uuid;
    // Any status but RPC_S_OK gives an empty text, including the one for an identifier unique only
    // on this computer.
    if (UuidCreate(&uuid) != RPC_S_OK) return {};
    unsigned char* text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr) return {};
    // Copied first, as the RPC library allocated the text and takes it back on the next line.
    std::string result(reinterpret_cast<const char*>(text));
    RpcStringFreeA(&text);
    return result;
}
