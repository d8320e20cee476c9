// The painted section headers: what each state paints, where, and that the painters leave the device
// context as they found it; and the opening and closing of a section.
#include <string>
#include <vector>

#include "platform/dg/dg.h"
#include "platform/dg/dg_painting.h"
#include "platform/dg/dg_user.h"

#include "dialog_base/archi_dialog.h"

#include "tests/dialog_base/dialog_fixture.h"

using namespace Archi_frame;

namespace {

// Item 12 is a section's header; item 11 the section's one item; items 1 to 10 stand above.
const char section_resources[] = R"(DIALOG 32450 modeless 400 600 "Sections"
1 text 10 10 200 20 "1"
2 text 10 20 200 30 "2"
3 text 10 30 200 40 "3"
4 text 10 40 200 50 "4"
5 text 10 50 200 60 "5"
6 text 10 60 200 70 "6"
7 text 10 70 200 80 "7"
8 text 10 80 200 90 "8"
9 text 10 90 200 100 "9"
10 text 10 100 200 110 "10"
11 edit 10 200 200 220 "in the section"
12 user 20 400 260 428 ""
13 text 10 500 200 520 "below"
END
BLOB ICON 32701 "section icon"
icon
END
)";

// An invented handle that serves only to identify one context in the painting record.
const HDC screen = reinterpret_cast<HDC>(0x20);

// Only the horizontal edges vary between tests; the height is 24 throughout.
DGUserUpdateData drawing(Int16 left, Int16 right) {
    DGUserUpdateData d;
    d.draw_context = screen;
    d.left = left;
    d.top = 0;
    d.right = right;
    d.bottom = 24;
    return d;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const paint_call& call : painting_log())
        out.push_back(call.name);
    return out;
}

// The first call of that name; fails the test when there is none.
const paint_call& first(const std::string& name) {
    for (const paint_call& call : painting_log())
        if (call.name == name) return call;
    ADD_FAILURE() << "no " << name << " call";
    // A reference has to be returned even when nothing matched, since ADD_FAILURE does not leave
    // the function. The static object outlives the call, and its empty values make the caller's
    // comparisons fail as well.
    static const paint_call none{};
    return none;
}

// The pointers lead into the log itself, so use them before it is cleared or painted into again.
std::vector<const paint_call*> all(const std::string& name) {
    std::vector<const paint_call*> out;
    for (const paint_call& call : painting_log())
        if (call.name == name) out.push_back(&call);
    return out;
}

// Corners as x, y pairs: (16,4), (25,4) and (21,9) make a triangle pointing down, for an open
// section.
const std::vector<Int32> open_twirl = {16, 4, 25, 4, 21, 9};
// The palette's open triangle differs in one value, its right corner at x 26 instead of 25.
const std::vector<Int32> open_palette = {16, 4, 26, 4, 21, 9};
// Corners (18,2), (23,7) and (18,12) point right. Both kinds of header share this one when closed.
const std::vector<Int32> closed_triangle = {18, 2, 23, 7, 18, 12};

class section_header_test : public dialog_fixture {
protected:
    std::string resources() const override { return section_resources; }
    // The pen, brush and object count are taken after the reset and before a test paints, so they
    // are the baseline for expect_context_restored().
    void SetUp() override {
        dialog_fixture::SetUp();
        reset_painting();
        before = device_context(screen);
        objects = live_gdi_objects();
    }
    void TearDown() override {
        reset_painting();
        dialog_fixture::TearDown();
    }
    // Every brush made is deleted, and the pen and brush selected before are selected again.
    void expect_context_restored() const {
        EXPECT_EQ(live_gdi_objects(), objects) << "a brush was not deleted";
        const device_context_state after = device_context(screen);
        EXPECT_EQ(after.pen, before.pen);
        EXPECT_EQ(after.brush, before.brush);
    }

    device_context_state before{};
    Int32 objects = 0;
};

