// Placed drawings: the drawing link asked of the host on every call ('GDLN'), the placement, and the
// boundary mapped back into the source view.
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host_calls/element_memo.h"

#include "geometry/polygon.h"

#include "elements/markers/archi_placed_drawing.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks what a placed drawing answers about its link, title texts and boundary, using a host
// project whose current database is a layout. Tests edit the stored element through stored_drawing
// and fetch a drawing from it with drawing. Link questions reach the host at call time, so a
// change to the stored link shows even in a drawing fetched before it. Counted host calls and
// injected faults show when the host is asked and what comes back when it refuses.
class placed_drawing_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        // The pair 5 and layout_id has to match the one in stored_drawing, or a test would edit
        // one element and fetch another.
        make_current(5, layout_id);
    }
    std::unique_ptr<Archi_placed_drawing> drawing(UInt32 number) {
        return fetched<Archi_placed_drawing>(number, api_placed_drawing_element);
    }
    // Gives a reference into the host's own model, so an edit stays for the rest of the test and
    // is seen by later fetches.
    static host::element_model& stored_drawing(UInt32 number) { return stored(5, layout_id, number); }
};

TEST_F(placed_drawing_test, the_link_of_a_view_of_this_project) {
    auto d = drawing(drawing_internal);
    ASSERT_NE(d, nullptr);
    // Taken after the fetch, so the comparison at the end covers just the link and title calls
    // between them.
    const Int64 live = BMLiveBlockCount();
    EXPECT_EQ(d->link_guid(), fixture::fixture_guid(viewed_item));
    EXPECT_EQ(d->link_type(), 1);
    EXPECT_EQ(d->link_path(), "");
    EXPECT_EQ(d->link_location(), nullptr);
    EXPECT_FALSE(d->link_flag());
    EXPECT_EQ(d->link_value(), 0);
    EXPECT_EQ(d->title_text_1(), "Ground Floor") << "the link's title";
    EXPECT_EQ(BMLiveBlockCount(), live) << "the host's memory went back each time";
}

TEST_F(placed_drawing_test, the_link_of_a_view_of_another_file_names_the_file) {
    auto d = drawing(drawing_external);
    EXPECT_EQ(d->link_guid(), fixture::fixture_guid(other_item));
    EXPECT_EQ(d->link_type(), 2);
    EXPECT_EQ(d->link_path(), other_file);
    const std::unique_ptr<IO::Location> location = d->link_location();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(*location, IO::Location(other_file.c_str()));
    // The stored path is now 301 characters, one backslash and 300 letters. The drawing fetched
    // earlier sees the change and answers the first 255 characters' worth.
    stored_drawing(drawing_external).drawing_link->file_path = "\\" + std::string(300, 'p');
    EXPECT_EQ(d->link_path().size(), 255u) << "the path buffer's length";
}

TEST_F(placed_drawing_test, a_refused_link_answers_the_neutral_values) {
    for (const bool injected : {false, true}) {
        SCOPED_TRACE(injected ? "the request fails" : "the drawing shows nothing");
        // The fetch comes before the fault is set, so it is the link request that fails and not
        // the reading of the element.
        auto d = drawing(injected ? drawing_internal : drawing_plain);
        if (injected) host::state().fail("database_request", APIERR_GENERAL);
        EXPECT_EQ(d->link_guid(), API_Guid{});
        EXPECT_EQ(d->link_type(), 0);
        EXPECT_EQ(d->link_path(), "");
        EXPECT_EQ(d->link_location(), nullptr);
        EXPECT_FALSE(d->link_flag());
        EXPECT_EQ(d->link_value(), 0);
        EXPECT_EQ(d->title_text_1(), "") << "its own text, which is empty";
        host::state().clear_faults();
    }
}

TEST_F(placed_drawing_test, its_own_title_text_is_answered_without_asking_the_host) {
    host::element_model& e = stored_drawing(drawing_internal);
    char title[256] = "Plan 1:100";
    host::put_field(e, offsetof(API_DrawingType, title_1), title);
    // The mode decides where the first title comes from: with the own-title mode the stored text
    // is answered, otherwise the link's title is asked for.
    host::put_field(e, offsetof(API_DrawingType, title_1_mode), api_drawing_own_title);
    auto d = drawing(drawing_internal);
    clear_calls();
    EXPECT_EQ(d->title_text_1(), "Plan 1:100");
    EXPECT_EQ(calls_of("database_request"), 0u);
    EXPECT_EQ(d->title_text_2(), "") << "the second asks for the link";
    // The count runs on from clear_calls, so this one request belongs to title_text_2 alone.
    EXPECT_EQ(calls_of("database_request"), 1u);
}

