/*
 * Takes host parameter records through the parameter classes and back: a record is built, a
 * creator chosen by its type code turns it into an object, the object is read or changed through
 * its interface, and to_record writes it out for comparison. Most tests are tables of cases, run
 * in a loop that names the failing row. Array values live in handles: the fixture's pool makes
 * those used as input, and the tests that inspect a stored array pass the new handle to the pool.
 * Between them the tests fix the rules for conversion, cell layout, equality, assignment and
 * records whose counts do not match their data.
 */
#include "database/parameters/archi_parameter.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "database/parameters/archi_parameter_memo.h"

#include "tests/database/parameter_fixture.h"

using namespace Archi_frame;
using namespace parameter_fixture;

namespace {

using parameter_ptr = std::unique_ptr<Archi_parameter>;

// The creator is looked up under the record's own type code, so the tests build objects through
// the registered table and not by naming a class. A code without an entry makes at throw, which
// fails the test at once.
parameter_ptr make(const host_parameter_record& record) {
    return Archi_parameter_memo::creators().at(record.type_code)(record);
}

// The cast is to a reference, so a wrong family throws std::bad_cast instead of yielding a null
// pointer. Derived classes pass too: a length parameter can be viewed as Archi_real_parameter. The
// result refers into the object the pointer owns and must not outlive it.
template <typename Family> Family& as(const parameter_ptr& parameter) {
    return dynamic_cast<Family&>(*parameter);
}

// Integers and booleans are written back as doubles as well, so this one field serves every scalar
// number in the conversion table.
double stored_double(const host_parameter_record& record) {
    return record.value.number;
}

// NaN is unequal even to itself, so the tables use it as input and expect an ordinary number or an
// inequality, not NaN as a result.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

class parameter_classes : public parameter_test {};

TEST_F(parameter_classes, each_type_code_makes_its_class_inside_its_family) {
    // The exact class and the family are checked separately: typeid matches only the concrete
    // class, while dynamic_cast also accepts the classes derived from a family.
    struct row {
        API_ParameterType type;
        // A type_info cannot be copied into a table row; type_index wraps one so that it can be
        // stored and compared.
        std::type_index made;
        std::function<bool(const Archi_parameter&)> in_family;
    };
    const auto bools = [](const Archi_parameter& p) {
        return dynamic_cast<const Archi_bool_parameter*>(&p) != nullptr;
    };
    const auto ints = [](const Archi_parameter& p) {
        return dynamic_cast<const Archi_int_parameter*>(&p) != nullptr;
    };
    const auto reals = [](const Archi_parameter& p) {
        return dynamic_cast<const Archi_real_parameter*>(&p) != nullptr;
    };
    const auto texts = [](const Archi_parameter& p) {
        return dynamic_cast<const Archi_string_parameter*>(&p) != nullptr;
    };
    // Separators and titles have no value, so they are recognised by what they lack: none of the
    // four value bases may be found in them.
    const auto lines = [](const Archi_parameter& p) {
        return dynamic_cast<const Archi_parameter_values<bool>*>(&p) == nullptr &&
               dynamic_cast<const Archi_parameter_values<Int32>*>(&p) == nullptr &&
               dynamic_cast<const Archi_parameter_values<double>*>(&p) == nullptr &&
               dynamic_cast<const Archi_parameter_values<std::u16string>*>(&p) == nullptr;
    };
    const row rows[] = {
        {API_ParameterType::integer, typeid(Archi_int_parameter), ints},
        {API_ParameterType::length, typeid(Archi_length_parameter), reals},
        {API_ParameterType::angle, typeid(Archi_angle_parameter), reals},
        {API_ParameterType::real_number, typeid(Archi_real_parameter), reals},
        {API_ParameterType::light_switch, typeid(Archi_switch_parameter), bools},
        {API_ParameterType::colour, typeid(Archi_colour_parameter), ints},
        {API_ParameterType::intensity, typeid(Archi_intensity_parameter), reals},
        {API_ParameterType::line_type, typeid(Archi_linetype_parameter), ints},
        {API_ParameterType::material, typeid(Archi_material_parameter), ints},
        {API_ParameterType::fill_pattern, typeid(Archi_pattern_parameter), ints},
        {API_ParameterType::pen, typeid(Archi_pen_parameter), ints},
        {API_ParameterType::text, typeid(Archi_string_parameter), texts},
        {API_ParameterType::boolean, typeid(Archi_bool_parameter), bools},
        {API_ParameterType::separator, typeid(Archi_separator_parameter), lines},
        {API_ParameterType::title, typeid(Archi_title_parameter), lines},
    };
    // Ties the table to the registry: a creator added without a row here stops the test, so a new
    // type code cannot go unchecked.
    ASSERT_EQ(Archi_parameter_memo::creators().size(), std::size(rows));
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.type));
        const parameter_ptr made = make(record_of(r.type, "p"));
        // Dereferencing gives typeid the object itself, so it reports the class actually made and
        // not the base class the pointer is declared with.
        EXPECT_EQ(std::type_index(typeid(*made)), r.made);
        EXPECT_TRUE(r.in_family(*made));
        EXPECT_EQ(made->type_code(), Int32(r.type));
        // Cloning through the base must keep the concrete class. If a pen used a clone that builds
        // its family class, the copy would be an Archi_int_parameter and the next check would
        // fail.
        const parameter_ptr copy = made->clone();
        EXPECT_EQ(std::type_index(typeid(*copy)), r.made);
        EXPECT_EQ(copy->name(), "p");
    }
}

