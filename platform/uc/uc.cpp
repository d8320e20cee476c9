/*
 * Keeps one process-wide map of material pickers, keyed by dialog and item number. An add-on fills
 * it through the slots of ucFt, and the host reads it through the UC functions. The callback and
 * the index array may arrive in either order, because each setter makes the entry when it is
 * missing. The map owns an array until detaching hands it back, another array replaces it or reset
 * releases it.
 */
#include "platform/uc/uc.h"

#include <map>
#include <utility>

#include "platform/dg/dg_dialog.h"
#include "platform/gsroot/gs_memory.h"

namespace {

struct picker {
    UCMaterialCallback callback = nullptr;
    UInt32* indexes = nullptr;
};

std::map<std::pair<Int16, Int16>, picker>& pickers() {
    static std::map<std::pair<Int16, Int16>, picker> all;
    return all;
}

const picker* find(Int16 dialog_id, Int16 item) {
    auto it = pickers().find({dialog_id, item});
    return it == pickers().end() ? nullptr : &it->second;
}

// BMKillPtr takes the address of a pointer, so a local one is passed; the caller's own pointer
// keeps its old value.
void release(UInt32* indexes) {
    GSPtr block = reinterpret_cast<GSPtr>(indexes);
    BMKillPtr(&block);
}

GSErrCode set_material_callback(Int16 dialog_id, Int16 item, UCMaterialCallback callback) {
    if (callback == nullptr) return ErrParam;
    pickers()[{dialog_id, item}].callback = callback;
    return NoError;
}

void set_material_indexes(Int16 dialog_id, Int16 item, UInt32* indexes) {
    picker& p = pickers()[{dialog_id, item}];
    // Giving the same array again must not release it, or the entry would hold a freed block. A
    // null array releases the one held before.
    if (p.indexes != nullptr && p.indexes != indexes) release(p.indexes);
    p.indexes = indexes;
}

UInt32* detach_material_picker(Int16 dialog_id, Int16 item) {
    auto it = pickers().find({dialog_id, item});
    if (it == pickers().end()) return nullptr;
    UInt32* indexes = it->second.indexes;
    pickers().erase(it);
    return indexes;
}

// The slots have different signatures, so a caller must cast a slot back to the alias declared for
// its index before calling it.
template <typename F> UCFunction entry(F function) {
    return reinterpret_cast<UCFunction>(function);
}

} // namespace

extern "C" const UCFunction ucFt[UC_function_count] = {entry(&set_material_callback),
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       entry(&set_material_indexes),
                                                       entry(&detach_material_picker)};

bool UCUserOpenMaterialPicker(Int16 dialog_id, Int16 item, std::vector<char>& list) {
    list.clear();
    const picker* p = find(dialog_id, item);
    if (p == nullptr || p->callback == nullptr || DGIsDialogOpen(dialog_id) == 0) return false;
    // Copies: the map entry is not to be relied on while the owner's callback runs.
    const UCMaterialCallback callback = p->callback;
    const UInt32* indexes = p->indexes;
    UCMaterialRequest size;
    size.kind = UC_size_request;
    size.indexes = indexes;
    callback(&size);
    // The size starts at 0, so a callback that writes none yields an empty list and true. A
    // negative size would become a huge std::size_t below.
    if (size.buffer_size < 0) return false;
    std::vector<char> buffer(std::size_t(size.buffer_size), '\0');
    UCMaterialRequest fill;
    fill.kind = UC_fill_request;
    fill.indexes = indexes;
    fill.buffer_size = size.buffer_size;
    fill.buffer = buffer.data();
    callback(&fill);
    list = std::move(buffer);
    return true;
}

const UInt32* UCMaterialPickerIndexes(Int16 dialog_id, Int16 item) {
    const picker* p = find(dialog_id, item);
    return p == nullptr ? nullptr : p->indexes;
}

bool UCIsMaterialPicker(Int16 dialog_id, Int16 item) {
    const picker* p = find(dialog_id, item);
    // An item with an index array but no callback answers false here, though
    // UCMaterialPickerIndexes still gives its array.
    return p != nullptr && p->callback != nullptr;
}

namespace UC {

void reset() {
    for (auto& [key, p] : pickers())
        if (p.indexes != nullptr) release(p.indexes);
    pickers().clear();
}

} // namespace UC