TEST_F(placed_drawing_test, the_boundary_maps_back_into_the_source_view) {
    struct mapping_case {
        const char* caption;
        double x, y, angle, factor_1, factor_2;
        Archi_point layout_point, source_point;
    };
    // One layout unit is 1 / (0.5 * 0.1) = 20 units in the source view, because both scale factors
    // divide the length.
    const double s = 1.0 / (0.5 * 0.1);
    // The mapping subtracts the position, turns back by the angle and divides by both factors. In
    // the first case (11, 5) less (10, 5) is (1, 0), which becomes (20, 0). In the quarter turn
    // (0, 1) turns back to (1, 0) before it is scaled.
    const mapping_case cases[] = {
        {"a move and a scale", 10, 5, 0.0, 0.5, 0.1, {11, 5, 0}, {20, 0, 0}},
        {"a quarter turn", 10, 5, std::numbers::pi / 2, 0.5, 0.1, {10, 6, 0}, {s, 0, 0}},
        {"a half turn", 0, 0, std::numbers::pi, 1.0, 1.0, {2, 1, 0}, {-2, -1, 0}},
    };
    for (const mapping_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::element_model& e = stored_drawing(drawing_internal);
        host::put_field(e, offsetof(API_DrawingType, position_x), c.x);
        host::put_field(e, offsetof(API_DrawingType, position_y), c.y);
        host::put_field(e, offsetof(API_DrawingType, angle), c.angle);
        host::put_field(e, offsetof(API_DrawingType, scale_factor_1), c.factor_1);
        host::put_field(e, offsetof(API_DrawingType, scale_factor_2), c.factor_2);
        // The first vertex carries the case being checked; the other two just complete a contour
        // of three points.
        host::put_polygon(e, offsetof(API_DrawingType, boundary),
                          {{{c.layout_point.x(), c.layout_point.y(), 0.0}, {50, 50, 0.0}, {50, 60, 0.0}}});
        auto d = drawing(drawing_internal);
        EXPECT_EQ(d->get_position(), Archi_point(c.x, c.y, 0));
        Archi_polygon source;
        ASSERT_TRUE(d->source_boundary(source));
        ASSERT_EQ(source.point_count(0), 3);
        // The cast compares the vertex as a plain point, leaving out its arc angle and id.
        EXPECT_EQ(static_cast<const Archi_point&>(source.get_point(0)), c.source_point);
    }
}

TEST_F(placed_drawing_test, no_boundary_or_a_zero_scale_factor_maps_to_an_empty_polygon) {
    // The target starts with a point in it, so an empty result shows that a refused mapping clears
    // what the caller passed in.
    Archi_polygon source = Archi_polygon(false, 1);
    source.add_point(Archi_point(1, 1, 0), -1, false);
    EXPECT_FALSE(drawing(drawing_plain)->source_boundary(source)) << "no boundary";
    EXPECT_FALSE(source.has_points());
    for (const std::size_t factor :
         {offsetof(API_DrawingType, scale_factor_1), offsetof(API_DrawingType, scale_factor_2)}) {
        SCOPED_TRACE(factor);
        host::put_field(stored_drawing(drawing_internal), factor, 0.0);
        source.add_point(Archi_point(1, 1, 0), -1, false);
        EXPECT_FALSE(drawing(drawing_internal)->source_boundary(source));
        EXPECT_FALSE(source.has_points());
    }
}

TEST_F(placed_drawing_test, a_copy_reads_its_boundary_again_and_a_store_passes_only_the_callers_memo) {
    auto d = drawing(drawing_internal);
    // Loads the original's boundary before the copy is made, so the copy has a loaded state that
    // it must not take over.
    ASSERT_NE(d->polygon(), nullptr);
    Archi_placed_drawing copy(*d);
    EXPECT_FALSE(copy.is_loaded());
    clear_calls();
    ASSERT_NE(copy.polygon(), nullptr);
    EXPECT_EQ(calls_of("element_get_memo"), 1u);

    // The drawing makes no memo: one whose header says it has a memo is stored only with the caller's.
    clear_calls();
    // The store is refused before any change request reaches the host, so the stored boundary
    // cannot be lost by it.
    EXPECT_FALSE(d->store(nullptr, nullptr));
    EXPECT_EQ(calls_of("element_change_list"), 0u);
    host_calls::element_memo memo;
    ASSERT_TRUE(d->get_memo(*memo));
    EXPECT_TRUE(d->store(nullptr, memo.get()));
    // The memo still belongs to the caller after the store and is released here.
    memo.dispose();
    EXPECT_EQ(stored_drawing(drawing_internal).memo.count(0), 1u);
    EXPECT_EQ(d->get_scale_factor_1(), 0.5);
    EXPECT_EQ(d->get_scale_factor_2(), 0.1);
}

TEST_F(placed_drawing_test, a_linked_object_below_index_one_is_not_asked_for) {
    auto d = drawing(drawing_internal);
    // Drops the element_get calls made by the fetch, so the zero below speaks for linked_object
    // alone.
    clear_calls();
    EXPECT_EQ(d->linked_object(), nullptr);
    EXPECT_EQ(calls_of("element_get"), 0u);
}

} // namespace