TEST_F(parameter_classes, scalar_values_load_by_family_and_store_as_doubles) {
    struct row {
        const char* name;
        API_ParameterType type;
        double in_record;
        double stored;
    };
    // Integers drop the fraction, so -2.7 gives -2 where rounding down would give -3. Converting
    // 1e12 or NaN straight to a 32-bit integer is undefined in C++, so the load has to settle both
    // first: the largest Int32 for one, 0 for the other. Booleans ask only whether the number
    // differs from zero: -0.0 does not, NaN does, hence 0 and 1.
    const row rows[] = {
        {"integer truncates toward zero", API_ParameterType::integer, -2.7, -2.0},
        {"pen truncates", API_ParameterType::pen, 7.9, 7.0},
        {"colour", API_ParameterType::colour, 3.0, 3.0},
        {"line type", API_ParameterType::line_type, 65537.0, 65537.0},
        {"material", API_ParameterType::material, 12.0, 12.0},
        {"fill pattern", API_ParameterType::fill_pattern, -1.5, -1.0},
        {"integer beyond range saturates", API_ParameterType::integer, 1e12, 2147483647.0},
        {"integer NaN is 0", API_ParameterType::integer, nan_value, 0.0},
        {"length", API_ParameterType::length, 1.25, 1.25},
        {"angle", API_ParameterType::angle, -0.5, -0.5},
        {"real", API_ParameterType::real_number, 0.1, 0.1},
        {"intensity", API_ParameterType::intensity, 75.0, 75.0},
        {"boolean -0.0 is false", API_ParameterType::boolean, -0.0, 0.0},
        {"boolean NaN is true", API_ParameterType::boolean, nan_value, 1.0},
        {"switch 2.5 is true", API_ParameterType::light_switch, 2.5, 1.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        host_parameter_record record = scalar(r.type, "value", r.in_record);
        // Bytes the system does not own travel unchanged.
        record.host_field4[0] = 0xA5;
        record.host_field560[7] = 0x5A;
        // The name "value" ends at index 5, so this byte lies beyond its NUL. It survives only if
        // the whole name field is carried over, not just the string in it.
        record.name[100] = 'z';
        const parameter_ptr parameter = make(record);
        EXPECT_FALSE(parameter->is_array());
        EXPECT_EQ(parameter->row_count(), 1);
        EXPECT_EQ(parameter->column_count(), 1);
        host_parameter_record out;
        // The target starts full of 0xEE, so a byte that to_record leaves unwritten shows up as a
        // difference instead of passing as a zero.
        std::memset(&out, 0xEE, sizeof out);
        parameter->to_record(out);
        EXPECT_EQ(stored_double(out), r.stored);
        // Compares raw memory up to byte 568, which takes in the marked bytes. The value has to
        // lie after that point, since storing may change it, as 7.9 becomes 7.0 for a pen.
        EXPECT_EQ(bytes_of(&out, 568), bytes_of(&record, 568));
    }
}

TEST_F(parameter_classes, number_arrays_store_a_new_handle_of_doubles_in_row_order) {
    struct row {
        const char* name;
        API_ParameterType type;
        std::vector<double> in_handle;
        std::vector<double> stored;
    };
    // Each list fills a 2x3 array row by row, so cell [1, 0] is the fourth number. The conversions
    // are those of the scalars, applied to each cell: -2.7 becomes -2, and a NaN boolean becomes
    // 1.
    const row rows[] = {
        {"integer", API_ParameterType::integer, {-2.7, 3.2, 7.0, 0.0, 1.0, -1.0}, {-2, 3, 7, 0, 1, -1}},
        {"length", API_ParameterType::length, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5}, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5}},
        {"boolean", API_ParameterType::boolean, {0.0, -0.0, 2.0, nan_value, 1.0, 0.0}, {0, 0, 1, 1, 1, 0}},
        {"pen", API_ParameterType::pen, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const host_parameter_record record = pool().numbers(r.type, "list", 2, 3, r.in_handle);
        const parameter_ptr parameter = make(record);
        EXPECT_TRUE(parameter->is_array());
        EXPECT_EQ(parameter->row_count(), 2);
        EXPECT_EQ(parameter->column_count(), 3);
        host_parameter_record out{};
        parameter->to_record(out);
        // The handle goes to the pool before the assertion below, because a failing ASSERT leaves
        // the test at once and would skip a later hand-over.
        pool().adopt(out.value.array);
        ASSERT_NE(out.value.array, record.value.array) << "a new handle every time";
        // Comparing bytes is stricter than comparing doubles: -0.0 equals 0.0 but has a different
        // sign bit. The boolean row therefore passes only if its -0.0 was really turned into false
        // and written as plain 0.0.
        EXPECT_EQ(handle_bytes(out.value.array), doubles_bytes(r.stored));
        EXPECT_EQ(out.rows, 2);
        EXPECT_EQ(out.columns, 3);
        EXPECT_EQ(out.array_flag, api_parameter_array);
    }
}

