// The host's attribute user controls and the material picker on items of Archi_dialog.
#include <iterator>

#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/uc/uc.h"

#include "host_calls/host_calls.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/material_picker.h"

namespace Archi_frame {
namespace {

// The record's address goes straight to the host; the item number is reinterpreted as unsigned to
// fit the field.
void set_up_user_control(UInt16 dialog_id, Int16 item, UInt32 control_kind) {
    API_UserControlSetup setup{}; // every byte zero, then the fields
    setup.control_kind = control_kind;
    setup.dialog_id = dialog_id;
    setup.item = UInt16(item);
    host_interface_request(api_interface::set_up_user_control, &setup, nullptr, nullptr);
}

// The control kind of each attribute kind 0 to 7.
constexpr UInt32 attribute_controls[] = {5, 2, 6, 8, 7, 3, 4, 9};

// The table entries carry no signature, so the cast supplies it. Index and F must be named as a
// matching pair at the call, because neither the compiler nor this function can check that they
// belong together.
template <typename F> F uc_function(Int32 index) {
    return reinterpret_cast<F>(ucFt[index]);
}

} // namespace

void Archi_dialog::user_control_0_1(Int16 item, bool flag) {
    set_up_user_control(id, item, flag ? 1 : 0);
}

void Archi_dialog::user_control_10_11(Int16 item, bool flag) {
    set_up_user_control(id, item, flag ? 11 : 10);
}

void Archi_dialog::user_control_12(Int16 item) {
    set_up_user_control(id, item, 12);
}

void Archi_dialog::user_control_13(Int16 item) {
    set_up_user_control(id, item, 13);
}

void Archi_dialog::user_control_14_15(Int16 item, bool flag) {
    set_up_user_control(id, item, flag ? 15 : 14);
}

void Archi_dialog::attribute_user_control(Int16 item, Int16 attribute_kind) {
    // The kind is used as an index: kind 2 gives control 6 and kind 7 gives control 9. A kind
    // below 0 or above 7 gets control 0 instead of a read outside the table.
    const bool known = attribute_kind >= 0 && attribute_kind < Int16(std::size(attribute_controls));
    set_up_user_control(id, item, known ? attribute_controls[attribute_kind] : 0);
}

// Returns ErrMemoryFull before the picker has been touched when the array can't be allocated;
// otherwise the result is that of the callback's registration.
GSErrCode Archi_dialog::attach_material_picker(Int16 item, const std::vector<Int32>& indexes) {
    // The picker keeps the array: count first, then the indexes.
    auto* array =
        reinterpret_cast<UInt32*>(BMAllocatePtr(GSSize((indexes.size() + 1) * sizeof(UInt32)), 0, 0));
    if (array == nullptr) return ErrMemoryFull;
    // Indexes 7 and 9 are stored as 2, 7, 9; an empty vector still gives a valid array holding
    // just the count 0.
    array[0] = UInt32(indexes.size());
    for (std::size_t n = 0; n < indexes.size(); ++n)
        array[n + 1] = UInt32(indexes[n]);
    uc_function<UCSetMaterialIndexes>(UC_set_material_indexes)(Int16(id), item, array);
    return uc_function<UCSetMaterialCallback>(UC_set_material_callback)(Int16(id), item,
                                                                        &material_picker_callback);
}

void Archi_dialog::detach_material_picker(Int16 item) {
    // Detaching hands back a block, which is freed here. The picker must let go of it first, so
    // the two calls can't change places.
    auto block = reinterpret_cast<GSPtr>(
        uc_function<UCDetachMaterialPicker>(UC_detach_material_picker)(Int16(id), item));
    BMKillPtr(&block);
}

} // namespace Archi_frame
