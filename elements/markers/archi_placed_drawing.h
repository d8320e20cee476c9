// A drawing placed on a layout (type 30): what it shows (the drawing link the host answers for 'GDLN':
// the linked item, the file it is in and the kind of link), where and how it is placed, and its
// boundary, kept in the polygon memo, mapped back into the source view. The link is asked for anew
// on every call.
#pragma once

#include <memory>
#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_polygon_memo.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_line_type;
class Archi_object;
class Archi_pen;

class Archi_placed_drawing : public Archi_kind_element<API_DrawingType>, public Archi_polygon_memo {
public:
    static constexpr UInt32 type = api_placed_drawing_element;

    // A new drawing: a zeroed part, no tool defaults; no boundary.
    Archi_placed_drawing();
    Archi_placed_drawing(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the boundary is read from the host again.
    Archi_placed_drawing(const Archi_placed_drawing& other);
    ~Archi_placed_drawing() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_placed_drawing* cast(Archi_element* element);

    // --- Record slots: the caller's memo or none; no memo is made here. ---
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The boundary is not read again.
    bool load() override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    // 46, 47; each marks the drawing modified.
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen(const Archi_pen& pen);

    // --- Memo operations: the boundary, without vertex ids or z values. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

    // --- The drawing link. ---
    // The null GUID when the host gives no link.
    API_Guid link_guid();
    // The link's file, which the caller deletes; null when there is none or the host gives no link.
    std::unique_ptr<IO::Location> link_location();
    // The path of the link's file, at most 255 characters; "" when there is none or the host gives no
    // link.
    std::string link_path();
    // 1 a view of this project, 2 one of another project file; 0 when the host gives no link.
    Int32 link_type();
    // False when the host gives no link.
    bool link_flag();
    // 0 when the host gives no link.
    Int32 link_value();

    // --- Placement. ---
    // The placement point on the layout (z 0).
    Archi_point get_position() const;
    double get_angle() const { return part.angle; }
    double get_scale_factor_1() const { return part.scale_factor_1; }
    double get_scale_factor_2() const { return part.scale_factor_2; }
    API_Guid record_guid() const { return part.record_guid; }
    // The boundary in the coordinates of the source view: a layout point p maps to
    // R(-angle)(p - position) / (factor 1 x factor 2). False, with `out` an empty polygon, when there is
    // no boundary or a scale factor is 0.
    bool source_boundary(Archi_polygon& out);

    // The drawing's own title text, or with another mode the link's (the own one when there is no
    // link).
    std::string title_text_1();
    std::string title_text_2();
    // The object tied to the drawing (type 6) from the plan, which the caller deletes; null for an
    // index below 1 (nothing is asked then) or when there is none or it is no object.
    Archi_object* linked_object();
    // Writes every field of the drawing through `database`, with its own memo or, never loaded, the
    // stored one; false when neither can be had or the host refuses.
    bool change_all(Archi_drawing* database);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
