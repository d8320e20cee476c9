// Hatches (type 18): the frame, with the outline in the polygon memo. Its load clears the loaded flag,
// so that the outline is read again on next use (a slab keeps it).
#pragma once

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_polygon_memo.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_hatch final : public Archi_kind_element<API_HatchType>, public Archi_polygon_memo {
public:
    static constexpr UInt32 type = api_hatch_element;

    // A new hatch with the tool defaults; no outline.
    Archi_hatch();
    Archi_hatch(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record, the outline and whether it is loaded.
    Archi_hatch(const Archi_hatch& other);
    ~Archi_hatch() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_hatch* cast(Archi_element* element);

    // With the hatch's own memo unless the caller gives one; false when none can be had.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    bool load() override;
    // A hatch cutter, not yet given an element (Archi_hatch_cutter in elements/groups/archi_elem_cutter.h).
    Archi_elem_cutter* new_cutter() override;

    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The outline, without vertex ids or z values.
    bool write_memo(API_ElementMemo& memo) override;
};

} // namespace Archi_frame
