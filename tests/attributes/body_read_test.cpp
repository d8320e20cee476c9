/*
 * Checks how a host 3D body is read into linked faces, edges and vertices, and how the result is
 * copied, moved and dumped. A test fills a host::body_model, passes it to element_with, reads it
 * with read_body and compares indexes, links or the dumped text. Indexes in the model count from 1
 * and a minus sign on an edge reference turns the edge round, while positions in the C++ lists
 * count from 0. The cube with its sliver, short edge and zero reference exercises the clean-up
 * that follows a complete read.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attributes/model3d/archi_3d_body.h"

#include "model3d_fixture.h"

using namespace Archi_frame;

namespace {

class BodyRead : public model3d_test {};

// Written from the cube's tables: the sliver gone and the left face closed by edge 14 instead of edge 9,
// the short edge gone, the zero reference skipped; each edge with its vertices in record order.
const char* const cube_dump = R"(3d body : 1
   3d polygon : 1
      3d edge : 4
         3d vertex : 4    (0, 1, 0)
         3d vertex : 1    (0, 0, 0)
      3d edge : 3
         3d vertex : 3    (1, 1, 0)
         3d vertex : 4    (0, 1, 0)
      3d edge : 2
         3d vertex : 2    (1, 0, 0)
         3d vertex : 3    (1, 1, 0)
      3d edge : 1
         3d vertex : 1    (0, 0, 0)
         3d vertex : 2    (1, 0, 0)
   3d polygon : 2
      3d edge : 5
         3d vertex : 5    (0, 0, 1)
         3d vertex : 6    (1, 0, 1)
      3d edge : 6
         3d vertex : 6    (1, 0, 1)
         3d vertex : 7    (1, 1, 1)
      3d edge : 7
         3d vertex : 7    (1, 1, 1)
         3d vertex : 8    (0, 1, 1)
      3d edge : 8
         3d vertex : 8    (0, 1, 1)
         3d vertex : 5    (0, 0, 1)
   3d polygon : 3
      3d edge : 1
         3d vertex : 1    (0, 0, 0)
         3d vertex : 2    (1, 0, 0)
      3d edge : 10
         3d vertex : 2    (1, 0, 0)
         3d vertex : 6    (1, 0, 1)
      3d edge : 5
         3d vertex : 5    (0, 0, 1)
         3d vertex : 6    (1, 0, 1)
      3d edge : 14
         3d vertex : 1    (0, 0, 0)
         3d vertex : 5    (0, 0, 1)
   3d polygon : 4
      3d edge : 2
         3d vertex : 2    (1, 0, 0)
         3d vertex : 3    (1, 1, 0)
      3d edge : 11
         3d vertex : 3    (1, 1, 0)
         3d vertex : 7    (1, 1, 1)
      3d edge : 6
         3d vertex : 6    (1, 0, 1)
         3d vertex : 7    (1, 1, 1)
      3d edge : 10
         3d vertex : 2    (1, 0, 0)
         3d vertex : 6    (1, 0, 1)
   3d polygon : 5
      3d edge : 3
         3d vertex : 3    (1, 1, 0)
         3d vertex : 4    (0, 1, 0)
      3d edge : 12
         3d vertex : 4    (0, 1, 0)
         3d vertex : 8    (0, 1, 1)
      3d edge : 7
         3d vertex : 7    (1, 1, 1)
         3d vertex : 8    (0, 1, 1)
      3d edge : 11
         3d vertex : 3    (1, 1, 0)
         3d vertex : 7    (1, 1, 1)
   3d polygon : 6
      3d edge : 8
         3d vertex : 8    (0, 1, 1)
         3d vertex : 5    (0, 0, 1)
      3d edge : 12
         3d vertex : 4    (0, 1, 0)
         3d vertex : 8    (0, 1, 1)
      3d edge : 4
         3d vertex : 4    (0, 1, 0)
         3d vertex : 1    (0, 0, 0)
      3d edge : 14
         3d vertex : 1    (0, 0, 0)
         3d vertex : 5    (0, 0, 1)
)";

// Takes lists of edges as well as vertices. The order of the list is kept, so the tests check
// reading order and not just which items are present.
std::vector<UInt32> indexes_of(const auto& list) {
    std::vector<UInt32> out;
    for (const auto& item : list)
        out.push_back(item->index());
    return out;
}

// Writes a reversed edge with a minus sign, as the host's references do: edge 5 walked from its
// second vertex to its first gives -5.
std::vector<int> signed_edges(const Archi_3d_polygon& polygon) {
    std::vector<int> out;
    for (const Archi_3d_edge_ptr& r : polygon.edges())
        out.push_back(r.reversed ? -int(r.edge->index()) : int(r.edge->index()));
    return out;
}

// Searches by the host's index, since an edge's position follows reading order: edge 14 stands at
// position 9 in the cube. A missing edge throws, which fails the test with its number. The
// reference is valid as long as the body keeps the edge.
const Archi_3d_edge& edge_of(const Archi_3d_body& body, UInt32 index) {
    for (const auto& edge : body.edges())
        if (edge->index() == index) return *edge;
    throw std::runtime_error("no edge " + std::to_string(index));
}

// Follows the cube through reading and clean-up, then compares the lists, the links in both
// directions and the dumped text. The face pointers taken from the body are compared by address,
// so an edge must point at the very faces in the list and not at equal ones.
TEST_F(BodyRead, CubeWithQuirksReadsIntoOneLinkedMesh) {
    element_with({model3d_fixture::cube_with_quirks()});
    Archi_3d_body body;
    ASSERT_TRUE(read_body(1, body));

    EXPECT_EQ(body.index(), 1u);
    EXPECT_EQ(body.host_word(), 0x11223344u);
    EXPECT_EQ(body.host_short_1(), 7);
    EXPECT_EQ(body.host_short_2(), 9);
    EXPECT_EQ(body.max_corner(), Archi_point(1, 1, 1));

    // Edges in the order the faces first named them; the short edge 13 and vertex 9 are gone.
    EXPECT_EQ(indexes_of(body.edges()), (std::vector<UInt32>{4, 3, 2, 1, 5, 6, 7, 8, 10, 14, 11, 12, 9}));
    // Vertex 4 leads because the first face starts with edge 4 reversed, and the list follows the
    // faces, not the host's numbering.
    EXPECT_EQ(indexes_of(body.vertices()), (std::vector<UInt32>{4, 1, 3, 2, 5, 6, 7, 8}));
    // Must stop the test on failure, since the lines below use the faces by position up to 5.
    ASSERT_EQ(body.polygons().size(), 6u) << "the sliver is gone";

    const auto& faces = body.polygons();
    EXPECT_EQ(faces[1]->normal(), Archi_point(0, 0, 1)) << "the top's normal record turned round";
    EXPECT_EQ(faces[2]->normal(), Archi_point(0, -1, 0));
    EXPECT_EQ(faces[2]->material_index(), 2);
    EXPECT_EQ(faces[2]->material_attribute(), 4);
    EXPECT_EQ(faces[0]->material_attribute(), 3);
    EXPECT_EQ(faces[3]->index(), 4u);
    EXPECT_EQ(faces[3]->host_word(), 0x103u);
    // Edges 5 and 14 are walked backwards here, so the face runs through vertices 1, 2, 6, 5 and
    // back to 1. The dump still prints their vertices in record order.
    EXPECT_EQ(signed_edges(*faces[2]), (std::vector<int>{1, 10, -5, -14}))
        << "the zero reference adds nothing";
    // The left face lost the short edge, and takes the sliver's second edge in place of its first.
    EXPECT_EQ(signed_edges(*faces[5]), (std::vector<int>{-8, -12, 4, 14}));

    // A shared edge is made once and lists both faces, in reading order.
    const Archi_3d_edge& e10 = edge_of(body, 10);
    // Guards the two subscripts that follow.
    ASSERT_EQ(e10.polygons().size(), 2u);
    EXPECT_EQ(e10.polygons()[0], faces[2].get());
    EXPECT_EQ(e10.polygons()[1], faces[3].get());
    EXPECT_EQ(e10.link_count(), 4u);
    // The face that took edge 14 over is not put on its list; edge 9 keeps the face it lost.
    EXPECT_EQ(edge_of(body, 14).polygons(), std::vector<Archi_3d_polygon*>{faces[2].get()});
    EXPECT_EQ(edge_of(body, 9).polygons(), std::vector<Archi_3d_polygon*>{faces[5].get()});
    // Vertex 1 ends edges 4, 1, 14 and 9 (13 went with the short edge).
    const Archi_3d_vertex& v1 = *body.vertices()[1];
    // Position 1 holds vertex 1 here because the list starts 4, 1, 3; the position is not the
    // index.
    EXPECT_EQ(v1.edge_count(), 4u);

    body.dump(0);
    EXPECT_EQ(take_report(), cube_dump);
}

// The copy is compared through its dump, which walks faces, edges and vertices, so equal text
// means equal shape. The later steps show that the two bodies share nothing.
TEST_F(BodyRead, CopyIsDeepAndDumpsTheSame) {
    element_with({model3d_fixture::cube_with_quirks()});
    Archi_3d_body body;
    ASSERT_TRUE(read_body(1, body));
    Archi_3d_body copy(body);
    body.dump(0);
    const std::string original = take_report();
    copy.dump(0);
    // This comparison also needs take_report to empty the report, or the first dump would still
    // stand before the second.
    EXPECT_EQ(take_report(), original);
    // Edge 9 borders no face any more: nothing reaches it, so it is not copied.
    EXPECT_EQ(copy.edges().size(), body.edges().size() - 1);
    // Thirteen edges become twelve, yet no vertex is lost, as both ends of edge 9 are also ends of
    // other edges.
    EXPECT_EQ(copy.vertices().size(), body.vertices().size());

    // Moves the copy by ten along x. Had the vertices been shared, the original's first vertex
    // would now be at (10, 1, 0).
    copy.add_offset(Archi_point(10, 0, 0));
    EXPECT_EQ(body.vertices()[0]->point(), Archi_point(0, 1, 0)) << "the copy owns its vertices";
    for (const auto& face : copy.polygons())
        for (const Archi_3d_edge_ptr& r : face->edges())
            EXPECT_EQ(std::count_if(copy.edges().begin(), copy.edges().end(),
                                    [&r](const auto& e) { return e.get() == r.edge; }),
                      1)
                << "references lead into the copy";

    Archi_3d_body assigned;
    assigned = body;
    const Archi_3d_body& same = assigned;
    // Here same is the assigned body itself. An assignment that dropped its old mesh before
    // copying from the source would lose everything at this point, and the dump below would come
    // out different.
    assigned = same;
    assigned.dump(0);
    EXPECT_EQ(take_report(), original);
}

// Offsets and the matrix act on the vertices; normals and the two corners keep the values that
// were read. Whoever moves a body must not take its corners for the new bounds.
TEST_F(BodyRead, MovingChangesVerticesOnly) {
    element_with({model3d_fixture::cube_with_quirks()});
    Archi_3d_body body;
    ASSERT_TRUE(read_body(1, body));
    body.add_offset(Archi_point(2, 3, 4)).subtract_offset(Archi_point(1, 1, 1));
    body.transform(Archi_matrix(0, -1, 0, 1, 0, 0, 0, 0, 1)); // a quarter turn: (x, y) -> (-y, x)
    // Traced: (0, 1, 0) plus (2, 3, 4) is (2, 4, 4), less (1, 1, 1) is (1, 3, 3), and the quarter
    // turn makes it (-3, 1, 3).
    EXPECT_EQ(body.vertices()[0]->point(), Archi_point(-3, 1, 3)) << "vertex 4 (0, 1, 0)";
    EXPECT_EQ(body.polygons()[1]->normal(), Archi_point(0, 0, 1));
    EXPECT_EQ(body.polygons()[2]->normal(), Archi_point(0, -1, 0));
    // The moved vertex at x = -3 lies outside these corners, which shows that they are not worked
    // out again.
    EXPECT_EQ(body.min_corner(), Archi_point(0, 0, 0));
    EXPECT_EQ(body.max_corner(), Archi_point(1, 1, 1));
}

TEST_F(BodyRead, NoPolygonsReadsNothingAndSucceeds) {
    host::body_model empty;
    empty.polygon_count = 0;
    element_with({empty});
    Archi_3d_body body;
    // Cleared after the element is set up, so the list holds the calls of the read alone.
    host::state().clear_calls();
    ASSERT_TRUE(read_body(1, body));
    EXPECT_EQ(host::state().call_names(), std::vector<std::string>{"3d_get_component"})
        << "the body record only";
    EXPECT_TRUE(body.polygons().empty());
    EXPECT_TRUE(body.edges().empty());
    EXPECT_TRUE(body.vertices().empty());
}

// The shape has four corners. Vertices 3 and 4 lie the tested length apart, so edge 3 between them
// is the one that may go. A length of exactly 1e-8 still counts as short, and 2e-8 does not.
TEST_F(BodyRead, ShortEdgesAreDroppedUpTo1e8) {
    struct row {
        double length;
        bool survives;
    };
    for (const row r : {row{1e-8, false}, row{2e-8, true}, row{0.0, false}}) {
        SCOPED_TRACE(r.length);
        host::body_model triangle;
        triangle.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {r.length, 1, 0}};
        triangle.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 4}, {0, 0, 4, 1}};
        triangle.normals = {{0, 0, 1}};
        triangle.materials = {1};
        // The polygon's last two numbers are the first and last places in this list, counted from
        // 1, so 1 and 4 take in all four references.
        triangle.edge_refs = {1, 2, 3, 4};
        triangle.polygons = {{0, 1, 1, 1, 4}};
        // Empties the model between rows, so that the body of an earlier length is not left in it.
        host::state().project.model3d = {};
        element_with({triangle});
        Archi_3d_body body;
        ASSERT_TRUE(read_body(1, body));
        EXPECT_EQ(body.edges().size(), r.survives ? 4u : 3u);
        EXPECT_EQ(body.polygons()[0]->edges().size(), r.survives ? 4u : 3u);
        // Without edge 3, vertex 3 still ends edge 2 and vertex 4 still ends edge 4. The drop
        // leaves both vertices where they are and does not join them.
        EXPECT_EQ(body.vertices().size(), 4u) << "each end keeps another edge";
    }
}

// The number is an index with a sign: -5 means record 5, which is position 4 in the list, with its
// direction turned round. The record (0.6, -0.8, 0) must therefore come out as (-0.6, 0.8, 0).
TEST_F(BodyRead, NegativeNormalIndexFetchesThatNormalTurned) {
    host::body_model body_model = model3d_fixture::box({0, 0, 0}, {1, 1, 1});
    body_model.normals.resize(5);
    body_model.normals[4] = {0.6, -0.8, 0};
    body_model.polygons[0].normal = -5;
    element_with({body_model});
    Archi_3d_body body;
    ASSERT_TRUE(read_body(1, body));
    EXPECT_EQ(body.polygons()[0]->normal(), Archi_point(-0.6, 0.8, 0));
}

// A read that fails midway returns false and keeps the faces made so far, so a caller must look at
// the result before using the body. The counts also show the order of work: a face is added after
// its normal and material are fetched, but before its edges are.
TEST_F(BodyRead, RefusedComponentStopsTheReadWithoutCleanUp) {
    struct row {
        const char* name;
        // Changes one value of the good cube, so a row fails for a single reason.
        void (*spoil)(host::body_model&);
        std::size_t polygons;
    };
    const std::vector<row> rows = {
        {"edge out of range", [](host::body_model& b) { b.edge_refs[7] = 99; }, 2},
        {"vertex out of range", [](host::body_model& b) { b.edges[5].vertex_2 = 0; }, 2},
        {"normal out of range", [](host::body_model& b) { b.polygons[2].normal = 40; }, 2},
        {"most negative normal",
         [](host::body_model& b) { b.polygons[2].normal = std::numeric_limits<Int32>::min(); }, 2},
        {"most negative edge",
         [](host::body_model& b) { b.edge_refs[7] = std::numeric_limits<Int32>::min(); }, 2},
        {"material out of range", [](host::body_model& b) { b.polygons[1].material = -1; }, 1},
        {"edge references out of range", [](host::body_model& b) { b.polygons[0].last_edge_ref = 1000; }, 1},
        {"more polygons told than held", [](host::body_model& b) { b.polygon_count = 9; }, 7},
    };
    // A bad normal in face 3 leaves two faces, because face 3 was not added yet. A bad vertex in
    // edge 6, which face 2 is the first to name, also leaves two, since face 2 was already in the
    // list. The smallest Int32 has no positive counterpart, so it can't simply be negated into an
    // index.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        host::state().project.model3d = {};
        host::body_model cube = model3d_fixture::cube_with_quirks();
        r.spoil(cube);
        element_with({cube});
        Archi_3d_body body;
        EXPECT_FALSE(read_body(1, body));
        EXPECT_EQ(body.polygons().size(), r.polygons) << "what was read stays";
        // The cube has seven faces counting the sliver, so a claim of nine fails at the eighth. By
        // then every face is read, and the sliver and the loose vertex show that clean-up waits
        // for a complete read.
        if (r.polygons == 7) {
            EXPECT_EQ(body.vertices().size(), 9u) << "no clean-up: vertex 9 stays";
        }
    }
}

TEST_F(BodyRead, SliverEdgeThatBordersNothingElseStaysForTheFaceThatTookIt) {
    // A triangle and a sliver between its edge 3 and a twin of it, edge 4, which only the sliver borders.
    host::body_model b;
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    b.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 1}, {0, 0, 3, 1}};
    b.normals = {{0, 0, 1}};
    b.materials = {1};
    // Places 1 to 3 make the triangle, and places 4 and 5 make the sliver, which goes out along
    // edge 4 and back along edge 3.
    b.edge_refs = {1, 2, 3, -3, 4};
    b.polygons = {{0, 1, 1, 1, 3}, {0, 1, 1, 4, 5}};
    element_with({b});
    Archi_3d_body body;
    ASSERT_TRUE(read_body(1, body));
    ASSERT_EQ(body.polygons().size(), 1u);
    // Edge 4 replaces edge 3 with the same sign, because both run from vertex 3 to vertex 1.
    EXPECT_EQ(signed_edges(*body.polygons()[0]), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(indexes_of(body.edges()), (std::vector<UInt32>{1, 2, 3, 4})) << "edge 3 keeps its stale face";
    // The triangle uses edge 4 although the edge does not list it, so an empty face list does not
    // mean that an edge can be deleted; doing so here would leave the face with a dangling
    // reference.
    EXPECT_TRUE(edge_of(body, 4).polygons().empty());
    body.dump(0);
    EXPECT_EQ(take_report(), "3d body : 1\n   3d polygon : 1\n      3d edge : 1\n"
                             "         3d vertex : 1    (0, 0, 0)\n         3d vertex : 2    (1, 0, 0)\n"
                             "      3d edge : 2\n         3d vertex : 2    (1, 0, 0)\n"
                             "         3d vertex : 3    (0, 1, 0)\n      3d edge : 4\n"
                             "         3d vertex : 3    (0, 1, 0)\n         3d vertex : 1    (0, 0, 0)\n");
}

// The index is padded to three characters and followed by two spaces, so 7 is followed by four
// spaces. A longer index loses its last digits: 12345 prints as 123, the same text as vertex 123,
// so a dump can't tell the two apart.
TEST_F(BodyRead, VertexDumpFitsTheIndexToThreeCharacters) {
    const std::vector<std::pair<UInt32, std::string>> rows = {
        {7, "3d vertex : 7    (0.5, -2, 1e+20)\n"},
        {12345, "3d vertex : 123  (0.5, -2, 1e+20)\n"},
        {123, "3d vertex : 123  (0.5, -2, 1e+20)\n"},
    };
    for (const auto& [index, line] : rows) {
        SCOPED_TRACE(index);
        Archi_3d_vertex(index, Archi_point(0.5, -2, 1e20)).dump(0);
        EXPECT_EQ(take_report(), line);
    }
    // Level 2 indents by six spaces, three for a level. A third is written with fewer digits than
    // a double holds, so values read back from a dump are not exact.
    Archi_3d_vertex(1, Archi_point(1.0 / 3.0, 0, 0)).dump(2);
    EXPECT_EQ(take_report(), "      3d vertex : 1    (0.33333333333333, 0, 0)\n");
}

} // namespace
