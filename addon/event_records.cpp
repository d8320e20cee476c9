/*
 * Reads the host's event records for the tasks, and asks the host itself for menu item flags, the
 * current edit operation and the element type of a kind 9 record. Events that hold an untyped
 * pointer read fields through copy_of, which copies the struct anew at each call; menu and element
 * events read their typed pointer in place. Nothing is cached, so the host's record must outlive
 * the event object. Several accessors answer a default without a record, but the word pairs and
 * the kind 9 GUID need one.
 */
#include "addon/event_records.h"

#include <cstring>

#include "platform/acapi/element_commands.h"
#include "platform/acapi/request_selectors.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

namespace Archi_frame {
namespace {

// The host's record as its declared struct; copied, since the host gives no alignment promise.
template <typename Record> Record copy_of(const void* host_record) {
    // Reads sizeof(Record) bytes with no null check, so callers test the pointer first or require
    // a record.
    Record record;
    std::memcpy(&record, host_record, sizeof record);
    return record;
}

// The struct copy holds just a pointer to the location, so the host's location must still exist
// here.
Archi_file file_on(const IO::Location* location) {
    return location != nullptr ? Archi_file(*location) : Archi_file();
}

// Reads the flags before writing them back so that the item's other bits survive: with flags 6 and
// bit 2, clearing gives 4 and setting leaves 6. When the read fails nothing is written.
bool change_menu_flag(UInt16 menu_id, Int16 item_index, Int32 bit, bool set) {
    API_MenuItemRef ref{};
    ref.menu_res_id = menu_id;
    ref.item_index = item_index;
    Int32 flags = 0;
    if (host_interface_request(api_interface::get_menu_item_flags, &ref, &flags, nullptr) != NoError)
        return false;
    flags = set ? (flags | bit) : (flags & ~bit);
    return host_interface_request(api_interface::set_menu_item_flags, &ref, &flags, nullptr) == NoError;
}

} // namespace

Archi_file kind1_event::file_at_16() const {
    if (host_record == nullptr) return Archi_file();
    return file_on(copy_of<API_Kind1EventRecord>(host_record).file);
}

// A record that really holds -1 cannot be told from a missing one by this answer.
Int16 kind2_event::word_at_0() const {
    return host_record ? copy_of<API_Kind2EventRecord>(host_record).word_at_0 : Int16(-1);
}
Int16 kind2_event::word_at_2() const {
    return host_record ? copy_of<API_Kind2EventRecord>(host_record).word_at_2 : Int16(-1);
}

Archi_file kind2_event::file_at_8() const {
    if (host_record == nullptr) return Archi_file();
    return file_on(copy_of<API_Kind2EventRecord>(host_record).file);
}

wide_string kind2_event::file_name() const {
    if (host_record == nullptr) return {};
    const IO::Name* name = copy_of<API_Kind2EventRecord>(host_record).file_name;
    return name != nullptr ? wide_string(name->ToString().units()) : wide_string();
}

UInt16 menu_event::menu_id() const {
    return params ? params->menu_res_id : 0;
}
Int16 menu_event::item_index() const {
    return params ? params->item_index : 0;
}

// Without a host record the request still goes out, for menu 0 and item 0.
bool menu_event::set_item_mark(bool flag) const {
    return change_menu_flag(menu_id(), item_index(), API_MenuItemChecked, flag);
}

bool menu_event::set_item_disabled(UInt16 menu_id, Int16 item_index, bool flag) {
    return change_menu_flag(menu_id, item_index, API_MenuItemDisabled, flag);
}

// `this->` is needed because host_record sits in a base that depends on Kind.
template <UInt32 Kind> UInt32 word_pair_event<Kind>::word_at_0() const {
    return copy_of<API_WordPairEventRecord>(this->host_record).word_at_0;
}
template <UInt32 Kind> Int32 word_pair_event<Kind>::word_at_4() const {
    return copy_of<API_WordPairEventRecord>(this->host_record).word_at_4;
}
// The member bodies are visible in this file alone, so another kind built on word_pair_event needs
// its own instantiation here.
template struct word_pair_event<7>;
template struct word_pair_event<10>;

Int32 element_event::notification() const {
    return notify ? notify->notification_code : -1;
}
Int32 element_event::element_type() const {
    return notify ? Int32(notify->element_header.type_code) : 0;
}
API_Guid element_event::element_guid() const {
    return notify ? notify->element_header.guid : API_Guid{};
}
UInt64 element_event::host_data_word() const {
    return notify ? notify->data_word : 0;
}

void element_event::host_data_block(UInt8 (&block)[104]) const {
    // `notify` may be null here: sizeof does not evaluate its operand. A header of another size
    // stops the build instead of overrunning the block.
    static_assert(sizeof block == sizeof notify->element_header);
    std::memset(block, 0, sizeof block);
    if (notify) std::memcpy(block, &notify->element_header, sizeof block);
}

bool element_event::edit_operation(edit_operation_record& out) {
    // Cleared before the host is asked, so a failure leaves `valid` at 0 and no stale vectors.
    out = edit_operation_record{};
    API_EditOperation op{};
    if (host_get_edit_operation(&op) != NoError) return false;
    const double* h = op.values;
    auto set = [](double(&v)[3], double x, double y, double z) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    };
    // Tested before the conversion to the enumeration below. `valid` therefore says that the host
    // answered, not that the kind was recognised.
    if (!api_edit_operation::is_known(op.kind)) {
        out.valid = 1; // a kind the framework does not know: kind 0
        return true;
    }
    switch (api_edit_operation::kind(op.kind)) {
    case api_edit_operation::drag:
        set(out.second_vector, h[0], h[1], h[8]);
        break;
    // Both vectors are points placed from the origin, the first one unit along x. With h[4..7] =
    // 2, 3, 0, 1 the origin is (2, 3), the first (3, 3, 0) and the second (2, 4, 0).
    case api_edit_operation::rotate:
        out.origin[0] = h[4];
        out.origin[1] = h[5];
        set(out.first_vector, h[4] + 1.0, h[5], 0);
        set(out.second_vector, h[4] + h[6], h[5] + h[7], 0);
        break;
    // Two points on a line: h[4], h[5], and the same point moved by h[2], h[3].
    case api_edit_operation::mirror:
        set(out.first_vector, h[4], h[5], 0);
        set(out.second_vector, h[4] + h[2], h[5] + h[3], 0);
        break;
    case api_edit_operation::elevate:
        set(out.second_vector, 0, 0, h[8]);
        break;
    // These kinds take x and y but leave z at 0, unlike drag, which also takes h[8].
    case api_edit_operation::stretch:
    case api_edit_operation::resize:
    case api_edit_operation::pdst:
        set(out.second_vector, h[0], h[1], 0);
        break;
    case api_edit_operation::vertical_stretch:
    case api_edit_operation::phst:
        set(out.second_vector, 0, 0, h[8]);
        break;
    case api_edit_operation::gene:
        break;
    }
    out.kind = op.kind;
    out.valid = 1;
    return true;
}

Int32 kind9_event::element_type() const {
    Int32 type = 0;
    // The request takes a non-const pointer, hence the cast. A failure answers 0 whatever `type`
    // holds by then.
    if (host_utility_request(api_utility::kind_to_element_type, const_cast<void*>(host_record), &type,
                             nullptr) != NoError)
        return 0;
    return type;
}

API_Guid kind9_event::element_guid() const {
    return copy_of<API_Kind9EventRecord>(host_record).element_guid;
}

} // namespace Archi_frame
