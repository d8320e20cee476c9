// The application object's queries of the open project, teamwork, windows and menus.
#include <cstring>
#include <memory>
#include <new>

#include "platform/acapi/element_commands.h"
#include "platform/acapi/records/project_info.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_errors.h"
#include "platform/io/io_file_system.h"
#include "platform/io/io_location.h"
#include "platform/win/rpc.h"

#include "host_calls/host_calls.h"

#include "framework/file.h"
#include "framework/text.h"

#include "addon/archi_application.h"

namespace Archi_frame {
namespace {

// The result is the host's error code; callers turn anything but NoError into their own neutral
// answer.
GSErrCode ask_environment(api_environment::selector selector, void* p1, void* p2 = nullptr) {
    return host_environment_request(selector, p1, p2, nullptr);
}

// The member record of `user_id` from the host's member list; false when there is none.
bool find_member(Int16 user_id, API_SharingMember& out) {
    // Works on the host's list in info.members, a handle that falls to this function to free.
    // After a successful request there is no early return, so BMKillHandle is reached with or
    // without a match.
    API_SharingInfo info{};
    if (ask_environment(api_environment::sharing_info, &info) != NoError) return false;
    bool found = false;
    GSHandle members = info.members;
    // The loop ends at the first match, which leaves that record in `out`. Without a match `out`
    // holds the last record copied, so callers must go by the result and not by the contents.
    for (Int32 i = 0; i < info.member_count && members != nullptr && !found; ++i) {
        // The handle leads to one block of records laid end to end: record 2 starts at 2 *
        // sizeof(API_SharingMember).
        std::memcpy(&out, *members + std::size_t(i) * sizeof(API_SharingMember), sizeof out);
        found = out.user_id == user_id;
    }
    // Freed only after the loop, since each copy reads from this block.
    BMKillHandle(&members);
    return found;
}

// Shared by user_name and user_leading_text, which differ in the member field they read. An
// unknown user, a failed request and an id missing from the list all give "".
std::string member_text(const Archi_application& app, Int16 user_id, bool leading) {
    // 0 stands for the current user and is replaced first. The second test catches a current id
    // that is itself 0, which is also what current_user_id gives on failure, and saves a search
    // that has no id to look for.
    if (user_id == 0) user_id = Int16(app.current_user_id());
    if (user_id == 0) return {};
    API_SharingMember member{};
    if (!find_member(user_id, member)) return {};
    const char16_t* text = leading ? member.leading_text : member.name;
    return narrow_from_wide_cstr(text);
}

// Clears the record before asking, so callers may pass one that is not initialised. Its fields
// count only when the result is true.
bool database_info(api_database::selector selector, API_DatabaseInfo& info) {
    info = API_DatabaseInfo{};
    return host_database_request(selector, &info, nullptr, nullptr) == NoError;
}

// The fields not set here stay zero through the empty braces.
API_MenuItemRef menu_ref(UInt16 menu_id, Int16 item_index) {
    API_MenuItemRef ref{};
    ref.menu_res_id = menu_id;
    ref.item_index = item_index;
    return ref;
}

// `flags` has a meaning only when the result is true.
bool read_menu_flags(UInt16 menu_id, Int16 item_index, Int32& flags) {
    API_MenuItemRef ref = menu_ref(menu_id, item_index);
    return host_interface_request(api_interface::get_menu_item_flags, &ref, &flags, nullptr) == NoError;
}

// Replaces the item's whole flag word, so callers must start from the flags just read and change a
// single bit.
bool write_menu_flags(UInt16 menu_id, Int16 item_index, Int32 flags) {
    API_MenuItemRef ref = menu_ref(menu_id, item_index);
    return host_interface_request(api_interface::set_menu_item_flags, &ref, &flags, nullptr) == NoError;
}

// Changes one bit and keeps the others: flags 5 with bit 2 set gives 7, and 7 with bit 2 cleared
// gives 5 again.
Int32 with_bit(Int32 flags, Int32 bit, bool set) {
    return set ? (flags | bit) : (flags & ~bit);
}

// A range of right codes, both ends included, that share one component GUID.
struct component {
    Int32 first, last;
    const char* guid;
};

// The ranges do not overlap, so their order does not affect the search. Codes in the gaps, such as
// 1023 to 1028, have no component. A new row with two codes also needs its place in the pair tests
// of has_access_right, which decide the host call for each code.
constexpr component components[] = {
    {1001, 1002, "702A8569-EA8F-4de8-900C-696980FB13D6"},
    {1003, 1004, "4C036A66-C2FF-4c3b-9FF4-F45A810B5F84"},
    {1005, 1006, "A36401CC-77B1-4410-BCEB-A7684706A17F"},
    {1007, 1008, "08B4B9BB-3DD6-4ea1-A084-80D80B8B7742"},
    {1009, 1010, "4779D92D-ACFB-429d-91E5-1D585B9D2CE5"},
    {1011, 1012, "5D8068E2-7430-4871-9D67-E06001F256A1"},
    {1013, 1014, "156BCF98-CFA6-4be0-BC2C-8252D640A9FB"},
    {1015, 1016, "B83F2FD1-0AD4-4c41-A8EB-6D7558B0A120"},
    {1017, 1018, "CDC7AC39-A204-4bf9-ACEF-39343CC9E064"},
    {1019, 1020, "5B6A4F99-C72D-4811-90A5-6D696E1AB51F"},
    {1021, 1022, "F97013BD-662E-42a1-A749-9C73CD2D0790"},
    {1029, 1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
    {1030, 1030, "D13F8A89-2AEC-4c32-B04E-85A5393F9C47"},
    {1037, 1037, "3E3C2443-ABC6-41f2-8304-EF39DBD17B2C"},
    {1060, 1061, "258B2630-3098-48ea-8923-F712214FBDAE"},
    {1062, 1062, "A806E46D-9A0A-4fd0-AFB4-B6401CECE9DA"},
};

// Takes the host call as a pointer so that both kinds of right share one check. A failed call
// counts as not granted, whatever it left in the flag.
bool host_flag(GSErrCode (*call)(const void*, bool*), const API_Guid& guid) {
    bool granted = false;
    return call(&guid, &granted) == NoError && granted;
}

// Gives 0 on failure, which is neither of the states 1 and 2 that reserve_right and release_right
// wait for, so both then report false. The conflict list is dropped here; right_state is the one
// that hands it out.
Int32 host_right_state(const API_Guid& guid) {
    GS::Array<GS::UniString> conflicts;
    Int32 state = 0;
    if (host_teamwork_right_state(&guid, &conflicts, &state) != NoError) return 0;
    return state;
}

// Fills both values because change_view_options in set_view_option needs them back together.
bool get_view_options(API_ViewOptions& options, Int32& attribute) {
    return host_environment_request(api_environment::get_view_options, &options, &attribute, nullptr) ==
           NoError;
}

} // namespace

// 0 doubles as "unknown", and member_text relies on this to return an empty text.
UInt16 Archi_application::current_user_id() const {
    API_ProjectInfo info{};
    if (ask_environment(api_environment::project_info, &info) != NoError) return 0;
    return info.user_id;
}

std::string Archi_application::user_name(Int16 user_id) const {
    return member_text(*this, user_id, false);
}
std::string Archi_application::user_leading_text(Int16 user_id) const {
    return member_text(*this, user_id, true);
}

// Walks the member list as find_member does, but to its end.
Int32 Archi_application::connected_user_count() const {
    API_SharingInfo info{};
    if (ask_environment(api_environment::sharing_info, &info) != NoError) return 0;
    Int32 count = 0;
    GSHandle members = info.members;
    for (Int32 i = 0; i < info.member_count && members != nullptr; ++i) {
        API_SharingMember member;
        std::memcpy(&member, *members + std::size_t(i) * sizeof member, sizeof member);
        // The comparison adds 0 or 1, so a member counts once whatever nonzero value the field
        // holds.
        count += member.connected != 0;
    }
    BMKillHandle(&members);
    return count;
}

// True needs both a successful call and a set flag; a refusal reads as not available.
bool Archi_application::teamwork_available() const {
    bool available = false;
    return host_teamwork_available(&available) == NoError && available;
}

bool Archi_application::teamwork_online() const {
    bool online = false;
    return host_teamwork_online(&online) == NoError && online;
}

bool Archi_application::is_teamwork_project() const {
    API_ProjectInfo info{};
    return ask_environment(api_environment::project_info, &info) == NoError && info.teamwork != 0;
}

// A failed online query counts as offline, because teamwork_online then gives false. When the
// project itself cannot be asked, the answer is false.
bool Archi_application::is_teamwork_offline() const {
    return is_teamwork_project() && !teamwork_online();
}

// Takes the first row whose range holds the code: 1004 lies in 1003 to 1004 and gives the second
// GUID, while 1025 lies in no row and gives the null GUID.
API_Guid Archi_application::component_guid(Int32 right_code) {
    for (const auto& c : components) {
        if (right_code < c.first || right_code > c.last) continue;
        // The table keeps GUIDs as text, so each lookup parses the text and converts it to the
        // host's type.
        GS::Guid guid;
        guid.ConvertFromString(c.guid);
        return to_api_guid(guid);
    }
    return API_Guid{};
}

// Settles the general cases before asking the host about one component. The order matters: the
// project kind comes before availability, so a project without teamwork is never refused for a
// missing teamwork connection.
bool Archi_application::has_access_right(Int32 right_code) const {
    API_ProjectInfo info{};
    // When the project cannot be asked, the user is unknown and holds no right.
    if (ask_environment(api_environment::project_info, &info) != NoError) return false;
    // Outside teamwork there is nothing to share, so every code is granted.
    if (info.teamwork == 0) return true;
    // This comes before the range test, so in a teamwork project even codes outside the table are
    // refused while teamwork is not available.
    if (!teamwork_available()) return false;
    // Codes outside the table's span are not tied to a component and are granted.
    if (right_code < 1001 || right_code > 1062) return true;
    const API_Guid guid = component_guid(right_code);
    // Two codes of a pair share a GUID and differ in the host call: 1003 is odd and asks right_a,
    // 1004 is even and asks right_b, both with the second GUID. The pair 1060 and 1061 starts on
    // an even number, so its parity is reversed and both codes are named one by one.
    const bool odd_pair = (right_code <= 1021 && right_code % 2 == 1) || right_code == 1060;
    const bool even_pair = (right_code <= 1022 && right_code % 2 == 0) || right_code == 1061;
    if (odd_pair) return host_flag(&host_teamwork_right_a, guid);
    if (even_pair) return host_flag(&host_teamwork_right_b, guid);
    // These components have a single code, so holding either of the two rights is enough.
    if (right_code == 1029 || right_code == 1030 || right_code == 1037 || right_code == 1062)
        return host_flag(&host_teamwork_right_a, guid) || host_flag(&host_teamwork_right_b, guid);
    // What is left are codes inside the span without a row, such as 1025; they are granted like
    // the codes outside it.
    return true;
}

// Reports the host's state without the access check that reserve_right and release_right make
// first. `conflicts` goes straight to the host call.
Int32 Archi_application::right_state(Int32 right_code, GS::Array<GS::UniString>* conflicts) const {
    const API_Guid guid = component_guid(right_code);
    Int32 state = 0;
    if (host_teamwork_right_state(&guid, conflicts, &state) != NoError) return 0;
    return state;
}

// Brings the component from state 1 to state 2. A component already in state 2 succeeds without a
// reserve call, and one in any other state fails.
bool Archi_application::reserve_right(Int32 right_code) const {
    if (!has_access_right(right_code)) return false;
    const API_Guid guid = component_guid(right_code);
    if (host_right_state(guid) == 1) {
        GS::Array<GS::UniString> conflicts;
        if (host_teamwork_reserve_right(&guid, &conflicts) != NoError) return false;
    }
    // The state is read again after the reserve call, so a NoError that did not lead to state 2
    // still gives false.
    return host_right_state(guid) == 2;
}

// The reverse of reserve_right: from state 2 back to state 1. A component already in state 1 gives
// true without a release call.
bool Archi_application::release_right(Int32 right_code) const {
    if (!has_access_right(right_code)) return false;
    const API_Guid guid = component_guid(right_code);
    // The release call sits behind the state test and is made only in state 2; its failure ends
    // the function before the final read.
    if (host_right_state(guid) == 2 && host_teamwork_release_right(&guid) != NoError) return false;
    return host_right_state(guid) == 1;
}

// Asks about the window in front, whereas current_database_is asks about the database the host is
// working in; the two need not agree.
bool Archi_application::front_window_is(Int32 type_code) const {
    API_DatabaseInfo info;
    return database_info(api_database::get_front_window, info) && info.type_code == type_code;
}

bool Archi_application::current_database_is(Int32 type_code) const {
    API_DatabaseInfo info;
    return database_info(api_database::get_current_database, info) && info.type_code == type_code;
}

bool Archi_application::current_database_is_floor_plan() const {
    return current_database_is(API_FloorPlanDatabase);
}

// -1 marks a failed request.
Int32 Archi_application::current_database_id() const {
    API_DatabaseInfo info;
    return database_info(api_database::get_current_database, info) ? info.database_id : -1;
}

// The host keeps a "disabled" bit, so `enable` is passed on inverted.
void Archi_application::enable_menu_item(UInt16 menu_id, Int16 item_index, bool enable) const {
    Int32 flags = 0;
    // Writing after a failed read would clear the item's other flags.
    if (!read_menu_flags(menu_id, item_index, flags)) return;
    write_menu_flags(menu_id, item_index, with_bit(flags, API_MenuItemDisabled, !enable));
}

void Archi_application::set_menu_item_checked(UInt16 menu_id, Int16 item_index, bool checked) const {
    Int32 flags = 0;
    // As in enable_menu_item: no write without the flags read.
    if (!read_menu_flags(menu_id, item_index, flags)) return;
    write_menu_flags(menu_id, item_index, with_bit(flags, API_MenuItemChecked, checked));
}

// The result is turned round: true means that the read or the write failed, false that the item is
// now enabled. Callers must not read it as success.
bool Archi_application::try_enable_menu_item(UInt16 menu_id, Int16 item_index) const {
    Int32 flags = 0;
    if (!read_menu_flags(menu_id, item_index, flags)) return true;
    return !write_menu_flags(menu_id, item_index, with_bit(flags, API_MenuItemDisabled, false));
}

// Same turned result as try_enable_menu_item.
bool Archi_application::try_disable_menu_item(UInt16 menu_id, Int16 item_index) const {
    Int32 flags = 0;
    if (!read_menu_flags(menu_id, item_index, flags)) return true;
    return !write_menu_flags(menu_id, item_index, with_bit(flags, API_MenuItemDisabled, true));
}

// False also covers flags that could not be read, so it does not prove that the item is disabled.
bool Archi_application::is_menu_item_enabled(UInt16 menu_id, Int16 item_index) const {
    Int32 flags = 0;
    return read_menu_flags(menu_id, item_index, flags) && (flags & API_MenuItemDisabled) == 0;
}

bool Archi_application::is_menu_item_checked(UInt16 menu_id, Int16 item_index) const {
    Int32 flags = 0;
    return read_menu_flags(menu_id, item_index, flags) && (flags & API_MenuItemChecked) != 0;
}

std::string Archi_application::menu_item_text(UInt16 menu_id, Int16 item_index) const {
    API_MenuItemRef ref = menu_ref(menu_id, item_index);
    // The request receives only the buffer and no size, so its 256 bytes are a fixed limit.
    char buffer[256] = {};
    if (host_interface_request(api_interface::get_menu_item_text, &ref, buffer, nullptr) != NoError)
        return {};
    // Forces an end to the text: at most 255 characters are returned, even when the host filled
    // the buffer.
    buffer[255] = '\0';
    return buffer;
}

void Archi_application::set_menu_item_text(UInt16 menu_id, Int16 item_index, const std::string& text) const {
    API_MenuItemRef ref = menu_ref(menu_id, item_index);
    // The parameter is not const, hence the cast. The host's result is dropped, so a refusal goes
    // unnoticed by the caller.
    host_interface_request(api_interface::set_menu_item_text, &ref, const_cast<char*>(text.c_str()), nullptr);
}

UInt8 Archi_application::suspend_state() const {
    UInt8 state = 0;
    if (ask_environment(api_environment::suspend_groups_state, &state) != NoError) return 0;
    return state;
}

// The tool call carries no wanted value, so it is made only when the current state differs.
// Success means that the host accepted the call; the state is not read again.
bool Archi_application::set_suspend_state(UInt8 wanted) const {
    if (suspend_state() == wanted) return true;
    return host_element_tool(nullptr, 0, api_element_tool::suspend_groups, nullptr) == NoError;
}

bool Archi_application::stvs_on() const {
    // The switch value travels in the pointer itself: 1 for on here, null for off in stvs_off. It
    // is not an address.
    return host_database_request(api_database::stvs, reinterpret_cast<void*>(std::intptr_t(1)), nullptr,
                                 nullptr) == NoError;
}

bool Archi_application::stvs_off() const {
    return host_database_request(api_database::stvs, nullptr, nullptr, nullptr) == NoError;
}

// True means failure, and `out` is then left unchanged.
bool Archi_application::view_option(UInt8& out) const {
    API_ViewOptions options{};
    Int32 attribute = 0;
    if (!get_view_options(options, attribute)) return true;
    out = options.bytes[35];
    return false;
}

bool Archi_application::set_view_option(UInt8 value) const {
    // Values other than 1 and 2 return false without a host call, the same answer as a successful
    // write.
    if (value != 1 && value != 2) return false;
    API_ViewOptions options{};
    Int32 attribute = 0;
    // The current options are read first so that changing one byte writes the others back as they
    // were.
    if (!get_view_options(options, attribute)) return true;
    options.bytes[35] = value;
    return host_environment_request(api_environment::change_view_options, &options, &attribute, nullptr) !=
           NoError;
}

// Fields not named here go to the host as zero.
bool Archi_application::request_print(UInt16 value, UInt8 first, UInt8 second) const {
    API_PrintRequest request{};
    request.value = value;
    request.first = first;
    request.second = second;
    request.marker = 1;
    return host_automation_request(api_automation::print, &request, nullptr, nullptr) == NoError;
}

namespace {

// The project file of 'PROJ': false when the host refuses; `untitled` says whether it has one.
bool project_file(Archi_file& file, bool& untitled) {
    API_ProjectInfo info{};
    if (ask_environment(api_environment::project_info, &info) != NoError) return false;
    untitled = info.untitled != 0;
    // Leaves `file` as the caller made it, so callers must look at `untitled` before using it.
    if (untitled) return true;
    // Teamwork projects have their location in a field of their own. A null pointer in the chosen
    // field is treated like a refusal.
    const IO::Location* location = info.teamwork ? info.teamwork_location : info.location;
    if (location == nullptr) return false;
    file = Archi_file(*location);
    return true;
}

} // namespace

std::string Archi_application::project_path() const {
    Archi_file file;
    bool untitled = false;
    if (!project_file(file, untitled)) return {};
    // `file` is still empty for an untitled project, so a fixed path stands in for it.
    return untitled ? "C:\\Untitled" : file.path();
}

std::string Archi_application::project_name() const {
    Archi_file file;
    bool untitled = false;
    if (!project_file(file, untitled)) return {};
    return untitled ? "Untitled" : file.name_without_extension();
}

namespace {

// The empty location when the host cannot say where the module's file lies.
IO::Location own_file_location() {
    IO::Location location;
    // Returns a fresh location on failure rather than one the call may have partly filled.
    if (host_get_own_file_location(&location) != NoError) return IO::Location();
    return location;
}

// "" for the empty location.
std::string path_text(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError) return {};
    return path.ToCStr();
}

} // namespace

std::string Archi_application::addon_folder() {
    IO::Location location = own_file_location();
    // The first call drops the file name, the second the folder holding it: C:\A\B\m.apx becomes
    // C:\A\B and then C:\A.
    location.DeleteLastLocalName();
    location.DeleteLastLocalName();
    return path_text(location);
}

// The host's own-file location itself, never the tools folder rebuilt below the add-on folder: a module
// placed or named otherwise is still found.
std::string Archi_application::module_path() {
    return path_text(own_file_location());
}

// Copies the library location chosen by the host, then goes down one folder per name in `path`. An
// empty `path` gives the library folder itself. Folders made before a failure stay on disk.
IO::Location* Archi_application::own_library_folder(std::string path) const {
    API_LibraryInfo info{};
    if (ask_environment(api_environment::library_info, &info) != NoError) return nullptr;
    GSHandle locations = info.locations;
    // Owns the copy until the end, so each early return below frees it.
    std::unique_ptr<IO::Location> folder;
    // An index outside the list leaves `folder` null, and the function returns null once the
    // host's list is freed.
    if (locations != nullptr && info.index >= 0 && info.index < info.count) {
        const auto* libraries = reinterpret_cast<const IO::Location*>(*locations);
        folder.reset(new (std::nothrow) IO::Location(libraries[info.index]));
    }
    // BMKillHandle frees the block but runs no destructors, so each location in it is destroyed by
    // hand first. The copy above has to be made before this.
    for (Int32 i = 0; locations != nullptr && i < info.count; ++i)
        reinterpret_cast<IO::Location*>(*locations)[i].~Location();
    BMKillHandle(&locations);
    if (!folder) return nullptr;
    while (!path.empty()) {
        // Takes the first name off the path: "A:B" gives the name A and leaves B; the next round
        // finds no colon, takes B and leaves nothing.
        const std::size_t colon = path.find(':');
        const std::string name = path.substr(0, colon);
        path = colon == std::string::npos ? std::string() : path.substr(colon + 1);
        // Works on a copy, so `folder` moves down only once the subfolder exists.
        IO::Location next = *folder;
        if (next.AppendToLocal(IO::Name(name.c_str())) != NoError) return nullptr;
        const GSErrCode created = IO::fileSystem.CreateFolder(next);
        if (created != NoError && created != IO::EntryExists) return nullptr; // an existing folder is fine
        *folder = next;
    }
    // Ownership passes to the caller here.
    return folder.release();
}

// Writes `out` only after both system calls have succeeded.
bool Archi_application::create_uuid_string(std::string& out) {
    constexpr RPC_STATUS local_only = 1824; // unique on this computer only: good enough for record ids
    UUID uuid{};
    RPC_STATUS status = UuidCreate(&uuid);
    if (status != RPC_S_OK && status != local_only) return false;
    unsigned char* text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || text == nullptr) return false;
    out = reinterpret_cast<const char*>(text);
    // UuidToStringA allocates the text, and it must go back through RpcStringFreeA; `out` already
    // holds its own copy.
    RpcStringFreeA(&text);
    return true;
}

} // namespace Archi_frame
