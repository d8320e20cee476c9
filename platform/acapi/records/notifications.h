// Host records that element and view notifications point to.
#pragma once

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_types.h"

#include <cstddef>

struct API_NotifyElementType {
    Int32 notification_code;
    UInt8 padding0[4];
    Int32 element_type;  // +8: first word of the 104-byte element header
    UInt8 header_rest[12];
    API_Guid element_guid; // +24
    UInt8 header_tail[72];
    UInt64 data_word;      // +112
};
static_assert(offsetof(API_NotifyElementType, element_type) == 8);
static_assert(offsetof(API_NotifyElementType, element_guid) == 24);
static_assert(offsetof(API_NotifyElementType, data_word) == 112);
static_assert(sizeof(API_NotifyElementType) == 120);

struct API_NotifyViewEventType {
    UInt32 notification_kind; // 1 and 2 are the ones the layout book follows
    UInt32 map_id;            // 4 is the layout book
    API_Guid item_id;         // +8
};
static_assert(offsetof(API_NotifyViewEventType, map_id) == 4);
static_assert(offsetof(API_NotifyViewEventType, item_id) == 8);

// The host's current element-edit operation (host_get_edit_operation): kind at +0, doubles from +8.
struct API_EditOperation {
    UInt32 kind;
    UInt8 padding0[4];
    double values[19];
};
static_assert(offsetof(API_EditOperation, values) == 8);
static_assert(sizeof(API_EditOperation) == 160);
