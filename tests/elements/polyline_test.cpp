// Polylines and splines: the path read from a memo (closed or open, trailing repeats dropped, arcs in
// order, counts held to the handles), written back, stored through the host, and the spline's pens,
// line type and borrowed memo.
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/rect.h"

#include "elements/lines/archi_polyline.h"

#include "host/project/line_shapes.h"
#include "host/project/project_file.h"

#include "tests/elements/drafting_fixture.h"
#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks polylines and splines at two levels. A probe with no host behind it reads and writes
// hand-made memos, which fixes the rules for closing, repeats, arcs and counts. The fixture then
// stores one polyline and one spline in the floor plan, and tests fetch, change and store them and
// look at the element the host ends up with. The two kinds differ in their memo: a polyline builds
// its own from its path, while a spline passes the host's data back unread. The last test covers
// the project file reader that supplies such elements.
constexpr UInt32 outline_path = 95, curve = 96;

// A polyline memo that is simply loaded.
class probe final : public Archi_polyline_memo {
public:
    // Loaded from the start, so path() answers at once; set_loaded can still change it.
    probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
    // Gives the path as it stands, without the loading step, so a refused read can be seen to have
    // left it empty.
    const Archi_path& shape() const { return polyline_path; }
};

class polyline_test : public drafting_test {
protected:
    void SetUp() override {
        drafting_test::SetUp();
        host::element_model e = element(api_polyline_element, outline_path);
        // A closed path of three vertices. The 0.5 belongs to the edge that starts at (4, 0) and
        // ends at (4, 2).
        host::put_polyline(e, {{0, 0, 0}, {4, 0, 0.5}, {4, 2, 0}}, true);
        host::put_field(e, offsetof(API_PolyLineType, line_type), Int16(2));
        add(e);
        host::element_model s = element(api_spline_element, curve);
        s.memo[0] = std::vector<UInt8>(48, 0x11); // the host's own spline data
        host::put_field(s, offsetof(API_SplineType, pen), Int16(3));
        host::put_field(s, offsetof(API_SplineType, pen_2), Int16(4));
        host::put_field(s, offsetof(API_SplineType, line_type), Int16(1));
        add(s);
    }
};

TEST_F(polyline_test, paths_read_from_memos) {
    // One memo with its announced counts and the path expected from it. For a refused read the
    // closed flag and the angles are not looked at.
    struct read_case {
        const char* caption;
        std::vector<API_Coord2D> coords; // from entry 1
        std::vector<API_PolyArc> arcs;
        Int32 count, contours, arc_count; // the summary's; count -1: the coordinates given
        bool read;
        int points;
        bool closed;
        // The coordinate count after the read, which lowers it when trailing repeats are dropped:
        // 3 becomes 2 when the last coordinate repeats the one before it. An announced count of
        // 400 stays 400, although the handle holds 4.
        Int32 count_after;
        std::vector<double> arc_angles; // by vertex, when read
    };
    // clang-format off
    const read_case cases[] = {
        {"a closed square of three points", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {}, -1, 1, 0, true, 3, true, 4,
         {0, 0, 0}},
        {"a trailing repeat at 6 decimals is dropped",
         {{0, 0}, {5, 0}, {5, 0.0000001}}, {}, -1, 1, 0, true, 2, false, 2, {0, 0}},
        {"first and last differing by 1e-9 are not closed",
         {{0, 0}, {5, 0}, {0, 0.000000001}}, {}, -1, 1, 0, true, 3, false, 3, {0, 0, 0}},
        {"passing the first point half-way leaves coordinates over",
         {{0, 0}, {1, 0}, {0, 0}, {2, 2}, {0, 0}}, {}, -1, 1, 0, false, 0, false, 5, {}},
        {"a single coordinate", {{1, 1}}, {}, -1, 1, 0, false, 0, false, 1, {}},
        {"coordinates that all repeat the first", {{1, 1}, {1, 1}, {1, 1}}, {}, -1, 1, 0, false, 0, false, 1, {}},
        {"no sub-polygon", {{0, 0}, {1, 0}}, {}, -1, 0, 0, false, 0, false, 2, {}},
        {"arcs in order", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, 2, 0.5}, {3, 4, 0.25}}, -1, 1, 2, true, 4, false, 4,
         {0.5, 0, 0.25, 0}},
        {"an arc already passed blocks the ones after it",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{2, 3, 0.5}, {1, 2, 0.25}, {3, 4, 0.75}}, -1, 1, 3, true, 4, false, 4,
         {0, 0.5, 0, 0}},
        {"more arcs announced than held", {{0, 0}, {1, 0}, {2, 0}}, {{1, 2, 0.5}}, -1, 1, 40, true, 3, false, 3,
         {0.5, 0, 0}},
        {"more coordinates announced than held", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {}, 400, 1, 0, true, 3, true,
         400, {0, 0, 0}},
        {"more sub-polygons announced than the coordinates fill", {{0, 0}, {1, 0}, {2, 0}}, {}, -1, 3, 0, false, 0,
         false, 3, {}},
    };
    // clang-format on
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        memo.coordinates(c.coords).arcs(c.arcs);
        // A count of -1 stands for the number of coordinates given; another value announces more
        // than the handle holds.
        API_PolygonSummary summary =
            summary_of(c.count < 0 ? Int32(c.coords.size()) : c.count, c.contours, c.arc_count);
        // A new probe for each case, so that a refused read shows 0 points and not the path of the
        // case before.
        probe p;
        EXPECT_EQ(p.read_path(summary, memo.memo), c.read);
        EXPECT_EQ(summary.coordinate_count, c.count_after);
        // Has to stop the test on a mismatch, because the loop below indexes both the path and the
        // expected angles by this count.
        ASSERT_EQ(p.shape().point_count(), c.points);
        if (!c.read) continue;
        EXPECT_EQ(p.shape().is_closed(), c.closed);
        for (int i = 0; i < c.points; ++i)
            EXPECT_DOUBLE_EQ(p.shape().get_point(i).get_arc_angle(), c.arc_angles[std::size_t(i)])
                << "vertex " << i;
    }
}

