// A host roof (type 9): its record part, its outline with holes and the host's roof records, and the
// roof as an inclined plane through its pivot line.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "geometry/line.h"
#include "geometry/point.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_roof_memo.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_roof final : public Archi_kind_element<API_RoofType>, public Archi_roof_memo {
public:
    static constexpr UInt32 type = api_roof_element;

    // A new roof; the part stays zeroed and the memo never loads, so it cannot be written before it
    // is given a loaded roof.
    Archi_roof();
    // A stored roof; its outline and records are read from the host on first use.
    Archi_roof(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // A stored roof whose outline and records are read from `memo` at once (loaded when they could
    // be); no selection.
    Archi_roof(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database);
    // The record, the outline, the records and whether they are loaded.
    Archi_roof(const Archi_roof& other);
    Archi_roof& operator=(const Archi_roof& other);
    ~Archi_roof() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_roof* cast(Archi_element* element);

    // --- Record slots. ---
    // Without a memo from the caller, the roof's own (memo_pattern::store_memo); false when none can
    // be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    // Always with the roof's own memo; false when none can be had (a new roof that was not given a
    // loaded one).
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
    // The slope angle; always true.
    bool extra_measure(double& out) override;
    // The extents and centre of the outline's bounding rectangle; false when there is no outline.
    bool length(double& out) override;
    bool width(double& out) override;
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the roof modified.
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

    // --- Single fields (46-55); each marks the roof modified. ---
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
    // The outline, without vertex ids or z values, and the roof records.
    bool write_memo(API_ElementMemo& memo) override;

    // "" when the roof has no fill.
    std::string fill_name();

    // --- The roof plane. Heights are above the roof's story unless said otherwise. ---
    // From the pivot start to its end, both at the pivot level.
    Archi_geo_line pivot_line() const;
    // Takes the line's plan ends and the mean of their z as the pivot level; does not mark the roof
    // modified.
    void set_pivot_line(const Archi_geo_line& line);
    // The unit normal on the right of the pivot line, walking from its start; (0, 0, 0) for a pivot
    // line of no length.
    Archi_point pivot_normal() const;
    // The unit plan vectors towards the side on which the roof rises, and away from it.
    Archi_point uphill_vector() const;
    Archi_point downhill_vector() const;
    // The plane's height over a plan point (not clipped at the pivot line or the outline).
    double local_height_at(Archi_point point) const;
    // The same plus the level of the roof's story (0 for a story the host does not list).
    double height_at(Archi_point point) const;
    // The height over the outline's point furthest uphill. Without an outline `has_outline` (when
    // given) is set false and the answer is the height of the pivot line.
    double top_height(bool* has_outline = nullptr);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
