// Texts: the box around the turned block by anchor, the text read on first use and written back, the
// memo a store hands over, pens and fonts, and the style a text can be made from.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "geometry/rect.h"

#include "elements/lines/archi_text.h"

#include "tests/elements/drafting_fixture.h"
#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Drives text wrappers from two sides: texts built in memory from a style, and texts fetched from
// the test host's floor plan. SetUp puts two text elements in that plan, one with words, pen 3 and
// font 2, and one left bare. A test then changes the wrapper or the host's model and compares the
// two, so both directions of the memo are covered. Fetched texts put off reading their words until
// get_text, so where host calls are counted the counter is cleared after the set-up calls.
constexpr UInt32 notes = 71, bare = 72;

class text_test : public drafting_test {
protected:
    void SetUp() override {
        drafting_test::SetUp();
        host::element_model e = element(api_text_element, notes);
        host::put_text(e, "General notes");
        // The casts fix the type written at the byte offset; a bare literal would be passed as an
        // int.
        host::put_field(e, offsetof(API_TextType, pen), Int16(3));
        host::put_field(e, offsetof(API_TextType, font), Int16(2));
        add(e);
        add(element(api_text_element, bare));
    }
    // Fetches a wrapper from the plan, which the caller owns; without a number it is the text with
    // words.
    std::unique_ptr<Archi_text> text(UInt32 number = notes) {
        return fetched<Archi_text>(number, api_text_element);
    }
    // A new text of 20 x 10 millimetres at (5, 5), so 2 x 1 at the plan's scale of 100.
    static API_TextStyle style(Int32 anchor, double angle) {
        // Value initialisation zeroes the fields not named here, so a test sees no stray values in
        // the style.
        API_TextStyle s{};
        s.font = 3;
        s.anchor = anchor;
        s.position = {5.0, 5.0};
        s.width = 20.0;
        s.height = 10.0;
        s.angle = angle;
        return s;
    }
};

TEST_F(text_test, the_box_is_the_block_placed_by_its_anchor_and_turned_by_its_angle) {
    struct box_case {
        const char* caption;
        Int32 anchor;
        double angle;
        double centre_x, centre_y, width, height;
    };
    // Anchors count row by row from the top left: the remainder by 3 picks left, middle or right,
    // and the quotient picks top, middle or bottom. Anchor 0 at (5, 5) with a 2 x 1 block spans x
    // 5 to 7 and y 4 to 5, centre (6, 4.5). A quarter turn swings the offset (1, -0.5) to (0.5,
    // 1), so the centre becomes (5.5, 6) and the box 1 x 2.
    const double quarter = std::numbers::pi / 2;
    const box_case cases[] = {
        {"anchor 0: the block's top left corner", 0, 0.0, 6.0, 4.5, 2, 1},
        {"anchor 1", 1, 0.0, 5.0, 4.5, 2, 1},
        {"anchor 2", 2, 0.0, 4.0, 4.5, 2, 1},
        {"anchor 3", 3, 0.0, 6.0, 5.0, 2, 1},
        {"anchor 4: the centre", 4, 0.0, 5.0, 5.0, 2, 1},
        {"anchor 5", 5, 0.0, 4.0, 5.0, 2, 1},
        {"anchor 6", 6, 0.0, 6.0, 5.5, 2, 1},
        {"anchor 7", 7, 0.0, 5.0, 5.5, 2, 1},
        {"anchor 8", 8, 0.0, 4.0, 5.5, 2, 1},
        {"anchor 9 is centred", 9, 0.0, 5.0, 5.0, 2, 1},
        {"anchor -1 is centred", -1, 0.0, 5.0, 5.0, 2, 1},
        {"anchor 0 turned a quarter", 0, quarter, 5.5, 6.0, 1, 2},
        {"anchor 4 turned a whole turn and a quarter", 4, 5 * quarter, 5.0, 5.0, 1, 2},
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.caption);
        Archi_text t(style(c.anchor, c.angle), "x");
        Archi_rect box;
        // An assertion rather than an expectation, as the centre and sizes below mean nothing if
        // no box was given.
        ASSERT_TRUE(t.box(box));
        const Archi_point centre = box.centre();
        EXPECT_NEAR(centre.x(), c.centre_x, 1e-9);
        EXPECT_NEAR(centre.y(), c.centre_y, 1e-9);
        EXPECT_NEAR(box.size(Archi_axis::x), c.width, 1e-9);
        EXPECT_NEAR(box.size(Archi_axis::y), c.height, 1e-9);
    }
    Archi_text corner(style(0, 0.0), "x");
    Archi_rect box;
    corner.box(box);
    // The corners are compared one by one, so they are first put in order, with the smaller
    // coordinates in corner 1.
    box.normalise();
    EXPECT_EQ(box.get_corner1(), Archi_point(5, 4, 0)) << "(x, y - h)";
    EXPECT_EQ(box.get_corner2(), Archi_point(7, 5, 0)) << "(x + w, y)";
}

