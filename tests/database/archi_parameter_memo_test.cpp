/*
 * Exercises the parameter mixin from reading a host list, through look-up by name, typed access
 * and copying, to writing the list back. A memo turns each 1080-byte host record into an object of
 * the class for its type, and typed access throws when the name is absent or its class does not
 * fit. Reading does not set the loaded flag, so tests that call read_handle themselves set it
 * before they count or look up. Several tests make allocations fail at a chosen point and compare
 * live block counts to prove that nothing is left behind.
 */
#include "database/parameters/archi_parameter_memo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "tests/database/parameter_fixture.h"

using namespace Archi_frame;
using namespace parameter_fixture;
using T = API_ParameterType;

namespace {

// Turns an access into a text to compare. An exception of another type is not caught here and
// fails the test.
std::string message_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const Archi_except_param& e) {
        return e.message();
    }
    return "(nothing thrown)";
}

// Builds the whole expected message, so any change to the wording of the exception must be made
// here as well.
std::string missing(const std::string& part, const std::string& name, const std::string& type_word) {
    return "Attempt to access missing parameter in library part '" + part + "'.\nThe missing parameter is '" +
           name + "', of type " + type_word + ".";
}

// One parameter of every class the typed access tells apart.
class parameter_memo : public parameter_test {
protected:
    void SetUp() override {
        parameter_test::SetUp();
        // The order matters: other tests expect 16 records with zzyzx at 1, modifiedID at 11 and
        // widths at 15. Line type values carry two 16-bit halves, and 0x00010001 has a 1 in each,
        // so that taking the low half can be told from taking the whole number.
        list = pool().list({
            scalar(T::integer, "count", 4),
            scalar(T::length, "zzyzx", 2.5),
            scalar(T::angle, "rotation", 0.75),
            scalar(T::real_number, "factor", 1.5),
            scalar(T::light_switch, "lit", 1),
            scalar(T::colour, "tint", 9),
            scalar(T::intensity, "power", 60),
            scalar(T::line_type, "dashes", double(0x00010001)),
            scalar(T::material, "surface", 11),
            scalar(T::fill_pattern, "hatch", 12),
            scalar(T::pen, "outline", 7),
            text("modifiedID", u"R1"),
            scalar(T::boolean, "visible", 0),
            record_of(T::separator, "line"),
            record_of(T::title, "heading"),
            pool().numbers(T::real_number, "widths", 1, 3, {1, 2, 3}),
        });
    }
    // Made anew for each test. Memos keep their own copy of the values, so one memo's changes do
    // not show in the next memo read from the same list.
    GSHandle list = nullptr;
};

// Tries 8 getters and 8 setters on 17 names. A parameter of the wrong class raises the same
// message as a name that does not exist, so callers cannot tell the two apart by it.
TEST_F(parameter_memo, typed_access_accepts_its_classes_and_names_the_rest_in_its_exception) {
    struct row {
        const char* type_word;
        std::function<void(memo_owner&, const std::string&)> access;
        std::vector<std::string> accepted;
    };
    // Integer access also takes the classes that hold an index or a number of something, and real
    // access also takes lengths, angles and intensities. The separator and the title fit no typed
    // access at all.
    const row rows[] = {
        {"angle", [](memo_owner& m, const std::string& n) { m.get_angle(n, 0, 0); }, {"rotation"}},
        {"boolean", [](memo_owner& m, const std::string& n) { m.get_boolean(n, 0, 0); }, {"lit", "visible"}},
        {"integer",
         [](memo_owner& m, const std::string& n) { m.get_integer(n, 0, 0); },
         {"count", "tint", "dashes", "surface", "hatch", "outline"}},
        {"length", [](memo_owner& m, const std::string& n) { m.get_length(n, 0, 0); }, {"zzyzx"}},
        {"line type", [](memo_owner& m, const std::string& n) { m.get_line_type(n, 0, 0); }, {"dashes"}},
        {"pen", [](memo_owner& m, const std::string& n) { m.get_pen(n, 0, 0); }, {"outline"}},
        {"real",
         [](memo_owner& m, const std::string& n) { m.get_real(n, 0, 0); },
         {"zzyzx", "rotation", "factor", "power", "widths"}},
        {"string", [](memo_owner& m, const std::string& n) { m.get_string(n, 0, 0); }, {"modifiedID"}},
        {"angle", [](memo_owner& m, const std::string& n) { m.set_angle(n, 1, 0, 0, false); }, {"rotation"}},
        {"boolean",
         [](memo_owner& m, const std::string& n) { m.set_boolean(n, true, 0, 0, false); },
         {"lit", "visible"}},
        {"integer",
         [](memo_owner& m, const std::string& n) { m.set_integer(n, 1, 0, 0, false); },
         {"count", "tint", "dashes", "surface", "hatch", "outline"}},
        {"length", [](memo_owner& m, const std::string& n) { m.set_length(n, 1, 0, 0, false); }, {"zzyzx"}},
        {"line type",
         [](memo_owner& m, const std::string& n) { m.set_line_type(n, 1, 0, 0, false); },
         {"dashes"}},
        {"pen", [](memo_owner& m, const std::string& n) { m.set_pen(n, 1, 0, 0, false); }, {"outline"}},
        {"real",
         [](memo_owner& m, const std::string& n) { m.set_real(n, 1, 0, 0, false); },
         {"zzyzx", "rotation", "factor", "power", "widths"}},
        {"string",
         [](memo_owner& m, const std::string& n) { m.set_string(n, u"x", 0, 0, false); },
         {"modifiedID"}},
    };
    // Every name in the fixture's list, and one that is not in it.
    const std::vector<std::string> all = {"count",   "zzyzx",  "rotation", "factor", "lit",     "tint",
                                          "power",   "dashes", "surface",  "hatch",  "outline", "modifiedID",
                                          "visible", "line",   "heading",  "widths", "absent"};
    for (const row& r : rows) {
        for (const std::string& name : all) {
            SCOPED_TRACE(std::string(r.type_word) + " on " + name);
            // A fresh memo for each pair, so a value set by one row cannot affect the next.
            memo_owner memo(list, "Frame");
            const bool accepted = std::find(r.accepted.begin(), r.accepted.end(), name) != r.accepted.end();
            EXPECT_EQ(message_of([&] { r.access(memo, name); }),
                      accepted ? "(nothing thrown)" : missing("Frame", name, r.type_word));
        }
    }
}

