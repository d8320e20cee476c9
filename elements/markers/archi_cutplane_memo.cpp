/*
 * Moves a cut line between the wrapper, which holds it as a path, and the coordinate arrays of an
 * element memo. The path accessors run load_memo first; read_cut_line and write_cut_line do the
 * conversion, and neither touches the loaded flag.
 */
#include "elements/markers/archi_cutplane_memo.h"

#include <cstring>
#include <limits>
#include <memory>

#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/bm_owned.h"

#include "geometry/path_point.h"
#include "geometry/point.h"

#include "elements/memo_handles.h"

namespace Archi_frame {

Archi_cutplane_memo::Archi_cutplane_memo() : cut_line(5) {}

Archi_cutplane_memo::Archi_cutplane_memo(const Archi_cutplane_memo& other)
    : Archi_memo(other), cut_line(other.cut_line) {}

Archi_cutplane_memo& Archi_cutplane_memo::operator=(const Archi_cutplane_memo& other) {
    if (this == &other) return *this;
    cut_line = other.cut_line;
    loaded = other.loaded;
    return *this;
}

Archi_cutplane_memo::~Archi_cutplane_memo() = default;

Archi_path* Archi_cutplane_memo::path() {
    if (!load_memo()) return nullptr;
    return new Archi_path(cut_line);
}

void Archi_cutplane_memo::set_path(const Archi_path& path) {
    if (!path.has_points()) return;
    // The result is not checked: the new path replaces the line even when nothing could be loaded.
    load_memo();
    cut_line = path;
}

void Archi_cutplane_memo::reset() {
    cut_line.clear();
    loaded = false;
}

bool Archi_cutplane_memo::read_cut_line(UInt16 count, const API_ElementMemo& memo) {
    if (count < 1 || memo.section_coords == nullptr) return false;
    Archi_path line(count);
    for (UInt16 i = 0; i < count; ++i) {
        API_Coord2D c;
        // Each point takes two numbers of the array, so the point at i = 3 starts at number 6.
        std::memcpy(&c, memo.section_coords + std::size_t(i) * 2, sizeof c);
        line.add_point(Archi_path_point(Archi_point(c, 0.0), 0.0, 0), -1, false);
    }
    cut_line = std::move(line);
    return has_cut_line();
}

bool Archi_cutplane_memo::write_cut_line(UInt16& count, API_ElementMemo& memo) const {
    const int points = cut_line.point_count();
    // The count goes out in 16 bits, where 70000 points would wrap to 4464, so such a line is
    // refused before anything is allocated.
    if (points < 1 || points > std::numeric_limits<UInt16>::max()) return false;
    auto coords = BM::owned_handle::allocate(GSSize(points) * GSSize(sizeof(API_Coord2D)), ALLOCATE_CLEAR);
    if (!coords) return false;
    {
        // The inner block ends the lock before the handle is released into the memo.
        const handle_lock lock(coords.get());
        memo_writer<API_Coord2D> at(coords.get());
        for (int i = 0; i < points; ++i)
            at.put(i, cut_line.get_point(i).get_coord());
    }
    count = UInt16(points);
    memo.coords = coords.release();
    return true;
}

} // namespace Archi_frame