TEST_F(parameter_classes, texts_store_in_the_field_or_one_after_another_in_a_handle) {
    // A scalar: the text, then zeros over the rest of the field, whatever it held before.
    {
        const parameter_ptr parameter = make(text("t", u"abcdef"));
        // The last argument is the permission to grow the array; writing to [0, 0] of a scalar
        // does not need it.
        ASSERT_TRUE(as<Archi_string_parameter>(parameter).set_value(u"ab", 0, 0, false));
        host_parameter_record out{};
        parameter->to_record(out);
        bytes expected = units_bytes(u"ab");
        // The two letters take 4 bytes and the field 512, so the remaining 508 must be zero. Units
        // left over from the longer "abcdef" would be found here.
        expected.resize(512, 0);
        EXPECT_EQ(bytes_of(&out.value, 512), expected);
    }
    // A 300-unit text keeps its first 255 units and a NUL.
    {
        const parameter_ptr parameter = make(text("t", u""));
        ASSERT_TRUE(as<Archi_string_parameter>(parameter).set_value(std::u16string(300, u'x'), 0, 0, false));
        host_parameter_record out{};
        parameter->to_record(out);
        // This string constructor reads up to the first NUL, so the length of 255 also proves that
        // the last of the 256 units is the terminator.
        EXPECT_EQ(std::u16string(out.value.text), std::u16string(255, u'x'));
    }
    // A surrogate pair that would straddle the end of the field is left out whole.
    {
        const parameter_ptr parameter = make(text("t", u""));
        // The pair takes units 254 and 255, and unit 255 is needed for the NUL. Cutting at 255
        // units would keep the first half of the pair alone, so the stored text has to stop after
        // the 254 letters.
        const std::u16string long_text = std::u16string(254, u'x') + u"\U0001F600" + u"yy";
        ASSERT_TRUE(as<Archi_string_parameter>(parameter).set_value(long_text, 0, 0, false));
        host_parameter_record out{};
        parameter->to_record(out);
        EXPECT_EQ(std::u16string(out.value.text), std::u16string(254, u'x'));
    }
    // An array of ab and the empty text is 8 bytes: a, b, NUL, NUL.
    {
        const parameter_ptr parameter = make(pool().texts("list", 1, 2, {u"cd", u"efg"}));
        auto& texts = as<Archi_string_parameter>(parameter);
        ASSERT_EQ(texts.values(), (std::vector<std::u16string>{u"cd", u"efg"}));
        // The new texts are shorter than the old ones, so the stored handle has to be sized from
        // the current values and not from the handle that was loaded.
        texts.set_value(u"ab", 0, 0, false);
        texts.set_value(u"", 0, 1, false);
        host_parameter_record out{};
        parameter->to_record(out);
        pool().adopt(out.value.array);
        // Each unit is written low byte first. The empty text still contributes its NUL, without
        // which a reader could not tell that a second cell exists.
        EXPECT_EQ(handle_bytes(out.value.array), (bytes{0x61, 0, 0x62, 0, 0, 0, 0, 0}));
    }
}

