// The memo mixin of section and elevation lines: the cut line, a plain open list of points without arcs,
// ids or z. It is written as the memo's coordinate handle (16-byte {x, y} entries from entry 0, no
// closing point) and read back from the host's section coordinates, the plain pointer of the memo.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/path.h"

#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_cutplane_memo : public virtual Archi_memo {
public:
    // An empty open cut line.
    Archi_cutplane_memo();
    // The cut line (deep); the loaded flag goes with the virtual base, which the element class builds.
    Archi_cutplane_memo(const Archi_cutplane_memo& other);
    // The cut line and the loaded flag.
    Archi_cutplane_memo& operator=(const Archi_cutplane_memo& other);
    ~Archi_cutplane_memo() override;

    bool has_cut_line() const { return cut_line.has_points(); }
    // A copy of the cut line once the wrapper's memo loads (load_memo), which the caller owns and
    // deletes; null when it cannot load.
    Archi_path* path();
    // A path with points becomes the cut line, after load_memo so that a later load keeps it; one
    // without points changes nothing.
    void set_path(const Archi_path& path);
    // Empties the cut line and clears the loaded flag, so that the next use reads it again.
    void reset();

    // The cut line from `count` section coordinates of the memo, straight vertices at z 0; false, with
    // the line as it was, for a count below 1 or a memo without section coordinates.
    bool read_cut_line(UInt16 count, const API_ElementMemo& memo);
    // A new coordinate handle of the line's points in the memo's slot (not freed), `count` their number;
    // false when the line has no points, more than a count can hold, or memory cannot be had.
    bool write_cut_line(UInt16& count, API_ElementMemo& memo) const;

protected:
    Archi_path cut_line;
};

} // namespace Archi_frame
