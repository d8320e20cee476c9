// The mixin through which library-part parameters are read and changed: an ordered list of owned
// parameters, converted from and to the host's handle of 1080-byte parameter records, with typed access
// by name (compared without regard to case), row and column. Placed library-part elements and
// library-part definitions inherit it; each implements the memo operations of Archi_memo, and every lookup
// here first runs load_memo.
//
// A typed getter or setter whose name is missing, or names a parameter of a class it does not accept,
// throws Archi_except_param naming the parameter, the operation's type word and part_name().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/gsroot/gs_memory.h"

#include "database/elements/archi_memo.h"
#include "database/parameters/archi_parameter.h"

namespace Archi_frame {

class Archi_parameter_memo : public virtual Archi_memo {
public:
    using parameter_creator = std::unique_ptr<Archi_parameter> (*)(const host_parameter_record& record);
    using creator_registry = std::map<Int32, parameter_creator>;
    using parameter_list = std::vector<std::unique_ptr<Archi_parameter>>;

    Archi_parameter_memo();
    // Clones of the other's parameters, without loading it first.
    Archi_parameter_memo(const Archi_parameter_memo& other);
    // Clones of the other's parameters; neither memo is loaded, the loaded flag is kept.
    Archi_parameter_memo& operator=(const Archi_parameter_memo& other);
    ~Archi_parameter_memo() override;

    // A value was set through this memo: the owner now differs from the host.
    virtual void parameters_changed() = 0;
    // The library part named in the exceptions; empty here. A library-part element answers the name of
    // the part it was placed from.
    virtual std::string part_name();

    void clear_parameters();

    // Replaces the parameters with the first `count` records of the memo's parameter list (0, or more
    // than the handle holds: all of them). False, and no parameters, when a record's type has no class.
    // The records are copied; the handle stays the memo's.
    bool read_parameters(const API_ElementMemo& memo, Int32 count);
    // The same with every record of a bare parameter-list handle.
    bool read_handle(GSHandle handle);
    // After load_memo, stores a new parameter-list handle of all parameters (with new value handles for
    // the arrays) in the memo, replacing the slot without freeing it; the memo then owns them all. False,
    // the memo untouched, when loading fails or no memory can be had.
    bool write_parameters(API_ElementMemo& memo);
    // The same into the memo's parameter list, which it then holds again: the list's value handles are
    // freed and, when it has room for exactly as many records, its records are written over, else it
    // is freed and replaced. False when loading fails (the memo untouched) or, with no list left in the
    // memo, when no memory can be had.
    bool write_parameters_over(API_ElementMemo& memo);

    // Whether the list holds any parameter; never loads.
    bool has_parameters() const { return !parameters.empty(); }
    // 0 when loading fails.
    Int32 count();
    // Null when loading fails or the position is outside the list. The memo keeps the parameter.
    Archi_parameter* at(Int32 position);
    // The first parameter of the name; null when there is none or loading fails.
    Archi_parameter* find(const std::string& name);
    // The found parameter's dimensions (1 for a scalar); 0 when there is none.
    Int32 get_row_count(std::string name);
    Int32 get_column_count(std::string name);
    // Both loaded, the same count, and equal parameters position by position.
    bool operator==(Archi_parameter_memo& other);

    // Getters answer the type's zero value for a cell outside the parameter's shape.
    double get_angle(std::string name, Int32 row, Int32 column);
    bool get_boolean(std::string name, Int32 row, Int32 column);
    double get_integer(std::string name, Int32 row, Int32 column);
    double get_length(std::string name, Int32 row, Int32 column);
    // The low 16 bits of the value.
    Int16 get_line_type(std::string name, Int32 row, Int32 column);
    Int16 get_pen(std::string name, Int32 row, Int32 column);
    double get_real(std::string name, Int32 row, Int32 column);
    std::u16string get_string(std::string name, Int32 row, Int32 column);

    // Setters answer false, nothing changed, for a cell outside the shape (after growing an array, with
    // grow); true after setting it and calling parameters_changed once.
    bool set_angle(std::string name, double value, Int32 row, Int32 column, bool grow);
    bool set_boolean(std::string name, bool value, Int32 row, Int32 column, bool grow);
    bool set_integer(std::string name, Int32 value, Int32 row, Int32 column, bool grow);
    bool set_length(std::string name, double value, Int32 row, Int32 column, bool grow);
    // The value truncated toward zero.
    bool set_line_type(std::string name, double value, Int32 row, Int32 column, bool grow);
    bool set_pen(std::string name, double value, Int32 row, Int32 column, bool grow);
    bool set_real(std::string name, double value, Int32 row, Int32 column, bool grow);
    bool set_string(std::string name, std::u16string value, Int32 row, Int32 column, bool grow);

    // Each parameter takes the value of the other's parameter of the same name and class; the others keep
    // theirs. Nothing when either memo fails to load. No change notice.
    void copy_values_from(Archi_parameter_memo& other, bool keep_shape);
    void copy_values_from(const parameter_list& others, bool keep_shape);
    // Every cell of the parameter to its zero value; false at the first cell that refuses. Throws
    // Archi_except_param (type word "unknown") when no parameter has the name. No change notice.
    bool reset_parameter(std::string name);
    // False when no parameter has the name.
    bool resize_parameter(std::string name, Int32 rows, Int32 columns);

    // Fills the type-code registry once; every memo constructor calls it.
    static void register_creators();
    static creator_registry creators();

protected:
    parameter_list parameters;

private:
    // A key of each parameter's name, in list order, made at the first look-up after the list was
    // replaced: a look-up by name compares keys and reads a name only where its key matches. Equal names
    // (without regard to case) always have equal keys. A parameter keeps its name while it is in the list.
    void forget_name_keys() {
        name_keys.clear();
        key_slots.clear();
        keys_distinct = false;
        last_name.reset();
    }
    std::vector<UInt32> name_keys;
    // Each key's position plus one, by the key's low bits (0 for none), while no two keys are alike.
    std::vector<UInt16> key_slots;
    // No two keys of the list alike, so no name is held twice.
    bool keys_distinct = false;
    void index_name_keys();
    // The last name looked up and its answer (npos for none), while the keys stand: a label's arrays are
    // written cell by cell, each cell a look-up of the same name.
    struct last_look_up {
        std::string name;
        std::size_t position;
    };
    std::optional<last_look_up> last_name;

    bool read_records(GSHandle handle, Int64 count);
    template <typename Accepted> Accepted& require(const std::string& name, const char* type_word);
    template <typename Accepted, typename Value>
    bool set_cell(const std::string& name, const char* type_word, Value value, Int32 row, Int32 column,
                  bool grow);
};

} // namespace Archi_frame