TEST_F(parameter_memo, names_match_without_regard_to_case_and_the_first_match_wins) {
    memo_owner memo(list);
    // Makes sure of a real parameter first; otherwise two null answers would compare equal below.
    ASSERT_NE(memo.find("modifiedID"), nullptr);
    EXPECT_EQ(memo.find("modifiedid"), memo.find("modifiedID"));
    EXPECT_EQ(memo.find("MODIFIEDID"), memo.find("modifiedID"));
    // Neither a prefix nor a name with a trailing space is a match.
    EXPECT_EQ(memo.find("modified"), nullptr);
    EXPECT_EQ(memo.find("modifiedID "), nullptr);

    GSHandle twins = pool().list({scalar(T::integer, "A", 1), scalar(T::integer, "a", 2)});
    memo_owner pair(twins);
    // The second twin is spelled exactly as asked, yet the first in the list wins: case does not
    // even break a tie.
    EXPECT_EQ(pair.get_integer("a", 0, 0), 1.0);
    EXPECT_EQ(pair.find("a"), pair.at(0));

    // A twin right after the last parameter found is not the first of its name.
    GSHandle apart = pool().list({scalar(T::integer, "A", 1), scalar(T::integer, "x", 2),
                                  scalar(T::integer, "a", 3), scalar(T::integer, "y", 4)});
    memo_owner split(apart);
    // Each look-up leaves a different last-found position. After x at 1, the very next record is
    // the a at 2, which a search starting there would wrongly give; the answer must still be the A
    // at 0.
    for (const char* before : {"x", "y", "A"}) {
        SCOPED_TRACE(before);
        ASSERT_NE(split.find(before), nullptr);
        EXPECT_EQ(split.find("a"), split.at(0));
    }
}

