// The typed value store: setting and finding by path, the typed writes, list copies, the stored format
// and its reading from damaged data, opening through the environment's owner, and answering queries.
#include "database/values/value_store.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "database/elements/archi_environment.h"
#include "database/memo/memo_stream.h"
#include "database/values/value_node.h"
#include "database/values/value_request.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

using bytes = std::vector<unsigned char>;

// Copies the stream's memory, so that stored data can be compared byte by byte and handed to the
// host model.
bytes written(const memo_stream& stream) {
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return bytes(start, start + stream.size());
}

// Sets a String leaf with no type name, list name or flags.
void set_text(value_list& list, const std::string& path, const std::string& text) {
    value_list_set(&list, path, value_type::string, "", "", false, false, text, 0.0, "", "", "", false);
}

// The fields every stored node begins with: its name, its type and empty texts and flags.
void write_head(memo_stream& stream, const std::string& name, Int32 type) {
    // The order of these writes is the stored format, and the caller must add the value
    // afterwards: a text, an int32, a double or an element count with its elements. With a
    // one-letter name the head takes 14 bytes: 2 for the name, 4 for the type, 2 for the empty
    // type and list names, 3 for the flags and 3 for the empty texts.
    stream.write_string(name).write_int(type).write_string("").write_string("");
    stream.write_bool(false).write_bool(false).write_bool(false);
    stream.write_string("").write_string("").write_string("");
}

// An owner that counts its calls, which tells the two ways of opening apart: populated goes up
// when the owner had to fill the store, loaded_calls when stored data was read. Without a fill
// function populate() adds nothing, so a node found afterwards would have to come from the host's
// data.
class test_owner : public Archi_value_store_owner {
public:
    test_owner(bool persistent, UInt32 version) : Archi_value_store_owner(persistent, version) {}
    void populate(Archi_value_store_ref& store, Int32 reserved) override {
        ++populated;
        EXPECT_EQ(reserved, 0);
        if (fill) fill(*store);
    }
    void loaded(Archi_value_store&) override { ++loaded_calls; }

    int populated = 0;
    int loaded_calls = 0;
    std::function<void(Archi_value_store&)> fill;
};

// --- Nodes and paths ---

TEST(value_list, a_deep_path_makes_vectors_with_the_leaf_fields_and_a_text_ends_the_walk) {
    value_list root;
    // Neither A nor B exists yet, so the walk makes both as vectors and gives them the type name,
    // list name and flags meant for the leaf.
    ASSERT_TRUE(value_list_set(&root, "A\\B\\C", value_type::string, "Kind", "Choices", true, true, "c", 0.0,
                               "", "", "", true));
    Archi_value_node* a = value_list_find(&root, "A");
    ASSERT_NE(a, nullptr);
    Archi_value_node* b = value_list_find(&root, "A\\B");
    ASSERT_NE(b, nullptr);
    for (const Archi_value_node* vector : {a, b}) {
        EXPECT_EQ(vector->type(), value_type::vector) << vector->name();
        EXPECT_EQ(vector->type_name(), "Kind") << vector->name();
        EXPECT_EQ(vector->list_name(), "Choices") << vector->name();
        EXPECT_TRUE(vector->limit_to_list() && vector->is_locked() && vector->is_null()) << vector->name();
    }
    const Archi_value_node* c = value_list_find(&root, "A\\B\\C");
    ASSERT_NE(c, nullptr);
    std::string text;
    ASSERT_TRUE(c->get_text(text));
    EXPECT_EQ(text, "c");
    EXPECT_EQ(c->elements(), nullptr);
    EXPECT_EQ(value_list_find(&root, "A\\X"), nullptr);
    EXPECT_EQ(value_list_find(&root, "X"), nullptr);
    EXPECT_EQ(value_list_find(nullptr, "A"), nullptr);

    // The existing node A is reused, so the pointer a stays valid. Its elements are released,
    // which leaves b and c dangling; they must not be used from here on.
    set_text(root, "A", "now a text");
    EXPECT_EQ(a->type(), value_type::string);
    EXPECT_EQ(a->elements(), nullptr);
    EXPECT_EQ(value_list_find(&root, "A\\B\\C"), a) << "a text node answers for whatever lies below it";
    EXPECT_EQ(root.count(), 1);
}

TEST(value_list, setting_through_a_text_node_turns_it_into_a_vector_and_finds_reuse_the_first_match) {
    value_list root;
    set_text(root, "A", "a");
    // A is a text when the walk reaches it. Setting has to go on below it, so A becomes a vector
    // and its text gives way to the element B.
    set_text(root, "A\\B", "b");
    const Archi_value_node* a = value_list_find(&root, "A");
    ASSERT_EQ(a->type(), value_type::vector);
    EXPECT_EQ(value_list_count(a->elements()), 1);
    // "A\" names the nameless node below A, not A itself.
    EXPECT_EQ(value_list_find(&root, "A\\"), nullptr);
    // The trailing separator splits the path into "A" and an empty last name. Setting it therefore
    // adds a second element below A instead of writing to A.
    set_text(root, "A\\", "nameless");
    EXPECT_EQ(value_list_count(a->elements()), 2);
    EXPECT_EQ(value_list_find(&root, "A\\")->name(), "");
}

TEST(value_node, text_written_to_a_vector_keeps_it_a_vector_only_when_empty_or_Empty) {
    struct text_case {
        const char* text;
        Int32 type_after;
    };
    // The comparison with "Empty" respects letter case: "Empty" leaves a vector without elements,
    // while "empty" is an ordinary text and makes the node a String.
    for (const text_case& c : {text_case{"", value_type::vector}, text_case{"Empty", value_type::vector},
                               text_case{"empty", value_type::string}, text_case{"x", value_type::string}}) {
        value_list root;
        // Two elements are put in, so the count of 0 below shows that the write removed them,
        // whichever type results.
        set_text(root, "V\\a", "1");
        set_text(root, "V\\b", "2");
        Archi_value_node* vector = value_list_find(&root, "V");
        EXPECT_TRUE(vector->set_text(c.text));
        EXPECT_EQ(vector->type(), c.type_after) << "text '" << c.text << "'";
        EXPECT_EQ(value_list_count(vector->elements()), 0) << "text '" << c.text << "'";
        std::string text;
        // A vector has no text to give, so the read succeeds just for the cases that ended as a
        // String.
        EXPECT_EQ(vector->get_text(text), c.type_after == value_type::string) << "text '" << c.text << "'";
    }
}

