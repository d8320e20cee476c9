// The memo mixin of roofs: the outline with its holes (the polygon memo) and the 16-byte records the
// host keeps in the memo's roof handle, copied whole and in the host's order.
#pragma once

#include <vector>

#include "platform/acapi/records/element_kinds.h"

#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_roof_memo : public Archi_polygon_memo {
public:
    using roof_record = API_RoofMemoRecord;

    Archi_roof_memo() = default;
    // The outline and the records; the loaded flag goes with the virtual base.
    Archi_roof_memo(const Archi_roof_memo& other) = default;
    // The records, then the outline and the loaded flag.
    Archi_roof_memo& operator=(const Archi_roof_memo& other);
    ~Archi_roof_memo() override;

    // A roof memo never counts as holding data of its own, so a new roof does not load.
    bool has_roof_data() const { return false; }
    const std::vector<roof_record>& roof_records() const { return records; }

    // The outline from the summary and the memo, then the whole records of the roof handle (a shorter
    // tail is ignored; no handle, no records). False, with no records, when the outline cannot be read.
    bool read_roof(const API_PolygonSummary& summary, const API_ElementMemo& memo);
    // The outline (no vertex ids, no z values) and a new roof handle of the records into the memo's
    // slots, which it does not free. False when the outline cannot be written or no memory can be had;
    // handles already put in stay the memo's.
    bool write_roof(API_PolygonSummary& summary, API_ElementMemo& memo) const;

protected:
    std::vector<roof_record> records;
};

} // namespace Archi_frame
