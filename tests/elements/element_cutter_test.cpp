// Cutting a hatch along a straight line into the pieces on either side, holes included.
#include <cmath>
#include <memory>

#include "geometry/rect.h"

#include "elements/groups/archi_elem_cutter.h"
#include "elements/polygons/archi_hatch.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Cuts a 4 x 4 hatch with a 2 x 2 hole along straight paths and checks the pieces on both sides,
// then checks the order in which crossings are sorted. The calls follow one sequence: set_element,
// set_cut_path, then count_pieces or new_piece. Setting a path only drops earlier results; the
// crossings are there once the pieces have been counted. The fixture holds the hatch and a cutter
// obtained from it, and each test picks its own path. side_1 lies to the right of the path's
// direction and side_2 to the left.
enum : UInt32 { square_hatch = 71, plain_hatch = 72 };

class element_cutter_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        host::element_model square = element(api_hatch_element, square_hatch);
        // The hole runs the same way as the outline: the cutter turns its copies itself.
        host::put_polygon(square, offsetof(API_HatchType, polygon),
                          {rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)});
        // The element has to be in the floor plan before fetched looks it up there by GUID.
        floor_plan().add(square);
        hatch = fetched<Archi_hatch>(square_hatch, api_hatch_element);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers without checking them.
        ASSERT_NE(hatch, nullptr);
        cutter.reset(static_cast<Archi_hatch_cutter*>(hatch->new_cutter()));
        ASSERT_NE(cutter, nullptr);
    }

    // Members are destroyed in reverse order, so the cutter goes before the hatch it was given by
    // plain pointer.
    std::unique_ptr<Archi_hatch> hatch;
    std::unique_ptr<Archi_hatch_cutter> cutter;
};

TEST_F(element_cutter_test, a_line_through_a_square_with_a_hole_gives_one_u_shaped_piece_each_side) {
    // The path runs along y = 2 towards greater x. It meets the outline at x = 0 and 4 and the
    // hole at x = 1 and 3, which makes the four crossings.
    const Archi_line_cut_path line({-1, 2, 0}, {5, 2, 0});
    ASSERT_TRUE(cutter->set_element(hatch.get()));
    cutter->set_cut_path(&line);
    ASSERT_EQ(cutter->count_pieces(side_1), 1);
    ASSERT_EQ(cutter->count_pieces(side_2), 1);
    EXPECT_EQ(cutter->cut_points().size(), 4u) << "two crossings with the outline, two with the hole";

    struct side_case {
        Archi_side side;
        double y_min, y_max;
    };
    // The lower piece runs (0,0) (4,0) (4,2) (3,2) (3,1) (1,1) (1,2) (0,2): eight corners, with
    // the notch left by the hole as part of the outline. Its area is 4 * 2 less 2 * 1, which is 6.
    // The upper piece mirrors it.
    for (const side_case& c : {side_case{side_1, 0, 2}, side_case{side_2, 2, 4}}) {
        SCOPED_TRACE(int(c.side));
        // new_piece hands over a new element that the caller must delete, hence the unique_ptr.
        const std::unique_ptr<Archi_element> made(cutter->new_piece(c.side, 0));
        auto* piece = Archi_hatch::cast(made.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->get_index(), 0) << "a new hatch, not stored";
        EXPECT_EQ(piece->get_guid(), API_Guid{});
        Archi_polygon* outline = piece->polygon();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->point_count(0), 8) << "the half square less the half hole";
        EXPECT_EQ(outline->hole_count(), 0) << "the cut hole enters through the walks only";
        const Archi_rect box = outline->bounding_rect();
        EXPECT_NEAR(box.get_min(Archi_axis::y), c.y_min, 1e-9);
        EXPECT_NEAR(box.get_max(Archi_axis::y), c.y_max, 1e-9);
        EXPECT_NEAR(std::fabs(outline->area(0)), 8.0 - 2.0, 1e-9);
    }
    // A side other than the two real ones counts no pieces. new_piece answers null for such a
    // side, and also for an index at or past the count, here 1 of 1.
    EXPECT_EQ(cutter->count_pieces(Archi_side(3)), 0);
    EXPECT_EQ(cutter->new_piece(side_none, 0), nullptr);
    EXPECT_EQ(cutter->new_piece(side_1, 1), nullptr);
}

