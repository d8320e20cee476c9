// Host operations on the open project: project and teamwork information, windows and databases,
// view options, printing and the teamwork rights.
#include "host/operations/project.h"

#include <algorithm>
#include <cstring>

#include "platform/acapi/element_commands.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/function_table.h"

namespace host {
namespace {

project_model& project() {
    return state().project;
}

// Turns the raw GUID bytes into the text under which rights are filed. The bytes are copied
// because the pointer is untyped and promises no alignment; it must point to a whole GUID.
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
    // The locations stay valid until the next 'PROJ', as the host's own do.
    static IO::Location file, shared;
    file = IO::Location(project().file_path.c_str());
    shared = IO::Location(project().teamwork_path.c_str());
    // An empty path is answered with a null pointer, not with an empty location, so the caller has
    // to test before following it.
    info->location = project().file_path.empty() ? nullptr : &file;
    info->teamwork_location = project().teamwork_path.empty() ? nullptr : &shared;
    return NoError;
}

GSErrCode sharing_info(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    // A project outside teamwork has no members to report; it is refused before the record is
    // touched.
    if (!project().teamwork) return APIERR_GENERAL;
    auto* info = static_cast<API_SharingInfo*>(record);
    const auto& members = project().members;
    GSHandle handle = BMAllocateHandle(GSSize(members.size() * sizeof(API_SharingMember)), ALLOCATE_CLEAR, 0);
    // A null handle counts as a failure only when there was something to store; with no members it
    // may be passed on beside a count of 0.
    if (handle == nullptr && !members.empty()) return APIERR_GENERAL;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Starting from a zeroed member matters because the copies below take characters only,
        // without a terminator, and at most 255 of them.
        API_SharingMember member{};
        std::copy_n(members[i].leading_text.c_str(),
                    std::min<std::size_t>(members[i].leading_text.size(), 255), member.leading_text);
        std::copy_n(members[i].name.c_str(), std::min<std::size_t>(members[i].name.size(), 255), member.name);
        member.user_id = members[i].user_id;
        member.connected = members[i].connected;
        std::memcpy(*handle + i * sizeof member, &member, sizeof member);
    }
    info->member_count = Int32(members.size());
    // The project keeps no reference to this handle, so releasing it is up to the caller.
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
    // The options travel as one block of bytes that is not interpreted here; the caller's buffer
    // must have room for a whole API_ViewOptions.
    std::memcpy(options, project().view_options.data(), sizeof(API_ViewOptions));
    *static_cast<Int32*>(attribute) = project().view_options_attribute;
    return NoError;
}

// The counterpart of get_view_options: the block and attribute stored here are what it hands back,
// with no check of their contents.
GSErrCode change_view_options(void* options, void* attribute, void*) {
    if (options == nullptr || attribute == nullptr) return APIERR_GENERAL;
    std::memcpy(project().view_options.data(), options, sizeof(API_ViewOptions));
    project().view_options_attribute = *static_cast<const Int32*>(attribute);
    return NoError;
}

GSErrCode stvs(void* value, void*, void*) {
    // The number is carried in the pointer itself, which is never followed, so null is simply
    // recorded as 0. Only the low 32 bits are kept.
    project().stvs_calls.push_back(Int32(reinterpret_cast<std::intptr_t>(value)));
    return NoError;
}

// Nothing is printed: the first five bytes of the record are noted as a request, so at least that
// many must be readable.
GSErrCode print(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    std::array<UInt8, 5> head{};
    std::memcpy(head.data(), record, head.size());
    project().print_requests.push_back(head);
    return NoError;
}

} // namespace host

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

// The right is granted when the component's GUID text is in the set; an unknown component is an
// answer of false, not an error.
GSErrCode host_op_teamwork_right_a(API_AddonToken, const void* component_guid, bool* granted) {
    if (component_guid == nullptr || granted == nullptr) return APIERR_GENERAL;
    *granted = host::project().rights_a.count(host::guid_key(component_guid)) != 0;
    return NoError;
}

// Works like right a but on a set of its own, so holding one says nothing about the other.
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

// Needs the project to be online. It stores 2 whatever the state was before, so a second
// reservation succeeds as well, and host_op_teamwork_right_state then answers 2.
GSErrCode host_op_teamwork_reserve_right(API_AddonToken, const void* component_guid, void*) {
    if (component_guid == nullptr || !host::project().teamwork_online) return APIERR_GENERAL;
    host::project().right_states[host::guid_key(component_guid)] = 2;
    return NoError;
}

// Unlike reserving, this also works offline and for a component that was never reserved; the entry
// it then adds reads the same as having none.
GSErrCode host_op_teamwork_release_right(API_AddonToken, const void* component_guid) {
    if (component_guid == nullptr) return APIERR_GENERAL;
    host::project().right_states[host::guid_key(component_guid)] = 1;
    return NoError;
}

GSErrCode host_op_element_tool(API_AddonToken, const void* guids, Int32 count, UInt32 command, void*) {
    // Both commands share one function, and the comparison passed as its last argument tells
    // locking from unlocking.
    if (command == api_element_tool::lock || command == api_element_tool::unlock)
        return host::lock_elements(guids, count, command == api_element_tool::lock);
    // A toggle for the whole project: two calls restore the first state, which
    // suspend_groups_state reports. With elements given, the command is refused.
    if (command == api_element_tool::suspend_groups && count == 0) {
        host::project().groups_suspended = !host::project().groups_suspended;
        return NoError;
    }
    return APIERR_GENERAL;
}
