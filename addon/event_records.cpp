#include "addon/event_records.h"

#include "host_calls/host_calls.h"
#include "platform/acapi/element_commands.h"
#include "platform/acapi/request_selectors.h"

#include <cstring>

namespace Archi_frame {
namespace {

template <typename T>
T read_at(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof(T));
    return value;
}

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

Int16 kind2_event::word_at_0() const { return host_record ? read_at<Int16>(host_record, 0) : Int16(-1); }
Int16 kind2_event::word_at_2() const { return host_record ? read_at<Int16>(host_record, 2) : Int16(-1); }

UInt16 menu_event::menu_id() const { return params ? params->menu_res_id : 0; }
Int16 menu_event::item_index() const { return params ? params->item_index : 0; }

bool menu_event::set_item_mark(bool flag) const {
    return change_menu_flag(menu_id(), item_index(), API_MenuItemChecked, flag);
}

bool menu_event::set_item_disabled(UInt16 menu_id, Int16 item_index, bool flag) {
    return change_menu_flag(menu_id, item_index, API_MenuItemDisabled, flag);
}

template <UInt32 Kind>
UInt32 word_pair_event<Kind>::word_at_0() const {
    return read_at<UInt32>(this->host_record, 0);
}
template <UInt32 Kind>
Int32 word_pair_event<Kind>::word_at_4() const {
    return read_at<Int32>(this->host_record, 4);
}
template struct word_pair_event<7>;
template struct word_pair_event<10>;

Int32 element_event::notification() const { return notify ? notify->notification_code : -1; }
Int32 element_event::element_type() const { return notify ? notify->element_type : 0; }
API_Guid element_event::element_guid() const { return notify ? notify->element_guid : API_Guid{}; }
UInt64 element_event::host_data_word() const { return notify ? notify->data_word : 0; }

void element_event::host_data_block(UInt8 (&block)[104]) const {
    std::memset(block, 0, sizeof block);
    if (notify) std::memcpy(block, reinterpret_cast<const unsigned char*>(notify) + 8, sizeof block);
}

bool element_event::edit_operation(edit_operation_record& out) {
    out = edit_operation_record{};
    API_EditOperation op{};
    if (host_get_edit_operation(&op) != NoError) return false;
    const double* h = op.values;
    auto set = [](double (&v)[3], double x, double y, double z) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    };
    if (!api_edit_operation::is_known(op.kind)) {
        out.valid = 1; // a kind the framework does not know: kind 0
        return true;
    }
    switch (api_edit_operation::kind(op.kind)) {
    case api_edit_operation::drag:
        set(out.second_vector, h[0], h[1], h[8]);
        break;
    case api_edit_operation::rotate:
        out.origin[0] = h[4];
        out.origin[1] = h[5];
        set(out.first_vector, h[4] + 1.0, h[5], 0);
        set(out.second_vector, h[4] + h[6], h[5] + h[7], 0);
        break;
    case api_edit_operation::mirror:
        set(out.first_vector, h[4], h[5], 0);
        set(out.second_vector, h[4] + h[2], h[5] + h[3], 0);
        break;
    case api_edit_operation::elevate:
        set(out.second_vector, 0, 0, h[8]);
        break;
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
    if (host_utility_request(api_utility::kind_to_element_type, const_cast<void*>(host_record), &type,
                             nullptr) != NoError)
        return 0;
    return type;
}

API_Guid kind9_event::element_guid() const { return read_at<API_Guid>(host_record, 8); }

} // namespace Archi_frame