TEST_F(parameter_classes, lines_without_value_keep_their_record_and_refuse_nothing) {
    for (const API_ParameterType type : {API_ParameterType::separator, API_ParameterType::title}) {
        SCOPED_TRACE(int(type));
        host_parameter_record record = scalar(type, "line", 4.5);
        const parameter_ptr line = make(record);
        // There is no cell [3, 7], yet the call reports success: a line has nothing to clear and
        // so nothing to refuse. Parameters with values answer false for a cell outside their
        // shape.
        EXPECT_TRUE(line->clear_cell(3, 7));
        line->reshape(4, 4);
        host_parameter_record out{};
        line->to_record(out);
        // The whole record is compared, counts and value included, so the reshape to 4x4 must have
        // left no trace and the 4.5 must have passed through uninterpreted.
        EXPECT_EQ(bytes_of(&out, sizeof out), bytes_of(&record, sizeof record));
        // Two lines of the same class are equal whatever they carry: here both the name and the
        // number differ.
        EXPECT_TRUE(line->equals(*make(scalar(type, "other", 0.0))));
    }
    // A handle in an array-flagged line is the source's, so it does not travel on.
    host_parameter_record flagged = pool().numbers(API_ParameterType::title, "line", 1, 2, {1, 2});
    host_parameter_record out{};
    make(flagged)->to_record(out);
    EXPECT_EQ(out.value.array, nullptr);

    const parameter_ptr separator = make(record_of(API_ParameterType::separator, "a"));
    EXPECT_FALSE(separator->equals(*make(record_of(API_ParameterType::title, "a"))));
    // A title is another class, so the assignment is ignored even though keep_shape is off.
    separator->assign_from(*make(record_of(API_ParameterType::title, "title")), false);
    EXPECT_EQ(separator->name(), "a");
    // With no cells to preserve, keep_shape makes no difference to a line: it takes over the
    // other's record, name included.
    separator->assign_from(*make(record_of(API_ParameterType::separator, "second")), true);
    EXPECT_EQ(separator->name(), "second");
}

