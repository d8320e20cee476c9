/*
 * Copies gable records between a host memo's handle and the wrapper's own vector. Neither
 * direction touches `loaded`.
 */
#include "database/elements/archi_memo.h"

#include <cstring>

#include "platform/gsroot/gs_memory.h"

namespace Archi_frame {

Archi_gable_memo& Archi_gable_memo::operator=(const Archi_gable_memo& other) {
    if (this == &other) return *this;
    gables = other.gables;
    // A hand-written assignment does not call the base's by itself; without this line `loaded`
    // would keep its old value.
    Archi_memo::operator=(other);
    return *this;
}

bool Archi_gable_memo::read_gables(const API_ElementMemo& memo) {
    gables.clear();
    const GSSize size = BMGetHandleSize(memo.gables);
    if (size <= 0) return true;
    // Division drops a partial record: 200 bytes give 2 records, and 176 bytes are copied.
    const std::size_t count = std::size_t(size) / gable_record_size;
    gables.resize(count);
    if (count > 0) std::memcpy(gables.data(), *memo.gables, count * gable_record_size);
    return true;
}

bool Archi_gable_memo::write_gables(API_ElementMemo& memo) const {
    const std::size_t bytes = gables.size() * gable_record_size;
    GSHandle handle = BMAllocateHandle(GSSize(bytes), 0, 0);
    memo.gables = handle;
    if (handle == nullptr) return false;
    if (bytes == 0) return true;
    // Locked so that the block cannot move while its dereferenced address is in use.
    BMModifyHandleState(handle, BM_HANDLE_LOCK, nullptr);
    std::memcpy(*handle, gables.data(), bytes);
    BMModifyHandleState(handle, BM_HANDLE_UNLOCK, nullptr);
    return true;
}

} // namespace Archi_frame
