/*
 * Checks the wrappers of eight attribute kinds against a modelled host, mostly by running the same
 * steps over one table of expectations. A wrapper is made by the attribute database, or built
 * empty, and then stored; the host's model and its list of calls show what arrived there. The
 * loops put the kind's name into their messages, because one test covers all eight. The fixture
 * fills the project anew for every test, so a test can count on the next pen getting index 3.
 */
#include <cstring>
#include <functional>

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

#include "tests/attributes/attribute_fixture.h"

using namespace Archi_frame;

namespace {

// One row of expectations. The two functions hide the C++ class, so the loops can handle the kinds
// through Archi_attribute alone.
struct kind_case {
    const char* what;
    UInt32 type;
    std::size_t held; // bytes of the record the wrapper keeps
    Int16 sign;
    std::function<bool(const Archi_attribute*)> is_kind;
    std::function<Archi_attribute*()> make_new;
};

// Builds a row from the wrapper class. The type code is taken from Kind::type and can't disagree
// with the class; held and sign are passed by hand, so they check the class instead of repeating
// it. Neither lambda captures anything, and make_new hands ownership of the new object to the
// caller.
template <typename Kind> kind_case kind(const char* what, std::size_t held, Int16 sign) {
    return {what,
            Kind::type,
            held,
            sign,
            [](const Archi_attribute* a) { return dynamic_cast<const Kind*>(a) != nullptr; },
            [] { return new Kind; }};
}

// The held sizes count from the start of the record, whose first 296 bytes are common to the
// kinds. A city at 304 thus keeps 8 bytes of its own part, a pen at 456 keeps 160, and a material
// at 968 keeps the full 672.
const kind_case kinds[] = {
    kind<Archi_pen>("pen", 456, 1),
    kind<Archi_line_type>("line type", 328, 1),
    kind<Archi_fill_type>("fill type", 968, 1),
    kind<Archi_comp_wall>("composite", 312, -1),
    kind<Archi_material>("material", 968, 1),
    kind<Archi_city>("city", 304, 1),
    kind<Archi_zone_cat>("zone category", 368, 1),
    kind<Archi_font>("font", 312, 1),
};

// The host's bytes of the attribute's own part, padded to the record's.
std::vector<UInt8> host_part(UInt32 type, Int16 index) {
    // The attribute must exist, as the result of the search is used without a null check. The part
    // is copied, so a later store does not change bytes taken earlier.
    std::vector<UInt8> part = host::state().project.find_attribute(type, index)->type_part;
    part.resize(672);
    return part;
}

// Runs without the fixture, which would wire the creators itself. The registry is shared by the
// whole program, so it is emptied before and after; creators left behind would reach later tests.
// The row alone gives eight types, and after fill() types 2 and 8 are there as well.
TEST(attribute_wrappers, install_registers_the_eight_kinds_beside_the_layers) {
    attribute_creator_registry::clear();
    attribute_creator_registry::registry().install(&attribute_wrapper_creators());
    EXPECT_EQ(attribute_creator_registry::registered_types(), (std::vector<UInt32>{1, 3, 4, 5, 6, 7, 9, 10}));
    attribute_creator_registry::fill();
    EXPECT_EQ(attribute_creator_registry::registered_types(),
              (std::vector<UInt32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    attribute_creator_registry::clear();
}

TEST_F(attribute_test, each_kind_is_made_with_its_class_sign_and_share_of_the_record) {
    for (const kind_case& c : kinds) {
        std::unique_ptr<Archi_attribute> a(spec->attribute_at(1, c.type));
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_TRUE(c.is_kind(a.get())) << c.what;
        EXPECT_EQ(a->index_sign(), c.sign) << c.what;
        EXPECT_EQ(a->get_index(), 1) << c.what;
        EXPECT_FALSE(a->is_modified()) << c.what;
        EXPECT_EQ(a->get_database(), spec.get()) << c.what;

        // Stored unchanged, the host gets back exactly the bytes the wrapper kept, and zeros after them.
        const std::vector<UInt8> before = host_part(c.type, 1);
        // Storing works on an unmodified wrapper too, which lets the test see what the wrapper
        // holds by what it writes back.
        ASSERT_TRUE(a->store(*spec)) << c.what;
        const std::vector<UInt8> after = host_part(c.type, 1);
        const std::size_t own = c.held - 296;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // The host writes the composite's fill count itself on every read.
            if (c.type == 5 && (i == 8 || i == 9)) continue;
            // For a pen own is 160, so bytes 0 to 159 must match the pattern and bytes 160 to 671
            // must be zero.
            const UInt8 wanted = i < own ? before[i] : 0;
            if (after[i] != wanted) {
                ADD_FAILURE() << c.what << ": byte " << 296 + i << " is " << int(after[i]) << ", not "
                              << int(wanted);
                // One wrong size would make hundreds of bytes differ, so the first difference ends
                // the check for this kind.
                break;
            }
        }
        EXPECT_EQ(host::state().project.find_attribute(c.type, 1)->name, a->name()) << c.what;
    }
}

TEST_F(attribute_test, a_new_attribute_has_only_its_type) {
    for (const kind_case& c : kinds) {
        std::unique_ptr<Archi_attribute> a(c.make_new());
        EXPECT_EQ(a->type_code(), c.type) << c.what;
        EXPECT_EQ(a->get_index(), 0) << c.what;
        EXPECT_EQ(a->get_database(), nullptr) << c.what;
        EXPECT_FALSE(a->is_modified()) << c.what;
        EXPECT_FALSE(a->is_memo_loaded()) << c.what;
        EXPECT_EQ(a->index_sign(), c.sign) << c.what;
    }
    // The type is kept in the base header and again in the pen's own record, so both are checked;
    // the rest of the record must start as zeros.
    Archi_pen pen;
    EXPECT_EQ(pen.record().header.type_code, 1u) << "the record copy carries the type too";
    const API_PenRecord zero{};
    EXPECT_EQ(std::memcmp(pen.record().own, zero.own, sizeof zero.own), 0);
}

TEST_F(attribute_test, storing_a_new_pen_creates_it_then_modifies_it) {
    Archi_pen pen;
    pen.set_name("Red Pen");
    ASSERT_TRUE(pen.is_modified());
    // The calls are cleared just before the store, so the list compared next holds what the store
    // did and nothing from the set-up.
    clear_calls();
    ASSERT_TRUE(pen.store(*spec));
    EXPECT_EQ(calls(), std::vector<std::string>{"attribute_create"});
    EXPECT_EQ(pen.get_index(), 3) << "the base header carries the host's new index";
    EXPECT_EQ(pen.record().header.index, 0) << "the record copy is not updated";
    EXPECT_FALSE(pen.is_modified());
    ASSERT_NE(project().find_attribute(1, 3), nullptr);
    EXPECT_EQ(project().find_attribute(1, 3)->name, "Red Pen");

    // The index is now 3 instead of 0, and that turns the second store into a modify of the same
    // pen.
    pen.set_name("Dark Red Pen");
    clear_calls();
    ASSERT_TRUE(pen.store(*spec));
    EXPECT_EQ(calls(), std::vector<std::string>{"attribute_modify"});
    EXPECT_EQ(pen.get_index(), 3);
    EXPECT_EQ(project().find_attribute(1, 3)->name, "Dark Red Pen");
    EXPECT_EQ(project().attributes[1].size(), 3u) << "no second pen";
}

TEST_F(attribute_test, a_refused_store_answers_false_and_leaves_the_wrapper_as_it_was) {
    std::unique_ptr<Archi_font> font = made<Archi_font>(1);
    ASSERT_NE(font, nullptr);
    font->set_name("Bold");
    const API_AttributeHeader before = font->get_header();
    // The fault stays in force until clear_faults(), so the host's font must keep its old name
    // while the wrapper keeps the new one.
    host::state().fail("attribute_modify", APIERR_GENERAL);
    EXPECT_FALSE(font->store(*spec));
    EXPECT_TRUE(font->is_modified()) << "the change is still to be written";
    EXPECT_EQ(std::memcmp(&font->get_header(), &before, sizeof before), 0) << "the header is kept";
    EXPECT_EQ(project().find_attribute(10, 1)->name, "Plain");
    host::state().clear_faults();
    EXPECT_TRUE(font->store(*spec)) << "stored again once the host takes it";
    EXPECT_FALSE(font->is_modified());
    EXPECT_EQ(project().find_attribute(10, 1)->name, "Bold");

    Archi_city unnamed; // the host refuses a new attribute without a name
    EXPECT_FALSE(unnamed.store(*spec));
    EXPECT_EQ(unnamed.get_index(), 0);

    Archi_pen twin; // nor one whose name the type already has
    twin.set_name("Pen 1");
    EXPECT_FALSE(twin.store(*spec));
    EXPECT_EQ(twin.get_index(), 0) << "no index is taken from a refused create";
    EXPECT_TRUE(twin.is_modified());
    EXPECT_EQ(project().attributes[1].size(), 2u);
}

TEST_F(attribute_test, a_clone_is_the_same_kind_with_the_same_record) {
    for (const kind_case& c : kinds) {
        std::unique_ptr<Archi_attribute> a(spec->attribute_at(1, c.type));
        ASSERT_NE(a, nullptr) << c.what;
        // The name is changed before cloning, so the clone must take over the unsaved state and
        // not fetch the attribute from the host again.
        a->set_name("Changed");
        std::unique_ptr<Archi_attribute> copy(a->clone());
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_TRUE(c.is_kind(copy.get())) << c.what;
        EXPECT_EQ(copy->name(), "Changed") << c.what;
        EXPECT_TRUE(copy->is_modified()) << c.what;
        EXPECT_EQ(copy->get_database(), spec.get()) << c.what;

        // The copy stores the same bytes as the original.
        ASSERT_TRUE(copy->store(*spec)) << c.what;
        // Both wrappers write to the same host attribute, so the clone's bytes have to be taken
        // before the original is stored over them.
        const std::vector<UInt8> from_copy = host_part(c.type, 1);
        ASSERT_TRUE(a->store(*spec)) << c.what;
        EXPECT_EQ(host_part(c.type, 1), from_copy) << c.what;
    }
}

TEST_F(attribute_test, refresh_changes_nothing) {
    for (const kind_case& c : kinds) {
        std::unique_ptr<Archi_attribute> a(spec->attribute_at(1, c.type));
        ASSERT_NE(a, nullptr) << c.what;
        // The unsaved name makes a reload visible: a refresh that read the host would bring back
        // the old name, and it would also leave an entry in the call list.
        a->set_name("Edited");
        const API_AttributeHeader before = a->get_header();
        clear_calls();
        EXPECT_FALSE(a->refresh()) << c.what;
        EXPECT_EQ(std::memcmp(&a->get_header(), &before, sizeof before), 0) << c.what << ": header kept";
        EXPECT_TRUE(a->is_modified()) << c.what;
        EXPECT_TRUE(calls().empty()) << c.what;
    }
}

} // namespace
