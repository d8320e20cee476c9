// Columns (type 2) and beams (type 3): their record parts and their gables. Their load keeps the
// gables; a copy reads them from the host again.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "elements/walls/archi_gable_kind.h"

namespace Archi_frame {

class Archi_comp_wall;
class Archi_fill_type;
class Archi_line_type;
class Archi_material;
class Archi_pen;

class Archi_column final : public Archi_gable_kind<API_ColumnType, false> {
public:
    static constexpr UInt32 type = api_column_element;

    // A new column with the tool defaults.
    Archi_column();
    Archi_column(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_column(const Archi_column& other);
    ~Archi_column() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // Fill 2 for a non-zero selector, else fill 1: the fill type, or the composite of a negative
    // field, from the attribute cache; null when it has none.
    Archi_attribute* fill(Int32 selector) override;
    Int32 fill_index(Int32 selector) override;
    // The record's fields; always true. The centre is the position at z = 0.
    bool length(double& out) override;
    bool width(double& out) override;
    bool height(double& out) override;
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the column modified.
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

    // Single fields (46-57); each marks the column modified.
    virtual void set_fill_1(const Archi_fill_type& fill);
    virtual void set_fill_1(const Archi_comp_wall& composite);
    virtual void set_fill_2(const Archi_fill_type& fill);
    virtual void set_fill_2(const Archi_comp_wall& composite);
    virtual void set_line_type(const Archi_line_type& line_type);
    virtual void set_material(const Archi_material& material);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);
    virtual void set_pen_5(const Archi_pen& pen);
    virtual void set_pen_6(const Archi_pen& pen);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

class Archi_beam final : public Archi_gable_kind<API_BeamType, false> {
public:
    static constexpr UInt32 type = api_beam_element;

    // A new beam with the tool defaults.
    Archi_beam();
    Archi_beam(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_beam(const Archi_beam& other);
    ~Archi_beam() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // The plan distance from the begin to the end point; always true.
    bool length(double& out) override;
    // The record's fields; always true.
    bool width(double& out) override;
    bool height(double& out) override;
    // Sets x and y to the mid-point of begin and end; z keeps the caller's value. Always true.
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    // The first 15 characters; marks the beam modified.
    void set_record_text(const std::string& text) override;

    // Every pen field, pen 2 included, so that no pen the beam draws with goes unnoticed or is left
    // behind when pens are replaced.
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_material(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    bool uses_fill(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;
    void replace_material(const Archi_attribute& attribute) override;
    void replace_line_type(const Archi_attribute& attribute) override;
    void replace_fill(const Archi_attribute& attribute) override;

    // Single fields (46-59); each marks the beam modified.
    virtual void set_fill(const Archi_fill_type& fill);
    virtual void set_line_type_1(const Archi_line_type& line_type);
    virtual void set_line_type_2(const Archi_line_type& line_type);
    virtual void set_line_type_3(const Archi_line_type& line_type);
    virtual void set_material_1(const Archi_material& material);
    virtual void set_material_2(const Archi_material& material);
    virtual void set_material_3(const Archi_material& material);
    virtual void set_material_4(const Archi_material& material);
    virtual void set_material_5(const Archi_material& material);
    virtual void set_pen_1(const Archi_pen& pen);
    virtual void set_pen_2(const Archi_pen& pen);
    virtual void set_pen_3(const Archi_pen& pen);
    virtual void set_pen_4(const Archi_pen& pen);
    virtual void set_pen_5(const Archi_pen& pen);

private:
    void set_field(Int16& field, const Archi_attribute& attribute);
};

} // namespace Archi_frame
