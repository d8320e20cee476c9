/*
 * Checks three operations on 3D faces: joining two over a shared edge, unfolding one into a flat
 * outline, and flattening one into plan with its inner loops as holes. The helpers build faces by
 * hand and own the edges and vertices; a face only points at its edges, so a helper must outlive
 * the use of its faces. Edge references carry a reversed flag, and results follow the walk, not
 * the order in which an edge stores its ends.
 */
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attributes/model3d/archi_3d_joining.h"

using namespace Archi_frame;

namespace {

// Named edges, each between two vertices of its own, and faces made of signed names ("-s": the face
// runs s backwards).
class named_edges {
public:
    // The same name gives the same object in every face made here, which is what makes an edge
    // shared: s and -s reach one edge and differ only in the reference's flag.
    Archi_3d_edge* edge(const std::string& name) {
        // operator[] inserts the empty slot first, so size() already counts it and the indexes run
        // from 1.
        auto& slot = edges_[name];
        if (!slot) {
            slot = std::make_unique<Archi_3d_edge>(UInt32(edges_.size()), 0, 0);
            names_[slot.get()] = name;
        }
        return slot.get();
    }
    // The numbers derive from index so that a test can tell whose they are: index 1 gives host
    // word 0x11, normal (0, 0, 1) and material attribute 101.
    Archi_3d_polygon face(const std::vector<std::string>& refs, UInt32 index = 1) {
        Archi_3d_polygon polygon(index, 0x10 + index, UInt16(index), Archi_point(0, 0, double(index)),
                                 UInt16(100 + index));
        for (const std::string& r : refs) {
            const bool reversed = r[0] == '-';
            polygon.add_edge(edge(reversed ? r.substr(1) : r), reversed);
        }
        return polygon;
    }
    std::vector<std::string> names(const Archi_3d_polygon& polygon) const {
        std::vector<std::string> out;
        for (const Archi_3d_edge_ptr& r : polygon.edges())
            out.push_back((r.reversed ? "-" : "") + names_.at(r.edge));
        return out;
    }

private:
    std::map<std::string, std::unique_ptr<Archi_3d_edge>> edges_;
    std::map<const Archi_3d_edge*, std::string> names_;
};

// The result runs a up to the shared edge, then b from just after that edge round to just before
// it, then the rest of a: e1, then e4 and e3, then e2. Direction plays no part in the match, as
// the second row joins s with s. Only the deciding edge is taken out, so t stays twice in the
// fourth row.
TEST(JoinPolygons, Table) {
    struct row {
        const char* name;
        std::vector<std::string> a;
        std::vector<std::string> b;
        bool joined;
        std::vector<std::string> out;
    };
    const std::vector<row> rows = {
        {"common edge in the middle of both",
         {"e1", "s", "e2"},
         {"e3", "-s", "e4"},
         true,
         {"e1", "e4", "e3", "e2"}},
        {"a's first, b's last", {"s", "e1", "e2"}, {"e3", "e4", "s"}, true, {"e3", "e4", "e1", "e2"}},
        {"directions kept", {"-e1", "s", "e2"}, {"-s", "-e3"}, true, {"-e1", "-e3", "e2"}},
        {"a's first reference that b has decides",
         {"e1", "s", "e2", "t"},
         {"t", "e4", "s"},
         true,
         {"e1", "t", "e4", "e2", "t"}},
        {"nothing in common", {"e1", "e2"}, {"e3", "e4"}, false, {}},
        {"b without references", {"e1", "e2"}, {}, false, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        named_edges edges;
        const Archi_3d_polygon a = edges.face(r.a, 1);
        const Archi_3d_polygon b = edges.face(r.b, 2);
        // Filled beforehand to show that out is rewritten even without a join: it then has a's
        // numbers and no edges.
        Archi_3d_polygon out = edges.face({"stale"}, 3);
        EXPECT_EQ(join_3d_polygons(a, b, out), r.joined);
        EXPECT_EQ(edges.names(out), r.out);
        EXPECT_EQ(out.index(), 1u) << "a's numbers";
        EXPECT_EQ(out.host_word(), 0x11u);
        EXPECT_EQ(out.material_index(), 1);
        EXPECT_EQ(out.material_attribute(), 101);
        EXPECT_EQ(out.normal(), Archi_point(0, 0, 1));
    }
}

// One face is both a and out, so a's references must be read before out is overwritten. A miss
// empties the accumulated face, which is why it is built again before the second join.
TEST(JoinPolygons, ChainOntoTheAccumulatedFace) {
    // Three faces round a corner; the middle one comes last, so the first join finds nothing.
    named_edges edges;
    Archi_3d_polygon joined = edges.face({"a1", "s", "a2"});
    const Archi_3d_polygon apart = edges.face({"b1", "t", "b2"});
    const Archi_3d_polygon middle = edges.face({"m1", "-s", "m2"});
    EXPECT_FALSE(join_3d_polygons(joined, apart, joined));
    EXPECT_TRUE(joined.edges().empty()) << "the out face is the accumulated one";

    joined = edges.face({"a1", "s", "a2"});
    ASSERT_TRUE(join_3d_polygons(joined, middle, joined));
    EXPECT_EQ(edges.names(joined), (std::vector<std::string>{"a1", "m2", "m1", "a2"}));
}

// A face whose references walk the points in order, closing back to the first.
struct walked_face {
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges;
    Archi_3d_polygon polygon;

    // All vertices are made before the edges, because the last edge wraps round: with four points
    // it joins vertices 3 and 0.
    explicit walked_face(const std::vector<Archi_point>& points) {
        for (const Archi_point& p : points)
            vertices.push_back(std::make_unique<Archi_3d_vertex>(UInt32(vertices.size() + 1), p));
        for (std::size_t i = 0; i < points.size(); ++i) {
            edges.push_back(std::make_unique<Archi_3d_edge>(UInt32(i + 1), 0, 0));
            // Every other edge is stored the other way round; the reference runs it backwards.
            const bool reversed = i % 2 == 1;
            Archi_3d_vertex* from = vertices[i].get();
            Archi_3d_vertex* to = vertices[(i + 1) % points.size()].get();
            edges.back()->add_vertex(reversed ? to : from);
            edges.back()->add_vertex(reversed ? from : to);
            polygon.add_edge(edges.back().get(), reversed);
        }
    }
};

// The walk starts at the corner closest to near, which becomes (0, 0). Each run moves x by its
// length in plan and y by its change in height, and adds its end, so the start comes last. From
// (4, 0, 3) the wall goes 4 along, 3 down, 4 back and 3 up.
TEST(UnfoldPolygon, Table) {
    struct row {
        const char* name;
        std::vector<Archi_point> face;
        Archi_point near;
        std::vector<Archi_point> outline;
    };
    const std::vector<Archi_point> wall = {{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}};
    // In the tie, (2, 0, 0) is 2 away from both lower corners and the first one listed wins. An
    // edge of no length adds no point.
    const std::vector<row> rows = {
        {"upright face from its foot", wall, {0, 0, 0}, {{4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}},
        {"from its top far corner", wall, {4, 0, 3}, {{4, 0, 0}, {4, -3, 0}, {0, -3, 0}, {0, 0, 0}}},
        {"nearest by a hair", wall, {0.1, 0, 2.9}, {{0, -3, 0}, {4, -3, 0}, {4, 0, 0}, {0, 0, 0}}},
        {"a tie keeps the first", wall, {2, 0, 0}, {{4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}},
        {"a reference that goes nowhere",
         {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}},
         {0, 0, 0},
         {{4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}},
        {"a run along a turned face",
         {{1, 1, 0}, {1, 3, 0}, {1, 3, 2}, {1, 1, 2}},
         {1, 1, 0},
         {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}},
        // A right angle in plan gives no component along the last direction: the sign turns as for a
        // reversal.
        {"a right angle in plan",
         {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}},
         {0, 0, 0},
         {{2, 0, 0}, {-1, 0, 0}, {std::sqrt(13.0) - 1, 0, 0}}},
    };
    // In the right-angle row x goes 2 forward, then 3 back to -1. The closing run goes against the
    // second, so the sign turns again and the square root of 13 is added; such an outline does not
    // end at zero.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        walked_face face(r.face);
        Archi_polygon outline;
        EXPECT_TRUE(unfold_3d_polygon(face.polygon, outline, r.near));
        ASSERT_EQ(outline.point_count(0), int(r.outline.size()));
        for (int k = 0; k < outline.point_count(0); ++k)
            EXPECT_EQ(Archi_point(outline.get_point(k)), r.outline[std::size_t(k)]) << "point " << k;
    }
}

// A point found anywhere in the outline is not added again, so of the face's four points only
// three are new. The result tells whether the outline holds points afterwards, not whether this
// face added one.
TEST(UnfoldPolygon, AppendsToTheOutlineGiven) {
    walked_face face({{0, 0, 0}, {4, 0, 0}, {4, 0, 3}, {0, 0, 3}});
    Archi_polygon outline;
    outline.add_point(Archi_point(0, 3, 0), -1, false);
    outline.add_point(Archi_point(9, 9, 0), -1, false);
    EXPECT_TRUE(unfold_3d_polygon(face.polygon, outline, Archi_point()));
    ASSERT_EQ(outline.point_count(0), 5) << "(0, 3) was there already";
    EXPECT_EQ(Archi_point(outline.get_point(2)), Archi_point(4, 0, 0));

    const Archi_3d_polygon empty;
    Archi_polygon none;
    EXPECT_FALSE(unfold_3d_polygon(empty, none, Archi_point()));
    EXPECT_FALSE(none.has_points());
    EXPECT_TRUE(unfold_3d_polygon(empty, outline, Archi_point())) << "the outline holds points";
    EXPECT_EQ(outline.point_count(0), 5);
}

} // namespace

namespace {

// A face of several loops, each closed on its own first point; the loops follow one another in the
// face's references.
struct looped_face {
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges;
    Archi_3d_polygon polygon;

