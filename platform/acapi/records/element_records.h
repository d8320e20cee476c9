// Host records of elements: the 104-byte element header, the 2768-byte element record that begins with
// it, the 344-byte element memo of handles, the 32-byte selection record, the selection info, the
// 160-byte edit command and the GUID lists of teamwork reservation.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/gs_array.h"
#include "platform/gsroot/gs_types.h"

struct API_Elem_Head {
    UInt32 type_code;    // +0: an api_element_type
    UInt32 variation;    // +4
    Int32 index;         // +8: 0 for an element that is not stored
    UInt8 padding0[4];   // +12
    API_Guid guid;       // +16: null for an element that is not stored
    UInt8 host_word[8];  // +32
    API_Guid group_guid; // +40: null outside groups
    // +56: the element that owns this one (a placed module, a marker's element); an owned element
    // counts as grouped whatever the group suspension says.
    API_Guid owner_guid;
    Int16 story_index;    // +72
    Int16 layer_index;    // +74
    UInt8 has_memo;       // +76
    UInt8 drawing_order;  // +77
    Int16 teamwork_owner; // +78: member id of the user who reserved the element; 0 while free
    Int16 lock_state;     // +80: non-zero while the element is locked
    UInt8 padding1[22];   // +82
};
static_assert(std::is_standard_layout_v<API_Elem_Head> && std::is_trivially_copyable_v<API_Elem_Head>);
static_assert(offsetof(API_Elem_Head, type_code) == 0);
static_assert(offsetof(API_Elem_Head, variation) == 4);
static_assert(offsetof(API_Elem_Head, index) == 8);
static_assert(offsetof(API_Elem_Head, guid) == 16);
static_assert(offsetof(API_Elem_Head, host_word) == 32);
static_assert(offsetof(API_Elem_Head, group_guid) == 40);
static_assert(offsetof(API_Elem_Head, owner_guid) == 56);
static_assert(offsetof(API_Elem_Head, story_index) == 72);
static_assert(offsetof(API_Elem_Head, layer_index) == 74);
static_assert(offsetof(API_Elem_Head, has_memo) == 76);
static_assert(offsetof(API_Elem_Head, drawing_order) == 77);
static_assert(offsetof(API_Elem_Head, teamwork_owner) == 78);
static_assert(offsetof(API_Elem_Head, lock_state) == 80);
static_assert(offsetof(API_Elem_Head, padding1) == 82);
static_assert(sizeof(API_Elem_Head) == 104);

// The element record: the header, then the type record of the element kind (its layout is the kind's).
struct API_Element {
    API_Elem_Head header;
    UInt8 kind_record[2664];
};
static_assert(std::is_standard_layout_v<API_Element>);
static_assert(offsetof(API_Element, kind_record) == 104);
static_assert(sizeof(API_Element) == 2768);

// The type record of objects and lamps (element types 6 and 7): what the host names of it.
struct API_ObjectType {
    UInt8 host_fields0[160];
    Int32 library_index; // +160 (+264 in the element record): the part placed; 0 none
    UInt8 host_fields1[164];
};
static_assert(std::is_standard_layout_v<API_ObjectType> && std::is_trivially_copyable_v<API_ObjectType>);
static_assert(offsetof(API_ObjectType, library_index) == 160);
static_assert(offsetof(API_Element, kind_record) + offsetof(API_ObjectType, library_index) == 264);
static_assert(sizeof(API_ObjectType) == 328);

// A change mask of all bits set: every field of the record is written.
inline API_Element api_full_element_mask() {
    API_Element mask;
    std::memset(&mask, 0xFF, sizeof mask);
    return mask;
}

// The element memo: handles of the element's variable-length parts, each owned by the record's holder
// and released with host_dispose_element_memo. Named slots are those the element kinds read.
struct API_ElementMemo {
    char** coords;            // +0: {x, y} doubles, from entry 1
    char** polygon_ends;      // +8
    char** polygon_arcs;      // +16
    char** vertex_ids;        // +24
    char** params;            // +32: 1080-byte parameter records
    char** gables;            // +40: 88-byte gable records
    char** roof_records;      // +48
    char** z_values;          // +56
    char** mesh_level_points; // +64
    char** mesh_level_ends;   // +72: i32 running ends of the level lines
    char** dimension_points;  // +80
    char** handle_88;         // +88
    char** text_content;      // +96: the text's bytes and a NUL
    char** handles_104[11];   // +104
    // +192: the host's own section coordinates; a plain pointer, never freed by the memo's holder.
    const double* section_coords;
    char** handles_200[18]; // +200
};
static_assert(std::is_standard_layout_v<API_ElementMemo>);
static_assert(offsetof(API_ElementMemo, coords) == 0);
static_assert(offsetof(API_ElementMemo, polygon_ends) == 8);
static_assert(offsetof(API_ElementMemo, polygon_arcs) == 16);
static_assert(offsetof(API_ElementMemo, vertex_ids) == 24);
static_assert(offsetof(API_ElementMemo, params) == 32);
static_assert(offsetof(API_ElementMemo, gables) == 40);
static_assert(offsetof(API_ElementMemo, roof_records) == 48);
static_assert(offsetof(API_ElementMemo, z_values) == 56);
static_assert(offsetof(API_ElementMemo, mesh_level_points) == 64);
static_assert(offsetof(API_ElementMemo, mesh_level_ends) == 72);
static_assert(offsetof(API_ElementMemo, dimension_points) == 80);
static_assert(offsetof(API_ElementMemo, handle_88) == 88);
static_assert(offsetof(API_ElementMemo, text_content) == 96);
static_assert(offsetof(API_ElementMemo, handles_104) == 104);
static_assert(offsetof(API_ElementMemo, section_coords) == 192);
static_assert(offsetof(API_ElementMemo, handles_200) == 200);
static_assert(sizeof(API_ElementMemo) == 344);

