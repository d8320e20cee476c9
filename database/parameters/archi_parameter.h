// One library-part parameter: a copy of the host's 1080-byte parameter record and, by value kind, the
// parameter's values as a list: one for a scalar, rows x columns in row order for an array. Cell [r, c]
// of an array is at r x columns + c; a scalar's only cell is [0, 0].
//
// Fifteen classes, one per host type code, in four value families (boolean, integer, real, text) and two
// classes without value (separator and title lines). The class is the parameter's identity: copying and
// comparing work only between objects of exactly the same class, so a colour never takes an integer's
// value. The families' roots accept their subclasses where a caller asks for a family.
//
// Values read from a record are bounded by what it holds: an array that claims more cells than its value
// handle holds shrinks to them (neither dimension beyond their number, the rows to the whole rows there),
// and texts end at the end of their field or handle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_parameter {
public:
    // Copies the record; the values are the family's to load.
    explicit Archi_parameter(const host_parameter_record& record);
    // A zeroed record of the type: an array of the shape when it has at least two cells, else a scalar.
    Archi_parameter(API_ParameterType type, Int32 rows, Int32 columns);
    Archi_parameter(const Archi_parameter&) = default;
    // Every memo read and copy makes its parameters anew, each over a kilobyte: their blocks are kept by
    // the module for the next ones rather than handed back to the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Never frees a handle that the record points to: it belongs to the host memo the record came from,
    // or to whoever received the record from to_record.
    virtual ~Archi_parameter() = default;

    // Writes the values into the own record; an array gets a new value handle, which the record's next
    // receiver owns. False when no memory can be had (the value field is then null).
    virtual bool store_values() = 0;
    // Appends the own record's values to the list.
    virtual bool load_values() = 0;
    virtual std::unique_ptr<Archi_parameter> clone() const = 0;
    // Nothing unless the other is of exactly this class. With keep_shape and a smaller other, the other's
    // cells are set into this one's where they exist, this record kept; otherwise this becomes a copy.
    virtual void assign_from(const Archi_parameter& other, bool keep_shape) = 0;
    // The family's zero value into the cell; false outside the shape.
    virtual bool clear_cell(Int32 row, Int32 column) = 0;
    // The same class, shape and exactly equal values (no tolerance; NaN equals nothing).
    virtual bool equals(const Archi_parameter& other) const = 0;
    // Every value keeps its cell while the cell lies inside the new shape; new cells hold the zero value.
    // The array flag is kept.
    virtual void reshape(Int32 rows, Int32 columns) = 0;

    // store_values, then the record into out.
    host_parameter_record& to_record(host_parameter_record& out);
    // This parameter as the constructor from the record would make it; the record is of this class's
    // type code.
    void read_again(const host_parameter_record& record);

    // Up to the name's NUL, inside its field.
    std::string name() const;
    Int32 type_code() const { return record_.type_code; }
    bool is_array() const { return record_.array_flag == api_parameter_array; }
    // An array's dimensions; 1 and 1 for a scalar.
    Int32 row_count() const { return is_array() ? record_.rows : 1; }
    Int32 column_count() const { return is_array() ? record_.columns : 1; }
    // False outside the shape.
    bool cell_index(Int32 row, Int32 column, Int32& position) const;
    // With grow, an array first widens to hold the cell; a scalar never grows.
    bool cell_index_for_write(Int32 row, Int32 column, Int32& position, bool grow);
    const host_parameter_record& record() const { return record_; }

protected:
    Archi_parameter& operator=(const Archi_parameter&) = default;
    bool same_class(const Archi_parameter& other) const;
    // No values, before load_values reads the record's.
    virtual void clear_values() = 0;

    host_parameter_record record_;
};

// The value list and the cell operations of a family; T is bool, Int32, double or a UTF-16 text.
template <typename T> class Archi_parameter_values : public Archi_parameter {
public:
    using value_type = T;

    void assign_from(const Archi_parameter& other, bool keep_shape) override;
    bool clear_cell(Int32 row, Int32 column) override;
    bool equals(const Archi_parameter& other) const override;
    void reshape(Int32 rows, Int32 columns) override;

    // False, out untouched, outside the shape.
    virtual bool get_value(T& out, Int32 row, Int32 column) const;
    // False, nothing changed, outside the shape (after growing, with grow).
    virtual bool set_value(T value, Int32 row, Int32 column, bool grow);

    const std::vector<T>& values() const { return values_; }

protected:
    explicit Archi_parameter_values(const host_parameter_record& record) : Archi_parameter(record) {}
    void clear_values() override { values_.clear(); }
    // Every cell holds the zero value.
    Archi_parameter_values(API_ParameterType type, Int32 rows, Int32 columns);

    std::vector<T> values_;
};

extern template class Archi_parameter_values<bool>;
extern template class Archi_parameter_values<Int32>;
extern template class Archi_parameter_values<double>;
extern template class Archi_parameter_values<std::u16string>;

