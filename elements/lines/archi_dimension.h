// Dimensions: linear (type 11), radial (12), level (13) and angle (14), on their shared abstract base.
// Only the linear dimension keeps data in its memo: its points (Archi_dimension_memo); the other three
// store without a memo.
#pragma once

#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/archi_frame_kind.h"
#include "elements/archi_kind_element.h"
#include "elements/lines/archi_dimension_memo.h"

namespace Archi_frame {

class Archi_font;
class Archi_pen;
class Archi_point;

class Archi_dimension_base : public Archi_element {
public:
    ~Archi_dimension_base() override;

protected:
    Archi_dimension_base();
    explicit Archi_dimension_base(UInt32 type_code);
    Archi_dimension_base(const API_Elem_Head& header, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_base(const Archi_dimension_base& other);
};

class Archi_dimension final : public Archi_kind_element<API_DimensionType, Archi_dimension_base>,
                              public Archi_dimension_memo {
public:
    static constexpr UInt32 type = api_dimension_element;

    // A new dimension with the tool defaults; no points.
    Archi_dimension();
    // A stored dimension; its points are read from the host on first use.
    Archi_dimension(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record and the points; not loaded.
    Archi_dimension(const Archi_dimension& other);
    ~Archi_dimension() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // Without a memo from the caller, the dimension's own (memo_pattern::store_memo); false when none
    // can be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The points are read again on next use.
    bool load() override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_font(const Archi_attribute& attribute) override;

    // --- Single fields (46-49); each marks the dimension modified. ---
    virtual void set_font(const Archi_font& font);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);

    // A new point at (x, y), position and second coordinate alike, carrying the dimension's two point
    // values. Always true.
    bool add_point(const Archi_point& at);
    // A new point of the given one's leading block, position and second coordinate, carrying the
    // dimension's point values.
    bool add_point(const Archi_dimension_point& from);
    // Replaces the points; false at the first that fails, those before it kept.
    bool set_points(const std::vector<Archi_point>& at);
    bool set_points(const std::vector<Archi_dimension_point>& from);
    // Makes the record and memo the tool defaults; false when no memo can be had.
    bool make_default(Archi_drawing* database);

    // --- Memo operations. ---
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;

private:
    bool add_carried(Archi_dimension_point point);
    void set_field(Int16& field, const Archi_attribute& attribute);
};

// The pens of the three dimensions without memo: uses and replace over the kind's pen fields in order,
// and one setter per field.
template <typename Record, memo_on_store Rule = memo_on_store::none>
class Archi_pen_dimension : public Archi_frame_kind<Record, Rule, Archi_dimension_base> {
protected:
    using Archi_frame_kind<Record, Rule, Archi_dimension_base>::Archi_frame_kind;
    Archi_pen_dimension(const Archi_pen_dimension&) = default;
    ~Archi_pen_dimension() override = default;

    template <typename... Fields> bool any_pen(const Archi_attribute& attribute, Fields... fields) {
        return (field_holds(this->part.*fields, attribute) || ...);
    }
    template <typename... Fields> void put_pens(const Archi_attribute& attribute, Fields... fields) {
        ((this->part.*fields = field_value(attribute)), ...);
        this->mark_modified();
    }
};

class Archi_dimension_radial final : public Archi_pen_dimension<API_RadialDimensionType> {
public:
    static constexpr UInt32 type = api_radial_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_radial();
    Archi_dimension_radial(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_radial(const Archi_dimension_radial& other);
    ~Archi_dimension_radial() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
};

class Archi_dimension_level final : public Archi_pen_dimension<API_LevelDimensionType> {
public:
    static constexpr UInt32 type = api_level_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_level();
    Archi_dimension_level(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_level(const Archi_dimension_level& other);
    ~Archi_dimension_level() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
};

class Archi_dimension_angle final : public Archi_pen_dimension<API_AngleDimensionType> {
public:
    static constexpr UInt32 type = api_angle_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_angle();
    Archi_dimension_angle(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_angle(const Archi_dimension_angle& other);
    ~Archi_dimension_angle() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
};

} // namespace Archi_frame
