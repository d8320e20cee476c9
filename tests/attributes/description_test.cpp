/*
 * Loads 3D descriptions of elements from a test host and checks the outlines a plane cuts from
 * them, their extents, and how copies and failed reads behave. A typical test stores an element
 * with add or element_with, reads it back with loaded and cuts it with an upright plane. Section
 * results have x along the plane's plan line and y as height. The project, the injected faults and
 * the installed makers are shared state, so stories are set before a load and faults are cleared
 * after use.
 */
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/element_types.h"

#include "geometry/plane.h"
#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "addon/archi_application.h"

#include "database/elements/archi_environment.h"
#include "database/elements/archi_plain_element.h"

#include "attributes/model3d/archi_3d_description.h"

#include "model3d_fixture.h"

using namespace Archi_frame;
using model3d_fixture::box;

namespace {

class Description : public model3d_test {
protected:
    // Reference-line location codes: the body against the line's normal from the line (0), centred on
    // the line (1), along the normal from the line (2).
    static constexpr Int32 body_left = 0, centred = 1, body_right = 2;

    // The side is the one seen walking from start to end. For a wall from (0, 0) to (4, 0) with
    // thickness 1, body_left fills y from 0 to 1 and body_right fills y from -1 to 0.
    static API_WallRecord wall(API_Coord2D start, API_Coord2D end, double thickness, Int32 code,
                               double height, double base_level = 0.0, double offset = 0.0) {
        API_WallRecord w{};
        w.start = start;
        w.end = end;
        w.thickness = thickness;
        w.location_code = code;
        w.height = height;
        w.base_level = base_level;
        w.offset = offset;
        return w;
    }
    // The description of a stored element, read from the host.
    static Archi_3d_description loaded(const host::element_model& element) {
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. After a failed load the test goes on with the unloaded description.
        Archi_3d_description description;
        EXPECT_TRUE(description.load(element.index, element.type_code));
        EXPECT_TRUE(description.is_loaded());
        return description;
    }
    // The order of the points matters, since section x is measured from the first towards the
    // second: plane(-1, 0, 9, 0) sees a wall that starts at x = 0 at section x = 1.
    static Archi_plane plane(double x1, double y1, double x2, double y2) {
        return Archi_plane(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0), 2);
    }
};

// A polygon a collection held before a cut.
Archi_polygon stale() {
    return Archi_polygon(Archi_rect(Archi_point(70, 70, 0), Archi_point(80, 80, 0)), false);
}

struct extent {
    double x_min, y_min, x_max, y_max;
};

void expect_box(const Archi_rect& r, const extent& e) {
    EXPECT_NEAR(r.get_min(Archi_axis::x), e.x_min, 1e-9);
    EXPECT_NEAR(r.get_min(Archi_axis::y), e.y_min, 1e-9);
    EXPECT_NEAR(r.get_max(Archi_axis::x), e.x_max, 1e-9);
    EXPECT_NEAR(r.get_max(Archi_axis::y), e.y_max, 1e-9);
}

