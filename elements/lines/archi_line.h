// Lines (type 19), arcs (type 21) and circles (type 22), and the elliptic arcs and ellipses the
// creators make when a record's ratio is not 1 (exactly; a NaN ratio is elliptic). None has a memo.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_frame_kind.h"

namespace Archi_frame {

class Archi_dimension_point;
class Archi_line_type;
class Archi_pen;
class Archi_point;

class Archi_line final : public Archi_frame_kind<API_LineType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_line_element;

    // A new line with the tool defaults.
    Archi_line();
    Archi_line(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_line(const Archi_line& other);
    ~Archi_line() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // The element as a line; null when it is none.
    static Archi_line* cast(Archi_element* element);

    Int32 line_type_index() override;
    // The plan distance of the ends; always true.
    bool length(double& out) override;
    // The middle of the ends in x and y; the caller's z stays. Always true.
    bool centre(Archi_point& out) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;

    // --- Single fields (46-48); each marks the line modified. ---
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen(const Archi_pen& pen);

    // The line type from the attribute cache, which owns it; null when it has none.
    Archi_attribute* line_type();
    // "" when there is no line type.
    std::string line_type_name();
    // The dimension point of the line's end `end_index` as the host places it; false, `out` untouched,
    // when the host refuses.
    bool dimension_point(Int32 end_index, Archi_dimension_point& out);
};

// What arcs and circles share: pens, line type and sizes on a kind part with a centre and a radius.
template <typename Record> class Archi_round_kind : public Archi_frame_kind<Record, memo_on_store::none> {
public:
    Int32 line_type_index() override { return this->part.line_type; }
    // The diameter of the whole curve: an arc answers no arc length. Always true.
    bool length(double& out) override {
        out = 2.0 * this->part.radius;
        return true;
    }
    bool width(double& out) override {
        out = 2.0 * this->part.radius;
        return true;
    }
    // (centre x, centre y, 0); always true.
    bool centre(Archi_point& out) override;
    std::string record_text() override { return record_text_of(this->part.record_text); }
    // The first 15 characters; marks the element modified.
    void set_record_text(const std::string& text) override {
        put_record_text(this->part.record_text, text);
        this->mark_modified();
    }
    bool uses_line_type(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    // Slot 46.
    virtual void set_line_type(const Archi_line_type& line_type);

protected:
    using Archi_frame_kind<Record, memo_on_store::none>::Archi_frame_kind;
    Archi_round_kind(const Archi_round_kind&) = default;
    ~Archi_round_kind() override = default;

    void set_field(Int16& field, const Archi_attribute& attribute) {
        field = field_value(attribute);
        this->mark_modified();
    }
    // The width of the elliptic kinds, 2 x radius / ratio; a ratio that gives no finite width (0 among
    // them) answers the circle's 2 x radius.
    double elliptic_width() const;
};

class Archi_arc : public Archi_round_kind<API_ArcType> {
public:
    static constexpr UInt32 type = api_arc_element;

    // A new arc with the tool defaults.
    Archi_arc();
    Archi_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // A new arc with the tool defaults, then the description's line type, centre, radius, ratio and
    // the host's further values.
    explicit Archi_arc(const API_ArcDescription& description);
    Archi_arc(const Archi_arc& other);
    ~Archi_arc() override;

    // An Archi_ellipse_arc for a ratio other than 1.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    // Slots 47 and 48.
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen(const Archi_pen& pen);

protected:
    // Only the element root of the type; the part stays zeroed.
    explicit Archi_arc(UInt32 type_code);
};

class Archi_ellipse_arc final : public Archi_arc {
public:
    // A new elliptic arc; the part stays zeroed.
    Archi_ellipse_arc();
    Archi_ellipse_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_ellipse_arc(const Archi_ellipse_arc& other);
    ~Archi_ellipse_arc() override;

    bool width(double& out) override;
};

class Archi_circle : public Archi_round_kind<API_CircleType> {
public:
    static constexpr UInt32 type = api_circle_element;

    // A new circle with the tool defaults, then centre (0, 0), radius 0 and ratio 1.
    Archi_circle();
    // A new circle of that centre and radius, without tool defaults.
    Archi_circle(Archi_point centre, double radius);
    Archi_circle(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_circle(const Archi_circle& other);
    ~Archi_circle() override;

    // An Archi_ellipse for a ratio other than 1.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    // Slot 47.
    virtual void set_pen(const Archi_pen& pen);

    // Neither marks the circle modified.
    void set_radius(double radius);
    void set_centre(Archi_point centre);

protected:
    // Only the element root of the type; the part stays zeroed.
    explicit Archi_circle(UInt32 type_code);
};

class Archi_ellipse final : public Archi_circle {
public:
    // A new ellipse; the part stays zeroed.
    Archi_ellipse();
    Archi_ellipse(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_ellipse(const Archi_ellipse& other);
    ~Archi_ellipse() override;

    bool width(double& out) override;
};

} // namespace Archi_frame
