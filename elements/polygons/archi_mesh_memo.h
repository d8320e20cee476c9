// The memo mixin of a mesh's level lines: open paths of plain 3-D points, read from and written to the
// level part of the host element memo (the points in the +64 handle, the running end of each line in
// the +72 handle, both counted by the level summary inside the mesh's record). Counts the summary
// gives are held to what the handles hold: nothing outside a handle is read, and a missing handle has
// no entries.
#pragma once

#include <memory>
#include <vector>

#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/path.h"
#include "geometry/point.h"

#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_mesh_memo : public virtual Archi_memo {
public:
    Archi_mesh_memo() = default;
    // A copy of every line; the loaded flag goes with the virtual base, which the element class builds.
    Archi_mesh_memo(const Archi_mesh_memo& other);
    // Copies of the other's lines, then the loaded flag.
    Archi_mesh_memo& operator=(const Archi_mesh_memo& other);
    ~Archi_mesh_memo() override;

    // No line is empty (true also for no lines).
    bool has_level_data() const;
    // The lines held, without loading.
    Int32 level_line_count() const { return Int32(lines.size()); }
    // Line `index` (from 0) once the memo loads; null when it does not, or outside the lines. The memo
    // keeps it.
    const Archi_path* level_line(Int32 index);
    // A copy of a path with points becomes the last line, after load_memo; one without points changes
    // nothing.
    void add_level_line(const Archi_path& path);
    // A new line of just that point, after load_memo.
    void add_level_point(const Archi_point& point);

    // Replaces the lines with those the summary and the memo describe. True with no lines when the
    // summary announces none. False, and no lines, when the points run out before the last line, when
    // a line comes out empty, or when the handles hold no line of those announced.
    bool read_levels(const API_MeshLevelSummary& summary, const API_ElementMemo& memo);
    // Puts new level point and line end handles into the memo's slots, which it does not free, and
    // fills the summary. With no lines it writes nothing and answers true; false, writing nothing,
    // when a line is empty or no memory can be had.
    bool write_levels(API_MeshLevelSummary& summary, API_ElementMemo& memo) const;

protected:
    std::vector<std::unique_ptr<Archi_path>> lines;
};

} // namespace Archi_frame
