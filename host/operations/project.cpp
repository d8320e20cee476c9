// Host operations on the open project: project and teamwork information, windows and databases,
// view options, printing and the teamwork rights.
#include "host/operations/project.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace host {
namespace {

project_model& project() { return state().project; }

std::string guid_key(const void* component_guid) {
    GS::Guid guid;
    std::memcpy(static_cast<void*>(&guid), component_guid, sizeof guid);
    return guid.ToString();
}

} // namespace

GSErrCode project_info(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* info = static_cast<API_ProjectInfo*>(record);
    info->untitled = project().untitled;
    info->teamwork = project().teamwork;
    info->user_id = project().current_user;
    info->location = nullptr;
    info->teamwork_location = nullptr;
    return NoError;
}

GSErrCode sharing_info(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    if (!project().teamwork) return APIERR_GENERAL;
    auto* info = static_cast<API_SharingInfo*>(record);
    const auto& members = project().members;
    GSHandle handle = BMAllocateHandle(GSSize(members.size() * sizeof(API_SharingMember)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr && !members.empty()) return APIERR_GENERAL;
    for (std::size_t i = 0; i < members.size(); ++i) {
        API_SharingMember member{};
        std::copy_n(members[i].leading_text.c_str(), std::min<std::size_t>(members[i].leading_text.size(), 255),
                    member.leading_text);
        std::copy_n(members[i].name.c_str(), std::min<std::size_t>(members[i].name.size(), 255), member.name);
        member.user_id = members[i].user_id;
        member.connected = members[i].connected;
        std::memcpy(*handle + i * sizeof member, &member, sizeof member);
    }
    info->member_count = Int32(members.size());
    info->members = handle;
    return NoError;
}

GSErrCode suspend_groups_state(void* out, void*, void*) {
    if (out == nullptr) return APIERR_GENERAL;
    *static_cast<UInt8*>(out) = project().groups_suspended;
    return NoError;
}

GSErrCode get_view_options(void* options, void* attribute, void*) {
    if (options == nullptr || attribute == nullptr) return APIERR_GENERAL;
    std::memcpy(options, project().view_options.data(), sizeof(API_ViewOptions));
    *static_cast<Int32*>(attribute) = project().view_options_attribute;
    return NoError;
}

GSErrCode change_view_options(void* options, void* attribute, void*) {
    if (options == nullptr || attribute == nullptr) return APIERR_GENERAL;
    std::memcpy(project().view_options.data(), options, sizeof(API_ViewOptions));
    project().view_options_attribute = *static_cast<const Int32*>(attribute);
    return NoError;
}

namespace {

GSErrCode window_record(const window_info& window, void* record) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* info = static_cast<API_DatabaseInfo*>(record);
    info->type_code = window.type_code;
    info->database_id = window.database_id;
    return NoError;
}

} // namespace

GSErrCode current_database(void* record, void*, void*) { return window_record(project().current_database, record); }
GSErrCode front_window(void* record, void*, void*) { return window_record(project().front_window, record); }

GSErrCode stvs(void* value, void*, void*) {
    project().stvs_calls.push_back(Int32(reinterpret_cast<std::intptr_t>(value)));
    return NoError;
}

GSErrCode print(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    std::array<UInt8, 5> head{};
    std::memcpy(head.data(), record, head.size());
    project().print_requests.push_back(head);
    return NoError;
}

namespace {

const selector_entry environment_selectors[] = {
    {four_char_code("PROJ"), project_info},
    {four_char_code("SHAR"), sharing_info},
    {four_char_code("ISSG"), suspend_groups_state},
    {four_char_code("GDOP"), get_view_options},
    {four_char_code("CDOP"), change_view_options},
};

const selector_entry database_selectors[] = {
    {four_char_code("GDAT"), current_database},
    {four_char_code("GWIN"), front_window},
    {four_char_code("STVS"), stvs},
};

const selector_entry automation_selectors[] = {
    {four_char_code("PRNT"), print},
};

} // namespace
} // namespace host

GSErrCode host_op_environment_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(std::begin(host::environment_selectors), std::end(host::environment_selectors),
                                  selector, p1, p2, p3);
}

GSErrCode host_op_database_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(std::begin(host::database_selectors), std::end(host::database_selectors), selector,
                                  p1, p2, p3);
}

GSErrCode host_op_automation_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(std::begin(host::automation_selectors), std::end(host::automation_selectors),
                                  selector, p1, p2, p3);
}

GSErrCode host_op_teamwork_available(API_AddonToken, bool* available) {
    if (available == nullptr) return APIERR_GENERAL;
    *available = host::project().teamwork_available;
    return NoError;
}

GSErrCode host_op_teamwork_online(API_AddonToken, bool* online) {
    if (online == nullptr) return APIERR_GENERAL;
    *online = host::project().teamwork_online;
    return NoError;
}

GSErrCode host_op_teamwork_right_a(API_AddonToken, const void* component_guid, bool* granted) {
    if (component_guid == nullptr || granted == nullptr) return APIERR_GENERAL;
    *granted = host::project().rights_a.count(host::guid_key(component_guid)) != 0;
    return NoError;
}

GSErrCode host_op_teamwork_right_b(API_AddonToken, const void* component_guid, bool* granted) {
    if (component_guid == nullptr || granted == nullptr) return APIERR_GENERAL;
    *granted = host::project().rights_b.count(host::guid_key(component_guid)) != 0;
    return NoError;
}

GSErrCode host_op_teamwork_right_state(API_AddonToken, const void* component_guid, void*, Int32* state) {
    if (component_guid == nullptr || state == nullptr) return APIERR_GENERAL;
    auto& states = host::project().right_states;
    auto it = states.find(host::guid_key(component_guid));
    *state = it == states.end() ? 1 : it->second;
    return NoError;
}

GSErrCode host_op_teamwork_reserve_right(API_AddonToken, const void* component_guid, void*) {
    if (component_guid == nullptr || !host::project().teamwork_online) return APIERR_GENERAL;
    host::project().right_states[host::guid_key(component_guid)] = 2;
    return NoError;
}

GSErrCode host_op_teamwork_release_right(API_AddonToken, const void* component_guid) {
    if (component_guid == nullptr) return APIERR_GENERAL;
    host::project().right_states[host::guid_key(component_guid)] = 1;
    return NoError;
}

GSErrCode host_op_element_tool(API_AddonToken, const void*, Int32 count, UInt32 command, void*) {
    if (command == four_char_code("SUSP") && count == 0) {
        host::project().groups_suspended = !host::project().groups_suspended;
        return NoError;
    }
    return APIERR_GENERAL;
}