// The plane crosses the four edges that run through the box's depth, and each gives one corner.
// Both cutting methods must agree with plane_extent, because a box's section here is as large as
// the box seen on the plane. The offset moves section x only: 0 to 4 becomes 2.5 to 6.5.
TEST_F(Description, BoxSlicedThroughItsMiddleGivesOneRectangle) {
    project().stories = {{0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}};
    struct row {
        const char* name;
        const host::element_model* element;
        Archi_plane plane;
        double offset;
        extent rectangle;
    };
    const host::element_model straight = add(api_wall_element, wall({0, 0}, {4, 0}, 2, centred, 3));
    // Story level 3.0 plus base level 0.5 puts the foot at 3.5, and the height of 2 puts the top
    // at 5.5.
    const host::element_model turned =
        add(api_wall_element, wall({1, 1}, {1, 5}, 1, centred, 2, 0.5), Int16(1));
    const host::element_model built = element_with({box({0, -1, 0}, {4, 1, 3})});
    const std::vector<row> rows = {
        {"a wall along its reference line", &straight, plane(0, 0, 4, 0), 0.0, {0, 0, 4, 3}},
        {"moved along by the offset", &straight, plane(0, 0, 4, 0), 2.5, {2.5, 0, 6.5, 3}},
        {"a plane further along the same line", &straight, plane(-1, 0, 9, 0), 0.0, {1, 0, 5, 3}},
        {"a wall across the plan, on a story", &turned, plane(1, 1, 1, 5), 0.0, {0, 3.5, 4, 5.5}},
        {"a body a test built", &built, plane(0, 0, 4, 0), 0.0, {0, 0, 4, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // One description serves both cuts and then the extent, so a call that left the bodies
        // altered would show in the next.
        Archi_3d_description description = loaded(*r.element);
        for (bool nested : {false, true}) {
            SCOPED_TRACE(nested ? "nested" : "plain");
            Archi_poly_collection cut(stale());
            const bool done = nested ? description.cut_polygons_nested(r.plane, cut, r.offset)
                                     : description.cut_polygons(r.plane, cut, r.offset);
            ASSERT_TRUE(done);
            ASSERT_EQ(cut.count(), 1) << "what the collection held went first";
            EXPECT_EQ(cut.get(0)->point_count(0), 4);
            EXPECT_EQ(cut.get(0)->hole_count(), 0);
            expect_box(cut.get(0)->bounding_rect(), r.rectangle);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(cut.get(0)->get_point(k).z(), 0.0);
        }
        Archi_rect seen;
        ASSERT_TRUE(description.plane_extent(r.plane, seen, r.offset));
        expect_box(seen, r.rectangle);
        EXPECT_TRUE(description.is_cut_by(r.plane));
    }
}

// The y = 0 face lies in the plane, so its own four edges have both ends on it and are left out.
// The four edges at y = 2 miss it. Only the four running from y = 0 to y = 2 are collected, each
// with one end on the plane.
TEST_F(Description, FaceInThePlaneIsNotCollectedButTheEdgesMeetingItAre) {
    Archi_3d_description description = loaded(element_with({box({0, 0, 0}, {4, 2, 3})}));
    Archi_3d_description::slice slice(description.get_bodies(), 0.0);
    slice.to_plane(plane(0, 0, 4, 0));
    std::vector<Archi_3d_edge*> edges;
    slice.collect_cut_edges(edges);
    ASSERT_EQ(edges.size(), 4u) << "the four edges running away from the face";
    for (const Archi_3d_edge* e : edges) {
        const Archi_plane_relation relation = e->plane_relation();
        EXPECT_TRUE(relation == plane_first_end || relation == plane_second_end) << relation;
    }
    // The edges' ends on the plane still make the face's outline.
    Archi_poly_collection cut;
    ASSERT_TRUE(description.cut_polygons(plane(0, 0, 4, 0), cut, 0.0));
    ASSERT_EQ(cut.count(), 1);
    expect_box(cut.get(0)->bounding_rect(), {0, 0, 4, 3});
}

// Three edges meet at A, but the section may pass through A only once. Screening keeps those that
// leave on the side of the first: AB goes to y = 1, so DA stays, while CA goes to y = -1 and is
// dropped. BC and CD cross the plane and stay.
TEST_F(Description, VertexOnThePlaneIsMetOnlyFromTheSideOfItsFirstEdge) {
    // A tetrahedron with its vertex A on the plane y = 0; B and D lie on one side, C on the other.
    host::body_model t;
    t.vertices = {{0, 0, 0}, {1, 1, 0}, {1, -1, 1}, {0.5, 1, 2}}; // A B C D
    t.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1},
               {0, 0, 2, 4}, {0, 0, 4, 1}, {0, 0, 3, 4}}; // AB BC CA BD DA CD
    t.normals = {{0, 0, 1}};
    t.materials = {1};
    t.edge_refs = {1, 2, 3, 1, 4, 5, 3, 6, 5, 2, 6, 4};
    // The last two numbers are an inclusive range in edge_refs, counted from 1. The second face
    // takes references 4 to 6, which name edges 1, 4 and 5: AB, BD and DA.
    t.polygons = {{0, 1, 1, 1, 3}, {0, 1, 1, 4, 6}, {0, 1, 1, 7, 9}, {0, 1, 1, 10, 12}};
    Archi_3d_description description = loaded(element_with({t}));
    Archi_3d_description::slice slice(description.get_bodies(), 0.0);
    slice.to_plane(plane(0, 0, 1, 0));
    std::vector<Archi_3d_edge*> edges;
    slice.collect_cut_edges(edges);
    ASSERT_EQ(edges.size(), 5u) << "BD lies off the plane";
    slice.screen_edges(edges);
    std::vector<UInt32> kept;
    for (const Archi_3d_edge* e : edges)
        kept.push_back(e->index());
    EXPECT_EQ(kept, (std::vector<UInt32>{1, 5, 2, 6})) << "CA leaves A on C's side";

    Archi_poly_collection cut;
    ASSERT_TRUE(description.cut_polygons(plane(0, 0, 1, 0), cut, 0.0));
    ASSERT_EQ(cut.count(), 1);
    // Both crossings are halfway, since C is at y = -1 and B and D are at y = 1: CD gives (0.75,
    // 1.5) and BC gives (1, 0.5). The outline goes from A across face CDA to CD, across BCD to BC,
    // and across ABC back to A.
    const Archi_polygon& section = *cut.get(0);
    ASSERT_EQ(section.point_count(0), 3) << "A once";
    EXPECT_EQ(Archi_point(section.get_point(0)), Archi_point(0, 0, 0));
    EXPECT_EQ(Archi_point(section.get_point(1)), Archi_point(0.75, 1.5, 0));
    EXPECT_EQ(Archi_point(section.get_point(2)), Archi_point(1, 0.5, 0));
}