// The family roots. Each is also the class of one type code; the constructor from a record loads the
// values.
class Archi_bool_parameter : public Archi_parameter_values<bool> {
public:
    explicit Archi_bool_parameter(const host_parameter_record& record);
    Archi_bool_parameter(Int32 rows, Int32 columns);
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
    bool store_values() override;
    bool load_values() override;

protected:
    Archi_bool_parameter(API_ParameterType type, Int32 rows, Int32 columns);

private:
    bool load_own();
};

class Archi_int_parameter : public Archi_parameter_values<Int32> {
public:
    explicit Archi_int_parameter(const host_parameter_record& record);
    Archi_int_parameter(Int32 rows, Int32 columns);
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
    bool store_values() override;
    bool load_values() override;

protected:
    Archi_int_parameter(API_ParameterType type, Int32 rows, Int32 columns);

private:
    bool load_own();
};

class Archi_real_parameter : public Archi_parameter_values<double> {
public:
    explicit Archi_real_parameter(const host_parameter_record& record);
    Archi_real_parameter(Int32 rows, Int32 columns);
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
    bool store_values() override;
    bool load_values() override;

protected:
    Archi_real_parameter(API_ParameterType type, Int32 rows, Int32 columns);

private:
    bool load_own();
};

class Archi_string_parameter : public Archi_parameter_values<std::u16string> {
public:
    explicit Archi_string_parameter(const host_parameter_record& record);
    Archi_string_parameter(Int32 rows, Int32 columns);
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
    // A scalar keeps at most 255 units, cut before a surrogate pair that would not fit whole.
    bool store_values() override;
    bool load_values() override;

private:
    bool load_own();
};

// A subclass of a family, differing only in its class and type code.
template <typename Kind, typename Family, API_ParameterType Type> class Archi_parameter_kind : public Family {
public:
    explicit Archi_parameter_kind(const host_parameter_record& record) : Family(record) {}
    Archi_parameter_kind(Int32 rows, Int32 columns) : Family(Type, rows, columns) {}
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record) {
        return std::make_unique<Kind>(record);
    }
    std::unique_ptr<Archi_parameter> clone() const override {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }
};

#define ARCHI_PARAMETER_KIND(Kind, Family, Type)                                                             \
    class Kind : public Archi_parameter_kind<Kind, Family, API_ParameterType::Type> {                        \
    public:                                                                                                  \
        using Archi_parameter_kind::Archi_parameter_kind;                                                    \
    }

ARCHI_PARAMETER_KIND(Archi_length_parameter, Archi_real_parameter, length);
ARCHI_PARAMETER_KIND(Archi_angle_parameter, Archi_real_parameter, angle);
ARCHI_PARAMETER_KIND(Archi_intensity_parameter, Archi_real_parameter, intensity);
ARCHI_PARAMETER_KIND(Archi_switch_parameter, Archi_bool_parameter, light_switch);
ARCHI_PARAMETER_KIND(Archi_colour_parameter, Archi_int_parameter, colour);
ARCHI_PARAMETER_KIND(Archi_linetype_parameter, Archi_int_parameter, line_type);
ARCHI_PARAMETER_KIND(Archi_material_parameter, Archi_int_parameter, material);
ARCHI_PARAMETER_KIND(Archi_pattern_parameter, Archi_int_parameter, fill_pattern);
ARCHI_PARAMETER_KIND(Archi_pen_parameter, Archi_int_parameter, pen);

#undef ARCHI_PARAMETER_KIND

// A line of the host's parameter list without value: loads and stores nothing, has no cells to refuse.
class Archi_line_parameter : public Archi_parameter {
public:
    // A value handle in a line's record is its source memo's and must not travel on with the record.
    bool store_values() override;
    bool load_values() override { return true; }
    // A copy of the other's record when the classes are the same.
    void assign_from(const Archi_parameter& other, bool keep_shape) override;
    bool clear_cell(Int32, Int32) override { return true; }
    // True exactly for the same class.
    bool equals(const Archi_parameter& other) const override { return same_class(other); }
    void reshape(Int32, Int32) override {}

protected:
    using Archi_parameter::Archi_parameter;
    void clear_values() override {}
};

class Archi_separator_parameter : public Archi_line_parameter {
public:
    explicit Archi_separator_parameter(const host_parameter_record& record) : Archi_line_parameter(record) {}
    Archi_separator_parameter() : Archi_line_parameter(API_ParameterType::separator, 0, 0) {}
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
};

class Archi_title_parameter : public Archi_line_parameter {
public:
    explicit Archi_title_parameter(const host_parameter_record& record) : Archi_line_parameter(record) {}
    Archi_title_parameter() : Archi_line_parameter(API_ParameterType::title, 0, 0) {}
    static std::unique_ptr<Archi_parameter> create(const host_parameter_record& record);
    std::unique_ptr<Archi_parameter> clone() const override;
};

} // namespace Archi_frame
