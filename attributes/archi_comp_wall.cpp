#include "attributes/archi_comp_wall.h"

#include <algorithm>
#include <cstring>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

namespace Archi_frame {

void Archi_comp_wall::load_fills() {
    if (memo_loaded) return;
    fills.clear();
    // Its handles are freed whatever happens while the fills are copied.
    API_OwnedAttributeMemo memo;
    const bool delivered =
        host_attribute_get_memo(api_composite_attribute, get_index(), &memo.record) == NoError &&
        memo.record.composite_fills != nullptr;
    if (!delivered) throw Archi_exception("", "Error retrieving composite memo data.");
    // The count comes from the record read earlier; the handle may hold fewer records by now, and no
    // record past its end is read. A negative count reads none.
    GSHandle handle = memo.record.composite_fills;
    const GSSize held = BMGetHandleSize(handle) / GSSize(sizeof(API_CompositeFillRecord));
    const GSSize count = std::min<GSSize>(std::max<GSSize>(fill_count(), 0), held);
    std::vector<Archi_comp_wall_fill> read;
    read.reserve(std::size_t(count));
    BMModifyHandleState(handle, BM_HANDLE_LOCK, nullptr);
    for (GSSize i = 0; i < count; ++i) {
        API_CompositeFillRecord record;
        std::memcpy(&record, *handle + i * GSSize(sizeof record), sizeof record);
        read.emplace_back(record);
    }
    BMModifyHandleState(handle, BM_HANDLE_UNLOCK, nullptr);
    fills = std::move(read);
    memo_loaded = true;
}

Archi_comp_wall_fill& Archi_comp_wall::fill(int i) {
    load_fills();
    if (i < 0 || i >= Int32(fills.size())) throw Archi_except_badindex("Archi_comp_wall::fill");
    return fills[std::size_t(i)];
}

double Archi_comp_wall::core_thickness() {
    load_fills();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& f : fills)
        if (f.is_core()) sum += f.thickness();
    return sum;
}

double Archi_comp_wall::core_offset() {
    load_fills();
    double sum = 0.0;
    for (const Archi_comp_wall_fill& f : fills) {
        if (f.is_core()) break;
        sum += f.thickness();
    }
    return sum;
}

} // namespace Archi_frame
