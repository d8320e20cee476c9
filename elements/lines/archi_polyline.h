// Polylines (type 20), whose vertices are in the polyline memo, and splines (type 23), whose memo mixin
// reads and writes nothing: a spline only ever stores the memo the host already holds for it.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "database/elements/archi_memo.h"

#include "elements/archi_kind_element.h"
#include "elements/lines/archi_polyline_memo.h"

namespace Archi_frame {

class Archi_line_type;
class Archi_pen;

class Archi_polyline final : public Archi_kind_element<API_PolyLineType>, public Archi_polyline_memo {
public:
    static constexpr UInt32 type = api_polyline_element;

    // A new polyline with the tool defaults; no vertices.
    Archi_polyline();
    // A stored polyline; its path is read from the host on first use.
    Archi_polyline(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record and the path; not loaded, so a stored copy reads its path again.
    Archi_polyline(const Archi_polyline& other);
    ~Archi_polyline() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // The element as a polyline; null when it is none.
    static Archi_polyline* cast(Archi_element* element);

    // Without a memo from the caller, the polyline's own (memo_pattern::store_memo); false when none
    // can be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The path is read again on next use.
    bool load() override;

    // The field only: the polyline does not count its line type among the attributes it uses.
    Int32 line_type_index() override;
    // The centre of the path's bounding rectangle; false when the path cannot be loaded.
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the polyline modified.
    void set_record_text(const std::string& text) override;

    // The line type from the attribute cache, which owns it; null when it has none.
    Archi_attribute* line_type();
    // "" when there is no line type.
    std::string line_type_name();

    // --- Memo operations: the path, without vertex ids or z values. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;
};

// A spline's memo: nothing is read or written, so it never counts as loaded.
class Archi_spline_memo : public virtual Archi_memo {
public:
    bool has_spline_data() const { return false; }
    bool read_spline(const API_ElementMemo&) { return false; }
    bool write_spline(API_ElementMemo&) const { return false; }
};

class Archi_spline final : public Archi_kind_element<API_SplineType>, public Archi_spline_memo {
public:
    static constexpr UInt32 type = api_spline_element;

    // A new spline; the part stays zeroed.
    Archi_spline();
    Archi_spline(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_spline(const Archi_spline& other);
    ~Archi_spline() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // With the caller's memo, else the stored element's; false when neither can be had, without a
    // database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    bool load() override;

    Int32 line_type_index() override;
    std::string record_text() override;
    // The first 15 characters; marks the spline modified.
    void set_record_text(const std::string& text) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;

    // --- Single fields (46-48); each marks the spline modified. ---
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen(const Archi_pen& pen);

    // --- Memo operations: never loaded, so write_memo always fails. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