TEST_F(polyline_test, a_memo_without_handles_reads_nothing_and_z_values_come_from_their_handle) {
    API_ElementMemo none{};
    API_PolygonSummary summary = summary_of(4, 1, 2);
    probe p;
    // The summary announces four coordinates, but the null handles decide and the read is refused.
    EXPECT_FALSE(p.read_path(summary, none));
    stand_in_memo with_z;
    // Entry 0 is blank, so the two z values go to vertices 0 and 1, and vertex 2 gets 0.
    with_z.coordinates({{0, 0}, {1, 0}, {1, 1}}).z_values({0, 5, 6});
    summary = summary_of(3, 1, 0);
    ASSERT_TRUE(p.read_path(summary, with_z.memo));
    EXPECT_DOUBLE_EQ(p.shape().get_point(0).z(), 5);
    EXPECT_DOUBLE_EQ(p.shape().get_point(2).z(), 0) << "past the z handle";
}

TEST_F(polyline_test, a_closed_path_writes_its_first_point_again_and_arcs_as_counted) {
    probe p;
    p.set_path(Archi_path({Archi_point(0, 0, 1), Archi_point(10, 0, 2), Archi_point(10, 10, 3)}, true));
    p.set_loaded(true);
    // The path is edited in a copy and handed back with set_path.
    Archi_path arcs = *p.path();
    arcs.get_point(0) = Archi_path_point(Archi_point(0, 0, 1), 0.0000001, 0);
    arcs.get_point(1) = Archi_path_point(Archi_point(10, 0, 2), 0.5, 0);
    p.set_path(arcs);

    stand_in_memo out;
    // Wrong counts to begin with, so the values checked below must come from the write.
    API_PolygonSummary summary = summary_of(9, 9, 9);
    ASSERT_TRUE(p.write_path(summary, out.memo, true, true));
    EXPECT_EQ(summary.coordinate_count, 4);
    EXPECT_EQ(summary.contour_count, 1);
    EXPECT_EQ(summary.arc_count, 1) << "an angle of 0.0000001 is no arc";
    const auto coords = stand_in_memo::entries_of<API_Coord2D>(out.memo.coords);
    ASSERT_EQ(coords.size(), 5u);
    EXPECT_DOUBLE_EQ(coords[4].x, 0.0);
    // Three points and the repeated first one make four coordinates, and the single contour ends
    // at the fourth.
    EXPECT_EQ(stand_in_memo::entries_of<Int32>(out.memo.polygon_ends), (std::vector<Int32>{0, 4}));
    // Entry 0 is the highest id, 3. The closing coordinate takes the first point's id again, and
    // in the next check its z of 1 as well.
    EXPECT_EQ(stand_in_memo::entries_of<Int32>(out.memo.vertex_ids), (std::vector<Int32>{3, 1, 2, 3, 1}));
    EXPECT_EQ(stand_in_memo::entries_of<double>(out.memo.z_values), (std::vector<double>{0, 1, 2, 3, 1}));
    const auto arc_entries = stand_in_memo::entries_of<API_PolyArc>(out.memo.polygon_arcs);
    ASSERT_EQ(arc_entries.size(), 1u);
    // The arc starts at vertex index 1, which is coordinate 2; the angle at vertex 0 was too small
    // to make a record.
    EXPECT_EQ(arc_entries[0].begin_index, 2);
    EXPECT_EQ(arc_entries[0].end_index, 3);

    probe again;
    ASSERT_TRUE(again.read_path(summary, out.memo));
    EXPECT_EQ(again.shape().point_count(), 3);
    EXPECT_TRUE(again.shape().is_closed());

    // A path without points is refused before any handle is made.
    probe empty;
    stand_in_memo nothing;
    EXPECT_FALSE(empty.write_path(summary, nothing.memo, false, false));
    EXPECT_EQ(nothing.memo.coords, nullptr);
}

