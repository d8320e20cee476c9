/*
 * Holds the points of a linear dimension and moves them between a vector and the memo's handle.
 * Calls that need the stored points go through load_memo first, which ends up in read_points by
 * way of the element class; write_points goes the other way and builds a fresh handle.
 */
#include "elements/lines/archi_dimension_memo.h"

#include <algorithm>
#include <cstring>

#include "platform/gsroot/bm_owned.h"

#include "elements/memo_handles.h"

namespace Archi_frame {

Archi_dimension_memo& Archi_dimension_memo::operator=(const Archi_dimension_memo& other) {
    if (this != &other) points = other.points;
    return *this;
}

bool Archi_dimension_memo::append_point(const Archi_dimension_point& point) {
    if (!loaded) load_memo();
    points.push_back(point);
    // Set even when the load found nothing, as for a new dimension: from here on the list itself
    // is the data, and a later load must not replace it.
    loaded = true;
    return true;
}

bool Archi_dimension_memo::remove_point(Int32 index) {
    if (!load_memo() || index < 0 || index >= point_count()) return false;
    points.erase(points.begin() + index);
    return true;
}

// The reference points into the vector, so adding, removing or reading points can make it invalid.
const Archi_dimension_point& Archi_dimension_memo::point(Int32 index) {
    static const Archi_dimension_point zero;
    if (!load_memo() || index < 0 || index >= point_count()) return zero;
    return points[std::size_t(index)];
}

bool Archi_dimension_memo::read_points(const API_ElementMemo& memo, Int32 count) {
    points.clear();
    const memo_entries<API_DimElem> records(memo.dimension_points);
    // With 3 records held, a count of 0 or 5 reads 3, a count of 2 reads 2 and a count of -1 reads
    // none.
    const Int32 held = records.count();
    // A count the record gives is never trusted past what the handle holds.
    const Int32 wanted = count == 0 ? held : std::clamp(count, 0, held);
    const handle_lock lock(memo.dimension_points);
    points.reserve(std::size_t(wanted));
    for (Int32 i = 0; i < wanted; ++i)
        points.emplace_back(records.at(i));
    return true;
}

bool Archi_dimension_memo::write_points(API_ElementMemo& memo, Int32& count_field) {
    if (!load_memo()) return false;
    const Int32 count = point_count();
    count_field = count;
    // Three points take 3 * 344 = 1032 bytes.
    auto handle = BM::owned_handle::allocate(GSSize(count) * GSSize(sizeof(API_DimElem)), ALLOCATE_CLEAR);
    if (!handle) return false;
    {
        const handle_lock lock(handle.get());
        memo_writer<API_DimElem> at(handle.get());
        for (Int32 i = 0; i < count; ++i)
            at.put(i, points[std::size_t(i)].record());
    }
    // Ownership passes to the memo here; on the earlier returns the handle is still owned locally
    // and is freed.
    memo.dimension_points = handle.release();
    return true;
}

} // namespace Archi_frame
