// Records of the environment, database and automation requests that the project queries use.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

namespace IO {
class Location;
}

// 'PROJ'
struct API_ProjectInfo {
    UInt8 untitled;
    UInt8 teamwork;
    UInt16 user_id;
    UInt8 padding0[4];
    IO::Location* location;          // the project file
    IO::Location* teamwork_location; // the shared project
    UInt8 padding1[40];
};
static_assert(offsetof(API_ProjectInfo, teamwork) == 1);
static_assert(offsetof(API_ProjectInfo, user_id) == 2);
static_assert(offsetof(API_ProjectInfo, location) == 8);
static_assert(offsetof(API_ProjectInfo, teamwork_location) == 16);
static_assert(sizeof(API_ProjectInfo) == 64);

// 'SHAR': the members, one API_SharingMember after the other in `members`, freed by the caller.
struct API_SharingInfo {
    Int32 member_count;
    UInt8 padding0[4];
    char** members;
    UInt8 padding1[32];
};
static_assert(offsetof(API_SharingInfo, members) == 8);
static_assert(sizeof(API_SharingInfo) == 48);

struct API_SharingMember {
    char16_t leading_text[256];
    char16_t name[256];
    UInt8 padding0[16];
    Int16 user_id;
    UInt8 connected;
    UInt8 padding1[29];
};
static_assert(offsetof(API_SharingMember, name) == 512);
static_assert(offsetof(API_SharingMember, user_id) == 1040);
static_assert(offsetof(API_SharingMember, connected) == 1042);
static_assert(sizeof(API_SharingMember) == 1072);

// The 8-byte database id. Two ids name the same database when their window index and number agree;
// the first two bytes are the host's and take no part.
struct API_DatabaseUnId {
    UInt16 head;         // +0
    UInt16 window_index; // +2
    Int32 number;        // +4
};
static_assert(offsetof(API_DatabaseUnId, window_index) == 2);
static_assert(offsetof(API_DatabaseUnId, number) == 4);
static_assert(sizeof(API_DatabaseUnId) == 8);

inline bool same_database_id(const API_DatabaseUnId& a, const API_DatabaseUnId& b) {
    return a.window_index == b.window_index && a.number == b.number;
}

// 'GDAT' current database, 'GWIN' front window, 'CDAT' and 'CHWD' (make current), 'GDBI' (by id),
// 'NDAT' (create). The database id is the 8 bytes from +8: id_head, window_index, database_id.
struct API_DatabaseInfo {
    Int32
        type_code; // 1 floor plan, 2 section, 3 detail, 5 layout, 9 master layout, 10 elevation, 12 worksheet
    UInt8 padding0[4];
    UInt16 id_head;             // +8
    UInt16 window_index;        // +10
    Int32 database_id;          // +12
    API_DatabaseUnId master_id; // +16: a layout's master layout
    UInt8 padding1[512];
    char16_t name[256]; // +536: zero-terminated
    UInt8 padding2[552];
};
static_assert(std::is_standard_layout_v<API_DatabaseInfo>);
static_assert(offsetof(API_DatabaseInfo, type_code) == 0);
static_assert(offsetof(API_DatabaseInfo, id_head) == 8);
static_assert(offsetof(API_DatabaseInfo, window_index) == 10);
static_assert(offsetof(API_DatabaseInfo, database_id) == 12);
static_assert(offsetof(API_DatabaseInfo, master_id) == 16);
static_assert(offsetof(API_DatabaseInfo, name) == 536);
static_assert(offsetof(API_DatabaseInfo, padding2) == 1048);
static_assert(sizeof(API_DatabaseInfo) == 1600);

inline API_DatabaseUnId database_unid(const API_DatabaseInfo& info) {
    return {info.id_head, info.window_index, info.database_id};
}
inline void set_database_unid(API_DatabaseInfo& info, const API_DatabaseUnId& id) {
    info.id_head = id.head;
    info.window_index = id.window_index;
    info.database_id = id.number;
}

#define DATABASE_TYPE(code, name, file_name) constexpr Int32 API_##name##Database = code;
#include "platform/acapi/database_types.def"

// 'GDOP' / 'CDOP': byte 35 holds the option value.
struct API_ViewOptions {
    UInt8 bytes[72];
};
static_assert(sizeof(API_ViewOptions) == 72);

// 'PRNT'
struct API_PrintRequest {
    UInt16 value;
    UInt8 first;
    UInt8 second;
    UInt8 marker; // 1
    UInt8 padding[395];
};
static_assert(offsetof(API_PrintRequest, marker) == 4);
static_assert(sizeof(API_PrintRequest) == 400);

// 'GLIB': the loaded libraries, as IO::Location objects made in place in `locations`; the caller
// destroys each and frees the handle. With `single_folder` set, the libraries are the one folder at
// `folder`, which the host keeps (valid until the next 'GLIB').
struct API_LibraryInfo {
    Int32 count;
    UInt8 padding0[4];
    char** locations;
    UInt8 padding1[7];
    UInt8 single_folder;
    const IO::Location* folder;
    Int32 index; // the library own_library_folder uses
    UInt8 padding2[4];
};
static_assert(offsetof(API_LibraryInfo, locations) == 8);
static_assert(offsetof(API_LibraryInfo, single_folder) == 23);
static_assert(offsetof(API_LibraryInfo, folder) == 24);
static_assert(offsetof(API_LibraryInfo, index) == 32);
static_assert(sizeof(API_LibraryInfo) == 40);
