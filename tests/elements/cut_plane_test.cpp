// Section and elevation lines: their marker objects, the views they open, the cut line in their memo
// (written as coordinates, read back from the host's section coordinates), and their texts.
#include <memory>
#include <string>

#include "geometry/path.h"

#include "database/library/archi_object.h"

#include "elements/markers/archi_cut_plane.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks the wrappers for section and elevation lines against elements that the shared fixture has
// placed in the floor plan. Each call of section() or elevation() fetches a new wrapper holding
// the record as it is then, so a test that changes the stored record has to fetch again to see the
// effect. Tests that keep one wrapper do so to watch the state it holds, such as its cut line, its
// loaded flag or its modified flag.
class cut_plane_test : public element_test {
protected:
    std::unique_ptr<Archi_cut_plane> section() {
        return fetched<Archi_cut_plane>(section_a, api_cut_plane_element);
    }
    std::unique_ptr<Archi_elevation> elevation() {
        return fetched<Archi_elevation>(elevation_e, api_elevation_element);
    }
    static Archi_path line_of(std::initializer_list<Archi_point> points) {
        Archi_path path(int(points.size()));
        for (const Archi_point& p : points)
            path.add_point(p, -1, false);
        return path;
    }
};

TEST_F(cut_plane_test, a_section_shows_its_start_and_end_markers_and_an_elevation_its_middle_one) {
    auto s = section();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->start_marker_shown());
    EXPECT_TRUE(s->end_marker_shown());
    // The marker getters hand over elements that the caller must delete, hence the owning
    // pointers. A marker that is not there comes back as null.
    std::unique_ptr<Archi_element> start(s->start_marker()), end(s->end_marker()), middle(s->middle_marker());
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->get_guid(), fixture::fixture_guid(object_1));
    EXPECT_EQ(end->get_guid(), fixture::fixture_guid(object_2));
    EXPECT_EQ(middle, nullptr) << "index 0 names no object";

    auto e = elevation();
    ASSERT_NE(e, nullptr);
    EXPECT_NE(Archi_cut_plane::cast(e.get()), nullptr) << "an elevation is a cut plane";
    EXPECT_EQ(Archi_elevation::cast(s.get()), nullptr);
    std::unique_ptr<Archi_element> marker(e->middle_marker());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->get_guid(), fixture::fixture_guid(object_2));
    // A marker number out of range gives null as well, not just an index of 0.
    EXPECT_EQ(std::unique_ptr<Archi_element>(e->marker(99)), nullptr);
}

TEST_F(cut_plane_test, each_line_names_the_view_it_opens) {
    API_DatabaseInfo record;
    // The caller's record is filled as well as returned, so it can still be read after the
    // temporary wrapper is gone.
    EXPECT_EQ(section()->view_database_record(record).type_code, API_SectionDatabase);
    EXPECT_EQ(record.database_id, section_id);
    EXPECT_EQ(elevation()->view_database_record(record).type_code, API_ElevationDatabase);
    EXPECT_EQ(record.database_id, elevation_id);
    EXPECT_TRUE(elevation()->is_view_database(record));
    record.id_head = 77;
    EXPECT_TRUE(elevation()->is_view_database(record)) << "the id's first two bytes are the host's";
    // The record still has the elevation type from the earlier call and just its id is changed.
    // That it now matches the section shows that the id decides and the type is not compared.
    record.database_id = section_id;
    EXPECT_FALSE(elevation()->is_view_database(record));
    EXPECT_TRUE(section()->is_view_database(record));
}

TEST_F(cut_plane_test, the_drawing_database_finds_the_line_of_the_view_in_front) {
    struct view_case {
        const char* caption;
        Int32 type, id;
        std::size_t points;
        Archi_point first;
    };
    // Each row gives the window in front and what its line must look like: three points from the
    // origin for the section, two points from (0, -5) for the elevation.
    const view_case cases[] = {
        {"a section window", API_SectionDatabase, section_id, 3, {0, 0, 0}},
        {"an elevation window", API_ElevationDatabase, elevation_id, 2, {0, -5, 0}},
    };
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.caption);
        make_current(c.type, c.id);
        // The lines lie in the floor plan and not in the view, so the search has to look outside
        // the current database and then restore it, which the last check of the loop confirms.
        std::unique_ptr<Archi_path> path(plan().find_view_cut_plane());
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(std::size_t(path->point_count()), c.points);
        EXPECT_EQ(static_cast<const Archi_point&>(path->get_point(0)), c.first);
        EXPECT_EQ(project().current_database.database_id, c.id) << "the view is current again";
    }
    // With the flag at 0 the path runs the other way, so its first point is the far end of the
    // stored line, (10, 5) in place of (0, 0).
    host::put_field(stored(1, plan_id, section_a), offsetof(API_CutPlaneType, direction_flag), UInt8(0));
    make_current(API_SectionDatabase, section_id);
    std::unique_ptr<Archi_path> reversed(plan().find_view_cut_plane());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(static_cast<const Archi_point&>(reversed->get_point(0)), Archi_point(10, 5, 0));
    // With the floor plan in front there is no view to find a line for, and the result is null.
    make_current(1, plan_id);
    EXPECT_EQ(std::unique_ptr<Archi_path>(plan().find_view_cut_plane()), nullptr);
}

