// Section segments (type 29): the elements of a section or elevation view that stand for a floor-plan
// element the view cuts. They have no memo; their own work is finding where the parent's cut lies in the
// open view.
#pragma once

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_frame_kind.h"

namespace Archi_frame {

class Archi_point;
class Archi_poly_collection;

class Archi_section_element final : public Archi_frame_kind<API_SectionSegmentType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_section_element;

    // A new element with the tool defaults.
    Archi_section_element();
    Archi_section_element(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_section_element(const Archi_section_element& other);
    ~Archi_section_element() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // The centre of the parent's cut in the open section or elevation view, in the view's coordinates:
    // of the bounding rectangle of the cut polygons, or of the parent's extent seen in the cut plane when
    // the plane does not cut it. False for another window in front, a parent that is gone, or a model
    // with nothing to show.
    bool centre(Archi_point& out) override;
    // The parent's cut polygons in the open view replace the collection's contents; false, with the
    // collection untouched, when there are none.
    bool section_polygons(Archi_poly_collection& out);
    // The floor-plan element the segment stands for, read with the floor plan current; the database in
    // front before is in front again afterwards. Owned by the caller; null when it is gone.
    Archi_element* parent_element();

private:
    // Runs `use` (Archi_element& parent, Archi_plane plane, double offset) -> bool on the parent's 3D
    // description with the view's cut plane; false when there is no cut line, no parent or no model.
    template <typename Use> bool with_parent_cut(Use&& use);
};

} // namespace Archi_frame