TEST_F(polyline_test, a_stored_polyline_reads_its_path_and_stores_it_without_ids_or_z) {
    auto line = fetched<Archi_polyline>(outline_path, api_polyline_element);
    ASSERT_NE(line, nullptr);
    Archi_point centre;
    ASSERT_TRUE(line->centre(centre));
    EXPECT_EQ(centre, line->path()->bounding_rect().centre()) << "the arc edge's own rectangle counts";
    // The corners alone would give a centre at x = 2. The arc bulges past x = 4 and widens the
    // rectangle, but its height stays 0 to 2, so y is still 1.
    EXPECT_GT(centre.x(), 2.0);
    EXPECT_DOUBLE_EQ(centre.y(), 1.0);
    ASSERT_EQ(line->path()->point_count(), 3);
    EXPECT_DOUBLE_EQ(line->path()->get_point(1).get_arc_angle(), 0.5);
    EXPECT_EQ(line->line_type_index(), 2);
    EXPECT_FALSE(line->uses_line_type(line_type(2))) << "a polyline does not count its line type";
    EXPECT_EQ(line->line_type_name(), "Dashed");

    Archi_path longer = *line->path();
    // Index -1 appends, which gives four vertices. The path stays closed, so five coordinates are
    // counted after the store.
    longer.add_point(Archi_point(0, 2, 0), -1, false);
    line->set_path(longer);
    line->set_record_text("boundary line 12345");
    ASSERT_TRUE(line->store(nullptr, nullptr));
    const host::element_model& e = *floor_plan().find(fixture::gs_guid(outline_path));
    EXPECT_EQ(e.memo.count(3), 0u) << "no vertex ids";
    EXPECT_EQ(e.memo.count(7), 0u) << "no z values";
    std::vector<host::shape_vertex> vertices;
    bool closed = false;
    ASSERT_TRUE(host::get_polyline(e, vertices, closed));
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_TRUE(closed);
    EXPECT_EQ(line->kind_part().polygon.coordinate_count, 5);

    auto again = fetched<Archi_polyline>(outline_path, api_polyline_element);
    EXPECT_EQ(again->path()->point_count(), 4);
    // The record text keeps 15 characters, so the last four digits set above are gone.
    EXPECT_EQ(again->record_text(), "boundary line 1");
    Archi_polyline copy(*again);
    // A copy starts unloaded, even though the polyline it was made from had already read its path.
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(Archi_polyline::cast(&copy), &copy);
}

TEST_F(polyline_test, a_new_polyline_without_path_has_no_centre_and_one_with_a_path_is_created) {
    Archi_polyline line;
    Archi_point centre;
    EXPECT_FALSE(line.centre(centre));
    line.set_path(Archi_path({Archi_point(0, 0, 0), Archi_point(2, 0, 0)}, false));
    ASSERT_TRUE(line.create(&plan()));
    std::vector<host::shape_vertex> vertices;
    // Starts with the opposite of the expected answer, so the false below has to come from the
    // stored element.
    bool closed = true;
    ASSERT_TRUE(host::get_polyline(*floor_plan().find(to_gs_guid(line.get_guid())), vertices, closed));
    EXPECT_EQ(vertices.size(), 2u);
    EXPECT_FALSE(closed);
}