TEST_F(text_test, block_sizes_follow_the_plans_drawing_scale) {
    Archi_text t(style(4, 0.0), "x");
    EXPECT_DOUBLE_EQ(t.block_width(), 2.0);
    EXPECT_DOUBLE_EQ(t.block_height(), 1.0);
    // The scale changes after the text was built, and the width follows: 20 mm at 50 is 1.0. A
    // width worked out once in the constructor would still be 2.0.
    floor_plan().drawing_scale = 50.0;
    EXPECT_DOUBLE_EQ(t.block_width(), 1.0);
}

TEST_F(text_test, the_style_gives_the_new_text_its_fields_and_its_text) {
    API_TextStyle s = style(7, 0.5);
    s.style_106 = 0x1234;
    s.style_116 = 9;
    Archi_text t(s, "Room 1");
    EXPECT_EQ(t.kind_part().font, 3);
    EXPECT_EQ(t.kind_part().style_106, 0x1234);
    EXPECT_EQ(t.kind_part().anchor, 7);
    EXPECT_EQ(t.kind_part().style_116, 9);
    // The style's one height of 10 lands in two fields of the record, the style's height and the
    // block's.
    EXPECT_DOUBLE_EQ(t.kind_part().style_height, 10.0);
    EXPECT_DOUBLE_EQ(t.kind_part().block_height, 10.0);
    EXPECT_DOUBLE_EQ(t.kind_part().block_width, 20.0);
    EXPECT_DOUBLE_EQ(t.kind_part().angle, 0.5);
    // The test put neither of these into the style, so the 0 and the 1 are what a new text starts
    // with.
    EXPECT_EQ(t.kind_part().style_216, 0);
    EXPECT_EQ(t.kind_part().style_220, 1);
    ASSERT_NE(t.get_text(), nullptr);
    EXPECT_EQ(*t.get_text(), "Room 1");
}

TEST_F(text_test, a_stored_text_is_read_on_first_use_and_written_back_by_store) {
    auto t = text();
    // The fetch itself calls the host, so the counter starts again here and covers just the two
    // get_text calls below.
    clear_calls();
    EXPECT_FALSE(t->is_loaded());
    ASSERT_NE(t->get_text(), nullptr);
    EXPECT_EQ(*t->get_text(), "General notes");
    EXPECT_EQ(calls_of("element_get_memo"), 1u) << "read once";

    t->set_text("");
    EXPECT_EQ(*t->get_text(), "General notes") << "an empty text changes nothing";
    t->set_text("Revised notes");
    ASSERT_TRUE(t->store(nullptr, nullptr));
    // The bytes are taken from the host's model, not from the wrapper, which shows that store
    // reached the host.
    const std::vector<UInt8>& bytes = floor_plan().find(fixture::gs_guid(notes))->memo.at(12);
    // The words are 13 characters, and the length of 14 takes in the literal's own NUL; without a
    // length the string would stop before it.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("Revised notes", 14)) << "with its NUL";

    Archi_text copy(*t);
    EXPECT_FALSE(copy.is_loaded());
    // The host's text changes after the copy was made but before its first get_text, so a copy
    // that had taken over the words of t would still say "Revised notes".
    host::put_text(*floor_plan().find(fixture::gs_guid(notes)), "From the host");
    EXPECT_EQ(*copy.get_text(), "From the host") << "a stored copy reads again";
    ASSERT_TRUE(t->load());
    EXPECT_FALSE(t->is_loaded()) << "a load reads the text again on next use";
    EXPECT_EQ(*t->get_text(), "From the host");
}

