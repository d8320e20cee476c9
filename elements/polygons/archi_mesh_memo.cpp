/*
 * Keeps a mesh's level lines as owned paths and converts them to and from two host handles: one
 * flat array of points for all lines, and one Int32 per line telling where it ends. Reading limits
 * the announced counts to what the handles contain and drops all lines when some cannot be filled.
 * Adding or asking for a line loads the memo first, since a later read would clear what was added.
 */
#include "elements/polygons/archi_mesh_memo.h"

#include <algorithm>
#include <cstdint>

#include "platform/gsroot/bm_owned.h"

#include "elements/memo_handles.h"

namespace Archi_frame {

Archi_mesh_memo::Archi_mesh_memo(const Archi_mesh_memo& other) : Archi_memo(other) {
    lines.reserve(other.lines.size());
    for (const auto& line : other.lines)
        lines.push_back(std::make_unique<Archi_path>(*line));
}

Archi_mesh_memo& Archi_mesh_memo::operator=(const Archi_mesh_memo& other) {
    if (this == &other) return *this;
    std::vector<std::unique_ptr<Archi_path>> copies;
    copies.reserve(other.lines.size());
    for (const auto& line : other.lines)
        copies.push_back(std::make_unique<Archi_path>(*line));
    lines = std::move(copies);
    loaded = other.loaded;
    return *this;
}

Archi_mesh_memo::~Archi_mesh_memo() = default;

bool Archi_mesh_memo::has_level_data() const {
    return std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line->has_points(); });
}

const Archi_path* Archi_mesh_memo::level_line(Int32 index) {
    // Loads before the index test, since loading can change the count. The pointer belongs to the
    // memo and dies when the lines are read again or assigned.
    if (!load_memo() || index < 0 || index >= level_line_count()) return nullptr;
    return lines[std::size_t(index)].get();
}

void Archi_mesh_memo::add_level_line(const Archi_path& path) {
    // One empty line would make has_level_data false, and write_levels would then refuse all the
    // lines.
    if (!path.has_points()) return;
    load_memo();
    lines.push_back(std::make_unique<Archi_path>(path));
}

void Archi_mesh_memo::add_level_point(const Archi_point& point) {
    auto line = std::make_unique<Archi_path>(1);
    line->add_point(point, -1, false);
    load_memo();
    lines.push_back(std::move(line));
}

bool Archi_mesh_memo::read_levels(const API_MeshLevelSummary& summary, const API_ElementMemo& memo) {
    lines.clear();
    if (summary.coordinate_count < 1 || summary.line_count < 1) return true;
    const memo_entries<API_MeshLevelCoord> points(memo.mesh_level_points);
    const memo_entries<Int32> ends(memo.mesh_level_ends);
    const Int32 c = std::min(summary.coordinate_count, points.count());
    const Int32 m = std::min(summary.line_count, ends.count());
    {
        const handle_lock points_lock(memo.mesh_level_points), ends_lock(memo.mesh_level_ends);
        Int32 k = 0, j = 0;
        while (j < m && k < c) {
            auto line = std::make_unique<Archi_path>(int((c - k) / m));
            // A line stops only at its own end: an end not above its start takes what is left.
            const Int32 end = ends.at(j);
            do {
                const API_MeshLevelCoord point = points.at(k);
                line->add_point(Archi_point(point.x, point.y, point.z), -1, false);
                ++k;
            } while (k != end && k < c);
            lines.push_back(std::move(line));
            ++j;
        }
        // Lines announced that the points (or the handles) cannot hold.
        if (j < summary.line_count) lines.clear();
    }
    // An empty list is a failure here, though has_level_data accepts it, because lines were
    // announced.
    return !lines.empty() && has_level_data();
}

bool Archi_mesh_memo::write_levels(API_MeshLevelSummary& summary, API_ElementMemo& memo) const {
    if (lines.empty()) return true;
    if (!has_level_data()) return false;
    Int64 total = 0;
    for (const auto& line : lines)
        total += line->point_count();
    const Int64 line_count = Int64(lines.size());
    // Both byte sizes must fit in 32 bits, which also keeps k and the stored counts in range.
    if (total > Int64(INT32_MAX) / Int64(sizeof(API_MeshLevelCoord)) ||
        line_count > Int64(INT32_MAX) / Int64(sizeof(Int32)))
        return false;
    auto points =
        BM::owned_handle::allocate(GSSize(total * Int64(sizeof(API_MeshLevelCoord))), ALLOCATE_CLEAR);
    auto ends = BM::owned_handle::allocate(GSSize(line_count * Int64(sizeof(Int32))), ALLOCATE_CLEAR);
    if (!points || !ends) return false;
    {
        const handle_lock points_lock(points.get()), ends_lock(ends.get());
        memo_writer<API_MeshLevelCoord> point_at(points.get());
        memo_writer<Int32> end_at(ends.get());
        Int32 k = 0;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            for (int v = 0; v < lines[j]->point_count(); ++v) {
                const API_Coord3D c = lines[j]->get_point(v).to_coord3d();
                API_MeshLevelCoord point{};
                point.x = c.x;
                point.y = c.y;
                point.z = c.z;
                // Ids run on across lines from 1: lines of 2 and 3 points get ids 1 to 5 and ends
                // 2 and 5.
                point.vertex_id = k + 1;
                point_at.put(k++, point);
            }
            end_at.put(Int64(j), k);
        }
    }
    // Summary and memo change only now, with the handles filled and unlocked, so each earlier
    // false leaves both untouched.
    summary = API_MeshLevelSummary{};
    summary.coordinate_count = Int32(total);
    summary.line_count = Int32(line_count);
    memo.mesh_level_points = points.release();
    memo.mesh_level_ends = ends.release();
    return true;
}

} // namespace Archi_frame
