// A host slab (type 8): its record part and its outline with holes. The reference kind the other
// polygon kinds follow.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_slab : public Archi_kind_element<API_SlabType>, public Archi_polygon_memo {
public:
    static constexpr UInt32 type = api_slab_element;

    // A new slab with the tool defaults; no outline.
    Archi_slab();
    // A stored slab; its outline is read from the host on first use.
    Archi_slab(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // A stored slab whose outline is read from `memo` at once (loaded when it held one); no selection.
    Archi_slab(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database);
    // The record, the outline and whether it is loaded.
    Archi_slab(const Archi_slab& other);
    ~Archi_slab() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // --- Record slots. ---
    // Without a memo from the caller, the slab's own (memo_pattern::store_memo); false when none can
    // be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    // Always with the slab's own memo; false when none can be had.
    bool create(Archi_drawing* database) override;
    // The outline is not read again.
    bool load() override;

    // --- Sizes, fills and texts. ---
    // The fill type, or the composite of a negative fill field, from the attribute cache; null when
    // it has none. The selector is not used.
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // Appends a copy of the outline; true also when there is none.
    bool collect_polygons(Archi_poly_collection& collection) override;
    // The extents and centre of the outline's bounding rectangle; false when there is no outline.
    bool length(double& out) override;
    bool width(double& out) override;
    // The thickness; always true.
    bool height(double& out) override;
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the slab modified.
    void set_record_text(const std::string& text) override;

    // --- Attributes. ---
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_material(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    bool uses_fill(const Archi_attribute& attribute) override;
    bool uses_composite(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_material(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    void replace_fill(const Archi_attribute& attribute) override;
    void replace_composite(const Archi_attribute& attribute) override;

    // --- Single fields (46-55); each marks the slab modified. ---
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_fill(const Archi_comp_wall& composite);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_material_1(const Archi_material& material);
    virtual void set_material_2(const Archi_material& material);
    virtual void set_material_3(const Archi_material& material);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);

    // --- Memo operations. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The outline, without vertex ids or z values.
    bool write_memo(API_ElementMemo& memo) override;

    // "" when the slab has no fill.
    std::string fill_name();
    // The unit direction of the slab: (1, 0, 0), or with the orientation flag set the stored vector
    // turned by a quarter turn; (1, 0, 0) also for a stored vector of length 0.
    Archi_point orientation_vector() const;

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
    // The outline's bounding rectangle; false when there is no outline.
    bool outline_box(Archi_rect& out);
};

} // namespace Archi_frame
