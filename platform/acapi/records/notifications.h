// Host records that notifications and the other host events point to.
#pragma once

#include <cstddef>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

namespace IO {
class Location;
class Name;
} // namespace IO

struct API_NotifyElementType {
    Int32 notification_code;      // +0
    UInt8 padding0[4];            // +4
    API_Elem_Head element_header; // +8: the element's type code and GUID among others
    UInt64 data_word;             // +112
};
static_assert(offsetof(API_NotifyElementType, notification_code) == 0);
static_assert(offsetof(API_NotifyElementType, padding0) == 4);
static_assert(offsetof(API_NotifyElementType, element_header) == 8);
static_assert(offsetof(API_NotifyElementType, element_header) + offsetof(API_Elem_Head, type_code) == 8);
static_assert(offsetof(API_NotifyElementType, element_header) + offsetof(API_Elem_Head, guid) == 24);
static_assert(offsetof(API_NotifyElementType, data_word) == 112);
static_assert(sizeof(API_NotifyElementType) == 120);

struct API_NotifyViewEventType {
    UInt32 notification_kind; // +0: 1 and 2 are the ones the layout book follows
    UInt32 map_id;            // +4: 4 is the layout book
    API_Guid item_id;         // +8
};
static_assert(offsetof(API_NotifyViewEventType, notification_kind) == 0);
static_assert(offsetof(API_NotifyViewEventType, map_id) == 4);
static_assert(offsetof(API_NotifyViewEventType, item_id) == 8);
static_assert(sizeof(API_NotifyViewEventType) == 24);

// The host's current element-edit operation (host_get_edit_operation): kind at +0, doubles from +8.
struct API_EditOperation {
    UInt32 kind;       // +0: a four-character code
    UInt8 padding0[4]; // +4
    double values[19]; // +8
};
static_assert(offsetof(API_EditOperation, kind) == 0);
static_assert(offsetof(API_EditOperation, padding0) == 4);
static_assert(offsetof(API_EditOperation, values) == 8);
static_assert(sizeof(API_EditOperation) == 160);

// The records behind the host events of kinds 1, 2, 7, 9 and 10, as far as the add-on reads them.
// The host owns what their pointers point to; it is valid during the callback only.
struct API_Kind1EventRecord {
    UInt8 reserved0[16];      // +0
    const IO::Location* file; // +16: null for none
};
static_assert(offsetof(API_Kind1EventRecord, reserved0) == 0);
static_assert(offsetof(API_Kind1EventRecord, file) == 16);
static_assert(sizeof(API_Kind1EventRecord) == 24);

struct API_Kind2EventRecord {
    Int16 word_at_0;           // +0
    Int16 word_at_2;           // +2
    UInt8 reserved0[4];        // +4
    const IO::Location* file;  // +8: null for none
    const IO::Name* file_name; // +16: null for none
};
static_assert(offsetof(API_Kind2EventRecord, word_at_0) == 0);
static_assert(offsetof(API_Kind2EventRecord, word_at_2) == 2);
static_assert(offsetof(API_Kind2EventRecord, reserved0) == 4);
static_assert(offsetof(API_Kind2EventRecord, file) == 8);
static_assert(offsetof(API_Kind2EventRecord, file_name) == 16);
static_assert(sizeof(API_Kind2EventRecord) == 24);

// Kinds 7 and 10.
struct API_WordPairEventRecord {
    UInt32 word_at_0; // +0
    Int32 word_at_4;  // +4
};
static_assert(offsetof(API_WordPairEventRecord, word_at_0) == 0);
static_assert(offsetof(API_WordPairEventRecord, word_at_4) == 4);
static_assert(sizeof(API_WordPairEventRecord) == 8);

struct API_Kind9EventRecord {
    UInt8 reserved0[8];    // +0
    API_Guid element_guid; // +8
};
static_assert(offsetof(API_Kind9EventRecord, reserved0) == 0);
static_assert(offsetof(API_Kind9EventRecord, element_guid) == 8);
static_assert(sizeof(API_Kind9EventRecord) == 24);