TEST(value_node, typed_writes_change_the_type_as_each_value_kind_needs) {
    struct write_case {
        const char* name;
        Int32 start;
        std::function<void(Archi_value_node&)> write;
        Int32 type_after;
        double number_after; // read when the type after holds a number
    };
    // A decimal written to a Number leaves it a Number but keeps the fraction, so 1.5 is read
    // back. A String or a Vector becomes a Decimal instead.
    const auto decimal = [](Archi_value_node& n) { EXPECT_TRUE(n.set_decimal(1.5)); };
    // A whole number turns a Decimal, a List and a Vector alike into a Number.
    const auto number = [](Archi_value_node& n) { EXPECT_TRUE(n.set_number(7)); };
    // A text turns a Decimal into a String, but a Product can hold a text and keeps its type.
    const auto text = [](Archi_value_node& n) { EXPECT_TRUE(n.set_text("t")); };
    const std::vector<write_case> cases = {
        {"decimal on a String", value_type::string, decimal, value_type::decimal, 1.5},
        {"decimal on a Number", value_type::number, decimal, value_type::number, 1.5},
        {"decimal on a Vector", value_type::vector, decimal, value_type::decimal, 1.5},
        {"number on a Decimal", value_type::decimal, number, value_type::number, 7},
        {"number on a List", value_type::list, number, value_type::number, 7},
        {"number on a Vector", value_type::vector, number, value_type::number, 7},
        {"text on a Decimal", value_type::decimal, text, value_type::string, 0},
        {"text on a Product", value_type::product, text, value_type::product, 0},
        {"decimal on an unknown type", 9, decimal, 9, 0},
        {"text on an unknown type", -1, text, -1, 0},
    };
    for (const write_case& c : cases) {
        // Each case starts from the text "old" under the wanted type. The types 9 and -1 stand for
        // no known kind, and writes to them report success without changing the type.
        Archi_value_node node("n", std::string("old"), "", "", false, false, c.start, false);
        c.write(node);
        EXPECT_EQ(node.type(), c.type_after) << c.name;
        // An element list exists exactly when the node is a vector. None of the cases ends as one,
        // so a node that started as a Vector must have given up its list.
        EXPECT_EQ(node.elements() != nullptr, c.type_after == value_type::vector) << c.name;
        double value = -1;
        // A type that holds no number refuses the read, so the comparison applies to the cases
        // that ended as a Number or a Decimal.
        if (node.get_number(value)) {
            EXPECT_EQ(value, c.number_after) << c.name;
        }
        std::string held;
        if (node.get_text(held)) {
            EXPECT_EQ(held, "t") << c.name;
        }
    }
    // The reads answer only for the types they fit.
    Archi_value_node vector("v", nullptr, "", "", false, false, false);
    std::string text_read;
    double number_read = 0;
    Int32 int_read = 0;
    const value_list* list_read = nullptr;
    EXPECT_FALSE(vector.get_text(text_read));
    EXPECT_FALSE(vector.get_number(number_read));
    EXPECT_TRUE(vector.get_vector(list_read));
    EXPECT_EQ(list_read, vector.elements());
    Archi_value_node decimal_node("d", 2.5, "", "", false, false, "", "", "", false);
    EXPECT_FALSE(decimal_node.get_int(int_read)) << "only a Number reads as an int";
    EXPECT_FALSE(decimal_node.get_vector(list_read));
}

TEST(value_node, numbers_are_truncated_when_a_Number_is_made_and_when_it_is_written) {
    value_list root;
    // Making the node cuts 2.9 to 2, while the Decimal made on the next line keeps 2.9.
    value_list_set(&root, "N", value_type::number, "", "", false, false, "", 2.9, "m", "0", "10", false);
    value_list_set(&root, "D", value_type::decimal, "", "", false, false, "", 2.9, "", "", "", false);
    double number = 0;
    Int32 whole = 0;
    ASSERT_TRUE(value_list_find(&root, "N")->get_number(number));
    EXPECT_EQ(number, 2.0) << "a new Number takes the value truncated";
    ASSERT_TRUE(value_list_find(&root, "D")->get_number(number));
    EXPECT_EQ(number, 2.9);
    // The node exists already, so this takes the writing path, which does not truncate. The
    // fraction is lost later, when the value is read as an int or written to the stored format.
    value_list_set(&root, "N", value_type::number, "", "", false, false, "", -2.9, "", "", "", false);
    ASSERT_TRUE(value_list_find(&root, "N")->get_number(number));
    EXPECT_EQ(number, -2.9) << "an existing Number keeps the whole value";
    ASSERT_TRUE(value_list_find(&root, "N")->get_int(whole));
    // Truncation goes towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(whole, -2);
    // The second call passed an empty unit, and that does not wipe out the "m" given when the node
    // was made.
    EXPECT_EQ(value_list_find(&root, "N")->unit_of_measure(), "m");

    // Values beyond the int32 range saturate instead of overflowing; NaN counts as 0.
    EXPECT_EQ(truncate_to_int32(1e20), std::numeric_limits<Int32>::max());
    EXPECT_EQ(truncate_to_int32(-1e20), std::numeric_limits<Int32>::min());
    EXPECT_EQ(truncate_to_int32(std::nan("")), 0);
    EXPECT_EQ(truncate_to_int32(-0.5), 0);
}

TEST(value_list, copies_merge_nodes_of_one_name_into_the_first) {
    value_list source;
    // append() does not look for an existing name, so the source really holds four nodes: a, b, a,
    // b.
    source.append(std::make_unique<Archi_value_node>("a", std::string("1"), "", "", false, false,
                                                     value_type::string, false));
    source.append(std::make_unique<Archi_value_node>("b", 5, "", "", false, false, "", "", "", false));
    source.append(std::make_unique<Archi_value_node>("a", std::string("2"), "", "", false, false,
                                                     value_type::string, false));
    source.append(std::make_unique<Archi_value_node>("b", 6.5, "", "", false, false, "", "", "", false));
    // Copying sets the nodes one after another by name. The second a overwrites "1" with "2", and
    // the Decimal 6.5 is written into the Number b, which keeps its type but takes the fraction.
    const value_list copy(source);
    ASSERT_EQ(copy.count(), 2);
    std::string text;
    double number = 0;
    ASSERT_TRUE(copy.at(0)->get_text(text));
    EXPECT_EQ(text, "2");
    EXPECT_EQ(copy.at(1)->type(), value_type::number) << "the first keeps its type";
    ASSERT_TRUE(copy.at(1)->get_number(number));
    EXPECT_EQ(number, 6.5);
    // Positions outside 0 to count - 1 answer null, and so does a null list, whose count is 0.
    EXPECT_EQ(copy.at(2), nullptr);
    EXPECT_EQ(copy.at(-1), nullptr);
    EXPECT_EQ(value_list_at(nullptr, 0), nullptr);
    EXPECT_EQ(value_list_count(nullptr), 0);

    value_list assigned;
    set_text(assigned, "old", "x");
    assigned = source;
    EXPECT_EQ(assigned.count(), 2) << "assignment clears the target first";
    EXPECT_EQ(value_list_find(&assigned, "old"), nullptr);
    // The alias makes the next line a self-assignment. As assignment clears its target, this case
    // has to be noticed first, or the source would be emptied before it is read.
    const value_list& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.count(), 2) << "a list assigned to itself keeps its nodes";
}