TEST_F(parameter_classes, reshape_keeps_each_value_in_its_cell_and_zeroes_new_cells) {
    struct row {
        const char* name;
        Int32 rows, columns;
        std::vector<double> values;
        Int32 new_rows, new_columns;
        std::vector<double> expected;
    };
    // A cell keeps its row and column, not its position in the list. From 2x3 to 3x2 the 4 in [1,
    // 0] moves from index 3 to index 2, the third column (3 and 6) is dropped and the new row is
    // zero. From 2x2 to 2x3 the 3 moves the other way, from index 2 to 3, where the 4 was, so code
    // that moves values in place has to mind the order.
    const row rows[] = {
        {"2x3 to 3x2", 2, 3, {1, 2, 3, 4, 5, 6}, 3, 2, {1, 2, 4, 5, 0, 0}},
        {"2x3 to 1x2", 2, 3, {1, 2, 3, 4, 5, 6}, 1, 2, {1, 2}},
        {"2x2 to 2x3", 2, 2, {1, 2, 3, 4}, 2, 3, {1, 2, 0, 3, 4, 0}},
        {"3x3 to 2x2", 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 2, {1, 2, 4, 5}},
        {"1x2 to 3x2", 1, 2, {1, 2}, 3, 2, {1, 2, 0, 0, 0, 0}},
        {"1x2 to 3x4", 1, 2, {1, 2}, 3, 4, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0x0 to 2x2", 0, 0, {}, 2, 2, {0, 0, 0, 0}},
        {"2x2 to 0x0", 2, 2, {1, 2, 3, 4}, 0, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const parameter_ptr parameter =
            make(pool().numbers(API_ParameterType::real_number, "r", r.rows, r.columns, r.values));
        parameter->reshape(r.new_rows, r.new_columns);
        EXPECT_EQ(as<Archi_real_parameter>(parameter).values(), r.expected);
        // The record's counts must follow the values at once, without waiting for a store, because
        // cell addresses are worked out from the shape.
        EXPECT_EQ(parameter->record().rows, r.new_rows);
        EXPECT_EQ(parameter->record().columns, r.new_columns);
        EXPECT_TRUE(parameter->is_array());
    }
    // A text array's new cells are empty texts.
    const parameter_ptr texts = make(pool().texts("t", 1, 1, {u"a"}));
    texts->reshape(2, 2);
    EXPECT_EQ(as<Archi_string_parameter>(texts).values(), (std::vector<std::u16string>{u"a", u"", u"", u""}));
    // A scalar's value stays in [0, 0]; it stays a scalar.
    const parameter_ptr single = make(scalar(API_ParameterType::integer, "i", 5));
    // Reshaping does not turn a scalar into an array; the flag stays as it was loaded, and so does
    // the 5.
    single->reshape(2, 2);
    EXPECT_FALSE(single->is_array());
    Int32 value = 0;
    EXPECT_TRUE(as<Archi_int_parameter>(single).get_value(value, 0, 0));
    EXPECT_EQ(value, 5);
}

TEST_F(parameter_classes, cells_are_addressed_inside_the_shape_and_grow_only_when_asked) {
    struct row {
        const char* name;
        bool scalar;
        Int32 row, column;
        bool grow;
        bool accepted;
        Int32 rows_after, columns_after;
        std::vector<double> after;
    };
    // Growing extends each direction just far enough to hold the cell and never shrinks the other.
    // Writing [2, 0] into a 1x2 array gives 3x2 with the 9 at index 2 * 2 + 0 = 4; writing [1, 2]
    // gives 2x3 with it at index 1 * 3 + 2 = 5. A scalar has only [0, 0] and refuses every other
    // cell, even when growth is allowed.
    const row rows[] = {
        {"inside", false, 0, 1, false, true, 1, 2, {1, 9}},
        {"below the last row, without grow", false, 2, 0, false, false, 1, 2, {1, 2}},
        {"below the last row, with grow", false, 2, 0, true, true, 3, 2, {1, 2, 0, 0, 9, 0}},
        {"right of the last column, with grow", false, 0, 3, true, true, 1, 4, {1, 2, 0, 9}},
        {"past both, with grow", false, 1, 2, true, true, 2, 3, {1, 2, 0, 0, 0, 9}},
        {"scalar [0, 0]", true, 0, 0, false, true, 1, 1, {9}},
        {"scalar [0, 1], with grow", true, 0, 1, true, false, 1, 1, {1}},
        {"scalar [1, 0], with grow", true, 1, 0, true, false, 1, 1, {1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const parameter_ptr parameter =
            make(r.scalar ? scalar(API_ParameterType::real_number, "r", 1)
                          : pool().numbers(API_ParameterType::real_number, "r", 1, 2, {1, 2}));
        auto& reals = as<Archi_real_parameter>(parameter);
        EXPECT_EQ(reals.set_value(9, r.row, r.column, r.grow), r.accepted);
        EXPECT_EQ(parameter->row_count(), r.rows_after);
        EXPECT_EQ(parameter->column_count(), r.columns_after);
        EXPECT_EQ(reals.values(), r.after);
        // A value no cell holds, so the check below can tell that a refused read leaves the
        // caller's variable untouched.
        double read = -1;
        EXPECT_EQ(reals.get_value(read, r.row, r.column), r.accepted);
        EXPECT_EQ(read, r.accepted ? 9.0 : -1.0);
        // Reading and clearing have no grow argument, so they succeed exactly where the write did:
        // the cell was there before, or the write has just made it.
        EXPECT_EQ(reals.clear_cell(r.row, r.column), r.accepted);
    }
}

TEST_F(parameter_classes, equality_needs_the_same_class_shape_and_exact_values) {
    struct row {
        const char* name;
        // Builders instead of finished records: each side asks the pool for its own handle, so
        // equal arrays lie in two different handles and only a comparison of contents can find
        // them equal.
        std::function<host_parameter_record(handles&)> left, right;
        bool equal;
    };
    using T = API_ParameterType;
    // Numbers are compared exactly, without tolerance: 0.1 + 0.2 is slightly more than 0.3 as a
    // double, so the two differ. NaN is unequal to itself, which a comparison of bytes would miss.
    // Names do not count, but the concrete class does, even where two classes share a family and a
    // value.
    const row rows[] = {
        {"the same reals", [](handles&) { return scalar(T::real_number, "a", 0.3); },
         [](handles&) { return scalar(T::real_number, "b", 0.3); }, true},
        {"0.1 + 0.2 and 0.3", [](handles&) { return scalar(T::real_number, "a", 0.1 + 0.2); },
         [](handles&) { return scalar(T::real_number, "a", 0.3); }, false},
        {"NaN and NaN", [](handles&) { return scalar(T::real_number, "a", nan_value); },
         [](handles&) { return scalar(T::real_number, "a", nan_value); }, false},
        {"colour and integer", [](handles&) { return scalar(T::colour, "a", 3); },
         [](handles&) { return scalar(T::integer, "a", 3); }, false},
        {"switch and boolean", [](handles&) { return scalar(T::light_switch, "a", 1); },
         [](handles&) { return scalar(T::boolean, "a", 1); }, false},
        {"length and real", [](handles&) { return scalar(T::length, "a", 1); },
         [](handles&) { return scalar(T::real_number, "a", 1); }, false},
        {"the same arrays",
         [](handles& h) {
             return h.numbers(T::pen, "a", 2, 2, {1, 2, 3, 4});
         },
         [](handles& h) {
             return h.numbers(T::pen, "a", 2, 2, {1, 2, 3, 4});
         },
         true},
        {"arrays differing in the first cell",
         [](handles& h) {
             return h.numbers(T::pen, "a", 2, 2, {1, 2, 3, 4});
         },
         [](handles& h) {
             return h.numbers(T::pen, "a", 2, 2, {0, 2, 3, 4});
         },
         false},
        {"1x2 and 2x1",
         [](handles& h) {
             return h.numbers(T::pen, "a", 1, 2, {1, 2});
         },
         [](handles& h) {
             // Both sides hold the flat list 1, 2, so only a comparison of the row and column
             // counts can tell them apart.
             return h.numbers(T::pen, "a", 2, 1, {1, 2});
         },
         false},
        {"texts differing in case", [](handles&) { return text("a", u"abc"); },
         [](handles&) { return text("a", u"aBc"); }, false},
        {"the same texts", [](handles&) { return text("a", u"abc"); },
         [](handles&) { return text("b", u"abc"); }, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const parameter_ptr left = make(r.left(pool()));
        const parameter_ptr right = make(r.right(pool()));
        EXPECT_EQ(left->equals(*right), r.equal);
        // Asked from both sides, because each call runs on a different object, and for mixed
        // classes possibly in a different class; the answer must not depend on which one is asked.
        EXPECT_EQ(right->equals(*left), r.equal);
    }
}

TEST_F(parameter_classes, assignment_copies_within_one_class_only) {
    using T = API_ParameterType;
    // keep_shape from a smaller array: its cells into ours, our record kept.
    {
        const parameter_ptr receiver = make(pool().numbers(T::length, "wide", 2, 2, {1, 2, 3, 4}));
        const parameter_ptr giver = make(pool().numbers(T::length, "narrow", 1, 2, {8, 9}));
        // The giver's 1x2 fits inside the 2x2, so 8 and 9 land in the first row while 3 and 4
        // stay. Name and counts remain the receiver's.
        receiver->assign_from(*giver, true);
        EXPECT_EQ(as<Archi_real_parameter>(receiver).values(), (std::vector<double>{8, 9, 3, 4}));
        EXPECT_EQ(receiver->name(), "wide");
        EXPECT_EQ(receiver->row_count(), 2);
        // Without keep_shape we become the other.
        receiver->assign_from(*giver, false);
        EXPECT_EQ(as<Archi_real_parameter>(receiver).values(), (std::vector<double>{8, 9}));
        EXPECT_EQ(receiver->name(), "narrow");
        EXPECT_EQ(receiver->row_count(), 1);
        // The records match to the last byte, the handle field included, so the assignment must
        // not give the receiver's record a value handle of its own.
        EXPECT_EQ(bytes_of(&receiver->record(), sizeof(host_parameter_record)),
                  bytes_of(&giver->record(), sizeof(host_parameter_record)));
    }
    // keep_shape from a larger array copies it whole.
    {
        const parameter_ptr receiver = make(pool().numbers(T::integer, "small", 1, 2, {1, 2}));
        // A 2x2 giver does not fit into 1x2, so keep_shape gives way and the receiver takes over
        // values, shape and name.
        receiver->assign_from(*make(pool().numbers(T::integer, "large", 2, 2, {5, 6, 7, 8})), true);
        EXPECT_EQ(as<Archi_int_parameter>(receiver).values(), (std::vector<Int32>{5, 6, 7, 8}));
        EXPECT_EQ(receiver->name(), "large");
    }
    // Another class, even of the same family, changes nothing.
    {
        const parameter_ptr colour = make(scalar(T::colour, "c", 3));
        // Colour and integer share the integer family, so a test by family would let the 9
        // through. Assignment has to compare the concrete classes.
        colour->assign_from(*make(scalar(T::integer, "i", 9)), false);
        EXPECT_EQ(as<Archi_int_parameter>(colour).values(), (std::vector<Int32>{3}));
        EXPECT_EQ(colour->name(), "c");
    }
    // Scalars copy their value.
    {
        const parameter_ptr mine = make(text("t", u"old"));
        mine->assign_from(*make(text("t", u"new")), true);
        EXPECT_EQ(as<Archi_string_parameter>(mine).values(), (std::vector<std::u16string>{u"new"}));
    }
}

// Whatever a record claims, its values are read only from what its field and its handle hold.
TEST_F(parameter_classes, loads_are_bounded_by_the_value_handle_and_fields) {
    using T = API_ParameterType;
    struct row {
        const char* name;
        Int32 rows, columns;
        bytes handle;
        bool null_handle;
        Int32 rows_after, columns_after;
        std::vector<double> values;
    };
    // The load keeps the column count and cuts the rows to those the handle fills: four doubles in
    // two columns make 4 / 2 = 2 rows, and five make 2 as well, with the fifth left out. If not
    // even one row is full, the columns shrink instead, to one row of 2. Negative counts become 0.
    // Zero columns must not be divided by, and 0x7FFFFFFF rows by as many columns at 8 bytes each
    // exceeds even 64 bits, so the claimed size cannot simply be multiplied out.
    const row rows[] = {
        {"3x2 with four doubles", 3, 2, doubles_bytes({1, 2, 3, 4}), false, 2, 2, {1, 2, 3, 4}},
        {"2x2 with three doubles", 2, 2, doubles_bytes({1, 2, 3}), false, 1, 2, {1, 2}},
        {"3x2 with five doubles", 3, 2, doubles_bytes({1, 2, 3, 4, 5}), false, 2, 2, {1, 2, 3, 4}},
        {"1x1 with seven bytes", 1, 1, bytes(7, 0), false, 0, 0, {}},
        {"2x3 without handle", 2, 3, {}, true, 0, 0, {}},
        {"negative rows", -1, 3, doubles_bytes({1, 2, 3}), false, 0, 3, {}},
        {"negative columns", 2, -4, doubles_bytes({1, 2, 3}), false, 2, 0, {}},
        {"huge rows without columns", 0x7FFFFFFF, 0, doubles_bytes({1, 2}), false, 0x7FFFFFFF, 0, {}},
        {"one row longer than the handle", 1, 0x7FFFFFFF, doubles_bytes({1, 2}), false, 1, 2, {1, 2}},
        {"huge rows and columns", 0x7FFFFFFF, 0x7FFFFFFF, doubles_bytes({1, 2}), false, 1, 2, {1, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        host_parameter_record record = pool().array(T::real_number, "r", r.rows, r.columns, r.handle);
        // Replaces the pool's handle, which is empty but exists, with none at all, so that the
        // load meets a real null.
        if (r.null_handle) record.value.array = nullptr;
        const parameter_ptr parameter = make(record);
        EXPECT_EQ(parameter->row_count(), r.rows_after);
        EXPECT_EQ(parameter->column_count(), r.columns_after);
        EXPECT_EQ(as<Archi_real_parameter>(parameter).values(), r.values);
        host_parameter_record out{};
        parameter->to_record(out);
        pool().adopt(out.value.array);
        // What is stored follows the trimmed values and not the counts first claimed; a case left
        // without cells must compare as no bytes.
        EXPECT_EQ(handle_bytes(out.value.array), doubles_bytes(r.values));
    }

    // Texts end at their NUL or at the handle's end; the rows shrink to the texts there are.
    {
        // The explicit length of 3 keeps the NUL in the string; built from the pointer alone it
        // would stop before it. Two rows are claimed but only one text is present, so one row
        // remains.
        const parameter_ptr parameter =
            make(pool().array(T::text, "t", 2, 1, units_bytes(std::u16string(u"ab\0", 3))));
        EXPECT_EQ(parameter->row_count(), 1);
        EXPECT_EQ(as<Archi_string_parameter>(parameter).values(), (std::vector<std::u16string>{u"ab"}));
    }
    {
        // The second text has no NUL, so the end of the handle closes it.
        const parameter_ptr parameter =
            make(pool().array(T::text, "t", 1, 2, units_bytes(std::u16string(u"ab\0cd", 5))));
        EXPECT_EQ(as<Archi_string_parameter>(parameter).values(),
                  (std::vector<std::u16string>{u"ab", u"cd"}));
    }
    {
        // Three bytes make one whole unit, the a, and half of another. The odd byte is dropped,
        // not read as a unit together with memory past the handle.
        const parameter_ptr parameter = make(pool().array(T::text, "t", 3, 1, bytes{0x61, 0, 0x62}));
        EXPECT_EQ(as<Archi_string_parameter>(parameter).values(), (std::vector<std::u16string>{u"a"}));
    }
    // A scalar text and a name without NUL end with their fields.
    {
        host_parameter_record record = record_of(T::text, "");
        std::fill(std::begin(record.value.text), std::end(record.value.text), u'q');
        std::fill(std::begin(record.name), std::end(record.name), 'n');
        const parameter_ptr parameter = make(record);
        // The text field has 256 units, but the last is reserved for the NUL, so at most 255 are
        // loaded. The name has no such reserve: all 544 characters come back.
        EXPECT_EQ(as<Archi_string_parameter>(parameter).values(),
                  (std::vector<std::u16string>{std::u16string(255, u'q')}));
        EXPECT_EQ(parameter->name(), std::string(544, 'n'));
    }
    // A flag that is neither scalar nor array loads and stores nothing, and has no cell.
    {
        host_parameter_record record = scalar(T::integer, "odd", 4);
        record.array_flag = 7;
        const parameter_ptr parameter = make(record);
        EXPECT_TRUE(as<Archi_int_parameter>(parameter).values().empty());
        Int32 value = 0;
        EXPECT_FALSE(as<Archi_int_parameter>(parameter).get_value(value, 0, 0));
        host_parameter_record out{};
        parameter->to_record(out);
        // The value is not interpreted, so the record goes out byte for byte as it came in, with
        // the odd flag and the number 4 still in place.
        EXPECT_EQ(bytes_of(&out, sizeof out), bytes_of(&record, sizeof record));
    }
}

TEST_F(parameter_classes, a_value_handle_that_cannot_be_had_leaves_the_field_null) {
    const parameter_ptr parameter = make(pool().numbers(API_ParameterType::integer, "i", 1, 2, {1, 2}));
    GS::SetAllocationFailureCountdown(0);
    // An EXPECT and not an ASSERT, since leaving the test here would skip the reset below and let
    // the forced failure reach later tests.
    EXPECT_FALSE(parameter->store_values());
    GS::SetAllocationFailureCountdown(-1);
    // The record came in with the source's handle. After a failed store the field must be null, so
    // that nobody takes the old handle for freshly stored values.
    EXPECT_EQ(parameter->record().value.array, nullptr);
    // A failed store costs only the handle; the loaded values stay in the object.
    EXPECT_EQ(as<Archi_int_parameter>(parameter).values(), (std::vector<Int32>{1, 2}));
}

TEST_F(parameter_classes, a_shape_made_without_record_is_an_array_from_two_cells) {
    // With no record to read a flag from, the cell count decides: 1x1 is a scalar and 1x2 already
    // an array. The type code comes from the class itself, and the cells start at zero.
    const Archi_length_parameter single(1, 1);
    EXPECT_FALSE(single.is_array());
    EXPECT_EQ(single.values(), (std::vector<double>{0.0}));
    EXPECT_EQ(single.type_code(), Int32(API_ParameterType::length));
    const Archi_pen_parameter pens(1, 2);
    EXPECT_TRUE(pens.is_array());
    EXPECT_EQ(pens.values(), (std::vector<Int32>{0, 0}));
    EXPECT_EQ(pens.type_code(), Int32(API_ParameterType::pen));
}

} // namespace