// The memo as its 43 eight-byte slots; slot 24 is the section-coordinate pointer, not a handle.
constexpr Int32 api_memo_slot_count = 43;
constexpr Int32 api_memo_pointer_slot = 24;
// The slot of the parameter list (+32).
constexpr Int32 api_memo_params_slot = 4;
inline char** api_memo_handle(const API_ElementMemo& memo, Int32 slot) {
    char** handle;
    std::memcpy(&handle, reinterpret_cast<const unsigned char*>(&memo) + std::size_t(slot) * 8,
                sizeof handle);
    return handle;
}
inline void api_set_memo_handle(API_ElementMemo& memo, Int32 slot, char** handle) {
    std::memcpy(reinterpret_cast<unsigned char*>(&memo) + std::size_t(slot) * 8, &handle, sizeof handle);
}
// Memo part masks name slots by bit: bit n asks for slot n (n below 32); the later slots always come.
constexpr UInt32 api_memo_all_parts = 0xEFFFFFFF;

// How an element was picked, and how the host names a selected element.
struct API_Neig {
    UInt32 kind;       // +0: the host's selection kind of the element type
    UInt8 padding0[4]; // +4
    API_Guid guid;     // +8
    UInt32 sub_index;  // +24: which part of the element; 1 for the whole element
    UInt32 part_code;  // +28
};
static_assert(std::is_standard_layout_v<API_Neig> && std::is_trivially_copyable_v<API_Neig>);
static_assert(offsetof(API_Neig, kind) == 0);
static_assert(offsetof(API_Neig, guid) == 8);
static_assert(offsetof(API_Neig, sub_index) == 24);
static_assert(offsetof(API_Neig, part_code) == 28);
static_assert(sizeof(API_Neig) == 32);

// The host's selection: its type (0 nothing selected) and the number of selected elements.
struct API_SelectionInfo {
    UInt32 type_id;      // +0
    Int32 element_count; // +4
    UInt8 padding0[88];  // +8
};
static_assert(offsetof(API_SelectionInfo, type_id) == 0);
static_assert(offsetof(API_SelectionInfo, element_count) == 4);
static_assert(sizeof(API_SelectionInfo) == 96);

constexpr UInt32 api_selection_empty = 0;
constexpr UInt32 api_selection_elements = 1;
// The selection read answers this when nothing is selected; it counts as success.
constexpr GSErrCode APIERR_NOSEL = GSErrCode(0x810600CE);
// An element, or the user data asked for, is not there.
constexpr GSErrCode APIERR_BADID = GSErrCode(0x810600AA);
// A read of an element that was deleted: the host still fills the record.
constexpr GSErrCode APIERR_DELETED = GSErrCode(0x8106012E);
constexpr GSErrCode APIERR_NOUSERDATA = GSErrCode(0x810600AB);
// The element is reserved by another teamwork member.
constexpr GSErrCode APIERR_NOTMINE = GSErrCode(0x810600AC);

// The edit command of the host's element edit: what to do with the listed elements.
struct API_EditPars {
    UInt32 kind;         // +0: an api_edit_operation::kind
    UInt8 with_delete;   // +4
    UInt8 padding0[3];   // +5
    API_Coord2D origin;  // +8
    API_Coord3D begin;   // +24
    API_Coord3D end;     // +48
    API_Coord2D further; // +72: resizing's ratio point
    UInt8 padding1[72];  // +88
};
static_assert(std::is_standard_layout_v<API_EditPars>);
static_assert(offsetof(API_EditPars, with_delete) == 4);
static_assert(offsetof(API_EditPars, origin) == 8);
static_assert(offsetof(API_EditPars, begin) == 24);
static_assert(offsetof(API_EditPars, end) == 48);
static_assert(offsetof(API_EditPars, further) == 72);
static_assert(sizeof(API_EditPars) == 160);

// One sub-element of a create with sub-elements: its record, its change mask and its memo.
struct API_SubElement {
    API_Element element;
    API_Element mask;
    API_ElementMemo memo;
};
static_assert(offsetof(API_SubElement, mask) == 2768);
static_assert(offsetof(API_SubElement, memo) == 5536);
static_assert(sizeof(API_SubElement) == 5880);

// Bits of the element filter: each set bit must hold for the element to pass.
constexpr UInt32 api_filter_visible_layer = 0x0001; // its layer is not hidden
constexpr UInt32 api_filter_editable = 0x0002;      // its layer is not locked and it is not locked
constexpr UInt32 api_filter_current_story = 0x0004; // it stands on the active story

// Teamwork reservation of elements: the GUIDs asked for, and the conflicts the host reports (element
// GUID to the member id of the user who holds it).
struct api_guid_hash {
    std::size_t operator()(const API_Guid& guid) const noexcept {
        UInt64 a, b;
        std::memcpy(&a, &guid, 8);
        std::memcpy(&b, reinterpret_cast<const unsigned char*>(&guid) + 8, 8);
        return std::hash<UInt64>()(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
using guid_paged_array = GS::Array<API_Guid>;
using guid_member_table = GS::HashTable<API_Guid, Int16, api_guid_hash>;
