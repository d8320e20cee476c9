// Records of the navigator requests: one item of a navigator map ('GNIT' by GUID, 'GNPI' the parent of
// an item, 'SNVI' a search, 'GNCI' the children of an item), a map's set ('GNSE'), and the layout info of a
// layout database ('GLAY').
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_types.h"

// Navigator maps.
constexpr Int32 API_LayoutBookMap = 4;

// Item types of the navigator's maps.
constexpr Int32 API_ProjectItem = 1;
constexpr Int32 API_StoryItem = 2;
constexpr Int32 API_SectionItem = 3;
constexpr Int32 API_DetailDrawingItem = 4;
constexpr Int32 API_PerspectiveItem = 5;
constexpr Int32 API_AxonometryItem = 6;
constexpr Int32 API_ListItem = 7;
constexpr Int32 API_ScheduleItem = 8;
constexpr Int32 API_HelpItem = 13;
constexpr Int32 API_LayoutItem = 14;
constexpr Int32 API_MasterLayoutItem = 15;
constexpr Int32 API_LayoutBookItem = 16;   // the book itself, root of the map
constexpr Int32 API_MasterFolderItem = 17; // holds the master layouts
constexpr Int32 API_SubsetItem = 18;

// One navigator item, 1952 bytes. 'SNVI' reads map_id, item_type and the database id as its search.
struct API_NavigatorItem {
    char ui_id[128];           // +0: the ID text (a layout's number), zero-terminated, host code page
    char name[128];            // +128: zero-terminated, host code page
    API_Guid guid;             // +256
    API_DatabaseInfo database; // +272: the item's database; its id is the 8 bytes at +280
    Int16 story_index;         // +1872
    UInt8 padding0[22];
    Int32 map_id;    // +1896
    Int32 item_type; // +1900
    UInt8 padding1[48];
};
static_assert(std::is_standard_layout_v<API_NavigatorItem>);
static_assert(offsetof(API_NavigatorItem, ui_id) == 0);
static_assert(offsetof(API_NavigatorItem, name) == 128);
static_assert(offsetof(API_NavigatorItem, guid) == 256);
static_assert(offsetof(API_NavigatorItem, database) == 272);
static_assert(offsetof(API_NavigatorItem, database) + offsetof(API_DatabaseInfo, id_head) == 280);
static_assert(offsetof(API_NavigatorItem, story_index) == 1872);
static_assert(offsetof(API_NavigatorItem, padding0) == 1874);
static_assert(offsetof(API_NavigatorItem, map_id) == 1896);
static_assert(offsetof(API_NavigatorItem, item_type) == 1900);
static_assert(offsetof(API_NavigatorItem, padding1) == 1904);
static_assert(sizeof(API_NavigatorItem) == 1952);

// A navigator set ('GNSE'), 208 bytes: the map id on input, the root item's id on output.
struct API_NavigatorSet {
    UInt8 padding0[144];
    API_Guid root_item; // +144
    Int32 map_id;       // +160
    UInt8 padding1[44];
};
static_assert(std::is_standard_layout_v<API_NavigatorSet>);
static_assert(offsetof(API_NavigatorSet, root_item) == 144);
static_assert(offsetof(API_NavigatorSet, map_id) == 160);
static_assert(sizeof(API_NavigatorSet) == 208);

// 'GLAY': the layout settings of a layout database, 600 bytes.
struct API_LayoutInfo {
    double paper_width;  // +0: millimetres
    double paper_height; // +8: millimetres
    UInt8 padding0[584];
};
static_assert(std::is_standard_layout_v<API_LayoutInfo>);
static_assert(offsetof(API_LayoutInfo, paper_width) == 0);
static_assert(offsetof(API_LayoutInfo, paper_height) == 8);
static_assert(offsetof(API_LayoutInfo, padding0) == 16);
static_assert(sizeof(API_LayoutInfo) == 600);

// The 8-byte database id as the one 64-bit number the add-on keeps, and back, byte for byte.
inline UInt64 database_id_value(const API_DatabaseUnId& id) {
    UInt64 value = 0;
    std::memcpy(&value, &id, sizeof value);
    return value;
}
inline API_DatabaseUnId database_unid_of(UInt64 value) {
    API_DatabaseUnId id{};
    std::memcpy(&id, &value, sizeof id);
    return id;
}
static_assert(sizeof(API_DatabaseUnId) == sizeof(UInt64));