// The loops come from two separate bodies of one element, so the hole must be found by which loop
// lies inside the other, not by reading order. At y = 0 the outer box gives 0 to 6 by 0 to 4, the
// inner 2 to 4 by 1 to 3.
TEST_F(Description, LoopInsideALoopBecomesItsHoleWhicheverComesFirst) {
    const host::body_model outer = box({0, -1, 0}, {6, 1, 4});
    const host::body_model inner = box({2, -0.5, 1}, {4, 0.5, 3});
    for (bool inner_first : {false, true})
        for (bool nested : {false, true}) {
            SCOPED_TRACE(std::string(inner_first ? "inner first" : "outer first") +
                         (nested ? ", nested" : ""));
            Archi_3d_description description =
                loaded(element_with(inner_first ? std::vector{inner, outer} : std::vector{outer, inner}));
            Archi_poly_collection cut;
            ASSERT_TRUE(nested ? description.cut_polygons_nested(plane(0, 0, 6, 0), cut, 0.0)
                               : description.cut_polygons(plane(0, 0, 6, 0), cut, 0.0));
            ASSERT_EQ(cut.count(), 1);
            expect_box(cut.get(0)->bounding_rect(), {0, 0, 6, 4});
            ASSERT_EQ(cut.get(0)->hole_count(), 1);
            expect_box(cut.get(0)->get_hole(1).bounding_rect(), {2, 1, 4, 3});
        }
}

// Touching counts as being cut. The plane through (1, 1) and (2, 0) follows x + y = 2, so it meets
// the unit box only in the upright edge at (1, 1).
TEST_F(Description, PlanesThatMissTouchOrCross) {
    Archi_3d_description description = loaded(element_with({box({0, 0, 0}, {1, 1, 1})}));
    EXPECT_FALSE(description.is_cut_by(plane(0, 5, 4, 5))) << "beside the box";
    EXPECT_TRUE(description.is_cut_by(plane(1, 1, 2, 0))) << "through one upright edge only";
    EXPECT_TRUE(description.is_cut_by(plane(0, 0.5, 1, 0.5)));
    EXPECT_TRUE(description.is_cut_by(plane(0, 0, 1, 0)))
        << "along a face: the edges running away from it touch it";

    Archi_poly_collection untouched(stale());
    // The collection may be emptied only once a section has been found, so a caller keeps its old
    // polygons when the result is false.
    EXPECT_FALSE(description.cut_polygons(plane(0, 5, 4, 5), untouched, 0.0));
    EXPECT_FALSE(description.cut_polygons_nested(plane(0, 5, 4, 5), untouched, 0.0));
    ASSERT_EQ(untouched.count(), 1) << "a cut of nothing leaves the collection";
    expect_box(untouched.get(0)->bounding_rect(), {70, 70, 80, 80});
}

