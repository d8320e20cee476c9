// Detail markers (type 32) and worksheet markers (type 35) on the floor plan: a boundary (in the polygon
// memo), a pen, a line type, a marker object and the view database the marker opens. The two differ
// only in their type and the kind of view; Archi_boundary_marker holds what they share.
#pragma once

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/project_info.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_line_type;
class Archi_object;
class Archi_pen;

class Archi_boundary_marker : public Archi_kind_element<API_DetailType>, public Archi_polygon_memo {
public:
    ~Archi_boundary_marker() override;

    // --- Record slots: the memo (the caller's, else the marker's own) goes to the host only while the
    // boundary counts a coordinate; a memo made here is disposed either way. ---
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The boundary is not read again.
    bool load() override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    // 46, 47; each marks the marker modified.
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen(const Archi_pen& pen);

    // --- Memo operations: the boundary, without vertex ids or z values. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

    // Creates the marker and its marker object in one host request through `database`: the object's
    // record (its object part is taken) and memo (may be null; it stays the caller's). False, with
    // nothing sent, when the marker's memo can neither be written nor read; false when the host refuses.
    bool create_with_marker(Archi_drawing* database, const API_Element& marker_object,
                            API_ElementMemo* marker_memo);
    // The same with a marker object wrapper: its object part, and its memo from its own data or else
    // the one stored in the host.
    bool create_with_marker(Archi_drawing* database, Archi_object& marker_object);

    // The database index of the marker object (type 6).
    Int32 marker_index() const { return part.marker_index; }
    API_DatabaseUnId view_database_id() const { return part.view_database; }
    // A zeroed record of the view: type 3 for a detail, 12 for a worksheet, and the view's id.
    API_DatabaseInfo& view_database_record(API_DatabaseInfo& out) const;
    // The record names the view (window index and number).
    bool is_view_database(const API_DatabaseInfo& record) const;

    // A record of the marker object's object part, the rest zero.
    static API_Element& marker_record(const API_Element& marker_object, API_Element& out);

protected:
    // A new marker with the tool defaults of the type; no boundary.
    explicit Archi_boundary_marker(UInt32 type_code);
    Archi_boundary_marker(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the boundary is read from the host again.
    Archi_boundary_marker(const Archi_boundary_marker& other);

private:
    // The memo while the boundary counts a coordinate, else none.
    API_ElementMemo* memo_to_send(API_ElementMemo* memo) const;
    void set_field(Int16& field, const Archi_attribute& attribute);
};

class Archi_detail final : public Archi_boundary_marker {
public:
    static constexpr UInt32 type = api_detail_element;

    Archi_detail();
    Archi_detail(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_detail(const Archi_detail& other);
    ~Archi_detail() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_detail* cast(Archi_element* element);
};

class Archi_worksheet final : public Archi_boundary_marker {
public:
    static constexpr UInt32 type = api_worksheet_element;

    Archi_worksheet();
    Archi_worksheet(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_worksheet(const Archi_worksheet& other);
    ~Archi_worksheet() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_worksheet* cast(Archi_element* element);
};

} // namespace Archi_frame