TEST_F(section_header_test, a_twirl_header_paints_its_fill_title_and_triangle_by_its_state) {
    struct twirl_case {
        const char* name;
        bool open, highlighted, disabled;
        COLORREF fill;
        std::vector<Int32> triangle;
        COLORREF triangle_fill;
    };
    // The lighter fill needs a header that is highlighted and not disabled: the last case is both,
    // and gets the plain 0xE3E7E9. A COLORREF holds blue, green, red from the high byte down, so
    // that fill is red E9, green E7, blue E3. The triangle's shape follows open alone and its
    // colour follows disabled alone.
    const std::vector<twirl_case> cases = {
        {"open, highlighted", true, true, false, 0xF4F5F6, open_twirl, 0x000000},
        {"closed, highlighted", false, true, false, 0xF4F5F6, closed_triangle, 0x000000},
        {"open, plain", true, false, false, 0xE3E7E9, open_twirl, 0x000000},
        {"closed, highlighted, disabled", false, true, true, 0xE3E7E9, closed_triangle, 0x808080},
    };
    const std::string title = "Revisions";
    for (const twirl_case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_painting_log();
        // Left is 10 rather than 0 to show that painting uses the item's own coordinates: the
        // shape must run from 0 to 310 - 10 = 300, not from 10 to 310.
        const DGUserUpdateData d = drawing(10, 310);
        Archi_dialog::paint_twirl_header(&d, c.open, c.highlighted, c.disabled, title, 0, false);

        const paint_call& shape = first("RoundRect");
        // The values are left, top, right, bottom, then the corner ellipse's width and height.
        // With corners of 24 on a height of 24 the ends are half circles.
        EXPECT_EQ(shape.values, (std::vector<Int32>{0, 0, 300, 24, 24, 24})) << "the item's own width";
        EXPECT_EQ(shape.fill, c.fill);
        EXPECT_TRUE(shape.null_pen);

        const paint_call& text = first("DrawTextExA");
        EXPECT_EQ(text.text, title);
        EXPECT_EQ(text.font, DGFontTypeToFont(16));
        EXPECT_EQ(text.background, c.fill);
        const auto grey = all("GrayStringA");
        if (c.disabled) {
            // DT_CALCRECT makes DrawTextEx work out the rectangle without drawing, so the visible
            // title of a disabled header comes from the two GrayString calls alone.
            EXPECT_EQ(text.values, (std::vector<Int32>{72, 0, 300, 14, Int32(DT_CALCRECT)}))
                << "measured only";
            // Must stop the test, as both entries are indexed below.
            ASSERT_EQ(grey.size(), 2u) << "an embossed title";
            // The measured width is 6 for each character: the 9 letters of "Revisions" give 54.
            const Int32 width = 6 * Int32(title.size());
            // The white copy goes first, one pixel right and down at (73,1), and the grey one
            // follows at (72,0). In the other order the white would cover the grey and the
            // embossed look would be lost.
            EXPECT_EQ(grey[0]->values, (std::vector<Int32>{73, 1, width, 13}));
            EXPECT_EQ(grey[0]->fill, 0xFFFFFFu);
            EXPECT_EQ(grey[1]->values, (std::vector<Int32>{72, 0, width, 13}));
            EXPECT_EQ(grey[1]->fill, 0x808080u);
            EXPECT_EQ(grey[1]->text, title);
        } else {
            // The last value is the flags: 0 here, so this call draws the title itself.
            EXPECT_EQ(text.values, (std::vector<Int32>{72, 0, 300, 14, 0}));
            EXPECT_TRUE(grey.empty());
        }

        const paint_call& triangle = first("Polygon");
        EXPECT_EQ(triangle.values, c.triangle);
        EXPECT_EQ(triangle.fill, c.triangle_fill);
        EXPECT_TRUE(all("DrawIconEx").empty()) << "no icon resource 0";
        expect_context_restored();
    }
}

TEST_F(section_header_test, the_icon_is_drawn_when_a_resource_module_holds_it) {
    struct icon_case {
        const char* name;
        Int16 icon;
        bool disabled;
        std::vector<Int32> values; // none when no icon is drawn
    };
    // The values are x, y, width, height, animation step and flags. A disabled header draws the
    // same icon in the same place with DI_MASK in place of DI_NORMAL. Id 32702 is not among the
    // resources above, so its empty list stands for no call at all.
    const std::vector<icon_case> cases = {
        {"enabled", 32701, false, {38, 2, 22, 20, 0, Int32(DI_NORMAL)}},
        {"disabled: the mask", 32701, true, {38, 2, 22, 20, 0, Int32(DI_MASK)}},
        {"no such icon", 32702, false, {}}};
    for (const icon_case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_painting_log();
        const DGUserUpdateData d = drawing(0, 200);
        Archi_dialog::paint_twirl_header(&d, true, false, c.disabled, "Layouts", c.icon, false);
        const auto icons = all("DrawIconEx");
        if (c.values.empty()) {
            EXPECT_TRUE(icons.empty());
        } else {
            ASSERT_EQ(icons.size(), 1u);
            EXPECT_EQ(icons[0]->values, c.values);
            EXPECT_EQ(icons[0]->text, std::to_string(c.icon));
            // DrawIconEx takes a brush for the background behind the icon. This header is not
            // highlighted, so the brush has the plain fill in both drawn cases.
            EXPECT_EQ(icons[0]->fill, 0xE3E7E9u) << "on the header's fill";
        }
        EXPECT_EQ(all("Polygon").size(), 1u) << "everything else is drawn";
        expect_context_restored();
    }
}