// The cases are an element without bodies, a body without edges and a description never loaded.
// The first two do load, so a true is_loaded does not promise an extent. The caller's rectangle
// must stay as it was.
TEST_F(Description, ModelWithoutEdgesHasNoExtent) {
    host::body_model empty;
    empty.polygon_count = 0;
    for (const Archi_3d_description& description :
         {loaded(element_with({})), loaded(element_with({empty})), Archi_3d_description()}) {
        Archi_3d_description d = description;
        Archi_rect seen(Archi_point(7, 7, 0), Archi_point(8, 8, 0));
        EXPECT_FALSE(d.plane_extent(plane(0, 0, 1, 0), seen, 0.0));
        EXPECT_EQ(seen.get_corner1(), Archi_point(7, 7, 0));
        EXPECT_EQ(seen.get_corner2(), Archi_point(8, 8, 0));
        EXPECT_FALSE(d.is_cut_by(plane(0, 0, 1, 0)));
    }
}

// The slab's top is at its story's level of 6.0 and the thickness of 0.3 takes it down to 5.7. The
// object stands at level 0.5 and is one unit high, so it ends at 1.5.
TEST_F(Description, HostBoxesOfWallsSlabsAndObjects) {
    project().stories = {{0, 0.0, "Ground Floor"}, {2, 6.0, "Second Floor"}};
    // The memo's outline counts from 1 and closes on its first point.
    const std::vector<API_Coord2D> coords = {{0, 0}, {0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}};
    const std::vector<Int32> ends = {0, 5};
    std::map<Int32, std::vector<UInt8>> memo;
    memo[0].resize(coords.size() * sizeof(API_Coord2D));
    std::memcpy(memo[0].data(), coords.data(), memo[0].size());
    memo[1].resize(ends.size() * sizeof(Int32));
    std::memcpy(memo[1].data(), ends.data(), memo[1].size());
    API_SlabRecord s{};
    s.thickness = 0.3;
    const host::element_model slab = add(api_slab_element, s, Int16(2), memo);
    API_ObjectRecord o{};
    o.position = {5, 5};
    o.x_ratio = 2;
    o.y_ratio = 1;
    o.level = 0.5;
    const host::element_model object = add(api_object_element, o);
    // The turn about (5, 5) moves the footprint from x 5 to 7, y 5 to 6 over to x 4 to 5, y 5 to
    // 7, which the plane at x = 4.5 crosses lengthwise.
    o.angle = geo_pi / 2;
    const host::element_model turned_object = add(api_object_element, o);
    const host::element_model outside = add(api_wall_element, wall({0, 0}, {4, 0}, 1, body_left, 2));
    const host::element_model inside = add(api_wall_element, wall({0, 0}, {4, 0}, 1, body_right, 2));
    // The offset shifts the body to the left of the line: y from -1 to 0 becomes -0.75 to 0.25.
    // The plane at y = 0.1 now cuts it and the one at y = -0.9 does not.
    const host::element_model offset = add(api_wall_element, wall({0, 0}, {4, 0}, 1, body_right, 2, 0, 0.25));

    struct row {
        const char* name;
        const host::element_model* element;
        Archi_plane plane;
        bool cut;
        extent seen;
    };
    const std::vector<row> rows = {
        {"slab: its outline, down from its story's level", &slab, plane(0, 1, 2, 1), true, {0, 5.7, 2, 6}},
        {"object: its footprint, one unit high", &object, plane(5, 5.5, 7, 5.5), true, {0, 0.5, 2, 1.5}},
        {"object turned a quarter", &turned_object, plane(4.5, 5, 4.5, 7), true, {0, 0.5, 2, 1.5}},
        {"outside wall: its body left of the line", &outside, plane(0, 0.5, 4, 0.5), true, {0, 0, 4, 2}},
        {"outside wall: nothing to its right", &outside, plane(0, -0.5, 4, -0.5), false, {0, 0, 4, 2}},
        {"inside wall: its body right of the line", &inside, plane(0, -0.5, 4, -0.5), true, {0, 0, 4, 2}},
        {"inside wall: its offset moves it", &offset, plane(0, 0.1, 4, 0.1), true, {0, 0, 4, 2}},
        {"inside wall: moved clear of the line", &offset, plane(0, -0.9, 4, -0.9), false, {0, 0, 4, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_3d_description description = loaded(*r.element);
        EXPECT_EQ(description.is_cut_by(r.plane), r.cut);
        Archi_rect seen;
        // The extent covers the whole model as seen on the plane, whether or not the plane meets
        // it: the two rows that are not cut still give 0 to 4 by 0 to 2.
        ASSERT_TRUE(description.plane_extent(r.plane, seen, 0.0));
        expect_box(seen, r.seen);
    }
    Archi_3d_description bare_line = loaded(add(api_wall_element, wall({3, 3}, {3, 3}, 1, 1, 2)));
    EXPECT_TRUE(bare_line.get_bodies().empty()) << "a wall without length has no body";
}

// An opening's own x goes along the wall and its y goes up. Wall start 3 plus position 4 gives y =
// 7, so (1, 0, 0) lands at y = 8. Story level 3.0, base level 0.25 and bottom height 0.5 give z =
// 3.75, so (0, 2, 0) lands at z = 5.75.
TEST_F(Description, DoorsAndWindowsAreMovedIntoTheirWallsFrame) {
    test_support::module_wiring::swap(Archi_application::environment_maker_seam(),
                                      &database_environment_maker());
    project().stories = {{0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}};
    const host::element_model host_wall =
        add(api_wall_element, wall({2, 3}, {2, 13}, 0.3, centred, 3, 0.25), Int16(1));
    // In its own frame the opening stands up along y.
    host::body_model leaf;
    leaf.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    leaf.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}};
    leaf.normals = {{0, 0, 1}};
    leaf.materials = {1};
    leaf.edge_refs = {1, 2, 3};
    leaf.polygons = {{0, 1, 1, 1, 3}};
    struct row {
        const char* name;
        UInt32 type;
        bool in_wall;
        API_Guid wall_guid;
        std::vector<Archi_point> points;
    };
    const std::vector<Archi_point> as_read = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    const std::vector<Archi_point> in_wall = {{2, 7, 3.75}, {2, 8, 3.75}, {2, 7, 5.75}};
    const API_Guid no_wall{};
    GS::Guid lost;
    lost.Generate();
    const API_Guid lost_wall = to_api_guid(lost);
    const std::vector<row> rows = {
        {"door in its wall", api_door_element, true, to_api_guid(host_wall.guid), in_wall},
        {"window in its wall", api_window_element, true, to_api_guid(host_wall.guid), in_wall},
        {"door in no wall", api_door_element, false, no_wall, as_read},
        {"window whose wall is gone", api_window_element, false, lost_wall, as_read},
        {"an object is never moved", api_object_element, false, to_api_guid(host_wall.guid), as_read},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Apart from the wall's identifier the record is the same in each row, so the type and
        // whether the wall is found decide the move.
        API_OpeningRecord opening{};
        opening.wall_guid = r.wall_guid;
        opening.wall_position = 4;
        opening.bottom_height = 0.5;
        const host::element_model element = add(r.type, opening);
        give(element, {leaf});
        Archi_3d_description description = loaded(element);
        ASSERT_EQ(description.get_bodies().size(), 1u);
        const auto& vertices = description.get_bodies()[0].vertices();
        ASSERT_EQ(vertices.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(vertices[k]->point().x(), r.points[k].x(), 1e-9) << k;
            EXPECT_NEAR(vertices[k]->point().y(), r.points[k].y(), 1e-9) << k;
            EXPECT_NEAR(vertices[k]->point().z(), r.points[k].z(), 1e-9) << k;
        }
    }
}