TEST(value_node, assignment_takes_only_non_empty_names_and_survives_a_source_below_the_target) {
    Archi_value_node target("t", std::string("x"), "TargetKind", "TargetList", false, false,
                            value_type::string, false);
    // The type name is left empty on purpose, while the list name and the unit are filled. The
    // assignment below then shows that empty names leave the target's own ones in place.
    const Archi_value_node source("s", 3.5, "", "SourceList", true, false, "mm", "1", "9", true);
    target = source;
    EXPECT_EQ(target.name(), "s");
    EXPECT_EQ(target.type(), value_type::decimal);
    EXPECT_EQ(target.type_name(), "TargetKind") << "an empty type name is not taken";
    EXPECT_EQ(target.list_name(), "SourceList");
    EXPECT_EQ(target.unit_of_measure(), "mm");
    EXPECT_TRUE(target.limit_to_list() && target.is_null());

    value_list root;
    set_text(root, "V\\W\\leaf", "deep");
    Archi_value_node* v = value_list_find(&root, "V");
    // w is an element of v, so assigning *w to *v releases the source itself. The values have to
    // be copied before v's old elements go, and w must not be used afterwards.
    const Archi_value_node* w = value_list_find(&root, "V\\W");
    *v = *w; // w goes with v's old elements, after it was copied
    EXPECT_EQ(v->name(), "W");
    // The name was assigned too, so the node is now found as W, and its leaf has moved up one
    // level.
    EXPECT_NE(value_list_find(&root, "W\\leaf"), nullptr);
    // Here the source is the list the node already owns; clearing that list before reading it
    // would lose the leaf.
    v->set_vector(v->elements());
    EXPECT_NE(value_list_find(&root, "W\\leaf"), nullptr) << "a vector set from its own list keeps it";
    Archi_value_node* again = value_list_find(&root, "W");
    const Archi_value_node& alias = *again;
    *again = alias;
    EXPECT_NE(value_list_find(&root, "W\\leaf"), nullptr) << "self-assignment keeps the elements";
}

TEST(value_node, assign_value_takes_a_differing_value_and_keeps_the_type) {
    Archi_value_node node("a", std::string("x"), "", "", false, false, value_type::list, false);
    const Archi_value_node same_text("a", std::string("x"), "", "", false, false, value_type::string, false);
    const Archi_value_node other_text("a", std::string("y"), "", "", false, false, value_type::string, false);
    const Archi_value_node number("a", 4, "", "", false, false, "", "", "", false);
    // The result tells whether a value was taken. Both nodes hold "x", so nothing is taken,
    // although one is a List and the other a String.
    EXPECT_FALSE(node.assign_value(same_text));
    EXPECT_TRUE(node.assign_value(other_text));
    std::string text;
    ASSERT_TRUE(node.get_text(text));
    EXPECT_EQ(text, "y");
    // The List node now holds the number 4 and still counts as a List, which is why the same
    // assignment on the next line finds no difference.
    EXPECT_TRUE(node.assign_value(number));
    EXPECT_FALSE(node.assign_value(number)) << "the same number again";
    EXPECT_EQ(node.type(), value_type::list);

    value_list elements;
    set_text(elements, "e", "1");
    const Archi_value_node vector("a", &elements, "", "", false, false, false);
    // A vector is the exception to keeping the type: elements need a vector to hold them, so the
    // List becomes one and gets its own copy of the element.
    EXPECT_TRUE(node.assign_value(vector));
    EXPECT_EQ(node.type(), value_type::vector);
    EXPECT_EQ(value_list_count(node.elements()), 1);
}

TEST(value_list, finding_by_list_name_and_depth_first_and_removing_and_inserting_by_path) {
    value_list root;
    set_text(root, "Lists\\Doors\\d1", "x");
    // The node now answers to two names. value_list_find_list accepts the list name as well as the
    // node name, while value_list_find knows the node name alone.
    value_list_find(&root, "Lists\\Doors")->set_list_name("DoorList");
    EXPECT_EQ(value_list_find_list(&root, "Lists\\DoorList"), value_list_find(&root, "Lists\\Doors"));
    EXPECT_EQ(value_list_find_list(&root, "Lists\\Doors"), value_list_find(&root, "Lists\\Doors"));
    EXPECT_EQ(value_list_find(&root, "Lists\\DoorList"), nullptr);

    set_text(root, "Other\\Doors", "leaf");
    // The vector Lists\Doors comes first in the tree and has the wanted name, but the deep search
    // passes through it and answers the leaf of that name.
    EXPECT_EQ(value_list_find_deep(&root, "Doors"), value_list_find(&root, "Other\\Doors"))
        << "vectors are searched, not matched";
    EXPECT_EQ(value_list_find_deep(&root, "d1"), value_list_find(&root, "Lists\\Doors\\d1"));
    EXPECT_EQ(value_list_find_deep(&root, "none"), nullptr);

    const Archi_value_node inserted("d2", 1.25, "Size", "Sizes", true, false, "m", "", "", false);
    // New and Path do not exist yet. They are made as vectors and take their type name and flags
    // from the inserted node.
    ASSERT_TRUE(value_list_insert(&root, "New\\Path\\d2", inserted));
    const Archi_value_node* made = value_list_find(&root, "New\\Path");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), value_type::vector);
    EXPECT_EQ(made->type_name(), "Size");
    EXPECT_TRUE(made->limit_to_list());
    ASSERT_NE(value_list_find(&root, "New\\Path\\d2"), nullptr);
    const Archi_value_node replacement("d2", std::string("t"), "", "", false, false, value_type::string,
                                       false);
    // A node named d2 is already there, so it is assigned to and no twin is added. It becomes a
    // String but keeps "Size", because the replacement's type name is empty.
    ASSERT_TRUE(value_list_insert(&root, "New\\Path\\d2", replacement));
    EXPECT_EQ(value_list_count(made->elements()), 1) << "assigned to the node of that name";
    EXPECT_EQ(value_list_find(&root, "New\\Path\\d2")->type(), value_type::string);
    EXPECT_EQ(value_list_find(&root, "New\\Path\\d2")->type_name(), "Size");

    // append() adds a second d1 beside the first, a state that setting by path would not produce.
    value_list_find(&root, "Lists\\Doors")
        ->elements()
        ->append(std::make_unique<Archi_value_node>("d1", std::string("twin"), "", "", false, false,
                                                    value_type::string, false));
    // One call takes out both nodes named d1 and leaves the vector itself in place, so the same
    // call reports false the next time.
    EXPECT_TRUE(value_list_remove(&root, "Lists\\Doors\\d1"));
    EXPECT_EQ(value_list_count(value_list_find(&root, "Lists\\Doors")->elements()), 0)
        << "every node of the name";
    EXPECT_FALSE(value_list_remove(&root, "Lists\\Doors\\d1"));
    // Removing is stricter than finding: value_list_find would answer the text node Other\Doors
    // for this path, whereas removal needs an exact way down through vectors.
    EXPECT_FALSE(value_list_remove(&root, "Other\\Doors\\x")) << "the walk goes through vectors only";
    EXPECT_TRUE(value_list_remove(&root, "Other"));
    EXPECT_FALSE(value_list_remove(nullptr, "Other"));
}

