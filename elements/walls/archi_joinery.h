// Doors (type 5) and windows (type 4): the openings placed in a wall from a library part. Both are one
// class twice (Archi_opening_kind); they differ in their type, the signs of the opening box's half
// sizes, and whether a copy keeps the loaded flag of the opening it copies (a window's does).
#pragma once

#include <memory>
#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/opening_zone_kinds.h"

#include "geometry/point.h"
#include "geometry/poly_collection.h"

#include "database/library/archi_lib_part.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_joinery : public Archi_lib_part {
public:
    ~Archi_joinery() override;

    // --- Slots 54-74. ---
    // A new opening of the same class wrapping the same host element.
    virtual std::unique_ptr<Archi_joinery> clone() const = 0;
    // A stored copy placed in the wall of that GUID (its own wall for the null GUID), the caller's;
    // null when it cannot be made, with nothing left in the host.
    virtual std::unique_ptr<Archi_joinery> copy_into_wall(const API_Guid& wall) = 0;
    virtual API_Guid& owner_guid(API_Guid& out) const = 0;
    virtual double& bottom_height_ref() = 0;
    virtual double opening_width() const = 0;
    virtual double opening_height() const = 0;
    virtual double wall_position() const = 0;
    virtual UInt8 second_flip() const = 0;
    // The opening's centre, its wall's direction and its signed half sizes; false, nothing written,
    // without a database, owner wall, or when that wall has no length.
    virtual bool opening_box(Archi_point& centre, double& angle, Archi_point& half_sizes) = 0;
    virtual void set_second_flip(UInt8 flag) = 0;
    virtual bool first_flip() const = 0;
    virtual void set_first_flip(UInt8 flag) = 0;
    // No modified mark.
    virtual void set_wall_position(double value) = 0;
    virtual void set_bottom_height(double value) = 0;
    virtual double bottom_height() const = 0;
    virtual double extra_length() const = 0;
    virtual bool is_first_flip() const = 0;
    // 0.0 while the optional lengths are not in force.
    virtual double optional_length_1() const = 0;
    virtual double optional_length_3() const = 0;
    virtual double optional_length_4() const = 0;
    virtual double optional_length_2() const = 0;

    // The opening's outlines as a wall's section shows them, from a temporary wall fitted to it (which
    // goes again before the answer); empty when it cannot be made or cuts nothing.
    Archi_poly_collection opening_outlines();
    // Null for an element that is neither door nor window.
    static Archi_joinery* cast(Archi_element* element);

protected:
    explicit Archi_joinery(UInt32 type_code);
    Archi_joinery(const API_Element& record, Int32 library_index, Archi_drawing* database,
                  const API_Neig* selection);
    Archi_joinery(const Archi_joinery& other);
    Archi_joinery& operator=(const Archi_joinery& other);
};

// Derived names the class (Archi_door or Archi_window) and gives its type and half-size rule.
template <typename Derived> class Archi_opening_kind : public Archi_joinery {
public:
    ~Archi_opening_kind() override;

    // --- Record slots. ---
    // Store with refresh: the store, the host's index when still new, the placed parameters, the width
    // and height from the length parameters "A" and "B", and the store again.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    // Create with refresh: the create, the placed parameters and a store.
    bool create(Archi_drawing* database) override;
    // The memo's loaded flag stays.
    bool load() override;

    bool length(double& out) override;
    bool height(double& out) override;
    // The point at the wall position on the owner wall's line (x and y); false, untouched, when the
    // host has no such wall or it has no length.
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    void set_record_text(const std::string& text) override;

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

    Int32* library_index_field() override { return &part.library_index; }

    std::unique_ptr<Archi_joinery> clone() const override;
    std::unique_ptr<Archi_joinery> copy_into_wall(const API_Guid& wall) override;
    API_Guid& owner_guid(API_Guid& out) const override;
    double& bottom_height_ref() override { return part.bottom_height; }
    double opening_width() const override { return part.width; }
    double opening_height() const override { return part.height; }
    double wall_position() const override { return part.wall_position; }
    UInt8 second_flip() const override { return part.second_flip; }
    bool opening_box(Archi_point& centre, double& angle, Archi_point& half_sizes) override;
    void set_second_flip(UInt8 flag) override;
    bool first_flip() const override { return part.first_flip != 0; }
    void set_first_flip(UInt8 flag) override;
    void set_wall_position(double value) override { part.wall_position = value; }
    void set_bottom_height(double value) override { part.bottom_height = value; }
    double bottom_height() const override { return part.bottom_height; }
    double extra_length() const override { return part.extra_length; }
    bool is_first_flip() const override { return first_flip(); }
    double optional_length_1() const override { return optional(part.optional_length_1); }
    double optional_length_3() const override { return optional(part.optional_length_3); }
    double optional_length_4() const override { return optional(part.optional_length_4); }
    double optional_length_2() const override { return optional(part.optional_length_2); }

    // --- Slots 75-82; each marks the opening modified. ---
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_fill(const Archi_comp_wall& composite);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_material(const Archi_material& material);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);

    // No modified mark.
    void set_opening_width(double value) { part.width = value; }
    void set_opening_height(double value) { part.height = value; }
    // The store and create steps, with the opening's own memo when none is given (else the stored
    // one); false when none can be had or the host refuses.
    bool store_record(const API_Element* change_record, API_ElementMemo* memo);
    bool create_record(Archi_drawing* database);
    // The other's record and its header; with `keep_index` this opening's library index stays.
    void assign_record(const Derived& other, bool keep_index);

    const API_OpeningType& kind_part() const { return part; }

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    static Archi_lib_part* new_from_library_part(const API_LibPart& part, UInt32 variation);
    // Null for an element of another class.
    static Derived* cast(Archi_element* element);

protected:
    Archi_opening_kind();
    Archi_opening_kind(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_opening_kind(const Archi_opening_kind& other);
    Archi_opening_kind& operator=(const Archi_opening_kind& other);

    API_OpeningType part{};

private:
    double optional(double value) const { return part.optional_lengths_flag != 0 ? value : 0.0; }
    void set_field(Int16& field, const Archi_attribute& attribute);
    // The length parameter's value at row 0, column 0 into `out`; unchanged otherwise.
    void take_length(const char* name, double& out);
};

class Archi_door final : public Archi_opening_kind<Archi_door> {
public:
    static constexpr UInt32 type = api_door_element;
    static constexpr lib_part_kind part_kind = lib_part_kind::door;

    // Neither the record nor the library index is set.
    Archi_door();
    // Parameters and gables are read from the host on first use.
    Archi_door(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The same host element; the copy counts as not loaded.
    Archi_door(const Archi_door& other);
    ~Archi_door() override;

    // Along the wall: plus when the two flip flags differ; across: plus with the second flip.
    static Archi_point half_sizes(const API_OpeningType& part, double w, double t, double h);
};

class Archi_window final : public Archi_opening_kind<Archi_window> {
public:
    static constexpr UInt32 type = api_window_element;
    static constexpr lib_part_kind part_kind = lib_part_kind::window;

    Archi_window();
    Archi_window(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The same host element; the copy keeps the loaded flag.
    Archi_window(const Archi_window& other);
    // The record, then the library-part part.
    Archi_window& operator=(const Archi_window& other);
    ~Archi_window() override;

    // Along the wall: plus with the second flip; across: plus when the two flip flags differ.
    static Archi_point half_sizes(const API_OpeningType& part, double w, double t, double h);
};

extern template class Archi_opening_kind<Archi_door>;
extern template class Archi_opening_kind<Archi_window>;

} // namespace Archi_frame