// After a failed load get_bodies may hold part of a model, and only is_loaded tells. The next load
// has to drop those bodies first, or the two boxes would be there twice.
TEST_F(Description, RefusedReadLeavesItNotLoadedAndStartsAfreshNextTime) {
    const auto& element = element_with({box({0, 0, 0}, {1, 1, 1}), box({2, 0, 0}, {3, 1, 1})});
    Archi_3d_description description;
    host::state().fail("3d_get_element", APIERR_GENERAL);
    EXPECT_FALSE(description.load(element.index, element.type_code));
    EXPECT_FALSE(description.is_loaded());
    host::state().clear_faults();

    // The second body's third face names an edge the host does not have.
    project().model3d.bodies[1].edge_refs[9] = 77;
    EXPECT_FALSE(description.load(element.index, element.type_code));
    EXPECT_FALSE(description.is_loaded());
    EXPECT_EQ(description.get_bodies().size(), 2u) << "the bodies read until then stay";

    project().model3d.bodies[1].edge_refs[9] = 1;
    EXPECT_TRUE(description.load(element.index, element.type_code));
    EXPECT_EQ(description.get_bodies().size(), 2u) << "not four";

    Archi_3d_description missing;
    EXPECT_FALSE(missing.load(element.index + 1, element.type_code)) << "no such element";
}