// --- Stored format ---

TEST(value_store_format, nodes_are_written_field_by_field_with_numbers_truncated) {
    Archi_value_store store(3, true);
    store.set_text_value("S", "v", "T", "", true, false, value_type::string, false);
    store.set_number_value("V\\N", 5, "", "", false, false, "m", "", "", false);
    // N is a Number already and keeps its type, so in memory it holds 2.9. The stored form of a
    // Number is an int32, hence the 2 in the bytes below. The empty unit leaves the "m" in place.
    store.set_decimal_value("V\\N", 2.9, "", "", false, false, "", "", "", false);
    store.set_decimal_value("D", 1.0, "", "", false, true, "", "", "", false);
    memo_stream stream;
    store.write_nodes(stream);
    // clang-format off
    const bytes expected = {
        3, 0, 0, 0,                  // root count
        'S', 0, 0, 0, 0, 0,          // name, type String
        'T', 0, 0,                   // type name, list name
        1, 0, 0,                     // limit to list, locked, null
        0, 0, 0,                     // unit, minimum, maximum
        'v', 0,                      // the text
        'V', 0, 6, 0, 0, 0, 0, 0,    // a Vector with empty names
        0, 0, 0, 0, 0, 0,
        1, 0, 0, 0,                  // one element
        'N', 0, 4, 0, 0, 0, 0, 0,    // a Number
        0, 0, 0, 'm', 0, 0, 0,       // no flags, the unit "m"
        2, 0, 0, 0,                  // 2.9 written as the int32 2
        'D', 0, 5, 0, 0, 0, 0, 0,    // a Decimal
        0, 1, 0, 0, 0, 0,            // locked
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F // 1.0
    };
    // clang-format on
    EXPECT_EQ(written(stream), expected);
}

// Gives each test a bound host and checks at the end that as many memory handles are alive as at
// the start. Stores and environments must therefore be gone before this TearDown runs: locals of
// the test body are, members of a derived fixture have to be released by that fixture.
class value_store_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        blocks_before = BMLiveBlockCount();
    }
    void TearDown() override {
        // The count is compared before the base fixture takes the host down.
        EXPECT_EQ(BMLiveBlockCount(), blocks_before) << "a memory handle was left behind";
        bound_host_test::TearDown();
    }
    static void store_in_host(UInt32 version, UInt16 sign, const bytes& content) {
        // Replaces whatever the project holds under the store's module name, so a test can plant
        // data of a chosen version, byte order and content.
        host::state().project.module_data[Archi_value_store::module_name] = {version, sign, content};
    }
    static void store_in_host(UInt32 version, const memo_stream& stream) {
        // Streams written here have the low byte first, and this sign goes with that order.
        store_in_host(version, 0x5757, written(stream));
    }
    static const bytes* stored() {
        // Null means that nothing is stored. Otherwise the pointer leads into the host's own map,
        // so it ends when module_data is cleared, and its content changes with the next save.
        auto it = host::state().project.module_data.find(Archi_value_store::module_name);
        return it == host::state().project.module_data.end() ? nullptr : &it->second.bytes;
    }
    static std::vector<std::string> calls() { return host::state().call_names(); }

    Int64 blocks_before = 0;
};

TEST_F(value_store_test, the_last_reference_saves_a_changed_store_unless_it_is_held_or_the_host_refuses) {
    Archi_value_store store(3, true);
    store.set_text_value("A", "a", "", "", false, false, value_type::string, false);
    EXPECT_TRUE(store.is_changed());
    {
        // Saving hangs on the reference count. A copy raises it to 2, resetting the first lowers
        // it to 1 and a move passes the reference on without counting. The end of this block drops
        // it to 0 and triggers the save.
        Archi_value_store_ref first(&store);
        Archi_value_store_ref second = first;
        EXPECT_EQ(store.reference_count(), 2u);
        first.reset();
        EXPECT_EQ(stored(), nullptr) << "a reference is still out";
        Archi_value_store_ref moved = std::move(second);
        EXPECT_EQ(store.reference_count(), 1u);
    }
    EXPECT_EQ(store.reference_count(), 0u);
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(host::state().project.module_data.at(Archi_value_store::module_name).version, 3u);
    EXPECT_EQ(host::state().project.module_data.at(Archi_value_store::module_name).platform_sign, 0x5757);
    memo_stream expected;
    store.write_nodes(expected);
    // What the host holds must be exactly what write_nodes() produces, with no extra header in the
    // bytes; version and sign are kept beside them.
    EXPECT_EQ(*stored(), written(expected));
    EXPECT_FALSE(store.is_changed());
    EXPECT_EQ(BMGetHandleSize(store.data_handle()), expected.size());

    // Emptying the host's data makes a save visible: if something is stored after the next
    // release, it was written by that release.
    host::state().project.module_data.clear();
    { Archi_value_store_ref unchanged(&store); }
    EXPECT_EQ(stored(), nullptr) << "an unchanged store is not written";

    store.set_text_value("A", "b", "", "", false, false, value_type::string, false);
    // A held store skips the save when its last reference goes. It stays changed, so releasing it
    // after set_held(false) could still write it.
    store.set_held(true);
    { Archi_value_store_ref held(&store); }
    EXPECT_EQ(stored(), nullptr) << "a held store is not written";
    store.set_held(false);

    host::state().fail("module_data_store", APIERR_GENERAL);
    { Archi_value_store_ref refused(&store); }
    // The changed flag is cleared just when the host accepts the data. That is what lets the next
    // release, after the fault is gone, try again and succeed.
    EXPECT_TRUE(store.is_changed()) << "a refused store stays changed";
    host::state().clear_faults();
    { Archi_value_store_ref retried(&store); }
    EXPECT_FALSE(store.is_changed());
    EXPECT_NE(stored(), nullptr);

    Archi_value_store transient(3, false);
    transient.set_text_value("A", "a", "", "", false, false, value_type::string, false);
    host::state().project.module_data.clear();
    host::state().clear_calls();
    { Archi_value_store_ref only(&transient); }
    // Without persistence the release clears the flag as well, but asks nothing of the host.
    EXPECT_FALSE(transient.is_changed());
    EXPECT_TRUE(calls().empty()) << "a store that is not persistent writes nothing";
}