TEST_F(element_cutter_test, a_line_beside_the_hatch_leaves_it_whole_on_its_side_with_its_hole) {
    const Archi_line_cut_path line({-1, 9, 0}, {5, 9, 0}); // the square lies right of it
    ASSERT_TRUE(cutter->set_element(hatch.get()));
    cutter->set_cut_path(&line);
    ASSERT_EQ(cutter->count_pieces(side_1), 1);
    EXPECT_EQ(cutter->count_pieces(side_2), 0);
    const std::unique_ptr<Archi_element> made(cutter->new_piece(side_1, 0));
    Archi_polygon* outline = Archi_hatch::cast(made.get())->polygon();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->point_count(0), 4);
    EXPECT_EQ(outline->hole_count(), 1) << "the uncut hole is put back into its piece";

    // The first result is still alive, so different addresses prove two separate objects. Taking a
    // piece does not use it up: the second one has the full outline as well.
    const std::unique_ptr<Archi_element> again(cutter->new_piece(side_1, 0));
    EXPECT_NE(again.get(), made.get());
    EXPECT_EQ(Archi_hatch::cast(again.get())->polygon()->point_count(0), 4);
}

TEST_F(element_cutter_test, a_new_path_discards_the_pieces_and_a_plane_cuts_along_its_trace) {
    const Archi_line_cut_path beside({-1, 9, 0}, {5, 9, 0});
    ASSERT_TRUE(cutter->set_element(hatch.get()));
    cutter->set_cut_path(&beside);
    ASSERT_EQ(cutter->count_pieces(side_1), 1);
    // A vertical plane through x = 2, seen from the plan: its trace runs along y.
    const Archi_line_cut_path trace(Archi_plane({2, 0, 0}, {2, 5, 0}, 2));
    cutter->set_cut_path(&trace);
    EXPECT_TRUE(cutter->cut_points().empty()) << "set_cut_path discards the crossings";
    // A path beside the square gives side_2 nothing, so a piece on each side can only come from a
    // fresh computation with the new path. The crossings lie at y = 0, 1, 3 and 4.
    EXPECT_EQ(cutter->count_pieces(side_1), 1);
    EXPECT_EQ(cutter->count_pieces(side_2), 1);
    EXPECT_EQ(cutter->cut_points().size(), 4u);
}

TEST_F(element_cutter_test, only_a_hatch_can_be_cut) {
    std::unique_ptr<Archi_element> slab(
        plan().element_by_guid(fixture::fixture_guid(slab_1), api_slab_element));
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->new_cutter(), nullptr);
    // The refusal leaves the cutter without an element, so new_piece has nothing to cut and
    // answers null.
    EXPECT_FALSE(cutter->set_element(slab.get()));
    EXPECT_EQ(cutter->new_piece(side_1, 0), nullptr) << "no hatch, no piece";
}

TEST(cut_point_order, crossings_sort_along_the_path_with_ties_by_contour_then_greater_side) {
    // key and offset give the place along the path, tie the place on the contour; they are
    // compared in that order, with side last. The first case shows that the key outweighs the
    // offset: (0, 5) comes before (1, 0).
    auto point = [](UInt32 key, double offset, UInt32 tie, UInt32 side) {
        cut_point p;
        p.on_path.third_index = key;
        p.on_path.offset = offset;
        p.on_contour.third_index = tie;
        p.side = side;
        return p;
    };
    struct order_case {
        const char* caption;
        cut_point a, b;
        bool a_first;
    };
    const order_case cases[] = {
        {"smaller key first", point(0, 5, 0, 0), point(1, 0, 0, 0), true},
        {"same key: smaller offset", point(0, 1, 0, 0), point(0, 2, 0, 0), true},
        {"same place: smaller contour tie-break", point(0, 1, 1, 0), point(0, 1 + 1e-7, 2, 0), true},
        {"same place, same tie: greater side first", point(0, 1, 1, 1), point(0, 1, 1, 2), false},
        {"equal in every way: not before", point(0, 1, 1, 2), point(0, 1, 1, 2), false},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Two equal crossings must answer false, because a standard sort needs a strict order.
        EXPECT_EQ(cut_point_less(c.a, c.b), c.a_first);
    }
}

} // namespace
