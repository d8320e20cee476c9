/*
 * Each constructor makes its host call and keeps in a flag whether the answer was NoError; the
 * destructor undoes only what that flag records. In database_switch a second flag, back_, tells
 * whether the scope's end still has to switch: change_to can set it, switch_back clears it.
 */
#include "host_calls/host_scopes.h"

#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

undo_session::undo_session(const std::string& title)
    : opened_(host_undo_open_step(title.c_str()) == NoError) {}

undo_session::~undo_session() {
    if (opened_) host_undo_close_step();
}

own_resources::own_resources() : switched_(host_use_own_resource_module(&previous_) == NoError) {}

own_resources::~own_resources() {
    if (switched_) host_restore_resource_module(previous_);
}

// saved_ is declared before remembered_, so it is zeroed before the request fills it; declared
// later, it would wipe the answer.
database_switch::database_switch(back_when when)
    : when_(when), remembered_(host_database_request(api_database::get_current_database, &saved_, nullptr,
                                                     nullptr) == NoError),
      back_(remembered_ && when == remembered) {
    if (!remembered_) saved_ = API_DatabaseInfo{};
}

database_switch::~database_switch() {
    // A destructor must not throw; the host's answer cannot be acted on here.
    if (back_) switch_back();
}

bool database_switch::change_to(const API_DatabaseInfo& record) {
    // The host may write into the record it is given.
    API_DatabaseInfo copy = record;
    const bool done =
        host_database_request(api_database::change_database, &copy, nullptr, nullptr) == NoError;
    if (done && remembered_ && when_ == changed) back_ = true;
    return done;
}

bool database_switch::change_to(Int32 type_code, const API_DatabaseUnId& id) {
    API_DatabaseInfo record{};
    record.type_code = type_code;
    set_database_unid(record, id);
    return change_to(record);
}

bool database_switch::switch_back() {
    // Cleared before the request, so the destructor does not try again after a refusal.
    back_ = false;
    if (!remembered_) return false;
    API_DatabaseInfo copy = saved_;
    return host_database_request(api_database::change_database, &copy, nullptr, nullptr) == NoError;
}