// The register keeps its block of add-on data under the empty module name. Its bytes here read as
// whole nodes of the store's own version, so only the module name keeps the two apart.
TEST_F(value_store_test, the_store_and_the_registers_block_never_overwrite_each_other) {
    memo_stream register_data;
    register_data.write_int(1);
    write_head(register_data, "R", value_type::string);
    register_data.write_string("register");
    const bytes register_bytes = written(register_data);
    host::state().project.module_data[""] = {4, 0x5757, register_bytes};
    ASSERT_STRNE(Archi_value_store::module_name, "");

    // The owner has the same version as the register's block, so a mix-up would not be caught by
    // the version check.
    test_owner owner(true, 4);
    owner.fill = [](Archi_value_store& store) {
        store.set_text_value("A", "a", "", "", false, false, value_type::string, false);
    };
    {
        Archi_environment environment(0, value_store_owner_word(&owner));
        // Declared after the environment, the reference is destroyed before it. As it is the last
        // one and the store was changed by the fill function, leaving this block saves the store.
        Archi_value_store_ref store = environment.value_store();
        ASSERT_TRUE(store);
        // Had the wrong block been read, loaded() would have been called and R would exist.
        // Instead the owner was asked to fill the store.
        EXPECT_EQ(owner.loaded_calls, 0) << "the register's block is not read as the store";
        EXPECT_EQ(owner.populated, 1);
        EXPECT_EQ(store->find("R"), nullptr);
    }
    ASSERT_NE(stored(), nullptr) << "the changed store is saved under its own name";
    // A copy, because stored() points into the host's map and would follow a later overwrite.
    const bytes store_bytes = *stored();
    EXPECT_EQ(host::state().project.module_data.at("").bytes, register_bytes)
        << "the register's block is kept";
    EXPECT_EQ(host::state().project.module_data.size(), 2u);

    // The register stores its block again, as it does with every save of the project.
    module_data_block block{};
    // Version and sign equal those of the store's own block, so nothing in the record itself keeps
    // the two blocks apart.
    block.data_version = 4;
    block.platform_sign = 0x5757;
    block.data_handle = BMAllocateHandle(4, 0, 0);
    ASSERT_NE(block.data_handle, nullptr);
    std::memcpy(*block.data_handle, "\x01\x02\x03\x04", 4);
    ASSERT_EQ(host_module_data_store(&block, ""), NoError);
    // The host keeps its own bytes, so the handle remains the test's to free; otherwise the count
    // in TearDown would be off by one.
    BMKillHandle(&block.data_handle);
    EXPECT_EQ(*stored(), store_bytes) << "the store's block is kept";

    Archi_environment environment(0, value_store_owner_word(&owner));
    Archi_value_store_ref store = environment.value_store();
    ASSERT_TRUE(store);
    EXPECT_EQ(owner.loaded_calls, 1) << "the store reads its own block back";
    EXPECT_NE(store->find("A"), nullptr);
    EXPECT_EQ(store->find("R"), nullptr);
}

