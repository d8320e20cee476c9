// A host mesh (type 10): its record part, its outline whose vertices carry z values (the polygon memo)
// and its level lines (the mesh memo). Outline and lines share one loaded flag.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_mesh_memo.h"
#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_mesh final : public Archi_kind_element<API_MeshType>,
                         public Archi_polygon_memo,
                         public Archi_mesh_memo {
public:
    static constexpr UInt32 type = api_mesh_element;

    // A new mesh with the tool defaults; no outline and no level lines.
    Archi_mesh();
    // A stored mesh; its outline and level lines are read from the host on first use.
    Archi_mesh(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record, the outline and the lines; not loaded, so a stored copy reads them again.
    Archi_mesh(const Archi_mesh& other);
    ~Archi_mesh() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_mesh* cast(Archi_element* element);

    // --- Record slots. ---
    // Without a memo from the caller, the mesh's own (memo_pattern::store_memo); false when none can
    // be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    // Always with the mesh's own memo; false when none can be had.
    bool create(Archi_drawing* database) override;
    // Outline and lines are read again on next use.
    bool load() override;

    // --- Sizes, fills and texts. ---
    // The fill type of the fill field, a negative one too; null when the cache has none. The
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
    // The first 15 characters; marks the mesh modified.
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

    // --- Single fields (46-56); each marks the mesh modified. ---
    virtual void set_material_1(const Archi_material& material);
    virtual void set_material_2(const Archi_material& material);
    virtual void set_material_3(const Archi_material& material);
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_fill(const Archi_comp_wall& composite);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);
    virtual void set_pen_5(const Archi_pen& pen);

    // --- Memo operations. A new mesh is loaded when no level line is empty. ---
    bool load_memo() override;
    bool init_memo() override;
    // The level lines, and the outline when they could be read; loaded when both were.
    bool reload_memo() override;
    // The level lines, then the outline with vertex ids and z values.
    bool write_memo(API_ElementMemo& memo) override;

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