// A list read again under the same names answers the new records, whichever was found last; one
// name changed in its place is found there and the old name no more.
TEST_F(parameter_memo, a_list_read_again_under_its_names_answers_its_new_records) {
    // Three lists come from one vector as it changes: p0 to p23 with values 0 to 23, the same
    // names with 100 added, and then the same again with record 5 renamed to P5b.
    std::vector<host_parameter_record> records;
    for (int i = 0; i < 24; ++i)
        records.push_back(scalar(T::integer, "p" + std::to_string(i), i));
    GSHandle first = pool().list(records);
    for (auto& record : records)
        record.value.number += 100;
    GSHandle again = pool().list(records);
    records[5] = scalar(T::integer, "P5b", 55);
    GSHandle renamed = pool().list(records);
    memo_owner memo(first);
    // Going backwards, each name lies before the one last found, so no look-up can profit from the
    // order of the list.
    for (int i = 23; i >= 0; --i)
        ASSERT_EQ(memo.get_integer("p" + std::to_string(i), 0, 0), double(i));
    // Leaves p4 as the last one found just before the list is replaced.
    ASSERT_EQ(memo.get_integer("p4", 0, 0), 4.0);
    ASSERT_TRUE(memo.read_handle(again));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(memo.get_integer("P" + std::to_string(i), 0, 0), double(100 + i));
    // Again p4 comes last, so the next record in line is number 5, whose name is the one that
    // changes in the next list.
    ASSERT_EQ(memo.get_integer("p4", 0, 0), 104.0);
    ASSERT_TRUE(memo.read_handle(renamed));
    EXPECT_EQ(memo.find("p5"), nullptr);
    EXPECT_EQ(memo.find("p5B"), memo.at(5));
    // The neighbours of the renamed record are still found under their names, with the values of
    // the second list.
    EXPECT_EQ(memo.get_integer("p6", 0, 0), 106.0);
    EXPECT_EQ(memo.get_integer("p23", 0, 0), 123.0);
}

TEST_F(parameter_memo, names_compare_as_the_code_page_lower_cases_them_up_to_the_end_of_their_field) {
    // Fills the name field to its last byte and leaves no room for a terminating zero.
    const std::string full(api_parameter_name_bytes, 'N');
    GSHandle names = pool().list({
        scalar(T::integer, "Caf\xC9", 1),
        scalar(T::integer, "\x8A\x9F", 2),
        scalar(T::integer, "x\xD7", 3),
        scalar(T::integer, full, 4),
    });
    memo_owner memo(names);
    // 0xC9 and 0xE9 are the two cases of one letter, and either finds the record.
    EXPECT_EQ(memo.find("caf\xE9"), memo.at(0));
    EXPECT_EQ(memo.find("CAF\xC9"), memo.at(0));
    // These pairs lie 0x10 and 0x60 apart, not 0x20 as in ASCII, so lower-casing must go by the
    // code page and not by adding a fixed distance.
    EXPECT_EQ(memo.find("\x9A\xFF"), memo.at(1));
    // The multiplication sign has no lower case of its own.
    EXPECT_EQ(memo.find("x\xF7"), nullptr);
    // The sign 0xD7 matches itself while the x before it still matches in either case.
    EXPECT_EQ(memo.find("X\xD7"), memo.at(2));
    // A name filling its whole field, without a terminator.
    EXPECT_EQ(memo.find(std::string(api_parameter_name_bytes, 'n')), memo.at(3));
    // One byte too few and one too many both miss, so the length counts even where the field has
    // no terminator.
    EXPECT_EQ(memo.find(std::string(api_parameter_name_bytes - 1, 'n')), nullptr);
    EXPECT_EQ(memo.find(full + "n"), nullptr);
    // The wanted name ends at a zero, as a host text does.
    EXPECT_EQ(memo.find(std::string("caf\xE9\0tail", 9)), memo.at(0));
}

// Look-ups by name keep what they learnt of a list only while the list stays: a list read again, one
// assigned, and a copy each answer by their own names, also with as many parameters as before.
TEST_F(parameter_memo, look_ups_by_name_follow_the_list_that_replaced_the_last) {
    // Both lists have two records, so their length gives no hint that they differ. The name alpha
    // moves from position 0 to position 1.
    GSHandle first = pool().list({scalar(T::integer, "alpha", 1), scalar(T::integer, "beta", 2)});
    GSHandle second = pool().list({scalar(T::integer, "gamma", 3), scalar(T::integer, "Alpha", 4)});
    memo_owner memo(first);
    // A look-up before the second read gives the memo something to remember that is wrong
    // afterwards.
    ASSERT_EQ(memo.get_integer("beta", 0, 0), 2.0);
    ASSERT_TRUE(memo.read_handle(second));
    EXPECT_EQ(memo.find("beta"), nullptr);
    EXPECT_EQ(memo.get_integer("GAMMA", 0, 0), 3.0);
    EXPECT_EQ(memo.get_integer("alpha", 0, 0), 4.0);

    memo_owner other(first);
    // The target also looks a name up in its old list first, so the assignment has to discard what
    // was learnt there.
    ASSERT_EQ(other.get_integer("alpha", 0, 0), 1.0);
    other = memo;
    // Assignment does not carry the loaded flag, so the test sets it.
    other.set_loaded(true);
    EXPECT_EQ(other.get_integer("gamma", 0, 0), 3.0);
    EXPECT_EQ(other.find("beta"), nullptr);
    memo_owner copy(other);
    copy.set_loaded(true);
    EXPECT_EQ(copy.get_integer("Alpha", 0, 0), 4.0);

    memo.clear_parameters();
    // Clearing the parameters must also end the answers by name.
    EXPECT_EQ(memo.find("gamma"), nullptr);
}