TEST_F(section_header_test, an_always_open_section_has_no_triangle_and_a_long_title_is_cut) {
    const DGUserUpdateData d = drawing(0, 200);
    // Longer than the title buffer on purpose: of 300 characters 259 are kept, which leaves one
    // byte of the 260 for the terminator.
    const std::string title(300, 'T');
    Archi_dialog::paint_twirl_header(&d, true, true, false, title, 0, true);
    // The full list of calls shows in one comparison that the last argument, true here, leaves out
    // the polygon, and that icon 0 draws nothing.
    EXPECT_EQ(names(), (std::vector<std::string>{"RoundRect", "DrawTextExA"}));
    EXPECT_EQ(first("DrawTextExA").text, std::string(259, 'T')) << "the title fits the 260-byte buffer";
    expect_context_restored();

    // The log still holds the two calls from above and must be emptied before the check that null
    // records paint nothing.
    clear_painting_log();
    Archi_dialog::paint_twirl_header(nullptr, true, true, false, title, 0, false);
    Archi_dialog::paint_palette_header(nullptr, true, true, false, title);
    EXPECT_TRUE(painting_log().empty()) << "no drawing record, nothing painted";
}

TEST_F(section_header_test, a_palette_header_is_flatter_and_squares_off_when_closed) {
    struct palette_case {
        const char* name;
        bool open, highlighted, disabled;
        COLORREF system_colour;
        COLORREF fill;
        std::vector<Int32> triangle;
    };
    // The fill starts from the system's highlight colour. A header that is highlighted and enabled
    // uses it as it is; otherwise each component loses 0x10 and stops at 0. For 0x0820FF that
    // gives 08 to 00, 20 to 10 and FF to EF, so 0x0010EF. Without the stop at 0 the low component
    // would wrap round to a bright one.
    const std::vector<palette_case> cases = {
        {"open, highlighted", true, true, false, 0xFFFFFF, 0xFFFFFF, open_palette},
        {"closed, plain: darker", false, false, false, 0xFFFFFF, 0xEFEFEF, closed_triangle},
        {"open, highlighted but disabled", true, true, true, 0xFFFFFF, 0xEFEFEF, open_palette},
        {"dark components stay at 0", true, false, false, 0x0820FF, 0x0010EF, open_palette},
    };
    for (const palette_case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_painting();
        set_system_colour(COLOR_BTNHIGHLIGHT, c.system_colour);
        const DGUserUpdateData d = drawing(0, 180);
        Archi_dialog::paint_palette_header(&d, c.open, c.highlighted, c.disabled, "Issues");

        const paint_call& shape = first("RoundRect");
        // The palette shape is 18 high although the drawing record is 24 high, so the height is
        // the painter's own and only the width comes from the item.
        EXPECT_EQ(shape.values, (std::vector<Int32>{0, 0, 180, 18, 18, 18}));
        EXPECT_EQ(shape.fill, c.fill);
        const auto squares = all("Rectangle");
        if (c.open) {
            EXPECT_TRUE(squares.empty()) << "rounded all round";
        } else {
            ASSERT_EQ(squares.size(), 1u);
            // The square-cornered rectangle covers the lower half, from 18 / 2 = 9 down to 18, in
            // the same fill. It hides the rounded lower corners of a closed header and leaves the
            // upper ones round.
            EXPECT_EQ(squares[0]->values, (std::vector<Int32>{0, 9, 180, 18}));
            EXPECT_EQ(squares[0]->fill, c.fill);
        }
        const paint_call& text = first("DrawTextExA");
        EXPECT_EQ(text.font, DGFontTypeToFont(0));
        // Only the rectangle is compared, and the flags that follow it are left out, because this
        // check serves enabled and disabled headers alike. The title keeps 30 free on each side:
        // 30 to 180 - 30 = 150.
        EXPECT_EQ(std::vector<Int32>(text.values.begin(), text.values.begin() + 4),
                  (std::vector<Int32>{30, 0, 150, 14}));
        const auto grey = all("GrayStringA");
        // Two calls for the embossed title or none. It has to stop the test, since the entries are
        // indexed next.
        ASSERT_EQ(grey.size(), c.disabled ? 2u : 0u);
        if (c.disabled) {
            // The same one-pixel offset as in the twirl header: first (31,1), then (30,0) on top.
            EXPECT_EQ((std::vector<Int32>{grey[0]->values[0], grey[0]->values[1]}),
                      (std::vector<Int32>{31, 1}));
            EXPECT_EQ((std::vector<Int32>{grey[1]->values[0], grey[1]->values[1]}),
                      (std::vector<Int32>{30, 0}));
        }
        EXPECT_EQ(first("Polygon").values, c.triangle);
        EXPECT_TRUE(all("DrawIconEx").empty());
        expect_context_restored();
    }
}

