// A host hatch (type 18): its record part and its outline with holes. Shaped like the slab, but its
// load clears the loaded flag, so that the outline is read again on next use (a slab keeps it), and
// its fill field always names a fill type.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "geometry/point.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_dimension_point;

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_pen;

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

    // --- Record slots. ---
    // With the hatch's own memo unless the caller gives one; false when none can be had.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The outline is read again on next use.
    bool load() override;
    // A hatch cutter, not yet given an element (Archi_hatch_cutter in elements/groups/archi_elem_cutter.h).
    Archi_elem_cutter* new_cutter() override;

    // --- Sizes, fills and texts. ---
    // The fill type of the fill field taken as an unsigned index; null when the cache has none. The
    // selector is not used.
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // Appends a copy of the outline; true also when there is none.
    bool collect_polygons(Archi_poly_collection& collection) override;
    // The extents and centre of the outline's bounding rectangle; false when there is no outline.
    bool length(double& out) override;
    bool width(double& out) override;
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the hatch modified.
    void set_record_text(const std::string& text) override;

    // --- Attributes. ---
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    bool uses_fill(const Archi_attribute& attribute) override;
    bool uses_composite(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    void replace_fill(const Archi_attribute& attribute) override;
    void replace_composite(const Archi_attribute& attribute) override;

    // --- Single fields (46-52); each marks the hatch modified. ---
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_fill(const Archi_comp_wall& composite);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);

    // --- Memo operations. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The outline, without vertex ids or z values.
    bool write_memo(API_ElementMemo& memo) override;

    // "" when the hatch has no fill.
    std::string fill_name();
    // The unit direction of the hatch: (1, 0, 0), or with an orientation stored the stored vector
    // turned by a quarter turn; (1, 0, 0) also for a stored vector of length 0.
    Archi_point orientation_vector() const;
    // Where the host says the hatch's vertex lies, as a dimension point on the hatch (the position in
    // its second coordinate); false, `out` unchanged, when the host cannot tell.
    bool dimension_point(UInt32 vertex, Archi_dimension_point& out);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