TEST_F(cut_plane_test, the_cut_line_is_read_once_handed_out_as_a_copy_and_read_again_after_a_load) {
    auto s = section();
    // The calls are cleared after the section is fetched, so the counts below cover just what
    // path() and load() cause.
    clear_calls();
    std::unique_ptr<Archi_path> path(s->path());
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->is_closed());
    ASSERT_EQ(path->point_count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(path->get_point(i).get_arc_angle(), 0.0);
    // Emptying the returned path must not touch the one kept in the wrapper; the second call then
    // answers from there without another memo request.
    path->clear();
    std::unique_ptr<Archi_path> again(s->path());
    EXPECT_EQ(again->point_count(), 3) << "the caller's copy is its own";
    EXPECT_EQ(calls_of("element_get_memo"), 1u);
    // load() drops the loaded state, so the next path() asks the host again and the count goes
    // from 1 to 2.
    ASSERT_TRUE(s->load());
    EXPECT_FALSE(s->is_loaded());
    std::unique_ptr<Archi_path>(s->path());
    EXPECT_EQ(calls_of("element_get_memo"), 2u);
}

TEST_F(cut_plane_test, a_count_of_zero_reads_nothing) {
    // The count is changed in the stored record before the fetch, so the wrapper starts out with
    // zero points and path() gives null.
    host::put_field(stored(1, plan_id, section_a), offsetof(API_CutPlaneType, point_count), UInt16(0));
    auto s = section();
    EXPECT_EQ(s->path(), nullptr);
    // The wrapper is marked as loaded before the direct call. A count of 0 must be refused with
    // false and leave the wrapper without a cut line.
    s->set_loaded(true);
    API_ElementMemo memo{};
    EXPECT_FALSE(s->read_cut_line(0, memo));
    EXPECT_FALSE(s->has_cut_line()) << "unchanged";
}

TEST_F(cut_plane_test, a_new_line_is_created_with_its_points_and_read_back) {
    Archi_cut_plane line;
    line.set_path(line_of({{1, 1, 0}, {4, 1, 0}, {4, 7, 2}}));
    ASSERT_TRUE(line.create(&plan()));
    EXPECT_EQ(line.kind_part().point_count, 3);
    const host::element_model* created = floor_plan().find(to_gs_guid(line.get_guid()));
    ASSERT_NE(created, nullptr);
    // Three points take exactly three coordinates. The boundary of a detail is laid out
    // differently: a square with four corners takes six.
    EXPECT_EQ(created->memo.at(0).size(), 3 * sizeof(API_Coord2D)) << "from entry 0, no closing point";
    // The line is fetched as a new element, so the path is read from the host and not taken from
    // the wrapper that wrote it. The cast result points into made, which must stay alive while it
    // is used.
    std::unique_ptr<Archi_element> made(plan().element_by_guid(line.get_guid(), api_cut_plane_element));
    std::unique_ptr<Archi_path> path(Archi_cut_plane::cast(made.get())->path());
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->point_count(), 3);
    EXPECT_EQ(static_cast<const Archi_point&>(path->get_point(2)), Archi_point(4, 7, 0)) << "z is dropped";
}

TEST_F(cut_plane_test, the_depth_is_the_far_limit_less_the_near_one_when_limited) {
    auto s = section();
    // The -1 shows that a failing height leaves the caller's variable as it was.
    double depth = -1.0;
    EXPECT_FALSE(s->height(depth));
    EXPECT_EQ(depth, -1.0);
    host::element_model& e = stored(1, plan_id, section_a);
    host::put_field(e, offsetof(API_CutPlaneType, depth_limited), UInt8(1));
    host::put_field(e, offsetof(API_CutPlaneType, near_depth), 1.0);
    host::put_field(e, offsetof(API_CutPlaneType, far_depth), 4.5);
    // A new section is fetched because s still holds the record from before the change. The depth
    // is 4.5 less 1.0, which is 3.5.
    ASSERT_TRUE(section()->height(depth));
    EXPECT_DOUBLE_EQ(depth, 3.5);
}

TEST_F(cut_plane_test, texts_keep_255_characters_and_a_nul) {
    auto s = section();
    // Of the 300 characters 255 are kept, and the element at index 255 is the closing nul, so the
    // text stays terminated after the cut.
    s->set_text_1(GS::UniString(std::u16string(300, u'x')));
    EXPECT_EQ(std::u16string(s->kind_part().text_1), std::u16string(255, u'x'));
    EXPECT_EQ(s->kind_part().text_1[255], u'\0');
    s->set_text_2(GS::UniString(u"A-A"));
    EXPECT_EQ(std::u16string(s->kind_part().text_2), u"A-A");
    EXPECT_FALSE(s->is_modified()) << "texts do not mark the line modified";
}

TEST_F(cut_plane_test, pens_and_the_line_type_by_their_signed_index) {
    auto s = section();
    const Archi_attribute* pen = cached_attribute(5, api_pen_attribute);
    ASSERT_NE(pen, nullptr);
    // Replacing with a pen sets the pens of the line at once, checked here on pen_1 and pen_4, and
    // marks it modified, unlike the text setters.
    s->replace_attribute(pen);
    EXPECT_EQ(s->kind_part().pen_1, 5);
    EXPECT_EQ(s->kind_part().pen_4, 5);
    EXPECT_TRUE(s->uses_attribute(pen));
    EXPECT_TRUE(s->is_modified());
    const Archi_attribute* dashed = cached_attribute(2, api_line_type_attribute);
    // Checked before the replacement as well, so the later true cannot come from a line type that
    // was already there.
    EXPECT_FALSE(s->uses_line_type(*dashed));
    s->replace_line_type(*dashed);
    EXPECT_TRUE(s->uses_line_type(*dashed));
}

} // namespace