// A dialog that paints its header item on the drawing message, as the section dialogs do.
class section_dialog : public Archi_dialog {
public:
    section_dialog() : Archi_dialog(32450, false) {}
    std::string name() const override { return "sections"; }
    // The message data carries the address of the drawing record, hence the cast. Whether the
    // section is open is read from item 11's visibility, so the header agrees with what
    // toggle_section did and needs no flag of its own.
    void draw_user_item(UInt16 item, DGMessageData data) override {
        if (item != 12) return;
        paint_twirl_header(reinterpret_cast<const DGUserUpdateData*>(data), is_item_visible(11), false, false,
                           "Section", 0, false);
    }
};

class section_toggle_test : public section_header_test {
protected:
    // The dialog opens after the base set-up has taken its baseline of brushes and objects. The id
    // is read only once opening has succeeded.
    void SetUp() override {
        section_header_test::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        id = Int16(dialog.dialog_id());
    }
    void TearDown() override {
        dialog.close_modeless();
        section_header_test::TearDown();
    }
    // Entry n - 1 holds the top of item n, so tops()[0] is item 1.
    std::vector<Int16> tops() const {
        std::vector<Int16> out;
        for (Int16 n = 1; n <= 13; ++n)
            out.push_back(item(id, n).top);
        return out;
    }
    Int16 frame_height() const {
        Int16 width = 0, height = 0;
        DGGetDialogSize(id, DG_FRAME, &width, &height);
        return height;
    }

    section_dialog dialog;
    Int16 id = 0;
};

TEST_F(section_toggle_test, the_dialog_paints_its_header_through_the_drawing_record) {
    ASSERT_TRUE(DGUserPaint(id, 12));
    // The width is the item's, 260 - 20 = 240, while the height stays 24 although the item is 28
    // high.
    EXPECT_EQ(first("RoundRect").values, (std::vector<Int32>{0, 0, 240, 24, 24, 24}));
    EXPECT_EQ(first("Polygon").values, open_twirl);
    expect_context_restored();
}

TEST_F(section_toggle_test, closing_hides_the_section_moves_the_items_above_and_shrinks_the_dialog) {
    const std::vector<Int16> open_tops = tops();
    const Int16 open_height = frame_height();
    const Int32 redraws = item(id, 12).redraws;

    // The result is the signed change in height: -150 on closing, and +150 when the same call is
    // made again.
    EXPECT_EQ(dialog.toggle_section(12, 150, 2, false), -150);
    EXPECT_FALSE(item(id, 11).visible);
    std::vector<Int16> moved = open_tops;
    // Indices 0 to 10 are items 1 to 11. Item 1 goes from 10 to -140 and item 11 from 200 to 50;
    // tops may turn negative here because the frame shrinks by the same 150. Items 12 and 13 keep
    // 400 and 500.
    for (std::size_t n = 0; n < 11; ++n)
        moved[n] = Int16(moved[n] - 150);
    EXPECT_EQ(tops(), moved) << "items 1 to 11 move up; the header and what lies below stay";
    // Closing takes the header from 28 to 16 high and leaves its width alone.
    EXPECT_EQ(item(id, 12).height(), 16);
    EXPECT_EQ(item(id, 12).width(), 240);
    EXPECT_EQ(frame_height(), open_height - 150);
    // Exactly one redraw of the header for each toggle is expected here.
    EXPECT_EQ(item(id, 12).redraws, redraws + 1);

    // The arguments are those of the closing call, so the direction comes from the section's
    // present state. Opening must undo each change exactly, or errors would add up over repeated
    // toggles.
    EXPECT_EQ(dialog.toggle_section(12, 150, 2, false), 150);
    EXPECT_TRUE(item(id, 11).visible);
    EXPECT_EQ(tops(), open_tops);
    EXPECT_EQ(item(id, 12).height(), 28);
    EXPECT_EQ(frame_height(), open_height);
}

TEST_F(section_toggle_test, keeping_the_size_still_hides_shows_and_moves) {
    const std::vector<Int16> open_tops = tops();
    const Int16 open_height = frame_height();
    // With the last argument true, only the sizes stay fixed. The items still move by 150 and the
    // result still reports -150, so a caller can do its own resizing from it.
    EXPECT_EQ(dialog.toggle_section(12, 150, 2, true), -150);
    EXPECT_FALSE(item(id, 11).visible);
    EXPECT_EQ(tops()[0], open_tops[0] - 150);
    EXPECT_EQ(item(id, 12).height(), 28) << "the header keeps its size";
    EXPECT_EQ(frame_height(), open_height) << "the dialog keeps its size";

    EXPECT_EQ(dialog.toggle_section(12, 150, 2, true), 150);
    EXPECT_TRUE(item(id, 11).visible);
    EXPECT_EQ(tops(), open_tops);
}

} // namespace
