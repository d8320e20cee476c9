// Section lines (type 25) and elevation lines (type 33) on the floor plan: the view database each
// opens, the marker objects placed along it, its pens, line type, fill and texts, and the cut line in
// its memo. As a view_marker it tells the drawing database which line belongs to the view in front.
#pragma once

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_string.h"

#include "database/elements/view_marker.h"

#include "elements/archi_kind_element.h"
#include "elements/markers/archi_cutplane_memo.h"

namespace Archi_frame {

class Archi_line_type;
class Archi_object;
class Archi_pen;

class Archi_cut_plane : public Archi_kind_element<API_CutPlaneType>,
                        public Archi_cutplane_memo,
                        public view_marker {
public:
    static constexpr UInt32 type = api_cut_plane_element;

    // A new section line with the tool defaults; no cut line.
    Archi_cut_plane();
    Archi_cut_plane(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the cut line is read from the host again.
    Archi_cut_plane(const Archi_cut_plane& other);
    ~Archi_cut_plane() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_cut_plane* cast(Archi_element* element);

    // --- Record slots: with the line's own memo (memo_pattern::store_memo). ---
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The cut line is emptied, so that the next use reads it again.
    bool load() override;

    // The fill type from the attribute cache; null when it has none. The selector is not used.
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // With a limited depth, far minus near; false (out untouched) otherwise.
    bool height(double& out) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    // 46-50; each marks the line modified.
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);

    // --- Memo operations: the cut line. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

    // --- Markers: the object (type 6) of that database index in the plan, which the caller deletes;
    // null when there is none or it is no object. A section shows its start and end markers as its
    // flags say; an elevation has the middle one. ---
    Archi_object* marker(Int32 database_index);
    Archi_object* start_marker() { return marker(part.start_marker); }
    Archi_object* middle_marker() { return marker(part.middle_marker); }
    Archi_object* end_marker() { return marker(part.end_marker); }
    bool start_marker_shown() const { return part.start_marker_shown != 0; }
    bool end_marker_shown() const { return part.end_marker_shown != 0; }

    // --- The view the line opens. ---
    API_DatabaseUnId view_database_id() const override { return part.view_database; }
    bool marker_flag() const override { return part.direction_flag != 0; }
    Archi_path* new_marker_path() override { return path(); }
    // A zeroed record of the view: type 10 for an elevation, 2 for a section, and the view's id.
    API_DatabaseInfo& view_database_record(API_DatabaseInfo& out) const;
    // The record names the view (window index and number; the first two bytes of the id are the
    // host's).
    bool is_view_database(const API_DatabaseInfo& record) const;

    // The first 255 characters and a NUL; the modified flag is not set.
    void set_text_1(const GS::UniString& text);
    void set_text_2(const GS::UniString& text);

protected:
    // A line of that type: no tool defaults, the part left zeroed for the caller.
    explicit Archi_cut_plane(UInt32 type_code);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

class Archi_elevation final : public Archi_cut_plane {
public:
    static constexpr UInt32 type = api_elevation_element;

    // A new elevation line with the tool defaults of type 33; no cut line.
    Archi_elevation();
    Archi_elevation(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_elevation(const Archi_elevation& other);
    ~Archi_elevation() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element of another class.
    static Archi_elevation* cast(Archi_element* element);
};

} // namespace Archi_frame
