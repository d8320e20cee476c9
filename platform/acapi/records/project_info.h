// Records of the environment, database and automation requests that the project queries use.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <cstddef>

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

// 'GDAT' current database, 'GWIN' front window.
struct API_DatabaseInfo {
    Int32 type_code; // 1 floor plan, 5 layout
    UInt8 padding0[8];
    Int32 database_id;
    UInt8 padding1[1584];
};
static_assert(offsetof(API_DatabaseInfo, database_id) == 12);
static_assert(sizeof(API_DatabaseInfo) == 1600);

constexpr Int32 API_FloorPlanDatabase = 1;
constexpr Int32 API_LayoutDatabase = 5;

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