// The dump also checks the copy: it walks from face to edge to vertex, so the moved coordinates
// show that the copied edges point at the copied vertices and not at the originals.
TEST_F(Description, CopiesMovesAndDump) {
    host::body_model triangle;
    triangle.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 1.5}};
    triangle.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}};
    triangle.normals = {{0, -1, 0}};
    triangle.materials = {1};
    triangle.edge_refs = {1, 2, 3};
    triangle.polygons = {{0, 1, 1, 1, 3}};
    const Archi_3d_description description = loaded(element_with({triangle}));
    Archi_3d_description moved = description;
    // Vertex 2 goes from (2, 0, 0) to (3, 1, 1), then to (3, 0, 1), and doubled to (6, 0, 2).
    // Scaling first would give (5, 0, 1).
    moved += Archi_point(1, 1, 1);
    moved -= Archi_point(0, 1, 0);
    moved *= Archi_matrix(2, 0, 0, 0, 2, 0, 0, 0, 2);
    EXPECT_EQ(moved.get_bodies()[0].vertices()[1]->point(), Archi_point(6, 0, 2));
    EXPECT_EQ(description.get_bodies()[0].vertices()[1]->point(), Archi_point(2, 0, 0))
        << "a copy of its own";
    Archi_3d_description assigned;
    assigned = moved;
    EXPECT_TRUE(assigned.is_loaded());

    moved.dump(1);
    EXPECT_EQ(take_report(), "   3d description : \n"
                             "      3d body : 1\n"
                             "         3d polygon : 1\n"
                             "            3d edge : 1\n"
                             "               3d vertex : 1    (2, 0, 2)\n"
                             "               3d vertex : 2    (6, 0, 2)\n"
                             "            3d edge : 2\n"
                             "               3d vertex : 2    (6, 0, 2)\n"
                             "               3d vertex : 3    (2, 0, 5)\n"
                             "            3d edge : 3\n"
                             "               3d vertex : 3    (2, 0, 5)\n"
                             "               3d vertex : 1    (2, 0, 2)\n");
}

// The model is made when first asked for and then kept, so later requests return the same object
// without a host call. A failed read is not final: the next request tries again.
TEST_F(Description, ElementRootReadsItsModelOnFirstUseAndAgainAfterAFailure) {
    const auto& stored = element_with({box({0, 0, 0}, {1, 1, 1})});
    API_Element record{};
    record.header.type_code = stored.type_code;
    record.header.index = stored.index;
    Archi_plain_element element(record, nullptr, nullptr);

    host::state().fail("3d_get_component", APIERR_GENERAL);
    EXPECT_FALSE(element.get_3d_description().is_loaded());
    host::state().clear_faults();
    element_3d_model& model = element.get_3d_description();
    EXPECT_TRUE(model.is_loaded()) << "read again";
    EXPECT_NE(dynamic_cast<Archi_3d_description*>(&model), nullptr);
    host::state().clear_calls();
    EXPECT_EQ(&element.get_3d_description(), &model);
    EXPECT_TRUE(host::state().calls().empty()) << "read once";
    Archi_poly_collection cut;
    EXPECT_TRUE(model.cut_polygons(plane(0, 0.5, 1, 0.5), cut, 0.0));

    Archi_plain_element copy(element);
    EXPECT_NE(&copy.get_3d_description(), &model) << "a copy reads its own";
    // Assignment must not replace the model object, or the reference taken above would dangle.
    element = copy;
    EXPECT_EQ(&element.get_3d_description(), &model) << "assignment keeps it";

    // This comes last because the elements above need the maker for their first read. Without it
    // the element still returns an object that can be called.
    element_3d_model_maker_seam().uninstall();
    Archi_plain_element unmade(record, nullptr, nullptr);
    EXPECT_FALSE(unmade.get_3d_description().is_loaded()) << "without a maker nothing is read";
    EXPECT_FALSE(unmade.get_3d_description().is_cut_by(plane(0, 0.5, 1, 0.5)));
}

} // namespace