TEST_F(polyline_test, a_spline_has_its_pens_and_line_type_and_stores_the_hosts_memo) {
    auto s = fetched<Archi_spline>(curve, api_spline_element);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->uses_pen(pen(3)));
    EXPECT_TRUE(s->uses_pen(pen(4)));
    EXPECT_FALSE(s->uses_pen(pen(5)));
    EXPECT_TRUE(s->uses_line_type(line_type(1)));
    EXPECT_EQ(s->line_type_index(), 1);
    // Neither loading nor writing a memo works for a spline, so its store has to read the host's
    // memo and hand that back.
    EXPECT_FALSE(s->load_memo()) << "a spline's memo never loads";
    API_ElementMemo memo{};
    EXPECT_FALSE(s->write_memo(memo));

    // Replaces both pens at once: 3 and 4 both become 6, as the two stored fields show after the
    // store. The setters further down change one pen each.
    s->replace_pen(pen(6));
    s->replace_line_type(line_type(2));
    s->set_record_text("spline");
    ASSERT_TRUE(s->store(nullptr, nullptr));
    const host::element_model& e = *floor_plan().find(fixture::gs_guid(curve));
    EXPECT_EQ(e.memo.at(0), std::vector<UInt8>(48, 0x11)) << "the host's own data went back";
    EXPECT_EQ(host::get_field<Int16>(e, 104), 6);
    EXPECT_EQ(host::get_field<Int16>(e, 118), 6);
    EXPECT_EQ(host::get_field<Int16>(e, 106), 2);
    EXPECT_EQ(s->record_text(), "spline");

    s->set_pen(pen(1));
    s->set_pen_2(pen(2));
    s->set_line_type(line_type(1));
    EXPECT_EQ(s->kind_part().pen, 1);
    EXPECT_EQ(s->kind_part().pen_2, 2);
    EXPECT_EQ(s->kind_part().line_type, 1);

    // Set before a new spline is fetched. The fetch still gives an object, but its store fails
    // because there is no memo to pass on.
    host::state().fail("element_get_memo", APIERR_GENERAL);
    auto unreadable = fetched<Archi_spline>(curve, api_spline_element);
    EXPECT_FALSE(unreadable->store(nullptr, nullptr)) << "no memo of its own, and the host's cannot be read";
}

TEST_F(polyline_test, project_files_give_polylines_paths_and_dimensions_points) {
    // A path vertex is x and y with an optional third number for the arc, here on the edge that
    // leaves (3, 0). The dimension takes its points from a key of its own.
    const std::string text = R"({"databases": [{"type": "floor plan", "id": 1, "elements": [
        {"type": "polyline", "path": [[0, 0], [3, 0, 0.5], [3, 3]], "closed": true},
        {"type": "dimension", "dimension_points": [[1, 1], [4, 1], [9, 1]]}]}]})";
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(text, read, error)) << error;
    host::database_model& plan_read = *read.find_database(1, 0, 1);
    std::vector<host::shape_vertex> vertices;
    bool closed = false;
    ASSERT_TRUE(host::get_polyline(plan_read.elements.at(api_polyline_element).at(0), vertices, closed));
    EXPECT_TRUE(closed);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(vertices[1].arc, 0.5);
    const host::element_model& dimension = plan_read.elements.at(api_dimension_element).at(0);
    // The reader keeps the count in the element's fields in step with the number of points it
    // stores.
    EXPECT_EQ(host::get_field<Int32>(dimension, offsetof(API_DimensionType, point_count)), 3);
    EXPECT_EQ(host::get_dimension_points(dimension).size(), 3u);

    // A path on an element of type line is an error that names the key, and not something silently
    // skipped.
    const std::string wrong = R"({"databases": [{"type": "floor plan", "id": 1, "elements": [
        {"type": "line", "path": [[0, 0], [1, 1]]}]}]})";
    EXPECT_FALSE(host::read_project(wrong, read, error));
    EXPECT_NE(error.find("path"), std::string::npos) << error;
}

} // namespace