TEST_F(parameter_memo, getters_convert_as_their_type_says) {
    memo_owner memo(list);
    EXPECT_EQ(memo.get_integer("outline", 0, 0), 7.0);
    EXPECT_EQ(memo.get_pen("outline", 0, 0), 7);
    EXPECT_EQ(memo.get_line_type("dashes", 0, 0), 1) << "the low 16 bits";
    // Integer access gives the whole number, 65537 or 0x00010001, where line type access gave 1.
    EXPECT_EQ(memo.get_integer("dashes", 0, 0), 65537.0);
    EXPECT_EQ(memo.get_real("zzyzx", 0, 0), 2.5);
    EXPECT_EQ(memo.get_length("zzyzx", 0, 0), 2.5);
    EXPECT_EQ(memo.get_angle("rotation", 0, 0), 0.75);
    EXPECT_TRUE(memo.get_boolean("lit", 0, 0));
    EXPECT_FALSE(memo.get_boolean("visible", 0, 0));
    EXPECT_EQ(memo.get_string("modifiedID", 0, 0), u"R1");
    // Rows and columns count from 0, so [0, 2] is the third of the three values.
    EXPECT_EQ(memo.get_real("widths", 0, 2), 3.0);
    EXPECT_EQ(memo.get_row_count("widths"), 1);
    EXPECT_EQ(memo.get_column_count("WIDTHS"), 3);
    // A scalar has the shape 1 x 1. An unknown name has no rows or columns, and asking for them
    // does not throw.
    EXPECT_EQ(memo.get_row_count("count"), 1);
    EXPECT_EQ(memo.get_column_count("absent"), 0);
    EXPECT_EQ(memo.changes, 0);
}

TEST_F(parameter_memo, cells_outside_the_shape_give_zero_or_false_without_notice) {
    memo_owner memo(list);
    // The name and class are right here and only the cell is wrong, which is why an empty value
    // comes back and no exception.
    EXPECT_EQ(memo.get_string("modifiedID", 0, 1), u"");
    // The last argument asks for growth, but neither a text nor a scalar pen can grow, so both
    // refuse in spite of it. The array below could grow but is not asked to.
    EXPECT_FALSE(memo.set_string("modifiedID", u"R2", 0, 1, true));
    EXPECT_EQ(memo.get_real("widths", 1, 0), 0.0);
    EXPECT_FALSE(memo.set_real("widths", 9, 1, 2, false));
    EXPECT_FALSE(memo.set_pen("outline", 3, 1, 0, true));
    // A refused set does not notify the owner.
    EXPECT_EQ(memo.changes, 0);
    EXPECT_EQ(memo.get_string("modifiedID", 0, 0), u"R1");
    EXPECT_EQ(memo.get_row_count("widths"), 1);
}

TEST_F(parameter_memo, setters_set_the_cell_and_notify_once) {
    memo_owner memo(list);
    // Pens and line types are cut towards zero, not rounded: 3.9 gives 3, -2.5 gives -2 and 5.99
    // gives 5.
    EXPECT_TRUE(memo.set_pen("outline", 3.9, 0, 0, false));
    EXPECT_EQ(memo.get_pen("outline", 0, 0), 3);
    EXPECT_TRUE(memo.set_pen("outline", -2.5, 0, 0, false));
    EXPECT_EQ(memo.get_pen("outline", 0, 0), -2);
    EXPECT_TRUE(memo.set_line_type("dashes", 5.99, 0, 0, false));
    EXPECT_EQ(memo.get_line_type("dashes", 0, 0), 5);
    EXPECT_TRUE(memo.set_boolean("lit", false, 0, 0, false));
    EXPECT_FALSE(memo.get_boolean("lit", 0, 0));
    EXPECT_TRUE(memo.set_integer("tint", 21, 0, 0, false));
    EXPECT_EQ(memo.get_integer("tint", 0, 0), 21.0);
    EXPECT_TRUE(memo.set_string("modifiedID", u"R2", 0, 0, false));
    EXPECT_EQ(memo.get_string("modifiedID", 0, 0), u"R2");
    // Two pens, a line type, a boolean, an integer and a string: one notice for each successful
    // set.
    EXPECT_EQ(memo.changes, 6);

    // Growing a 1 x 3 array to reach [1, 2].
    EXPECT_FALSE(memo.set_real("widths", 8, 1, 2, false));
    // Row 1 lies outside a 1 x 3 array, so the set works only when it may grow the array. The
    // shape becomes 2 x 3.
    EXPECT_TRUE(memo.set_real("widths", 8, 1, 2, true));
    EXPECT_EQ(memo.get_row_count("widths"), 2);
    EXPECT_EQ(memo.get_column_count("widths"), 3);
    EXPECT_EQ(memo.get_real("widths", 1, 2), 8.0);
    // Growth keeps the cells that were there, so [0, 1] still holds 2.
    EXPECT_EQ(memo.get_real("widths", 0, 1), 2.0);
    // The resize and the set together count as a single change, and the refused attempt before
    // them as none.
    EXPECT_EQ(memo.changes, 7);
}

