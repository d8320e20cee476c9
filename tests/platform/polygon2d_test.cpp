/*
 * Builds polygon records from short vertex lists, runs orientation, booleans, contour resizing and
 * edge offsetting on them, and checks areas, arcs, piece counts and positions. Arrays and result
 * lists count from 1, with a zero entry at index 0 of the arrays, and a contour repeats its first
 * vertex at its end. The record and results helpers own the memory and release it in their
 * destructors. These run before the fixture's TearDown, which compares the number of live blocks
 * with the one from the start, so a leak on any tested path fails the test.
 */
#include "platform/geometry/polygon2d.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

using namespace Geometry;

namespace {

constexpr double pi = std::numbers::pi;

struct vtx {
    double x;
    double y;
    // Signed sweep in radians of the edge that starts here, with 0 for a straight edge. Positive
    // turns counter-clockwise and bulges to the right of the direction of travel.
    double arc = 0.0;
};
using contour = std::vector<vtx>;

// A record built through InitPolygon2DData from open contours (each is closed here), released at the end.
struct record {
    Polygon2DData data{};

    explicit record(const std::vector<contour>& contours) {
        // The arrays start with an unused zero entry, so contour c occupies the vertices e[c-1] +
        // 1 to e[c].
        std::vector<Coord> v{{0, 0}};
        std::vector<PolyArcRec> a{{0, 0, 0}};
        std::vector<UInt32> e{0};
        for (const contour& c : contours) {
            // Runs one step past the last vertex, where the modulo wraps to the first and closes
            // the contour: 4 corners give 5 vertices. A contour must not be empty, or the modulo
            // would divide by zero.
            for (std::size_t i = 0; i <= c.size(); ++i) {
                const vtx& p = c[i % c.size()];
                v.push_back({p.x, p.y});
                const auto k = UInt32(v.size() - 1);
                // The arc runs from the vertex just added to the next one, which may be the
                // closing vertex. The closing copy carries the same arc value and is skipped,
                // because no edge starts there.
                if (i < c.size() && p.arc != 0.0) a.push_back({k, k + 1, p.arc});
            }
            // Index of the closing vertex: two squares give the ends 0, 5, 10.
            e.push_back(UInt32(v.size() - 1));
        }
        // Counts leave out entry 0, hence the size minus 1. EXPECT is used because ASSERT returns
        // from the function, which a constructor does not allow.
        EXPECT_EQ(InitPolygon2DData(&data, UInt32(v.size() - 1), v.data(), UInt32(a.size() - 1), a.data(),
                                    UInt32(e.size() - 1), e.data(), 0, nullptr, 0, 0, nullptr),
                  NoError);
    }
    // A copy would hold the same handles, and both destructors would release them.
    record(const record&) = delete;
    record& operator=(const record&) = delete;
    ~record() { FreePolygon2DData(&data); }
    Polygon2DData* get() { return &data; }
};

// A result list whose records are released with it.
struct results {
    GS::VAArray<Polygon2DData> list{50};
    results() = default;
    results(const results&) = delete;
    results& operator=(const results&) = delete;
    ~results() {
        for (Polygon2DData& p : list)
            FreePolygon2DData(&p);
    }
    std::size_t size() const { return list.GetSize(); }
    // Passes the index straight to the list, so valid values are 1 to size().
    Polygon2DData& operator[](std::size_t i) { return list[i]; }
};

// Counter-clockwise when x0 < x1 and y0 < y1. Used as an outline it is already oriented; used as a
// hole it has to be turned.
contour square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A circle as two half-circle arcs, counter-clockwise.
contour circle(double cx, double cy, double r) {
    // Two vertices are enough: closed, they become three, with one arc from 1 to 2 and the other
    // from 2 to 3.
    return {{cx + r, cy, pi}, {cx - r, cy, pi}};
}

// Area as the library reports it; results come oriented, so nothing may be turned.
double area_of(Polygon2DData& p) {
    // Starts at a value other than 0, so a count the call never wrote would fail the check below.
    UInt32 turned = 99;
    double area = 0.0;
    EXPECT_EQ(OrientPolygon2DData(&p, &turned, &area, nullptr), NoError);
    EXPECT_EQ(turned, 0u) << "results come oriented";
    return area;
}

double total_area(results& r) {
    double total = 0.0;
    for (std::size_t k = 1; k <= r.size(); ++k)
        total += area_of(r[k]);
    return total;
}

std::size_t total_arcs(results& r) {
    std::size_t total = 0;
    for (std::size_t k = 1; k <= r.size(); ++k)
        total += r[k].nArcs;
    return total;
}

class Polygon2D : public ::testing::Test {
protected:
    // Taken before the test body makes its first record, so blocks that were live earlier do not
    // count against the test.
    void SetUp() override { baseline = BMLiveBlockCount(); }
    void TearDown() override {
        // Switched off here too, in case an ASSERT left the body with the countdown still armed.
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(BMLiveBlockCount(), baseline) << "every handle of the test was released";
    }
    Int64 baseline = 0;
};

TEST_F(Polygon2D, InitCopiesTheArraysAndFreeEmpties) {
    record sq({square(0, 0, 2, 1)});
    EXPECT_EQ(sq.data.nVertices, 5u);
    EXPECT_EQ(sq.data.nContours, 1u);
    EXPECT_EQ(ContourEndArray(sq.data)[1], 5u);
    // Vertex 3 is the corner (2, 1), the third one counted from 1.
    EXPECT_EQ(VertexArray(sq.data)[3].x, 2.0);
    // A null box at set-up marks the box as stale; the first request for it below works it out
    // from the vertices.
    EXPECT_NE(sq.data.status & Polygon2DDataBoxStale, 0u) << "no box given";
    Box2DData box{};
    ASSERT_EQ(GetPolygon2DDataBoundBox(sq.get(), &box), NoError);
    EXPECT_EQ(box.xMin, 0.0);
    EXPECT_EQ(box.yMax, 1.0);
    EXPECT_EQ(box.xMax, 2.0);

    Polygon2DData empty;
    ASSERT_EQ(InitPolygon2DData(&empty, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr),
              NoError);
    EXPECT_EQ(empty.vertices, nullptr);
    EXPECT_EQ(GetPolygon2DDataBoundBox(&empty, &box), NoError);
    EXPECT_EQ(box.xMax, 0.0) << "an empty record has an empty box";
    FreePolygon2DData(&empty);
    // The first release leaves the record in a state that can be released again, and a null
    // pointer is accepted as well.
    FreePolygon2DData(&empty);
    FreePolygon2DData(nullptr);

    EXPECT_EQ(InitPolygon2DData(&empty, 4, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr),
              ErrParam)
        << "a count without its array";
    EXPECT_EQ(InitPolygon2DData(&empty, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, 1, nullptr),
              ErrParam)
        << "reserved must be 0";
    // Lets one allocation pass and fails the next, so the set-up breaks with a block already in
    // hand. The record is not freed afterwards in this test, so the live count in TearDown shows
    // whether that block was given back.
    GS::SetAllocationFailureCountdown(1);
    const Coord v[] = {{0, 0}, {1, 1}};
    const UInt32 e[] = {0, 1};
    EXPECT_EQ(InitPolygon2DData(&empty, 1, v, 0, nullptr, 1, e, 0, nullptr, 0, 0, nullptr), ErrMemoryFull);
    EXPECT_EQ(empty.vertices, nullptr) << "nothing is kept of a failed set-up";
}

TEST_F(Polygon2D, OrientTurnsContoursAndMovesTheirArcs) {
    // A clockwise outline whose edge (2, 2)-(2, 0) bulges outwards, and a counter-clockwise hole.
    record p({{{0, 0}, {0, 2}, {2, 2, -pi / 2}, {2, 0}}, square(0.5, 0.5, 1, 1)});
    UInt32 turned = 0;
    double area = 0.0;
    double perimeter = 0.0;
    ASSERT_EQ(OrientPolygon2DData(p.get(), &turned, &area, &perimeter), NoError);
    // Outlines run counter-clockwise and holes clockwise, and both contours were given the other
    // way round.
    EXPECT_EQ(turned, 2u);
    // Area between chord and arc is r² / 2 * (angle - sin angle), here 2 / 2 * (pi/2 - 1), about
    // 0.571. The total is 4 + 0.571 - 0.25 for the hole.
    const double bulge = (pi / 2 - 1) * 2 / 2; // r = sqrt 2, quarter circle
    EXPECT_NEAR(area, 4 + bulge - 0.25, 1e-12);
    // Three straight sides of 2 give 6, the arc r * angle gives about 2.221, and the hole of side
    // 0.5 adds 2: holes count towards the perimeter.
    EXPECT_NEAR(perimeter, 6 + std::sqrt(2.0) * pi / 2 + 2, 1e-12);
    const Coord* v = VertexArray(p.data);
    // Turning keeps vertex 1 and reverses the rest, so the outline now reads (0, 0), (2, 0), (2,
    // 2), (0, 2), (0, 0).
    EXPECT_EQ(v[1].x, 0.0) << "the first vertex stays";
    EXPECT_EQ(v[2].x, 2.0);
    EXPECT_EQ(v[2].y, 0.0);
    EXPECT_EQ(v[5].y, 0.0) << "still closed";
    ASSERT_EQ(p.data.nArcs, 1u);
    const PolyArcRec arc = ArcArray(p.data)[1];
    // Before the turn it ran from vertex 3 to vertex 4. Its sign flips with the direction, so it
    // still bulges outwards.
    EXPECT_EQ(arc.begIndex, 2u) << "the arc moved with its edge, now (2, 0)-(2, 2)";
    EXPECT_EQ(arc.endIndex, 3u);
    EXPECT_DOUBLE_EQ(arc.arcAngle, pi / 2);
    EXPECT_EQ(VertexArray(p.data)[7].y, 1.0) << "the hole now runs (0.5, 0.5), (0.5, 1), ...";
    // The area and perimeter outputs are optional and may be null.
    ASSERT_EQ(OrientPolygon2DData(p.get(), &turned, nullptr, nullptr), NoError);
    EXPECT_EQ(turned, 0u) << "an oriented record stays as it is";
}

TEST_F(Polygon2D, MalformedRecordsAreRefused) {
    struct spoil {
        const char* name;
        std::function<void(Polygon2DData&)> change;
    };
    // Each change breaks one rule of a sound record with the contour ends 0, 5, 10 and one arc
    // from vertex 1 to vertex 2. The last contour end must equal the vertex count 10, so both 9
    // and 11 are wrong, and a count of 12 claims vertices the array does not hold.
    const std::vector<spoil> cases = {
        {"contour open", [](Polygon2DData& p) { VertexArray(p)[5].x = 9; }},
        {"ends short of the vertices", [](Polygon2DData& p) { ContourEndArray(p)[2] = 9; }},
        {"ends past the vertices", [](Polygon2DData& p) { ContourEndArray(p)[2] = 11; }},
        {"arc at a closing vertex",
         [](Polygon2DData& p) {
             // Vertex 5 closes the outline and vertex 6 starts the hole, so this arc would join
             // two contours.
             ArcArray(p)[1] = {5, 6, 0.5};
         }},
        {"arc end not the next vertex", [](Polygon2DData& p) { ArcArray(p)[1].endIndex = 4; }},
        {"vertex array shorter than its count", [](Polygon2DData& p) { p.nVertices = 12; }},
        {"no contours", [](Polygon2DData& p) { p.nContours = 0; }},
        {"coordinate not finite", [](Polygon2DData& p) { VertexArray(p)[2].y = std::nan(""); }},
        {"coordinate out of range",
         [](Polygon2DData& p) { VertexArray(p)[7].x = 2 * MaxPolygon2DCoordinate; }},
    };
    for (const spoil& c : cases) {
        SCOPED_TRACE(c.name);
        record bad({{{0, 0, 0.5}, {4, 0}, {4, 4}, {0, 4}}, square(1, 1, 2, 2)});
        // Spoiled after the set-up, so it is the operations that have to notice. The changes touch
        // counts and contents but not the handles, so the destructor can still release the record.
        c.change(bad.data);
        record other({square(1, 1, 5, 5)});
        results out;
        // The bad record goes in as first operand, then as second, then alone, as either side may
        // be the faulty one. All three calls share one list, which must stay empty throughout.
        EXPECT_NE(UnifyPolygon2DData(bad.get(), other.get(), &out.list), NoError);
        EXPECT_NE(IntersectPolygon2DData(other.get(), bad.get(), &out.list, nullptr, 1e-5), NoError);
        EXPECT_NE(ResizePolygon2DDataContour(bad.get(), 1, 1.0, &out.list), NoError);
        EXPECT_EQ(out.size(), 0u) << "nothing is appended on an error";
    }
}

TEST_F(Polygon2D, IntersectionPiecesAndPositions) {
    struct row {
        const char* name;
        std::vector<contour> first;
        std::vector<contour> second;
        std::size_t pieces;
        double area;
        RelativePosition position;
    };
    // Operands that share just an edge yield no zero-area piece and count as disjoint. In the row
    // with two pieces the bar is 0.5 high and crosses two arms of width 1, so the total is 1. In
    // the row with a hole the overlap is 2 by 4, less the 1 by 2 half of the hole: 8 - 2 = 6.
    const std::vector<row> rows = {
        {"apart", {square(0, 0, 1, 1)}, {square(3, 0, 4, 1)}, 0, 0.0, RelativePosition::Disjoint},
        {"touching along an edge",
         {square(0, 0, 1, 1)},
         {square(1, 0, 2, 1)},
         0,
         0.0,
         RelativePosition::Disjoint},
        {"overlapping", {square(0, 0, 2, 2)}, {square(1, 1, 3, 3)}, 1, 1.0, RelativePosition::Overlapping},
        {"first inside", {square(1, 1, 2, 2)}, {square(0, 0, 3, 3)}, 1, 1.0, RelativePosition::FirstInSecond},
        {"second inside",
         {square(0, 0, 3, 3)},
         {square(1, 1, 2, 2)},
         1,
         1.0,
         RelativePosition::SecondInFirst},
        {"the same", {square(0, 0, 3, 3)}, {square(0, 0, 3, 3)}, 1, 9.0, RelativePosition::Identical},
        // A U shape cut by a bar across its arms gives two pieces.
        {"two pieces",
         {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
         {square(-1, 2, 4, 2.5)},
         2,
         1.0,
         RelativePosition::Overlapping},
        // A hole of the first takes its share away.
        {"with a hole",
         {square(0, 0, 4, 4), square(1, 1, 3, 3)},
         {square(2, -1, 5, 5)},
         1,
         6.0,
         RelativePosition::Overlapping},
        {"empty operand", {}, {square(0, 0, 1, 1)}, 0, 0.0, RelativePosition::Disjoint},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        record a(r.first);
        record b(r.second);
        results out;
        // Starts at a value that a single row expects, so in the other rows it must have been
        // written by the call.
        RelativePosition position = RelativePosition::Identical;
        ASSERT_EQ(IntersectPolygon2DData(a.get(), b.get(), &out.list, &position, 1e-5), NoError);
        EXPECT_EQ(out.size(), r.pieces);
        EXPECT_NEAR(total_area(out), r.area, 1e-9);
        EXPECT_EQ(position, r.position);
        for (std::size_t k = 1; k <= out.size(); ++k) {
            // The mask may hold several bits, so the result is compared with the whole mask and
            // not just with zero.
            EXPECT_EQ(out[k].status & Polygon2DDataComplete, Polygon2DDataComplete);
            EXPECT_EQ(VertexArray(out[k])[0].x, 0.0) << "entry 0 is zero";
        }
    }
    record a({square(0, 0, 1, 1)});
    results out;
    // The same record may stand on both sides; it is the tolerance of 0 that is refused here.
    EXPECT_EQ(IntersectPolygon2DData(a.get(), a.get(), &out.list, nullptr, 0.0), ErrParam)
        << "tolerance must be positive";
    EXPECT_EQ(IntersectPolygon2DData(a.get(), nullptr, &out.list, nullptr, 1e-5), ErrParam);
}

// area(A) + area(B) - area(A and B) = area(A or B) = area(A - B) + area(B - A) + area(A and B), with arcs
// and holes in the operands; every boolean keeps arcs.
TEST_F(Polygon2D, BooleanAreasAgreeAndArcsSurvive) {
    struct pair_case {
        const char* name;
        std::vector<contour> a;
        std::vector<contour> b;
    };
    const std::vector<pair_case> cases = {
        {"circle cut by a square", {circle(0, 0, 2)}, {square(0, 0, 3, 3)}},
        {"square with an arc against a ring",
         {{{0, 0}, {4, 0, pi / 3}, {4, 4}, {0, 4}}},
         {circle(4, 2, 1.5), circle(4, 2, 0.5)}},
        {"two circles", {circle(0, 0, 1)}, {circle(1.2, 0.3, 0.8)}},
        {"holed square and a bulging bar",
         {square(0, 0, 6, 6), circle(3, 3, 1)},
         {{{-1, 2.5}, {7, 2.5, -0.8}, {7, 3.5}, {-1, 3.5, -0.8}}}},
    };
    for (const pair_case& c : cases) {
        SCOPED_TRACE(c.name);
        record a(c.a);
        record b(c.b);
        double area_a = 0.0;
        double area_b = 0.0;
        // Gives the reference areas, holes taken off, and turns the operand's contours where
        // needed before the booleans use it.
        ASSERT_EQ(OrientPolygon2DData(a.get(), nullptr, &area_a, nullptr), NoError);
        ASSERT_EQ(OrientPolygon2DData(b.get(), nullptr, &area_b, nullptr), NoError);
        results both, either, a_only, b_only;
        ASSERT_EQ(IntersectPolygon2DData(a.get(), b.get(), &both.list, nullptr, 1e-5), NoError);
        ASSERT_EQ(UnifyPolygon2DData(a.get(), b.get(), &either.list), NoError);
        ASSERT_EQ(SubstractPolygon2DData(a.get(), b.get(), &a_only.list), NoError);
        ASSERT_EQ(SubstractPolygon2DData(b.get(), a.get(), &b_only.list), NoError);
        // For the first case the circle has 4 pi, the square 9 and the common quarter pi, so the
        // union must be 9 + 3 pi, about 18.42.
        const double common = total_area(both);
        const double united = total_area(either);
        // The arcs come back whole, ends on their circles: the areas agree far below the tolerance.
        const double slack = 1e-7;
        EXPECT_NEAR(area_a + area_b - common, united, slack);
        // The two differences and the common part do not overlap and together make up the union,
        // which ties all the operations to one another.
        EXPECT_NEAR(total_area(a_only) + total_area(b_only) + common, united, slack);
        EXPECT_GT(total_arcs(both), 0u);
        EXPECT_GT(total_arcs(either), 0u);
        // The differences are checked as a sum, so one of them may come back without arcs.
        EXPECT_GT(total_arcs(a_only) + total_arcs(b_only), 0u);
        // Far fewer vertices than the chords the engine saw.
        for (results* r : {&both, &either, &a_only, &b_only})
            for (std::size_t k = 1; k <= r->size(); ++k)
                EXPECT_LT((*r)[k].nVertices, 40u);
    }
}

TEST_F(Polygon2D, ArcPiecesLieOnTheSourceCircle) {
    // The quarter of the circle inside the square is one arc of sweep pi/2 from (2, 0) to (0, 2).
    record disc({circle(0, 0, 2)});
    record square_box({square(0, 0, 3, 3)});
    results out;
    // The circle's own vertices are (2, 0) and (-2, 0). The end at (0, 2) lies inside the first
    // half-circle, so that arc has to be cut there.
    ASSERT_EQ(IntersectPolygon2DData(disc.get(), square_box.get(), &out.list, nullptr, 1e-5), NoError);
    ASSERT_EQ(out.size(), 1u);
    const Polygon2DData& piece = out[1];
    EXPECT_EQ(piece.nVertices, 4u) << "(0, 0), (2, 0), (0, 2) and the closing vertex";
    ASSERT_EQ(piece.nArcs, 1u);
    const PolyArcRec arc = ArcArray(piece)[1];
    // The arc's indices point into the vertex array of the same piece, counted from 1 like the
    // vertices.
    const Coord from = VertexArray(piece)[arc.begIndex];
    const Coord to = VertexArray(piece)[arc.endIndex];
    EXPECT_NEAR(std::hypot(from.x, from.y), 2.0, 1e-7);
    EXPECT_NEAR(std::hypot(to.x, to.y), 2.0, 1e-7);
    EXPECT_NEAR(arc.arcAngle, pi / 2, 1e-6);
    EXPECT_NEAR(from.x, 2.0, 1e-6);
    EXPECT_NEAR(to.x, 0.0, 1e-9) << "the crossing slid along the square's edge onto the circle";
    // A quarter of 4 pi. Had the arc come back as its chord, the area would be 2.
    EXPECT_NEAR(area_of(out[1]), pi, 1e-7);
}

TEST_F(Polygon2D, PiecesNeverPassTwiceThroughAVertex) {
    // The triangle cuts the hexagon so that what is left pinches at (3, 3), which the engine would give as
    // one ring visiting (3, 3) twice.
    record a({{{4, 4}, {2, 5}, {2, 2}, {1, 1}, {2, 1}, {3, 3}}});
    // Its corner (3, 3) is also a corner of the hexagon, which is where the remainder pinches.
    record b({{{3, 3}, {3, 4}, {1, 4}}});
    results rest;
    results common;
    ASSERT_EQ(SubstractPolygon2DData(a.get(), b.get(), &rest.list), NoError);
    ASSERT_EQ(IntersectPolygon2DData(a.get(), b.get(), &common.list, nullptr, 1e-5), NoError);
    for (std::size_t k = 1; k <= rest.size(); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        const Polygon2DData& piece = rest[k];
        const UInt32* ends = ContourEndArray(piece);
        const Coord* v = VertexArray(piece);
        // Compares each pair of vertices within a contour. The closing vertex at ends[c] is left
        // out, because it repeats the first one by rule.
        for (UInt32 c = 1; c <= piece.nContours; ++c)
            for (UInt32 i = ends[c - 1] + 1; i < ends[c]; ++i)
                for (UInt32 j = i + 1; j < ends[c]; ++j)
                    EXPECT_FALSE(v[i].x == v[j].x && v[i].y == v[j].y) << "vertices " << i << " and " << j;
    }
    double area = 0.0;
    ASSERT_EQ(OrientPolygon2DData(a.get(), nullptr, &area, nullptr), NoError);
    // The part cut off and the part left must add up to the hexagon's area of 4, so splitting at
    // the pinch may neither lose nor double any of it.
    EXPECT_NEAR(total_area(rest) + total_area(common), area, 1e-9);
}

TEST_F(Polygon2D, ResizeMovesOneContour) {
    struct row {
        const char* name;
        std::vector<contour> polygon;
        UInt32 contour_index;
        double distance;
        std::size_t pieces;
        double area;
        std::size_t arcs;
    };
    // A positive distance enlarges the region inside the chosen contour, so it widens a hole and
    // takes area away: the hole grows from side 2 to side 3, leaving 16 - 9. Mitred corners make
    // the grown square exactly 4 by 4; rounded ones would give about 15.14. Shrinking by more than
    // the half width of 1 leaves no piece and is still NoError.
    const std::vector<row> rows = {
        {"square grown, corners mitred", {square(0, 0, 2, 2)}, 1, 1.0, 1, 16.0, 0},
        {"square shrunk", {square(0, 0, 2, 2)}, 1, -0.5, 1, 1.0, 0},
        {"shrunk to nothing", {square(0, 0, 2, 2)}, 1, -1.5, 0, 0.0, 0},
        {"circle grown keeps its arcs", {circle(0, 0, 1)}, 1, 0.5, 1, pi * 2.25, 2},
        {"hole widened", {square(0, 0, 4, 4), square(1, 1, 3, 3)}, 2, 0.5, 1, 16.0 - 9.0, 0},
        {"outline grown, hole kept", {square(0, 0, 4, 4), square(1, 1, 3, 3)}, 1, 1.0, 1, 36.0 - 4.0, 0},
        // The dumbbell's bar is 0.4 wide: shrinking by 0.25 parts the two ends.
        {"shrinking splits",
         {{{0, 0},
           {2, 0},
           {2, 0.8},
           {3, 0.8},
           {3, 0},
           {5, 0},
           {5, 2},
           {3, 2},
           {3, 1.2},
           {2, 1.2},
           {2, 2},
           {0, 2}}},
         1,
         -0.25,
         2,
         2 * 1.5 * 1.5,
         0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        record p(r.polygon);
        results out;
        ASSERT_EQ(ResizePolygon2DDataContour(p.get(), r.contour_index, r.distance, &out.list), NoError);
        EXPECT_EQ(out.size(), r.pieces);
        // For the dumbbell the 2 by 2 ends each lose 0.25 per side and become 1.5 by 1.5, and the
        // bar vanishes since 2 * 0.25 exceeds its width of 0.4.
        EXPECT_NEAR(total_area(out), r.area, 1e-4);
        EXPECT_EQ(total_arcs(out), r.arcs);
    }
    record p({square(0, 0, 1, 1)});
    results out;
    // The contour number counts from 1, and this polygon has one contour.
    EXPECT_EQ(ResizePolygon2DDataContour(p.get(), 2, 1.0, &out.list), ErrParam) << "no second contour";
}

TEST_F(Polygon2D, OffsetMovesOneEdge) {
    struct row {
        const char* name;
        std::vector<contour> polygon;
        // Names the edge by the vertex it starts from. Numbering runs on through the contours,
        // closing vertices included, so the first vertex of a hole behind a square is 6.
        UInt32 vertex;
        double distance;
        double area;
        std::size_t arcs;
    };
    // The neighbouring edges are lengthened or shortened along their own lines. In the slanted row
    // the top drops from y = 2 to y = 1, where the sides are 3 apart: (4 + 3) / 2 * 1 = 3.5. For
    // the hole, a positive distance moves the edge from y = 1 to y = 0.5, so the hole becomes 2 by
    // 2.5 and 16 - 5 remains.
    const std::vector<row> rows = {
        // Vertex 2 starts the edge (4, 0)-(4, 2); a positive distance moves it inwards.
        {"edge moved in", {square(0, 0, 4, 2)}, 2, 1.0, 6.0, 0},
        {"edge moved out", {square(0, 0, 4, 2)}, 2, -1.0, 10.0, 0},
        {"slanted neighbours follow their lines", {{{0, 0}, {4, 0}, {3, 2}, {1, 2}}}, 3, 1.0, 3.5 * 1.0, 0},
        // A half-disc's arc (radius 2) moved in by 1 stays concentric; the diameter is joined by steps.
        {"arc kept concentric", {{{2, 0, pi}, {-2, 0}}}, 1, 1.0, pi / 2, 1},
        {"hole edge moved into the polygon", {square(0, 0, 4, 4), square(1, 1, 3, 3)}, 6, 0.5, 16 - 5, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        record p(r.polygon);
        results out;
        ASSERT_EQ(OffsetPolygon2DDataEdge(p.get(), r.vertex, r.distance, &out.list), NoError);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(area_of(out[1]), r.area, 1e-6);
        EXPECT_EQ(out[1].nArcs, r.arcs);
    }
    record p({square(0, 0, 1, 1)});
    results out;
    // The square's vertices are 1 to 5, and 5 repeats the first. Index 0, tried next, is the
    // unused zero entry.
    EXPECT_EQ(OffsetPolygon2DDataEdge(p.get(), 5, 0.1, &out.list), ErrParam)
        << "a closing vertex starts no edge";
    EXPECT_EQ(OffsetPolygon2DDataEdge(p.get(), 0, 0.1, &out.list), ErrParam);
    record half({{{2, 0, pi}, {-2, 0}}});
    // The arc has radius 2, so moving it in by 3 would leave a radius of -1.
    EXPECT_EQ(OffsetPolygon2DDataEdge(half.get(), 1, 3.0, &out.list), ErrParam) << "past the centre";
    EXPECT_EQ(out.size(), 0u);
}

// Two near-largest circles need more chords at the default tolerance than the library takes on; it refuses
// them as out of memory instead of trying.
TEST_F(Polygon2D, ChordsPastTheLimitAreRefused) {
    constexpr double r = 9e7;
    contour big;
    constexpr int arcs = 128;
    for (int k = 0; k < arcs; ++k) {
        const double t = 2.0 * pi * k / arcs;
        // Each vertex starts an arc over 1/128 of the turn, and the last arc ends at the closing
        // vertex that record adds.
        big.push_back({r * std::cos(t), r * std::sin(t), 2.0 * pi / arcs});
    }
    record a({big});
    record b({big});
    results out;
    EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &out.list), ErrMemoryFull);
    // The refusal has to come before any piece is appended, as with the other errors.
    EXPECT_EQ(out.size(), 0u);
}

TEST_F(Polygon2D, MemoryFailureAppendsNothing) {
    record a({circle(0, 0, 2)});
    record b({square(0, 0, 3, 3), square(1, 1, 1.5, 1.5)});
    // Fails the first, second and third allocation in turn, so the call breaks off at different
    // depths. TearDown then shows whether each of these ways out released what it held.
    for (long countdown = 0; countdown < 3; ++countdown) {
        SCOPED_TRACE("allocation " + std::to_string(countdown));
        results out;
        // Armed after the records and the list exist, so that the failure falls inside the call
        // under test, and switched off right after it so that nothing else in the loop is hit.
        GS::SetAllocationFailureCountdown(countdown);
        EXPECT_EQ(UnifyPolygon2DData(a.get(), b.get(), &out.list), ErrMemoryFull);
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(out.size(), 0u);
    }
}

} // namespace