    explicit looped_face(const std::vector<std::vector<Archi_point>>& loops, bool last_left_open = false) {
        for (std::size_t l = 0; l < loops.size(); ++l) {
            // The loops share one vertex list. Counting from base makes the wrap return to the
            // loop's own first point and not to the face's.
            const std::size_t base = vertices.size();
            const std::size_t n = loops[l].size();
            for (const Archi_point& p : loops[l])
                vertices.push_back(std::make_unique<Archi_3d_vertex>(UInt32(vertices.size() + 1), p));
            const std::size_t runs = last_left_open && l + 1 == loops.size() ? n - 1 : n;
            for (std::size_t i = 0; i < runs; ++i) {
                edges.push_back(std::make_unique<Archi_3d_edge>(UInt32(edges.size() + 1), 0, 0));
                const bool reversed = i % 2 == 1;
                Archi_3d_vertex* from = vertices[base + i].get();
                Archi_3d_vertex* to = vertices[base + (i + 1) % n].get();
                edges.back()->add_vertex(reversed ? to : from);
                edges.back()->add_vertex(reversed ? from : to);
                polygon.add_edge(edges.back().get(), reversed);
            }
        }
    }
};

std::vector<Archi_point> points_of(const Archi_polygon& polygon) {
    std::vector<Archi_point> out;
    for (int k = 0; k < polygon.point_count(0); ++k)
        out.emplace_back(polygon.get_point(k));
    return out;
}

} // namespace

// The first loop is the outline and later ones are holes, with heights dropped although the loops
// lie at different levels. Each reference gives the point it starts from, so the open loop's three
// edges yield (6, 6), (8, 6) and (8, 8) but not (6, 8), where the last one ends.
TEST(FlattenPolygon, LoopsBecomeTheOutlineAndItsHoles) {
    const std::vector<Archi_point> outer = {{0, 0, 2}, {10, 0, 2}, {10, 10, 5}, {0, 10, 5}};
    const std::vector<Archi_point> inner_1 = {{2, 2, 3}, {4, 2, 3}, {4, 4, 3}};
    const std::vector<Archi_point> inner_2 = {{6, 6, 1}, {8, 6, 1}, {8, 8, 1}, {6, 8, 1}};
    const std::vector<Archi_point> flat_outer = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<Archi_point> flat_1 = {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}};
    const std::vector<Archi_point> flat_2 = {{6, 6, 0}, {8, 6, 0}, {8, 8, 0}, {6, 8, 0}};
    struct row {
        const char* name;
        std::vector<std::vector<Archi_point>> loops;
        bool last_left_open;
        std::vector<std::vector<Archi_point>> holes;
    };
    const std::vector<row> rows = {
        {"one loop", {outer}, false, {}},
        {"a loop inside", {outer, inner_1}, false, {flat_1}},
        {"two loops inside, in order", {outer, inner_1, inner_2}, false, {flat_1, flat_2}},
        // The last loop's closing reference is missing: it is kept with the points it has.
        {"the last loop left open", {outer, inner_2}, true, {{{6, 6, 0}, {8, 6, 0}, {8, 8, 0}}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        looped_face face(r.loops, r.last_left_open);
        Archi_polygon out;
        flatten_3d_polygon(face.polygon, out);
        EXPECT_EQ(points_of(out), flat_outer);
        ASSERT_EQ(out.hole_count(), int(r.holes.size()));
        for (int h = 1; h <= out.hole_count(); ++h) {
            EXPECT_TRUE(out.get_hole(h).is_hole());
            EXPECT_EQ(points_of(out.get_hole(h)), r.holes[std::size_t(h - 1)]) << "hole " << h;
        }
    }
}

// In plan the corners are (0, 0), (0, 0), (4, 0) and (4, 0), and the repeats are dropped. The
// second corner must not be taken for the loop's close, or the rest would become a hole.
TEST(FlattenPolygon, RepeatedPointsAndAnEmptyFace) {
    // Straight above one another in plan: the second corner lands on the first.
    looped_face face({{{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 0}}});
    Archi_polygon out;
    flatten_3d_polygon(face.polygon, out);
    EXPECT_EQ(points_of(out), (std::vector<Archi_point>{{0, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(out.hole_count(), 0);

    Archi_polygon none;
    flatten_3d_polygon(Archi_3d_polygon(), none);
    EXPECT_FALSE(none.has_points());
    EXPECT_EQ(none.hole_count(), 0);
}