TEST_F(parameter_memo, the_exception_names_the_part_or_stands_empty) {
    memo_owner placed(list, "Frame");
    EXPECT_EQ(
        message_of([&] { placed.get_real("x", 0, 0); }),
        "Attempt to access missing parameter in library part 'Frame'.\nThe missing parameter is 'x', of "
        "type real.");
    // Without a part name the quotes in the message stay empty.
    memo_owner definition(list);
    EXPECT_EQ(
        message_of([&] { definition.get_real("x", 0, 0); }),
        "Attempt to access missing parameter in library part ''.\nThe missing parameter is 'x', of type "
        "real.");
    // Resetting is not tied to a type, so the message says unknown where typed access names its
    // own type.
    EXPECT_EQ(message_of([&] { definition.reset_parameter("x"); }), missing("", "x", "unknown"));
}

TEST_F(parameter_memo, a_memo_that_cannot_load_has_no_parameters) {
    // Nothing was given to this memo to load from, so it behaves as an empty one: count 0, null
    // look-ups, and typed access that throws as for a missing name.
    memo_owner unloadable;
    EXPECT_EQ(unloadable.count(), 0);
    EXPECT_EQ(unloadable.at(0), nullptr);
    EXPECT_EQ(unloadable.find("count"), nullptr);
    EXPECT_EQ(message_of([&] { unloadable.get_integer("count", 0, 0); }), missing("", "count", "integer"));
    API_ElementMemo host_memo{};
    // Writing fails and leaves the host memo's field null, so an unloaded memo is not stored as an
    // empty list.
    EXPECT_FALSE(unloadable.write_parameters(host_memo));
    EXPECT_EQ(host_memo.params, nullptr);
    memo_owner other(list);
    EXPECT_FALSE(unloadable == other);
}

TEST_F(parameter_memo, reading_a_list_replaces_the_parameters_or_empties_them) {
    memo_owner memo;
    EXPECT_FALSE(memo.has_parameters()) << "never loaded";
    ASSERT_TRUE(memo.read_handle(list));
    EXPECT_TRUE(memo.has_parameters());
    EXPECT_FALSE(memo.is_loaded()) << "the owner sets the flag";
    // Counting and indexing look at the flag first, so it must be set before the checks that
    // follow.
    memo.set_loaded(true);
    ASSERT_EQ(memo.count(), 16);
    EXPECT_EQ(memo.at(15)->name(), "widths");

    // A record whose type has no class empties the memo.
    GSHandle bad = pool().list(
        {scalar(T::integer, "a", 1), record_of(API_ParameterType(16), "b"), scalar(T::integer, "c", 1)});
    // One unknown type spoils the whole list: the good record before it is not kept, nor are the
    // 16 parameters from the earlier read.
    EXPECT_FALSE(memo.read_handle(bad));
    EXPECT_FALSE(memo.has_parameters());

    // Count 0 means every record; a count beyond the handle is cut to it.
    GSHandle five = pool().list(std::vector<host_parameter_record>(5, scalar(T::integer, "n", 1)));
    // Five records of 1080 bytes each.
    ASSERT_EQ(BMGetHandleSize(five), 5400);
    API_ElementMemo host_memo{};
    host_memo.params = five;
    // A negative count acts like 0 and reads everything, 2 stops after two records, and 9 is cut
    // to the five the handle holds.
    const struct {
        Int32 count;
        std::size_t read;
    } counts[] = {{0, 5}, {2, 2}, {5, 5}, {9, 5}, {-1, 5}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        memo_owner target;
        EXPECT_TRUE(target.read_parameters(host_memo, c.count));
        target.set_loaded(true);
        EXPECT_EQ(std::size_t(target.count()), c.read);
    }
    // A trailing part shorter than a record is not read; no handle, no parameters.
    GSHandle ragged = pool().make(bytes(1080 + 500, 0));
    const host_parameter_record title = record_of(T::title, "t");
    // Puts one whole record into the first 1080 bytes; the other 500 stay as an incomplete second
    // one.
    std::memcpy(*ragged, &title, sizeof title);
    memo_owner target;
    EXPECT_TRUE(target.read_handle(ragged));
    target.set_loaded(true);
    EXPECT_EQ(target.count(), 1);
    // A null handle is a valid empty list, so the result is true, unlike the unknown type above,
    // which also empties the memo but returns false.
    EXPECT_TRUE(target.read_handle(nullptr));
    EXPECT_FALSE(target.has_parameters());
}