TEST_F(text_test, the_text_memo_reads_to_the_first_nul_and_never_past_its_handle) {
    struct read_case {
        const char* caption;
        std::vector<char> bytes;
        bool with_handle;
        std::string expected;
    };
    const read_case cases[] = {
        {"a text and its NUL", {'a', 'b', 'c', 0}, true, "abc"},
        {"a NUL inside", {'a', 0, 'c', 0}, true, "a"},
        {"no NUL at all", {'a', 'b', 'c'}, true, "abc"},
        {"an empty handle", {}, true, ""},
        {"no handle", {}, false, ""},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        // The flag keeps apart a handle of size zero and no handle at all, both of which must read
        // as an empty text.
        if (c.with_handle) memo.memo.text_content = stand_in_memo::handle_of(c.bytes);
        Archi_text t;
        EXPECT_TRUE(t.read_text(memo.memo));
        // Marked as loaded, so that get_text returns what read_text found instead of going for a
        // memo again.
        t.set_loaded(true);
        EXPECT_EQ(*t.get_text(), c.expected);
    }

    Archi_text t(style(4, 0.0), "round trip");
    stand_in_memo written;
    ASSERT_TRUE(t.write_memo(written.memo));
    // Ten characters and the NUL make 11.
    EXPECT_EQ(BMGetHandleSize(written.memo.text_content), 11);
    Archi_text again;
    again.read_text(written.memo);
    again.set_loaded(true);
    EXPECT_EQ(*again.get_text(), "round trip") << "without a trailing NUL";
}

TEST_F(text_test, a_new_text_without_text_is_created_with_the_memo_the_host_gives) {
    Archi_text empty;
    EXPECT_FALSE(empty.load_memo());
    API_ElementMemo memo{};
    // With no words there is no memo to write, and create has to turn to the one the host gives.
    EXPECT_FALSE(empty.write_memo(memo));
    ASSERT_TRUE(empty.create(&plan())) << "an empty memo of a header without memo";
    EXPECT_NE(empty.get_index(), 0);

    Archi_text written(style(4, 0.0), "Entrance");
    ASSERT_TRUE(written.create(&plan()));
    const host::element_model* made = floor_plan().find(to_gs_guid(written.get_guid()));
    ASSERT_NE(made, nullptr);
    // "Entrance" has 8 characters, and the NUL makes 9.
    EXPECT_EQ(made->memo.at(12).size(), 9u);
    EXPECT_EQ(written.kind_part().header.guid, written.get_guid());

    host::state().fail("element_get_memo", APIERR_GENERAL);
    Archi_text refused;
    refused.set_header([] {
        API_Elem_Head h{};
        h.type_code = api_text_element;
        // This flag sets the case apart from the empty text above, whose header has no memo and
        // which could be created while the host was answering.
        h.has_memo = 1;
        return h;
    }());
    // The two texts created above have already called element_create, so the counter must be
    // cleared for the zero below to hold.
    clear_calls();
    EXPECT_FALSE(refused.create(&plan())) << "neither memo can be had";
    EXPECT_EQ(calls_of("element_create"), 0u);
}

TEST_F(text_test, pens_and_fonts_are_used_and_replaced_by_their_signed_index) {
    auto t = text();
    struct use_case {
        const char* caption;
        const Archi_attribute& attribute;
        bool used;
    };
    // Numbers 2 and 3 are tried both as pen and as font: pen 3 is used but font 3 is not, so a
    // match needs the kind as well as the number.
    const use_case uses[] = {{"pen 3", pen(3), true},
                             {"pen 2", pen(2), false},
                             {"font 2", font(2), true},
                             {"font 3", font(3), false}};
    for (const use_case& c : uses) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(t->uses_attribute(&c.attribute), c.used);
    }
    // Checked before the first replacement, to show that asking about use does not mark the text
    // as modified.
    EXPECT_FALSE(t->is_modified());
    // The same call serves both kinds: the attribute passed in decides whether the pen or the font
    // field changes.
    t->replace_attribute(&pen(5));
    t->replace_attribute(&font(1));
    EXPECT_EQ(t->kind_part().pen, 5);
    EXPECT_EQ(t->kind_part().font, 1);
    EXPECT_TRUE(t->is_modified());
    t->set_pen(pen(6));
    t->set_font(font(3));
    EXPECT_EQ(t->kind_part().pen, 6);
    EXPECT_EQ(t->kind_part().font, 3);
}

} // namespace
