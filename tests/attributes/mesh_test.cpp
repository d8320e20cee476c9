/*
 * Checks the mesh's edges, edge references and polygons on small models built by hand: how an edge
 * lies against a plane, which vertices and polygons edges share, how steep they are, and what
 * references and copies keep. The local `mesh` owns the vertices and edges and hands out raw
 * pointers to them. The tests pass these pointers on to references and polygons, so a `mesh` has
 * to outlive whatever is built from it. An edge's ends are ordered by the order in which its
 * vertices were added, and most expected values depend on that order.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "geometry/plane.h"

#include "attributes/model3d/archi_3d_mesh.h"

using namespace Archi_frame;

namespace {

// Vertices and edges linked by hand, as a body links them.
struct mesh {
    // Held by pointer, so that the raw pointers handed out stay valid when the vector grows: only
    // the owning pointers move, not the vertices.
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges;

    Archi_3d_vertex* vertex(const Archi_point& p) {
        // The index passed on starts at 1, while the place in the vector starts at 0: the first
        // vertex has index 1 and is `vertices[0]`.
        vertices.push_back(std::make_unique<Archi_3d_vertex>(UInt32(vertices.size() + 1), p));
        return vertices.back().get();
    }
    Archi_3d_edge* edge(Archi_3d_vertex* a, Archi_3d_vertex* b) {
        edges.push_back(std::make_unique<Archi_3d_edge>(UInt32(edges.size() + 1), 0, 0));
        Archi_3d_edge* e = edges.back().get();
        // The link is made in both directions, and `a` goes first, which makes it vertex 0 of the
        // edge and so its first end.
        for (Archi_3d_vertex* v : {a, b}) {
            e->add_vertex(v);
            v->add_edge(e);
        }
        return e;
    }
    Archi_3d_edge* edge(const Archi_point& a, const Archi_point& b) {
        // Made in a statement of its own because C++ leaves the order of evaluating arguments
        // open. Tests that look into `vertices` count on the first end being stored before the
        // second.
        Archi_3d_vertex* first = vertex(a);
        return edge(first, vertex(b));
    }
};

// The tolerance is far below the 1e-5 used in the plane tests, so a point at y = 4e-6 is still
// told apart from one at y = 0.
void expect_near(const Archi_point& actual, const Archi_point& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9);
}

TEST(EdgePlane, RelationIntersectionAndSideAgainstYZero) {
    struct row {
        const char* name;
        Archi_point p1;
        Archi_point p2;
        Archi_plane_relation relation;
        Archi_point intersection;
        Archi_point side;
    };
    const Archi_point zero;
    // An edge in the plane or apart from it has no intersection and expects the zero point; one in
    // the plane or crossing it has no side. A y of 1e-5 passes when both ends are that near, but
    // does not make an end lie on the plane when the other is at -1. Where an end lies on the
    // plane, its own point is the answer, with its y of 4e-6 kept.
    const std::vector<row> rows = {
        {"both within 1e-5 of it", {0, 1e-5, 0}, {3, -1e-5, 1}, plane_in, zero, zero},
        {"first at exactly 1e-5 is not on it", {5, 1e-5, 0}, {5, -1, 0}, plane_crossed, {5, 0, 0}, zero},
        {"first end on it", {1, 0, 2}, {1, 3, 2}, plane_first_end, {1, 0, 2}, {0, 1, 0}},
        {"first end on it, rest below", {1, 0, 2}, {4, -3, 2}, plane_first_end, {1, 0, 2}, {0, -1, 0}},
        {"second end on it", {1, -2, 0}, {2, 4e-6, 7}, plane_second_end, {2, 4e-6, 7}, {0, -1, 0}},
        {"apart above", {0, 2, 0}, {9, 3, 1}, plane_apart, zero, {0, 1, 0}},
        {"apart below", {0, -2, 0}, {9, -0.5, 1}, plane_apart, zero, {0, -1, 0}},
        {"crossing", {0, -1, 0}, {2, 1, 4}, plane_crossed, {1, 0, 2}, zero},
        {"crossing backwards", {2, 1, 4}, {0, -1, 0}, plane_crossed, {1, 0, 2}, zero},
        {"crossing straight across", {3, -1, 1}, {3, 3, 5}, plane_crossed, {3, 0, 2}, zero},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_3d_edge::plane_relation(r.p1, r.p2), r.relation);
        expect_near(Archi_3d_edge::plane_intersection(r.p1, r.p2), r.intersection);
        EXPECT_EQ(Archi_3d_edge::plane_side(r.p1, r.p2), r.side);

        // The same rows once more through the member forms, which take the two points from the
        // edge's linked vertices.
        mesh m;
        const Archi_3d_edge& e = *m.edge(r.p1, r.p2);
        EXPECT_EQ(e.plane_relation(), r.relation) << "vertex 0 is the first end";
        expect_near(e.plane_intersection(), r.intersection);
    }
}

TEST(EdgePlane, PlaneFormsWorkInTheFrameOfAPlane) {
    // The vertical plane through (2, 0) and (2, 4): its frame's y is -(x - 2).
    const Archi_plane plane(Archi_point(2, 0, 0), Archi_point(2, 4, 0), 2);
    mesh m;
    // The plane is x = 2, half way between x = 1 and x = 3, so the edge meets it at the middle of
    // its length, (2, 2, 2).
    const Archi_3d_edge& crossing = *m.edge(Archi_point(1, 1, 0), Archi_point(3, 3, 4));
    EXPECT_EQ(crossing.plane_relation(plane), plane_crossed);
    expect_near(crossing.plane_intersection(plane), Archi_point(2, 2, 2));
    expect_near(crossing.plane_side(plane), Archi_point());

    const Archi_3d_edge& touching = *m.edge(Archi_point(2, 1, 1), Archi_point(5, 1, 1));
    EXPECT_EQ(touching.plane_relation(plane), plane_first_end);
    expect_near(touching.plane_intersection(plane), Archi_point(2, 1, 1));
    // On the side the plane's normal points to (negative y in its frame): world +x.
    expect_near(touching.plane_side(plane), Archi_point(1, 0, 0));
    // Places 0 and 1 went to the crossing edge, so 2 is the first end of this one. Working in the
    // plane's frame must not move the linked vertices.
    EXPECT_EQ(m.vertices[2]->point(), Archi_point(2, 1, 1)) << "the edge's own vertices stay";
}

TEST(EdgeLinks, SharedVerticesPolygonsAndConnections) {
    mesh m;
    Archi_3d_vertex* a = m.vertex({0, 0, 0});
    Archi_3d_vertex* b = m.vertex({1, 0, 0});
    Archi_3d_vertex* c = m.vertex({1, 1, 0});
    Archi_3d_vertex* d = m.vertex({0, 1, 0});
    Archi_3d_edge* ab = m.edge(a, b);
    Archi_3d_edge* bc = m.edge(b, c);
    Archi_3d_edge* cd = m.edge(c, d);
    EXPECT_TRUE(ab->shares_vertex(*bc));
    EXPECT_FALSE(ab->shares_vertex(*cd));
    // bc meets ab at b and cd at c, while ab and cd have no vertex in common. The last condition
    // matters too: given ab twice, the answer is no although bc meets it.
    EXPECT_TRUE(bc->connects(*ab, *cd));
    EXPECT_FALSE(ab->connects(*bc, *cd)) << "ab meets only bc";
    EXPECT_FALSE(bc->connects(*ab, *ab)) << "an edge shares its vertices with itself";

    Archi_3d_polygon p1, p2, p3;
    EXPECT_FALSE(ab->shares_polygon(*cd)) << "no polygons at all";
    ab->add_polygon(&p1);
    cd->add_polygon(&p2);
    cd->add_polygon(&p1);
    EXPECT_TRUE(ab->shares_polygon(*cd)) << "the second entry counts";
    // Taking p1 out and adding it again after p3 moves it from second to third place: the list is
    // now p2, p3, p1. Only the first two entries are compared.
    cd->remove_polygon(&p1);
    cd->add_polygon(&p3);
    cd->add_polygon(&p1);
    EXPECT_FALSE(ab->shares_polygon(*cd)) << "a third entry does not";
    // Two vertices and three polygons.
    EXPECT_EQ(cd->link_count(), 5u);

    EXPECT_DOUBLE_EQ(m.edge(Archi_point(0, 0, 0), Archi_point(3, 4, 0))->length(), 5.0);
    // An edge without vertices has no length to give and throws instead of answering 0.
    Archi_3d_edge lonely(9, 0, 0);
    EXPECT_THROW(lonely.length(), Archi_except_badindex);
    EXPECT_THROW(ab->get_vertex(2), Archi_except_badindex);
}

TEST(EdgeLinks, Gradient) {
    mesh m;
    const Archi_3d_edge& rising = *m.edge(Archi_point(0, 0, 0), Archi_point(2, 0, 4));
    // The change along the first axis divided by the change along the second: 2 / 4 here, and 4 /
    // 2 with the axes swapped.
    EXPECT_DOUBLE_EQ(rising.gradient(Archi_axis::x, Archi_axis::z), 0.5);
    EXPECT_DOUBLE_EQ(rising.gradient(Archi_axis::z, Archi_axis::x), 2.0);
    const Archi_3d_edge& falling = *m.edge(Archi_point(0, 0, 4), Archi_point(2, 0, 0));
    EXPECT_DOUBLE_EQ(falling.gradient(Archi_axis::x, Archi_axis::z), -0.5);
    // The ends differ by only 5e-6 in z, which counts as no change, so 1e99 stands in for the
    // quotient; plain division would give about 400000.
    const Archi_3d_edge& flat = *m.edge(Archi_point(0, 0, 1), Archi_point(2, 0, 1 + 5e-6));
    EXPECT_EQ(flat.gradient(Archi_axis::x, Archi_axis::z), 1e99);
}

TEST(EdgeReferences, OriginAndEndFollowTheDirection) {
    mesh m;
    Archi_3d_edge* e = m.edge(Archi_point(1, 2, 3), Archi_point(4, 5, 6));
    const Archi_3d_edge_ptr forward(e, false);
    const Archi_3d_edge_ptr backward(e, true);
    EXPECT_EQ(forward.origin_point(), Archi_point(1, 2, 3));
    EXPECT_EQ(forward.end_point(), Archi_point(4, 5, 6));
    EXPECT_EQ(backward.origin_point(), Archi_point(4, 5, 6));
    EXPECT_EQ(backward.get_end_vertex(), m.vertices[0].get());
    EXPECT_TRUE(forward == backward) << "the direction plays no part";
    EXPECT_TRUE(forward != Archi_3d_edge_ptr(nullptr, false));

    Archi_3d_edge bare(1, 0, 0);
    // A reference to no edge and one to an edge without vertices behave alike: asking for points
    // gives the default point, asking for vertices throws.
    for (const Archi_3d_edge_ptr& r : {Archi_3d_edge_ptr(nullptr, false), Archi_3d_edge_ptr(&bare, true)}) {
        EXPECT_EQ(r.origin_point(), Archi_point());
        EXPECT_EQ(r.end_point(), Archi_point());
        EXPECT_THROW(r.get_origin_vertex(), Archi_except_badindex);
        EXPECT_THROW(r.get_end_vertex(), Archi_except_badindex);
    }
}

TEST(Polygons, ReferencesAndCopies) {
    mesh m;
    Archi_3d_edge* a = m.edge(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    Archi_3d_edge* b = m.edge(Archi_point(1, 0, 0), Archi_point(1, 1, 0));
    Archi_3d_edge* c = m.edge(Archi_point(1, 1, 0), Archi_point(0, 0, 0));
    Archi_3d_polygon p(3, 0xAB, 2, Archi_point(0, 0, 1), 8);
    p.add_edge(a, false);
    p.add_edge(b, true);
    // The polygon now refers to `a` twice, once in each direction, so that the removal has to
    // choose. It drops one reference, not both, leaving b and the reversed a.
    p.add_edge_ptr(Archi_3d_edge_ptr(a, true));
    p.remove_edge(a);
    ASSERT_EQ(p.edges().size(), 2u);
    EXPECT_EQ(p.edges()[0].edge, b);
    EXPECT_TRUE(p.edges()[1].reversed) << "the first reference to a went";
    EXPECT_TRUE(p.has_edge(a));
    EXPECT_FALSE(p.has_edge(c));

    Archi_3d_polygon q;
    q.add_edge(c, false);
    EXPECT_FALSE(p.shares_edge(q));
    // p refers to b reversed and q does not, yet they share it: only the edge counts, not the
    // direction.
    q.add_edge(b, false);
    EXPECT_TRUE(p.shares_edge(q));

    // The flag leaves the links out and keeps the polygon's own data. Without it, as in the plain
    // copies below, the links are copied too.
    const Archi_3d_polygon bare(p, true);
    EXPECT_TRUE(bare.edges().empty());
    EXPECT_EQ(bare.index(), 3u);
    EXPECT_EQ(bare.host_word(), 0xABu);
    EXPECT_EQ(bare.material_index(), 2);
    EXPECT_EQ(bare.material_attribute(), 8);
    EXPECT_EQ(bare.normal(), Archi_point(0, 0, 1));
    EXPECT_EQ(Archi_3d_polygon(p).edges().size(), 2u);
    EXPECT_TRUE(Archi_3d_edge(*a, true).vertices().empty());
    EXPECT_TRUE(Archi_3d_vertex(*m.vertices[0], true).edges().empty());
    // One edge only, although another edge ends at the same point: `mesh` makes new vertices for
    // each pair of points and does not merge equal ones.
    EXPECT_EQ(Archi_3d_vertex(*m.vertices[0]).edge_count(), 1u);
}

} // namespace
