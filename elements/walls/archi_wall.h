// Walls (type 1) in their three geometry kinds: straight (Archi_wall), trapezoid and polygon walls,
// which the creator chooses by the record's geometry kind. Their record fields, gables, sizes and
// attributes; the geometry derived from the record (reference line, normals, centre line, plan box,
// sections through the wall's 3D model, the unfolded centre plan); copies placed in the host.
#pragma once

#include <memory>
#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "elements/polygons/archi_polygon_memo.h"
#include "elements/walls/archi_gable_kind.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_wall : public Archi_gable_kind<API_WallType, true> {
public:
    static constexpr UInt32 type = api_wall_element;

    // A new straight wall with the tool defaults.
    Archi_wall();
    Archi_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_wall(const Archi_wall& other);
    ~Archi_wall() override;

    // By the record's geometry kind a straight, trapezoid or polygon wall; null for another kind or
    // another element type.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element that is no wall.
    static Archi_wall* cast(Archi_element* element);

    // --- Sizes, fills and texts. ---
    // The fill type, or the composite of a negative fill field, from the attribute cache.
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // The section through the reference line (start to end).
    bool collect_polygons(Archi_poly_collection& collection) override;
    bool length(double& out) override;
    bool width(double& out) override;
    bool height(double& out) override;
    bool box(Archi_rect& out) override;
    // x and y of the midpoint; z is left as it was.
    bool centre(Archi_point& out) override;
    std::string record_text() override;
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

    // --- Class slots (46-57). ---
    // A new stored straight wall starting at `at`, with the wall's doors and windows copied into it;
    // null when it cannot be made, leaving nothing in the host.
    virtual std::unique_ptr<Archi_wall> copy_at(const Archi_point& at);
    virtual double end_offset() const;
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_fill(const Archi_comp_wall& composite);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_reference_material(const Archi_material& material);
    virtual void set_opposite_material(const Archi_material& material);
    virtual void set_edge_material(const Archi_material& material);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);

    // --- The record. ---
    Archi_point start_point() const;
    Archi_point end_point() const;
    // x and y into the point field, z into the base level; no modified mark.
    void set_start_point(const Archi_point& point);
    void set_end_point(const Archi_point& point);
    // Direction from start to end, counter-clockwise from +x, in [0, 2 pi).
    double angle() const;
    double thickness() const { return part.thickness; }
    double end_thickness() const { return part.end_thickness; }
    double offset() const { return part.offset; }
    double base_level() const { return part.base_level; }
    Int32 location_code() const { return part.location_code; }
    void set_thickness(double value);
    void set_end_thickness(double value);
    void set_offset(double value);
    void set_height(double value);
    // Raw indexes, no sign handling.
    void set_fill_index(Int16 index);
    void set_reference_material_index(Int16 index);
    void set_opposite_material_index(Int16 index);
    void set_edge_material_index(Int16 index);
    bool has_windows() const { return Int8(part.window_flag) > 0; }
    bool has_doors() const { return Int8(part.door_flag) > 0; }
    // In the wrapper only; no modified mark.
    void set_has_windows(UInt8 flag) { part.window_flag = flag; }
    void set_has_doors(UInt8 flag) { part.door_flag = flag; }
    // "" when the wall has no fill.
    std::string fill_name();
    // The composite's core, or the whole thickness without a composite.
    double core_thickness();

    // --- Geometry. ---
    Archi_geo_line reference_line() const;
    Archi_edge reference_edge() const;
    double radius() const;
    Archi_point direction() const;
    Archi_point normal() const;
    // Across the wall, from the reference line into the body.
    Archi_point body_direction() const;
    Archi_point normal_to_centre() const;
    Archi_point normal_from_centre() const;
    // From the reference line to the middle of the wall, or of its composite core with `core`; throws
    // Archi_missing_attribute when the core's composite is not there.
    Archi_point centre_vector(bool core);
    bool centre_line(Archi_geo_line& out, bool core);
    bool centre_edge(Archi_edge& out, bool core);
    bool opposite_line(Archi_geo_line& out);
    // The plan outline the host computes ('POLY'), the caller's; null when it gives none.
    std::unique_ptr<Archi_polygon> polygon();
    bool reference_section(Archi_poly_collection& out);
    bool centre_section(Archi_poly_collection& out, bool core);
    // Inside the wall's rectangle widened by the margins (edges included).
    bool is_near(const Archi_point& point, double along, double across) const;
    // The unfolded surface through the middle of the wall (or its core): one polygon per 3D body.
    // Throws Archi_exception when the host has no fill type or fewer than two materials, with the
    // project left as it was.
    Archi_poly_collection centre_plan(bool core);

    // --- Copies placed in the host. ---
    // A new stored straight wall of the same geometry; with `keep_openings` the doors and windows
    // are copied into it. Null when it cannot be made.
    std::unique_ptr<Archi_wall> duplicate(bool keep_openings);
    // Places a copy of the opening of that GUID and type in the wall of that GUID.
    static bool copy_opening(const API_Guid& wall, const API_Guid& opening, UInt32 type_code);
    // The wall's outline in elevation through a temporary copy on layer 1; false when none.
    bool perimeter(Archi_polygon& out);

protected:
    // A wall of that type: no tool defaults, the part left zeroed for the caller.
    explicit Archi_wall(UInt32 type_code);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
    // The middle across the wall (whole or core); false when the core's composite is missing.
    bool middle(bool core, double& m);
    // The door and window parts of a memo request for the wall's openings; 0 when it has none.
    UInt32 opening_mask() const;
    // Copies the openings that the new wall `copy` of this one should hold; false when the host
    // refuses the lists (the copy is then removed again).
    bool copy_openings_into(Archi_wall& copy, UInt32 mask);
    bool cut_through(const Archi_point& a, const Archi_point& b, Archi_poly_collection& out, bool nested);
};

class Archi_trapezoid_wall final : public Archi_wall {
public:
    // A new wall; the part stays zeroed.
    Archi_trapezoid_wall();
    Archi_trapezoid_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_trapezoid_wall(const Archi_trapezoid_wall& other);
    ~Archi_trapezoid_wall() override;

    // The end thickness.
    bool width(double& out) override;
    double end_offset() const override;
};

// One loaded flag covers the gables and the outline.
class Archi_polygon_wall final : public Archi_wall, public Archi_polygon_memo {
public:
    // A new wall; the part stays zeroed, no outline.
    Archi_polygon_wall();
    Archi_polygon_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; gables and outline are read from the host again.
    Archi_polygon_wall(const Archi_polygon_wall& other);
    ~Archi_polygon_wall() override;

    // The outline's copy; true also without one.
    bool collect_polygons(Archi_poly_collection& collection) override;
    // Extents and centre of the outline's bounding rectangle; false without an outline.
    bool length(double& out) override;
    bool width(double& out) override;
    bool centre(Archi_point& out) override;

    // A new wall is loaded once its outline has points; a stored one reads gables and outline
    // together, loaded when both were read.
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The gables, then the outline without vertex ids or z values.
    bool write_memo(API_ElementMemo& memo) override;

    using Archi_polygon_memo::polygon;

private:
    bool outline_box(Archi_rect& out);
};

} // namespace Archi_frame
