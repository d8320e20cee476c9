// Event records: what the application object hands a task for one host event. Each lives on the stack
// of the entry point (or the sender, for broadcasts) for one offering; tasks keep no references to them.
#pragma once

#include <cstdint>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/menu_item_ref.h"
#include "platform/acapi/records/notifications.h"
#include "platform/gsroot/gs_types.h"

#include "framework/file.h"
#include "framework/text.h"

namespace Archi_frame {

struct event_record {
    explicit event_record(UInt32 kind) : kind(kind) {}
    UInt32 kind;
    // Goes back to the host; 0 unless a handler sets it.
    UInt32 answer = 0;
};

// Kinds that this add-on never receives keep a pointer to the host's record only.
template <UInt32 Kind> struct host_pointer_event : event_record {
    explicit host_pointer_event(const void* host_record) : event_record(Kind), host_record(host_record) {}
    const void* host_record;
};

struct kind1_event : host_pointer_event<1> {
    using host_pointer_event::host_pointer_event;
    // A file on the record's location (API_Kind1EventRecord::file); one without location when the
    // record or its location is missing.
    Archi_file file_at_16() const;
};

struct kind2_event : host_pointer_event<2> {
    using host_pointer_event::host_pointer_event;
    // The 16-bit values at +0 and +2 of the host record; -1 without one.
    Int16 word_at_0() const;
    Int16 word_at_2() const;
    // A file on the record's location (API_Kind2EventRecord::file); one without location when the
    // record or its location is missing.
    Archi_file file_at_8() const;
    // The text of the record's name (API_Kind2EventRecord::file_name); empty when the record or its
    // name is missing.
    wide_string file_name() const;
};

struct menu_event : event_record {
    explicit menu_event(const API_MenuParams* params) : event_record(3), params(params) {}
    // 0 without a host record.
    UInt16 menu_id() const;
    // 0 without a host record.
    Int16 item_index() const;
    // Sets or clears the tick mark of this event's item ('GMIF', then 'SMIF'); false when a request fails.
    bool set_item_mark(bool flag) const;
    // Enables or disables the given item; false when a request fails.
    static bool set_item_disabled(UInt16 menu_id, Int16 item_index, bool flag);
    const API_MenuParams* params;
};

struct addon_command_event : event_record {
    addon_command_event(UInt32 command_id, UInt32 version, UInt64 parameter_handle, UInt8 flag,
                        UInt64 further)
        : event_record(4), command_id(command_id), version(version), parameter_handle(parameter_handle),
          flag(flag), further(further) {}
    UInt32 command_id;
    UInt32 version;
    UInt64 parameter_handle;
    UInt8 flag;
    UInt64 further;
};

struct kind4_call_event : event_record {
    kind4_call_event(UInt32 a, UInt32 b, UInt64 c, UInt64 d, UInt8 e)
        : event_record(4), a(a), b(b), c(c), d(d), e(e) {}
    UInt32 a;
    UInt32 b;
    UInt64 c;
    UInt64 d;
    UInt8 e;
};

struct kind5_event : host_pointer_event<5> {
    using host_pointer_event::host_pointer_event;
};

struct project_event : event_record {
    project_event(UInt32 notification, UInt32 parameter)
        : event_record(6), notification(notification), parameter(parameter) {}
    UInt32 notification;
    UInt32 parameter;
};

// The kind 7 layout, also used by kind 10 (API_WordPairEventRecord). Only for records that carry one.
template <UInt32 Kind> struct word_pair_event : host_pointer_event<Kind> {
    using host_pointer_event<Kind>::host_pointer_event;
    UInt32 word_at_0() const;
    Int32 word_at_4() const;
};

struct kind7_event : word_pair_event<7> {
    using word_pair_event::word_pair_event;
};

struct kind10_event : word_pair_event<10> {
    using word_pair_event::word_pair_event;
};

// The framework's form of the host's current element-edit operation.
struct edit_operation_record {
    UInt32 kind;
    UInt8 valid;
    double origin[2];
    double first_vector[3];
    double second_vector[3];
};

struct element_event : event_record {
    explicit element_event(const API_NotifyElementType* notify) : event_record(8), notify(notify) {}
    // -1 without a host record.
    Int32 notification() const;
    // 0 without a host record.
    Int32 element_type() const;
    // The null GUID without a host record.
    API_Guid element_guid() const;
    // Zero without a host record.
    UInt64 host_data_word() const;
    // Copies the element header of the host record, the 104 bytes at +8 (zeros without one).
    void host_data_block(UInt8 (&block)[104]) const;
    // Fills `out` from the host's current edit operation; false (and `out` cleared) when the host fails.
    static bool edit_operation(edit_operation_record& out);
    const API_NotifyElementType* notify;
};

struct kind9_event : host_pointer_event<9> {
    using host_pointer_event::host_pointer_event;
    // The element type the host's 'NTOE' request gives for the record; 0 when it gives none.
    Int32 element_type() const;
    // The GUID at +8 of the record (API_Kind9EventRecord). Only for records that carry one.
    API_Guid element_guid() const;
};

struct dialog_event : event_record {
    dialog_event(UInt16 message, UInt16 dialog_id, UInt16 item, std::uintptr_t user_data,
                 std::uintptr_t message_data)
        : event_record(11), message(message), dialog_id(dialog_id), item(item), user_data(user_data),
          message_data(message_data) {}
    UInt16 message;
    UInt16 dialog_id;
    UInt16 item;
    std::uintptr_t user_data;
    std::uintptr_t message_data;
};

struct view_event : event_record {
    explicit view_event(const API_NotifyViewEventType* notify) : event_record(13), notify(notify) {}
    const API_NotifyViewEventType* notify;
};

// Broadcast codes between the tasks.
constexpr UInt32 broadcast_register_changed = 1;
constexpr UInt32 broadcast_cloud_dialog_data = 2;
constexpr UInt32 broadcast_close_cloud_palette = 3;

struct broadcast_event : event_record {
    broadcast_event(UInt32 code, std::uintptr_t value) : event_record(14), code(code), value(value) {}
    UInt32 code;
    std::uintptr_t value;
};

} // namespace Archi_frame
