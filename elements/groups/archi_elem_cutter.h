// Element cutters: a polygon element split along a cut path into pieces on either side of it, each
// piece handed back as a new element of the same kind. The polygon work is Archi_poly_cutter's; the
// hatch cutter binds it to hatches. The cut path is the caller's object; the cutter neither owns nor
// deletes it.
#pragma once

#include <memory>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "geometry/numeric.h"
#include "geometry/plane.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_element;
class Archi_hatch;

// A place on a contour (contour number, edge number, offset along the edge; the third index only breaks
// ties) or on the cut path (third index, then offset, grow along the path).
struct cut_position {
    UInt32 first_index = 0;
    UInt32 second_index = 0;
    UInt32 third_index = 0;
    double offset = 0.0;
};

// One crossing of the cut path with a contour.
struct cut_point {
    cut_position on_contour;
    cut_position on_path;
    Archi_point point;
    UInt32 side = side_none; // an Archi_side the path states for the crossing
    UInt8 path_byte = 0;     // the path's own; the cutter does not read it
    bool visited = false;    // the cutter's bookkeeping
};

using cut_point_list = std::vector<std::unique_ptr<cut_point>>;
using contour_list = std::vector<std::unique_ptr<Archi_polygon>>;

// The strict order of crossings along the path.
bool cut_point_less(const cut_point& a, const cut_point& b);

// What a cutter asks of the path that cuts.
class Archi_cut_path {
public:
    virtual ~Archi_cut_path() = default;
    // Side 0 on the path.
    virtual Archi_side side_of(const Archi_point& vertex) const = 0;
    // Appends one crossing for each crossing of the path with a contour, all but `visited` filled.
    virtual void find_crossings(const contour_list& contours, cut_point_list& out) const = 0;
    // Appends to the piece the path's own vertices between the two positions, seen from the side.
    virtual void trace(Archi_polygon& piece, const cut_position& from, const cut_position& to,
                       Archi_side side) const = 0;
};

// A straight cut through two plan points, unbounded both ways. Side 1 lies right of the direction from
// the first point to the second, side 2 left: for an outline running counter-clockwise, the pieces of
// side 1 are the right-hand ones. Arc edges are cut along their chords; a contour that only touches the
// line is not cut.
class Archi_line_cut_path final : public Archi_cut_path {
public:
    Archi_line_cut_path(const Archi_point& from, const Archi_point& to);
    // The trace in the plan of a vertical plane, as the 3D description's planes are.
    explicit Archi_line_cut_path(const Archi_plane& plane);

    Archi_side side_of(const Archi_point& vertex) const override;
    void find_crossings(const contour_list& contours, cut_point_list& out) const override;
    // A straight line has no vertices of its own between two crossings.
    void trace(Archi_polygon&, const cut_position&, const cut_position&, Archi_side) const override {}

private:
    // Positive left of the line, negative right, 0 on it (within 1e-9).
    double signed_distance(const Archi_point& p) const;

    Archi_point origin_;
    Archi_point direction_; // unit; zero for coincident points, which cut nothing
};

class Archi_elem_cutter {
public:
    Archi_elem_cutter() = default;
    virtual ~Archi_elem_cutter() = default;
    Archi_elem_cutter(const Archi_elem_cutter&) = delete;
    Archi_elem_cutter& operator=(const Archi_elem_cutter&) = delete;

    virtual void set_cut_path(const Archi_cut_path* path) { cut_path = path; }
    virtual bool set_element(Archi_element* element) = 0;
    // A new element owned by the caller, nothing written to the host; null when there is no such piece.
    virtual Archi_element* new_piece(Archi_side side, Int32 n) = 0;
    virtual Int32 count_pieces(Archi_side side) = 0;
    // Forgets the contours and every result.
    virtual void clear() = 0;

protected:
    const Archi_cut_path* cut_path = nullptr;
    bool computed = false;
};

class Archi_poly_cutter : public Archi_elem_cutter {
public:
    Archi_poly_cutter() = default;
    ~Archi_poly_cutter() override;

    // The crossings and pieces go; the next request computes them with the new path.
    void set_cut_path(const Archi_cut_path* path) override;
    void clear() override;

    // The outline becomes contour 0 (without its holes, turned counter-clockwise) and its holes the
    // following contours (turned clockwise); results computed before are discarded.
    void set_cutting_polygon(const Archi_polygon& polygon);
    // The pieces of side 1 or 2, computed on first request (a side that gave none is computed again each
    // time); 0 or null for another side, and null for n out of range. Owned by the cutter.
    Int32 piece_count(Archi_side side);
    const Archi_polygon* piece(Archi_side side, Int32 n);
    // Deletes crossings and pieces; the contours stay.
    void reset();

    const contour_list& contours() const { return contours_; }
    const cut_point_list& cut_points() const { return cut_points_; }

private:
    contour_list* piece_list(Archi_side side);
    void prepare();
    bool compute_pieces(contour_list& list, Archi_side side);
    Int32 next_cut_point(Int32 from, Archi_side side, Archi_side excluded) const;
    void add_cut_point(Archi_polygon& piece, cut_point& point) const;
    Int32 walk_contour(Archi_polygon& piece, cut_position position, Archi_side side) const;
    Int32 next_cut_on_edge(const cut_position& position, Archi_side side) const;
    Archi_side contour_side(const Archi_polygon& contour) const;
    bool has_cut_point_on(std::size_t contour) const;

    cut_point_list cut_points_;
    contour_list contours_;
    contour_list side_1_pieces_;
    contour_list side_2_pieces_;
};

class Archi_hatch_cutter final : public Archi_poly_cutter {
public:
    Archi_hatch_cutter() = default;

    // Keeps the element as the hatch when it is one (else no hatch) and takes its outline; false for no
    // hatch, or an outline that cannot be loaded.
    bool set_element(Archi_element* element) override;
    // A new, not yet stored hatch copied from the hatch with the piece as its outline.
    Archi_element* new_piece(Archi_side side, Int32 n) override;
    Int32 count_pieces(Archi_side side) override;

private:
    Archi_element* make_piece(const Archi_polygon* piece) const;

    Archi_hatch* hatch = nullptr;
};

} // namespace Archi_frame