// Reads lists one after another into the same memo and compares each result with a new memo.
// Anything kept from the previous list, be it an object, a shape, a value or a remembered name,
// would show as a difference.
TEST_F(parameter_memo, a_list_read_over_another_is_the_list_a_fresh_memo_reads) {
    GSHandle first = pool().list({scalar(T::integer, "a", 1), text("t", u"one"),
                                  pool().numbers(T::real_number, "w", 1, 3, {1, 2, 3}),
                                  scalar(T::boolean, "b", 1), record_of(T::title, "h")});
    // The same types with other names, values and shapes, one type changed, one record more.
    GSHandle longer =
        pool().list({scalar(T::integer, "A2", 7), text("t", u"two"),
                     pool().numbers(T::real_number, "w", 2, 2, {4, 5, 6, 7}), scalar(T::pen, "b", 3),
                     record_of(T::title, "h2"), scalar(T::integer, "extra", 9)});
    // As many records of the same types, under other names.
    GSHandle renamed = pool().list({scalar(T::integer, "z", 1), text("t2", u"one"),
                                    pool().numbers(T::real_number, "w2", 1, 3, {1, 2, 3}),
                                    scalar(T::boolean, "b2", 1), record_of(T::title, "h")});
    GSHandle shorter = pool().list({text("a", u"three")});
    GSHandle same_start = pool().list({scalar(T::integer, "a", 1), text("t", u"one")});
    memo_owner memo;
    memo.set_loaded(true);
    // The order covers the ways a list can change: same types under other names, one type changed
    // and one record more, a cut to a single record of another type, growth from one to five, and
    // a list that is the start of the one before. The checks after the loop rely on longer coming
    // last.
    for (GSHandle next : {first, renamed, longer, shorter, first, same_start, longer}) {
        // A look-up before each read: its answer must not outlive the list.
        (void)memo.find("a");
        ASSERT_TRUE(memo.read_handle(next));
        memo_owner fresh;
        ASSERT_TRUE(fresh.read_handle(next));
        fresh.set_loaded(true);
        ASSERT_EQ(memo.count(), fresh.count());
        EXPECT_TRUE(memo == fresh);
        for (Int32 i = 0; i < fresh.count(); ++i) {
            SCOPED_TRACE(fresh.at(i)->name());
            EXPECT_EQ(memo.at(i)->name(), fresh.at(i)->name());
            // Compares the actual class of the two objects, since position 3 turns from a boolean
            // into a pen and position 0 from an integer into a text.
            EXPECT_EQ(typeid(*memo.at(i)), typeid(*fresh.at(i)));
            // This holds because none of the lists has two parameters of the same name.
            EXPECT_EQ(memo.find(fresh.at(i)->name()), memo.at(i));
        }
    }
    EXPECT_EQ(memo.get_integer("a2", 0, 0), 7.0);
    EXPECT_EQ(memo.get_string("T", 0, 0), u"two");
    EXPECT_EQ(memo.get_row_count("w"), 2);
    EXPECT_EQ(memo.get_real("w", 1, 1), 7.0);
    // The last list has A2 at the front, and asking for a must not find it.
    EXPECT_EQ(memo.find("a"), nullptr);
}

TEST_F(parameter_memo, writing_stores_every_record_with_new_value_handles) {
    memo_owner memo(list);
    // Changed before writing, so the stored text shows that the records come from the memo's
    // values and not from the list it was read from.
    ASSERT_TRUE(memo.set_string("modifiedID", u"R7", 0, 0, false));
    API_ElementMemo host_memo{};
    ASSERT_TRUE(memo.write_parameters(host_memo));
    pool().adopt_list(host_memo.params);
    // The handle is exactly as long as the 16 records, with nothing after them.
    ASSERT_EQ(BMGetHandleSize(host_memo.params), 16 * 1080);

    host_parameter_record written[16];
    std::memcpy(written, *host_memo.params, sizeof written);
    EXPECT_EQ(written[11].type_code, Int32(T::text));
    EXPECT_EQ(std::u16string(written[11].value.text), u"R7");
    EXPECT_EQ(std::string(written[1].name), "zzyzx");
    EXPECT_EQ(written[1].value.number, 2.5);
    // An array's numbers lie in a handle of their own, and the record holds only that handle.
    // Releasing the list therefore means releasing these as well, as adopt_list does.
    EXPECT_EQ(handle_bytes(written[15].value.array), doubles_bytes({1, 2, 3}));

    // The list reads back as an equal memo, position by position.
    memo_owner again(host_memo.params);
    EXPECT_TRUE(again == memo);
    // One changed cell is enough to make the memos unequal.
    ASSERT_TRUE(again.set_real("widths", 5, 0, 0, false));
    EXPECT_FALSE(again == memo);
}

