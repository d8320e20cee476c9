/*
 * Adds the roof records to the polygon memo's outline; reading and writing both handle the outline
 * first and go on to the records only when that succeeds.
 */
#include "elements/polygons/archi_roof_memo.h"

#include "platform/gsroot/bm_owned.h"

#include "elements/memo_handles.h"

namespace Archi_frame {

Archi_roof_memo& Archi_roof_memo::operator=(const Archi_roof_memo& other) {
    if (this == &other) return *this;
    records = other.records;
    Archi_polygon_memo::operator=(other);
    return *this;
}

Archi_roof_memo::~Archi_roof_memo() = default;

bool Archi_roof_memo::read_roof(const API_PolygonSummary& summary, const API_ElementMemo& memo) {
    // Cleared before the outline is tried, so a failed read leaves no old records, although the
    // outline itself stays as it was.
    records.clear();
    if (!read_polygon(summary, memo)) return false;
    const memo_entries<roof_record> entries(memo.roof_records);
    if (entries.count() == 0) return true;
    const handle_lock lock(memo.roof_records);
    records.reserve(std::size_t(entries.count()));
    for (Int32 i = 0; i < entries.count(); ++i)
        records.push_back(entries.at(i));
    return true;
}

bool Archi_roof_memo::write_roof(API_PolygonSummary& summary, API_ElementMemo& memo) const {
    if (!write_polygon(summary, memo, false, false)) return false;
    // Three records of 16 bytes take 48 bytes.
    auto handle = BM::owned_handle::allocate(GSSize(records.size() * sizeof(roof_record)), ALLOCATE_CLEAR);
    if (!handle) return false;
    {
        // The block ends the lock before the handle is released into the memo.
        const handle_lock lock(handle.get());
        memo_writer<roof_record> put(handle.get());
        for (std::size_t i = 0; i < records.size(); ++i)
            put.put(Int64(i), records[i]);
    }
    memo.roof_records = handle.release();
    return true;
}

} // namespace Archi_frame
