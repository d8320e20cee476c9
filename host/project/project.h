// The stand-in host's in-memory project: what a user's open project holds, as plain values.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {

struct teamwork_member {
    std::u16string leading_text;
    std::u16string name;
    Int16 user_id = 0;
    bool connected = false;
};

struct window_info {
    Int32 type_code = 1; // 1 floor plan, 5 layout
    Int32 database_id = 1;
};

struct project_model {
    bool untitled = true;
    bool teamwork = false;
    UInt16 current_user = 0;
    std::string file_path;     // module path form ("\" separators)
    std::string teamwork_path; // the shared project's path
    std::vector<teamwork_member> members;

    bool teamwork_available = false;
    bool teamwork_online = false;
    // Component GUID texts (upper case) the user holds, per right family.
    std::set<std::string> rights_a;
    std::set<std::string> rights_b;
    // Reservation state per component GUID text: 1 free, 2 reserved by the user; absent means 1.
    std::map<std::string, Int32> right_states;

    window_info front_window;
    window_info current_database;
    bool groups_suspended = false;
    // Every 'STVS' value the add-on sent, in order.
    std::vector<Int32> stvs_calls;
    std::array<UInt8, 72> view_options{};
    Int32 view_options_attribute = 0;
    std::vector<std::array<UInt8, 5>> print_requests;
};

} // namespace host