TEST_F(parameter_memo, writing_without_memory_leaves_the_host_memo_untouched) {
    memo_owner memo(list);
    // The baseline is taken once the memo has its parameters, so its own blocks are not part of
    // the comparison.
    ASSERT_EQ(memo.count(), 16);
    const Int64 live = BMLiveBlockCount();
    // A handle is two allocations: with one, the list handle itself fails; with two, the list handle
    // succeeds and the array's value handle fails, undoing the list.
    for (long allowed : {1L, 2L}) {
        SCOPED_TRACE(allowed);
        GS::SetAllocationFailureCountdown(allowed);
        API_ElementMemo host_memo{};
        EXPECT_FALSE(memo.write_parameters(host_memo));
        // Switched off before the checks, so that they run with normal allocation.
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(host_memo.params, nullptr);
        // The same count as before shows that a list handle already made was freed when the
        // array's handle failed.
        EXPECT_EQ(BMLiveBlockCount(), live);
    }
    API_ElementMemo host_memo{};
    GS::SetAllocationFailureCountdown(0);
    EXPECT_FALSE(memo.write_parameters(host_memo));
    EXPECT_EQ(host_memo.params, nullptr);
}

// A store sequence writes its last list over the one its first writes took.
TEST_F(parameter_memo, writing_over_a_list_keeps_a_list_that_fits_and_frees_what_it_held) {
    memo_owner memo(list);
    API_ElementMemo host_memo{};
    ASSERT_TRUE(memo.write_parameters(host_memo));
    const GSHandle first = host_memo.params;
    // Counts the list and its value handle as they stand after the first write; writing over them
    // must come back to this number.
    const Int64 written = BMLiveBlockCount();
    ASSERT_TRUE(memo.set_string("modifiedID", u"R8", 0, 0, false));
    ASSERT_TRUE(memo.set_real("widths", 6, 0, 2, false));

    ASSERT_TRUE(memo.write_parameters_over(host_memo));
    // The handle itself is kept because the new list needs the same 16 records. Code that holds on
    // to it would stay valid, but not the value handles inside.
    EXPECT_EQ(host_memo.params, first) << "the same length: written over";
    EXPECT_EQ(BMLiveBlockCount(), written) << "the old value handle freed, a new one made";
    host_parameter_record records[16];
    std::memcpy(records, *host_memo.params, sizeof records);
    EXPECT_EQ(std::u16string(records[11].value.text), u"R8");
    EXPECT_EQ(handle_bytes(records[15].value.array), doubles_bytes({1, 2, 6}));
    memo_owner again(host_memo.params);
    EXPECT_TRUE(again == memo);

    // A list of another length, or none, is replaced by one of the memo's.
    memo_owner shorter(pool().list({scalar(T::integer, "count", 1)}));
    // Once with a list of one record in place, once with no list.
    for (bool none : {false, true}) {
        SCOPED_TRACE(none);
        API_ElementMemo other{};
        if (!none) {
            ASSERT_TRUE(shorter.write_parameters(other));
        }
        const Int64 live = BMLiveBlockCount();
        ASSERT_TRUE(memo.write_parameters_over(other));
        ASSERT_EQ(BMGetHandleSize(other.params), 16 * 1080);
        // The new list and its array handle add 2 blocks. With a shorter list in place its 1 block
        // goes away, so the difference is only 1.
        EXPECT_EQ(BMLiveBlockCount(), live + (none ? 2 : 1)) << "the shorter list freed";
        EXPECT_TRUE(memo_owner(other.params) == memo);
        // The list now has the right length and is reused, so the first allocation to fail is the
        // one for the array's values.
        GS::SetAllocationFailureCountdown(0);
        EXPECT_FALSE(memo.write_parameters_over(other)) << "no room for the array's values";
        GS::SetAllocationFailureCountdown(-1);
        // A failed write over a list does not bring the old one back. The list is freed and the
        // field is set to null, so the caller holds nothing that could be released twice.
        EXPECT_EQ(other.params, nullptr);
        // Measured against live, nothing remains in either case: the difference is 0 when there
        // was no list, and -1 when the shorter list was counted in it.
        EXPECT_EQ(BMLiveBlockCount(), live - (none ? 0 : 1)) << "the list and its handles gone";
    }
    pool().adopt_list(host_memo.params);
}