TEST_F(value_store_test, a_stored_store_opens_again_with_what_the_format_keeps) {
    test_owner owner(true, 3);
    owner.fill = [](Archi_value_store& store) {
        store.set_text_value("Doors\\Leaf", "oak", "Material", "Woods", true, false, value_type::complex,
                             false);
        store.set_number_value("Doors\\Count", 4, "Whole", "", false, true, "pcs", "1", "9", false);
        store.set_decimal_value("Doors\\Width", 0.9, "Length", "", false, false, "m", "0.6", "1.2", true);
        store.set_text_value("Empty\\x", "1", "", "", false, false, value_type::string, false);
        // Writing "Empty" to a vector removes its elements and leaves it a vector, so x is gone
        // but the node Empty stays.
        store.find("Empty")->set_text("Empty"); // leaves an empty vector
    };
    {
        Archi_environment environment(0, value_store_owner_word(&owner));
        Archi_value_store_ref store = environment.value_store();
        ASSERT_TRUE(store);
        EXPECT_EQ(owner.populated, 1);
        EXPECT_EQ(owner.loaded_calls, 0) << "nothing was stored yet";
        EXPECT_TRUE(environment.is_value_store_loaded());
        // The second call answers the same store and does not run populate() again, since the
        // store already has nodes.
        EXPECT_EQ(environment.value_store().get(), store.get()) << "one store per environment";
        EXPECT_EQ(owner.populated, 1) << "a store with nodes is not filled again";
        // The top level holds Doors and Empty; the three leaves count below Doors.
        EXPECT_EQ(store->count(), 2);
    }
    ASSERT_NE(stored(), nullptr) << "released changed: saved";

    // Drops the calls of the first opening and of the save, so that the list below belongs to the
    // second opening alone.
    host::state().clear_calls();
    Archi_environment environment(0, value_store_owner_word(&owner));
    Archi_value_store_ref store = environment.value_store();
    // The block's header is asked for first and the data after it, which lets an unsuitable
    // version be turned away without reading the data.
    EXPECT_EQ(calls(), (std::vector<std::string>{"module_data_get_info", "module_data_get"}));
    EXPECT_EQ(owner.loaded_calls, 1);
    EXPECT_EQ(owner.populated, 1);
    // Reading goes through the same setters as any other change, so a freshly loaded store counts
    // as changed and is written once more when its last reference goes.
    EXPECT_TRUE(store->is_changed()) << "loading sets values";

    const Archi_value_node* leaf = store->find("Doors\\Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->type(), value_type::complex);
    EXPECT_EQ(leaf->type_name(), "Material");
    EXPECT_EQ(leaf->list_name(), "Woods");
    EXPECT_TRUE(leaf->limit_to_list());
    const Archi_value_node* count = store->find("Doors\\Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->type(), value_type::number);
    EXPECT_EQ(count->unit_of_measure(), "pcs");
    EXPECT_EQ(count->maximum(), "9");
    EXPECT_TRUE(count->is_locked());
    double width = 0;
    ASSERT_TRUE(store->find("Doors\\Width")->get_number(width));
    EXPECT_EQ(width, 0.9);
    EXPECT_TRUE(store->find("Doors\\Width")->is_null());
    // The stored type name of Doors was not kept apart. Loading sets the leaves by path, so Doors
    // is made when Leaf is set and takes Leaf's "Material", just as in a first set.
    EXPECT_EQ(store->find("Doors")->type_name(), "Material")
        << "a vector is made again from its first element";
    // With no leaf below it, no path leads through Empty, and nothing makes it again.
    EXPECT_EQ(store->find("Empty"), nullptr) << "an empty vector is not restored";
    EXPECT_EQ(store->count(), 1);
}

TEST_F(value_store_test, data_in_the_other_byte_order_is_read_by_its_sign) {
    // clang-format off
    const bytes big_endian = {0, 0, 0, 1,         // one node
                              'N', 0, 0, 0, 0, 4, // a Number
                              0, 0, 0, 0, 0,      // empty names, no flags
                              0, 0, 0,            // empty texts
                              0, 0, 1, 2};        // 258
    // clang-format on
    store_in_host(2, 0x4D4D, big_endian);
    Archi_value_store store(2, true);
    ASSERT_TRUE(store.load());
    Int32 number = 0;
    ASSERT_NE(store.find("N"), nullptr);
    ASSERT_TRUE(store.find("N")->get_int(number));
    // The bytes 0, 0, 1, 2 read high byte first give 1 * 256 + 2 = 258. Read the other way round
    // they would give 33619968, and the node count in front would be wrong as well.
    EXPECT_EQ(number, 258);
    // The store takes over the sign of the data it has read.
    EXPECT_EQ(store.platform_sign(), 0x4D4D);
}

TEST_F(value_store_test, without_data_of_the_owners_version_the_owner_fills_the_store) {
    struct open_case {
        const char* name;
        std::function<void()> arrange;
        bool persistent;
    };
    // A block that is valid in itself. In each case that plants it, it is the version, a refused
    // call or the owner's setting that keeps it from being read.
    memo_stream one_node;
    one_node.write_int(1);
    write_head(one_node, "A", value_type::string);
    one_node.write_string("a");
    const std::vector<open_case> cases = {
        {"no data", [] {}, true},
        {"another version", [&] { store_in_host(2, one_node); }, true},
        {"the header fails",
         [&] {
             store_in_host(3, one_node);
             host::state().fail("module_data_get_info", APIERR_GENERAL);
         },
         true},
        {"the data fails",
         [&] {
             store_in_host(3, one_node);
             host::state().fail("module_data_get", APIERR_GENERAL);
         },
         true},
        {"not persistent", [&] { store_in_host(3, one_node); }, false},
    };
    for (const open_case& c : cases) {
        // Data and faults of the previous case must go before the next one is arranged, and the
        // arrangement must stand before value_store() opens the store.
        host::state().project.module_data.clear();
        host::state().clear_faults();
        c.arrange();
        // This owner has no fill function, so a count of 0 proves that the planted node A was not
        // taken over.
        test_owner owner(c.persistent, 3);
        Archi_environment environment(0, value_store_owner_word(&owner));
        const Archi_value_store_ref store = environment.value_store();
        ASSERT_TRUE(store) << c.name;
        EXPECT_EQ(store->count(), 0) << c.name;
        EXPECT_EQ(owner.populated, 1) << c.name;
        EXPECT_EQ(owner.loaded_calls, 0) << c.name;
        // The store carries the owner's version 3 even where the host holds a block of version 2.
        EXPECT_EQ(store->version(), 3u) << c.name;
        EXPECT_EQ(store->is_persistent(), c.persistent) << c.name;
    }
}

// `depth` nested vectors of one element each around one String leaf.
memo_stream& nested(memo_stream& stream, Int32 depth) {
    stream.write_int(1);
    // Each round adds one vector that announces a single element, and the next head written is
    // that element. A depth of 2 gives the path v\v\leaf, so the leaf lies on level depth + 1.
    for (Int32 i = 0; i < depth; ++i) {
        write_head(stream, "v", value_type::vector);
        stream.write_int(1);
    }
    write_head(stream, "leaf", value_type::string);
    return stream.write_string("x");
}

TEST_F(value_store_test, damaged_data_leaves_the_store_as_it_was) {
    struct damage_case {
        const char* name;
        std::function<void(memo_stream&)> write;
    };
    // Every case breaks the format at another point: a text without its ending zero, a value that
    // stops early, counts that the remaining bytes cannot satisfy, or more levels than
    // max_path_depth allows.
    const std::vector<damage_case> cases = {
        {"a name without its end", [](memo_stream& s) { s.write_int(1).write_byte('a').write_byte('b'); }},
        {"a value cut off",
         [](memo_stream& s) {
             s.write_int(1);
             write_head(s, "N", value_type::number);
             // A Number needs four bytes, but two follow.
             s.write_short(1);
         }},
        {"a root count beyond the data",
         [](memo_stream& s) {
             // The count promises 2147483647 nodes and the data holds one, so the count must not
             // decide on its own how much is read or reserved.
             s.write_int(0x7FFFFFFF);
             write_head(s, "A", value_type::string);
             s.write_string("a");
         }},
        {"a negative root count", [](memo_stream& s) { s.write_int(-1); }},
        {"no root count", [](memo_stream& s) { s.write_short(0); }},
        {"an element count beyond the data",
         [](memo_stream& s) {
             s.write_int(1);
             write_head(s, "V", value_type::vector);
             s.write_int(1000);
         }},
        {"a whole node, then a cut one",
         [](memo_stream& s) {
             // The first node is complete, and the second, a Decimal, has 4 of its 8 bytes. Node A
             // must not show up in the store either: a load takes all nodes or none.
             s.write_int(2);
             write_head(s, "A", value_type::string);
             s.write_string("a");
             write_head(s, "B", value_type::decimal);
             s.write_int(0);
         }},
        {"nesting deeper than the limit",
         [](memo_stream& s) { nested(s, Archi_value_store::max_path_depth); }},
        {"a name of more levels than the limit",
         [](memo_stream& s) {
             s.write_int(1);
             std::string name = "a";
             // One "a" and max_path_depth times "\a" make a name of max_path_depth + 1 levels. A
             // single stored name is set as a path, so it can go too deep without any nested
             // vector.
             for (Int32 i = 0; i < Archi_value_store::max_path_depth; ++i)
                 name += "\\a";
             write_head(s, name, value_type::string);
             s.write_string("x");
         }},
    };
    for (const damage_case& c : cases) {
        memo_stream data;
        c.write(data);
        store_in_host(3, data);
        Archi_value_store store(3, true);
        // A node of the store's own. After the failed load it must still be the one and only node.
        store.set_text_value("Kept", "k", "", "", false, false, value_type::string, false);
        EXPECT_FALSE(store.load()) << c.name;
        EXPECT_EQ(store.count(), 1) << c.name;
        EXPECT_NE(store.find("Kept"), nullptr) << c.name;
        // The one-byte handle is the store's own; the handle with the damaged data has not taken
        // its place.
        EXPECT_EQ(BMGetHandleSize(store.data_handle()), 1) << c.name << ": the block keeps its own handle";

        test_owner owner(true, 3);
        // The same data once more, through the environment: a failed load counts as no data, so
        // the owner fills the store and loaded() is not called.
        Archi_environment environment(0, value_store_owner_word(&owner));
        const Archi_value_store_ref opened = environment.value_store();
        EXPECT_EQ(owner.loaded_calls, 0) << c.name;
        EXPECT_EQ(owner.populated, 1) << c.name;
    }

    memo_stream deepest;
    // One vector less than the failing case puts the leaf exactly on level max_path_depth, which
    // is still accepted.
    store_in_host(3, nested(deepest, Archi_value_store::max_path_depth - 1));
    Archi_value_store store(3, true);
    EXPECT_TRUE(store.load()) << "nesting right at the limit is read";
    std::string path;
    // Builds max_path_depth - 1 times "v\"; with "leaf" added this is the deepest path that can be
    // read.
    for (Int32 i = 0; i < Archi_value_store::max_path_depth - 1; ++i)
        path += "v\\";
    EXPECT_NE(store.find(path + "leaf"), nullptr);
}

// --- Opening and queries through the environment ---

TEST_F(value_store_test, without_an_owner_there_is_no_store_and_no_query_is_answered) {
    // The word 0 means that there is no owner, so value_store() has nothing to open and answers an
    // empty reference.
    Archi_environment environment(0, 0);
    Archi_value_request request("A", "", 0);
    EXPECT_EQ(environment.query_value(&request), -1) << "not opened yet";
    EXPECT_FALSE(environment.value_store());
    EXPECT_FALSE(environment.has_value_store());
    EXPECT_EQ(environment.query_value(&request), -1) << "opened, but there is no store";
    EXPECT_EQ(environment.query_value(nullptr), -1);
    EXPECT_TRUE(calls().empty());
}

// Opens a store filled with doors, control lists and complex values, then asks it through the
// environment. The nodes refer to each other by name: a leaf's list name, type name or own name
// leads to a node elsewhere in the tree, and the keys of a query follow these references.
class value_query_test : public value_store_test {
protected:
    void SetUp() override {
        value_store_test::SetUp();
        owner.fill = [](Archi_value_store& s) {
            // The list name "Woods" is the link to ControlLists\Woods further down, which the key
            // "list" follows to answer Oak and Ash.
            s.set_text_value("Doors\\Leaf", "oak", "Material", "Woods", true, false, value_type::string,
                             true);
            s.set_number_value("Doors\\Count", 4, "Whole", "", false, true, "pcs", "1", "9", false);
            s.set_decimal_value("Doors\\Width", 0.9, "Length", "", false, false, "m", "0.6", "1.2", false);
            // The type name "Yes/No" makes a text answer as a number, 1 for "Yes". The comparison
            // respects letter case, so the "yes" of Painted gives 0.
            s.set_text_value("Doors\\Glazed", "Yes", "Yes/No", "", false, false, value_type::complex, false);
            s.set_text_value("Doors\\Painted", "yes", "Yes/No", "", false, false, value_type::complex, false);
            // Text and type name together lead to ComplexValues\Finish\F1, and the list name leads
            // to the Finishes list.
            s.set_text_value("Doors\\Finish", "F1", "Finish", "Finishes", false, false, value_type::complex,
                             false);
            // The text is empty, so a plain query answers the node's own name, "Maker".
            s.set_text_value("Doors\\Maker", "", "", "", false, false, value_type::product, false);
            s.set_text_value("Doors\\Frame\\Wood", "pine", "", "", false, false, value_type::string, false);
            s.set_text_value("ControlLists\\Woods\\oak", "Oak", "", "", false, false, value_type::string,
                             false);
            s.set_text_value("ControlLists\\Woods\\ash", "Ash", "", "", false, false, value_type::string,
                             false);
            // Finishes exists just in this second place for control lists, so finding "Matt" shows
            // that the search goes on here.
            s.set_text_value("TarnwickFile\\ControlLists\\Finishes\\matt", "Matt", "", "", false, false,
                             value_type::string, false);
            // The answer to "complexvalue" stands in the list name of this node, not in its text,
            // which is empty.
            s.set_text_value("ComplexValues\\Finish\\F1", "", "", "Satin", false, false, value_type::string,
                             false);
            // The product is found by the name Maker, and again its list name holds the answer,
            // here to "complexname".
            s.set_text_value("TarnwickFile\\Products\\Maker", "", "", "Joinery Ltd", false, false,
                             value_type::string, false);
        };
        // Queries are refused until the store was opened. The reference can be dropped at once
        // because the environment keeps the store.
        ASSERT_TRUE(environment.value_store());
    }

    // The answer's values in order: numbers as "#" and the number, texts as read at their offsets.
    static std::vector<std::string> values_of(const Archi_value_request& request) {
        std::vector<std::string> values;
        EXPECT_EQ(request.codes().size(), request.value_count());
        for (const Int32 code : request.codes()) {
            if (code > 0) {
                // The code is a place counted from 1, so code 2 reads numbers()[1]. std::to_string
                // writes six decimals, which is why 4 appears as "#4.000000" in the expected
                // answers.
                values.push_back("#" + std::to_string(request.numbers().at(std::size_t(code - 1))));
                continue;
            }
            // Text codes are -(offset + 1), which keeps offset 0 apart from the number codes: -1
            // is offset 0 and -5 is offset 4.
            const Int32 offset = -code - 1;
            EXPECT_LT(offset, request.text_size());
            values.emplace_back(request.text_data() + offset);
        }
        return values;
    }
    std::vector<std::string> query(const std::string& path, const std::string& key, Int32 capacity = 0) {
        Archi_value_request request(path, key, capacity);
        // The result 0 means that the query was answered, which includes a path that names
        // nothing: its answer is an empty list of values.
        EXPECT_EQ(environment.query_value(&request), 0) << path << " [" << key << "]";
        return values_of(request);
    }

    void TearDown() override {
        // After this the reference member environment refers to a destroyed object and must not be
        // used.
        stores.reset(); // before the fixture counts the handles left
        value_store_test::TearDown();
    }

    // Members are made in the order of their declaration, and the environment is given a pointer
    // to the owner, so the owner has to stand first.
    test_owner owner{false, 1};
    std::unique_ptr<Archi_environment> stores =
        std::make_unique<Archi_environment>(0, value_store_owner_word(&owner));
    Archi_environment& environment = *stores;
};

using texts = std::vector<std::string>;

TEST_F(value_query_test, keys_ask_for_the_attributes_of_the_node) {
    struct key_case {
        const char* path;
        const char* key;
        texts answer;
    };
    // Keys are matched without regard to letter case, and an unknown key such as "colour" answers
    // the plain value. A path that goes on below a text node, as Doors\Leaf\below does, answers
    // that text, while an unknown name below a vector answers no values.
    const std::vector<key_case> cases = {
        {"Doors\\Leaf", "", {"oak"}},
        {"Doors\\Leaf", "type", {"String"}},
        {"Doors\\Leaf", "TYPE", {"String"}},
        {"Doors", "type", {"Vector"}},
        {"Doors\\Width", "Type", {"Decimal"}},
        {"Doors\\Leaf", "typename", {"Material"}},
        {"Doors\\Leaf", "listname", {"Woods"}},
        {"Doors\\Count", "unitofmeasure", {"pcs"}},
        {"Doors\\Count", "minimum", {"1"}},
        {"Doors\\Count", "maximum", {"9"}},
        {"Doors\\Leaf", "limit2list", {"#1.000000"}},
        {"Doors\\Leaf", "islocked", {"#0.000000"}},
        {"Doors\\Count", "islocked", {"#1.000000"}},
        {"Doors\\Leaf", "isnull", {"#1.000000"}},
        {"Doors\\Count", "colour", {"#4.000000"}},
        {"Doors\\Leaf", "list", {"Oak", "Ash"}},
        {"Doors\\Finish", "complexlist", {"Matt"}},
        {"Doors\\Glazed", "", {"#1.000000"}},
        {"Doors\\Painted", "", {"#0.000000"}},
        {"Doors\\Finish", "", {"F1"}},
        {"Doors\\Finish", "complexvalue", {"Satin"}},
        {"Doors\\Maker", "", {"Maker"}},
        {"Doors\\Maker", "COMPLEXname", {"Joinery Ltd"}},
        {"Doors\\Nothing", "", {}},
        {"Doors\\Leaf\\below", "", {"oak"}},
        {"ControlLists\\Woods", "", {"Oak", "Ash"}},
    };
    for (const key_case& c : cases)
        EXPECT_EQ(query(c.path, c.key), c.answer) << c.path << " [" << c.key << "]";
}

TEST_F(value_query_test, a_vector_answers_its_elements_up_to_the_capacity) {
    // A positive capacity cuts the answer off after that many elements; 0 and negative values set
    // no limit.
    EXPECT_EQ(query("ControlLists\\Woods", "", 1), texts{"Oak"});
    EXPECT_EQ(query("ControlLists\\Woods", "", 0), (texts{"Oak", "Ash"}));
    EXPECT_EQ(query("ControlLists\\Woods", "", -3), (texts{"Oak", "Ash"}));
    // A capacity from outside far above the element count answers what there is.
    EXPECT_EQ(query("ControlLists\\Woods", "", std::numeric_limits<Int32>::max()), (texts{"Oak", "Ash"}));
    const texts doors = query("Doors", "");
    // Doors has seven leaves and the vector Frame. The elements answer in the order in which they
    // were set, so Count is at position 1 and Frame at position 7.
    ASSERT_EQ(doors.size(), 8u);
    EXPECT_EQ(doors[1], "#4.000000");
    EXPECT_EQ(doors[7], "\\Frame") << "a vector below the top answers its name";
}

TEST_F(value_query_test, a_query_before_the_store_was_opened_is_refused) {
    // Shares the owner with the fixture's environment but has no opened store of its own. The
    // refused query does not open one on the way, as the last check shows.
    Archi_environment fresh(0, value_store_owner_word(&owner));
    Archi_value_request request("Doors\\Leaf", "", 0);
    EXPECT_EQ(fresh.query_value(&request), -1);
    EXPECT_EQ(request.value_count(), 0u);
    EXPECT_FALSE(fresh.has_value_store());
}

TEST(value_request, texts_and_numbers_are_laid_out_by_their_codes) {
    Archi_value_request request("P", "Key", 0);
    // The key is stored in lower case, which is what lets "TYPE" and "type" ask for the same
    // thing.
    EXPECT_EQ(request.key(), "key");
    // The arrays come into being with the first value added, so a request without values has none.
    EXPECT_FALSE(request.arrays_made());
    request.add_text("ab");
    request.add_number(2.5);
    request.add_text("");
    request.add_number(-1);
    request.add_text("c");
    EXPECT_TRUE(request.arrays_made());
    EXPECT_EQ(request.value_count(), 5u);
    // A text takes its characters and two zeros. "ab" fills offsets 0 to 3, the empty text 4 and
    // 5, and "c" 6 to 8, which gives the codes -1, -5 and -7. The two numbers get 1 and 2 in
    // between, so the codes alone carry the order of the values.
    EXPECT_EQ(request.codes(), (std::vector<Int32>{-1, 1, -5, 2, -7}));
    EXPECT_EQ(request.numbers(), (std::vector<double>{2.5, -1}));
    EXPECT_EQ(request.number_count(), 2u);
    const std::string stream(request.text_data(), std::size_t(request.text_size()));
    EXPECT_EQ(stream, std::string("ab\0\0\0\0c\0\0", 9));
    // The next text would start right after the 4 + 2 + 3 = 9 bytes already laid out.
    EXPECT_EQ(request.next_text_offset(), 9u);
}

} // namespace
