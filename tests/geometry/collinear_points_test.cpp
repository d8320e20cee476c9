/*
 * Checks remove_collinear_points against hand-written outlines and against a slower reference that
 * erases one vertex at a time. Outlines are built by path_from with ids in vertex order, and
 * results are compared as text made by listing. The table fixes which positions survive, while the
 * reference also fixes which of the original vertices they are. The random test then repeats the
 * reference comparison on many small-grid paths, closed and open.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/path.h"
#include "geometry/polygon.h"

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::vertex;

namespace {

// The vertices erased one at a time, as the outline editing did before the single pass: the answer the
// pass must keep giving.
void erase_one_at_a_time(Archi_path& path) {
    // i stays put after a removal, because the next vertex moves into the same index and must be
    // tested against the lengthened edge before it. At i = 0 the edge before is number -1, the
    // last one.
    int i = 0;
    // The lower bound stops the erasing once fewer than two edges remain. For the open path (0,0),
    // (1,0), (2,0), the first vertex goes because both edges are parallel; one edge is then left,
    // so (1,0) and (2,0) stay. An open path has one edge fewer than vertices, so i never reaches
    // its last vertex.
    while (path.edge_count() >= 2 && i < path.edge_count()) {
        const Archi_edge before = path.get_edge(i - 1);
        const Archi_edge after = path.get_edge(i);
        // Both edges must be straight: a vertex where an arc starts or ends is kept even if the
        // chords line up.
        if (before.is_straight() && after.is_straight() &&
            static_cast<const Archi_geo_line&>(before).is_parallel(after))
            path.remove_points(i, 1);
        else
            ++i;
    }
}

// Position, arc angle and id of every vertex, in order, exactly.
std::string listing(const Archi_path& path) {
    // std::to_string writes six decimals. The coordinates and arc angles used here need at most
    // one, so distinct inputs give distinct text.
    std::string text = path.is_closed() ? "closed" : "open";
    for (int i = 0; i < path.point_count(); ++i) {
        const Archi_path_point& v = path.get_point(i);
        text += " #" + std::to_string(v.get_id()) + "(" + std::to_string(v.x()) + "," +
                std::to_string(v.y()) + "," + std::to_string(v.z()) + "," +
                std::to_string(v.get_arc_angle()) + ")";
    }
    return text;
}

struct collinear_case {
    const char* what;
    bool closed;
    std::vector<vertex> given;
    std::vector<vertex> kept;
};

// Ids count up from 1, so after a removal they tell which of the given vertices survived, even
// where two share a position.
Archi_path path_from(const std::vector<vertex>& vertices, bool closed) {
    Archi_path path(5, closed);
    int id = 1;
    for (const vertex& v : vertices)
        path.add_point(Archi_path_point(Archi_point(v.x, v.y, 0.0), v.arc, id++), -1, false);
    return path;
}

// Drops the text from '#' up to the next '('. The inner loop has no bound of its own and relies on
// listing writing a '(' after each id. Ids must go before comparing with a table row: the square
// with midpoints keeps ids 1, 3, 5 and 7, while its expected outline is numbered 1 to 4.
std::string without_ids(const std::string& text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '#') {
            while (text[at] != '(')
                ++at;
        }
        plain += text[at];
    }
    return plain;
}

// The expected vertices, listed without ids.
std::string listing_of(const std::vector<vertex>& vertices, bool closed) {
    return without_ids(listing(path_from(vertices, closed)));
}

// The doubled vertex row needs a zero-length edge to count as parallel to its neighbour, and the
// doubling back row needs opposite directions to count as parallel: at (2,1) the outline goes up
// and then down, so that vertex is dropped.
TEST(CollinearPoints, TableOfOutlines) {
    const std::vector<collinear_case> cases = {
        {"midpoints of a square's sides",
         true,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"a run of three on one side",
         true,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4}, {0, 4}},
         {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"the first vertex on the closing edge's line",
         true,
         {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
         {{2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {"the last vertex on the first edge's line",
         true,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}},
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"a doubled vertex",
         true,
         {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}},
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"doubling back on itself",
         true,
         {{0, 0}, {2, 0}, {2, 1}, {2, 0.5}, {0, 1}},
         {{0, 0}, {2, 0}, {2, 0.5}, {0, 1}}},
        {"an arc keeps its ends",
         true,
         {{0, 0, 0.5}, {1, 0}, {2, 0}, {2, 1}},
         {{0, 0, 0.5}, {1, 0}, {2, 0}, {2, 1}}},
        {"nothing collinear", true, {{0, 0}, {3, 0}, {2, 2}}, {{0, 0}, {3, 0}, {2, 2}}},
        {"every vertex on one line", true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{3, 0}}},
        {"two vertices", true, {{0, 0}, {1, 0}}, {{1, 0}}},
        {"one vertex", true, {{0, 0}}, {{0, 0}}},
        {"open, a run in the middle", false, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {2, 0}, {2, 1}}},
        // An open path's first vertex is tested against its last edge.
        {"open, the first vertex parallel to the last edge",
         false,
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
         {{1, 0}, {1, 1}, {2, 1}}},
        {"open, the last vertex stays",
         false,
         {{0, 0}, {0, 2}, {1, 2}, {2, 2}, {3, 2}},
         {{0, 0}, {0, 2}, {3, 2}}},
        {"open, three on a line", false, {{0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {2, 0}}},
        {"open, two vertices", false, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    };
    for (const collinear_case& c : cases) {
        SCOPED_TRACE(c.what);
        Archi_path path = path_from(c.given, c.closed);
        // Copied before the pass runs, so both methods start from the same vertices and ids.
        Archi_path reference = path;
        path.remove_collinear_points();
        erase_one_at_a_time(reference);
        EXPECT_EQ(without_ids(listing(path)), listing_of(c.kept, c.closed));
        EXPECT_EQ(listing(path), listing(reference));
        if (c.closed) {
            // The polygon's own method must leave the same outline, ids included, as the path's.
            Archi_polygon polygon(path_from(c.given, true), false);
            polygon.remove_collinear_points();
            EXPECT_EQ(listing(polygon.get_outline()), listing(path));
        }
    }
}

// Vertices on a small grid, so runs on one line, doubled vertices, doubling back and arcs are common.
TEST(CollinearPoints, SamePointsAsErasingOneAtATime) {
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> grid(0, 3);
    // Length 0 is included, so empty and single-vertex paths go through the same comparison.
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> roll(0, 9);
    for (int round = 0; round < 4000; ++round) {
        const bool closed = round % 2 == 0;
        Archi_path path(5, closed);
        const int n = length(random);
        int x = grid(random), y = grid(random);
        for (int k = 0; k < n; ++k) {
            // A roll of 9 matches no branch and leaves x and y as they were, which yields the
            // doubled vertex. A 7 steps back along x, so it can fold a run onto itself.
            const int r = roll(random);
            // Mostly a step along the last direction or a turn; sometimes a repeat, a jump or an arc.
            if (r < 4)
                x += 1;
            else if (r < 7)
                y += 1;
            else if (r == 7)
                x -= 1;
            else if (r == 8) {
                x = grid(random);
                y = grid(random);
            }
            const double arc = roll(random) == 0 ? 0.3 : 0.0;
            path.add_point(Archi_path_point(Archi_point(0.5 * x, 0.5 * y, 0.0), arc, k + 1), -1, false);
        }
        Archi_path reference = path;
        path.remove_collinear_points();
        erase_one_at_a_time(reference);
        // Stops at the first differing round, whose number also tells the kind of path: even
        // rounds are closed, odd ones open.
        ASSERT_EQ(listing(path), listing(reference)) << "round " << round;
    }
}

} // namespace