TEST_F(parameter_memo, copies_and_assignment_clone_the_parameters) {
    memo_owner memo(list);
    ASSERT_EQ(memo.count(), 16);
    memo_owner copy(memo);
    EXPECT_TRUE(copy.is_loaded()) << "the most-derived copy takes the loaded flag";
    // The copy has parameter objects of its own, so changing one memo cannot reach the other.
    EXPECT_NE(copy.at(0), memo.at(0));
    EXPECT_TRUE(copy == memo);

    memo_owner other;
    other = memo;
    EXPECT_FALSE(other.is_loaded()) << "assignment keeps the flag";
    // The parameters were assigned but the flag was not, so it is set here before comparing.
    other.set_loaded(true);
    EXPECT_TRUE(other == memo);

    // Remembers the address of the object, as an equal value would not show whether
    // self-assignment had freed and cloned it.
    Archi_parameter* first = memo.at(0);
    Archi_parameter_memo& same = memo;
    memo = static_cast<const memo_owner&>(same);
    EXPECT_EQ(memo.at(0), first) << "self-assignment leaves the parameters";
}

TEST_F(parameter_memo, values_copy_by_name_and_class) {
    GSHandle source = pool().list({
        scalar(T::pen, "OUTLINE", 2),  // same name in another case, same class
        scalar(T::integer, "tint", 5), // same name, another class
        pool().numbers(T::real_number, "widths", 1, 2, {7, 8}),
        scalar(T::real_number, "unrelated", 1),
    });
    memo_owner from(source);
    {
        memo_owner memo(list);
        // With the shape kept, the source's two values 7 and 8 go into the first two cells of the
        // 1 x 3 array and the third keeps its 3.
        memo.copy_values_from(from, true);
        EXPECT_EQ(memo.get_pen("outline", 0, 0), 2);
        // The names agree but a colour is not an integer, so the 5 is not taken.
        EXPECT_EQ(memo.get_integer("tint", 0, 0), 9.0);
        EXPECT_EQ(memo.get_column_count("widths"), 3) << "keep_shape";
        EXPECT_EQ(memo.get_real("widths", 0, 0), 7.0);
        EXPECT_EQ(memo.get_real("widths", 0, 2), 3.0);
        // Copying only fills parameters that exist on both sides and does not add any.
        EXPECT_EQ(memo.find("unrelated"), nullptr);
        // Copying values does not notify, unlike the setters, so an owner that needs to know must
        // see to it after the call.
        EXPECT_EQ(memo.changes, 0);
    }
    {
        memo_owner memo(list);
        memo.copy_values_from(from, false);
        // Without keeping the shape the array takes over the source's 1 x 2.
        EXPECT_EQ(memo.get_column_count("widths"), 2);
    }
    {
        memo_owner memo(list);
        memo_owner unloadable;
        // A source that cannot load changes nothing, and the call does not throw.
        memo.copy_values_from(unloadable, false);
        EXPECT_EQ(memo.get_pen("outline", 0, 0), 7);
    }
}

TEST_F(parameter_memo, reset_and_resize_by_name) {
    memo_owner memo(list);
    EXPECT_TRUE(memo.reset_parameter("widths"));
    EXPECT_EQ(memo.get_real("widths", 0, 1), 0.0);
    EXPECT_TRUE(memo.reset_parameter("modifiedID"));
    EXPECT_EQ(memo.get_string("modifiedID", 0, 0), u"");
    // A separator has no value to reset, yet the call succeeds because the name exists.
    EXPECT_TRUE(memo.reset_parameter("line"));
    // Three resets and not one notice.
    EXPECT_EQ(memo.changes, 0);

    // An unknown name makes resizing return false, where resetting throws.
    EXPECT_FALSE(memo.resize_parameter("absent", 2, 2));
    EXPECT_EQ(memo.changes, 0);
    EXPECT_TRUE(memo.resize_parameter("widths", 2, 2));
    EXPECT_EQ(memo.get_row_count("widths"), 2);
    // Only the resize that took place is counted.
    EXPECT_EQ(memo.changes, 1);
}

} // namespace
