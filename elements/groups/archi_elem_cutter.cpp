/*
 * Splits a polygon along a cut path into the pieces on either side and turns the pieces of a hatch
 * into new hatches. The outline and its holes are held as separate contours. The first request for
 * a side finds the crossings and sorts them along the path; pieces are then closed by going in
 * turn along the path and along a contour. Both sides use the same crossings, whose visited marks
 * are cleared before each side is computed. The path and the element must be set before pieces are
 * requested, and must outlive the requests.
 */
#include "elements/groups/archi_elem_cutter.h"

#include <algorithm>
#include <cmath>

#include "geometry/path_point.h"

#include "elements/polygons/archi_hatch.h"

namespace Archi_frame {
namespace {

// Distances below this count as on the line, and two points no farther apart than this give no
// direction.
constexpr double on_line = 1e-9;
constexpr double same_offset = 1e-6;

} // namespace

bool cut_point_less(const cut_point& a, const cut_point& b) {
    const Int32 a_key = Int32(a.on_path.third_index), b_key = Int32(b.on_path.third_index);
    if (a_key != b_key) return a_key < b_key;
    // Offsets closer than 1e-6 count as the same place, for example 2.0 and 2.0000004; the
    // contour's third index then decides, and after it the higher side goes first.
    if (std::fabs(a.on_path.offset - b.on_path.offset) < same_offset) {
        const Int32 a_tie = Int32(a.on_contour.third_index), b_tie = Int32(b.on_contour.third_index);
        if (a_tie != b_tie) return a_tie < b_tie;
        return Int32(a.side) > Int32(b.side);
    }
    return a.on_path.offset < b.on_path.offset;
}

// --- The straight cut. ---

Archi_line_cut_path::Archi_line_cut_path(const Archi_point& from, const Archi_point& to)
    : origin_(from.x(), from.y(), 0.0) {
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    // Otherwise the direction stays zero, which find_crossings() takes as a path that cuts
    // nothing.
    if (length > on_line) direction_ = Archi_point(dx / length, dy / length, 0.0);
}

Archi_line_cut_path::Archi_line_cut_path(const Archi_plane& plane)
    : Archi_line_cut_path(plane.origin(), plane.origin() + plane.direction()) {}

double Archi_line_cut_path::signed_distance(const Archi_point& p) const {
    // The cross product of the unit direction and the vector from the origin: with direction (1,
    // 0) from (0, 0), the point (0, 2) gives 2 and lies left.
    const double d = direction_.x() * (p.y() - origin_.y()) - direction_.y() * (p.x() - origin_.x());
    return std::fabs(d) < on_line ? 0.0 : d;
}

Archi_side Archi_line_cut_path::side_of(const Archi_point& vertex) const {
    const double d = signed_distance(vertex);
    // The exact test against 0.0 works because signed_distance() has already turned tiny values
    // into 0.
    return d == 0.0 ? side_none : d < 0.0 ? side_1 : side_2;
}

void Archi_line_cut_path::find_crossings(const contour_list& contours, cut_point_list& out) const {
    if (direction_ == Archi_point()) return;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const Archi_polygon& contour = *contours[c];
        const int count = contour.point_count(0);
        for (int i = 0; i < count; ++i) {
            const Archi_point a = contour.get_point(i), b = contour.get_point(contour.wrap_index(i + 1));
            // A vertex on the line counts as right of it, so every crossing is found once and a touch
            // is no crossing.
            const double da = signed_distance(a), db = signed_distance(b);
            if ((da > 0.0) == (db > 0.0)) continue;
            // One distance is above zero and the other is not, so the divisor cannot be zero.
            // Distances 3 and -1 give t = 0.75, three quarters of the way from a to b.
            const double t = da / (da - db);
            auto crossing = std::make_unique<cut_point>();
            crossing->point = Archi_point(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()), 0.0);
            crossing->on_contour = {UInt32(c), UInt32(i), 0, t * std::hypot(b.x() - a.x(), b.y() - a.y())};
            // The offset is measured from the path's first point and is negative for crossings
            // before it. The crossing's side stays side_none, so no side excludes it.
            crossing->on_path.offset = (crossing->point.x() - origin_.x()) * direction_.x() +
                                       (crossing->point.y() - origin_.y()) * direction_.y();
            out.push_back(std::move(crossing));
        }
    }
}

// --- The polygon work. ---

Archi_poly_cutter::~Archi_poly_cutter() {
    Archi_poly_cutter::clear();
}

void Archi_poly_cutter::set_cut_path(const Archi_cut_path* path) {
    reset();
    Archi_elem_cutter::set_cut_path(path);
}

// The cut path stays set; only contours and results go.
void Archi_poly_cutter::clear() {
    contours_.clear();
    reset();
}

void Archi_poly_cutter::reset() {
    cut_points_.clear();
    side_1_pieces_.clear();
    side_2_pieces_.clear();
    computed = false;
}

void Archi_poly_cutter::set_cutting_polygon(const Archi_polygon& polygon) {
    // Contours are appended, so the outline becomes contour 0 only when the list is empty: clear()
    // comes before a second polygon.
    contours_.push_back(std::make_unique<Archi_polygon>(polygon));
    for (int k = 1; k <= polygon.hole_count(); ++k)
        contours_.push_back(std::make_unique<Archi_polygon>(polygon.get_hole(k)));
    Archi_polygon& outline = *contours_.front();
    // The holes have been copied as contours of their own by now. Removing the last one first
    // leaves the numbers of the others unchanged.
    while (outline.hole_count() > 0)
        outline.remove_hole(outline.hole_count());
    // The walk along a contour keeps the piece on one side only when outlines run counter-clockwise and
    // holes clockwise: the copies are turned so, whichever way the element's polygon runs.
    for (auto& contour : contours_)
        contour->set_orientation(contour->is_hole() ? 1 : 2);
    if (computed) reset();
}

contour_list* Archi_poly_cutter::piece_list(Archi_side side) {
    return side == side_1 ? &side_1_pieces_ : side == side_2 ? &side_2_pieces_ : nullptr;
}

Int32 Archi_poly_cutter::piece_count(Archi_side side) {
    contour_list* list = piece_list(side);
    if (list == nullptr) return 0;
    if (list->empty()) compute_pieces(*list, side);
    return Int32(list->size());
}

const Archi_polygon* Archi_poly_cutter::piece(Archi_side side, Int32 n) {
    contour_list* list = piece_list(side);
    if (list == nullptr) return nullptr;
    if (list->empty() && !compute_pieces(*list, side)) return nullptr;
    if (n < 0 || std::size_t(n) >= list->size()) return nullptr;
    // The pointer is good until the results are discarded by a reset, a new path or a new polygon.
    return (*list)[std::size_t(n)].get();
}

void Archi_poly_cutter::prepare() {
    if (cut_path == nullptr) return;
    reset();
    // Set after reset(), which clears the flag.
    computed = true;
    cut_path->find_crossings(contours_, cut_points_);
    std::stable_sort(cut_points_.begin(), cut_points_.end(),
                     [](const auto& a, const auto& b) { return cut_point_less(*a, *b); });
}

bool Archi_poly_cutter::has_cut_point_on(std::size_t contour) const {
    return std::any_of(cut_points_.begin(), cut_points_.end(),
                       [&](const auto& p) { return p->on_contour.first_index == contour; });
}

bool Archi_poly_cutter::compute_pieces(contour_list& list, Archi_side side) {
    // Without a path there is nothing to cut by, nor a side to tell.
    if (cut_path == nullptr) return false;
    if (!computed) prepare();
    const Archi_side other = opposite_side(side);
    for (auto& p : cut_points_)
        p->visited = false;

    const Int32 size = Int32(cut_points_.size());
    for (;;) {
        // Side 2 starts at the lowest free crossing and moves up the path, side 1 at the highest
        // and moves down. Take the square (0,0), (4,0), (4,4), (0,4) cut from (0,2) towards (4,2):
        // side 2 starts at (0,2), follows the path to (4,2), then walks the contour over (4,4) and
        // (0,4) back to its start, which closes the upper half.
        const Int32 first = next_cut_point(side == side_2 ? -1 : size, side, other);
        if (first < 0) break;
        auto piece = std::make_unique<Archi_polygon>(false, 5);
        Int32 i = first;
        for (;;) {
            add_cut_point(*piece, *cut_points_[std::size_t(i)]);
            const Int32 j = next_cut_point(i, side, other);
            if (j < 0) break;
            cut_path->trace(*piece, cut_points_[std::size_t(i)]->on_path,
                            cut_points_[std::size_t(j)]->on_path, side);
            i = j;
            add_cut_point(*piece, *cut_points_[std::size_t(i)]);
            i = walk_contour(*piece, cut_points_[std::size_t(i)]->on_contour, side);
            // The piece ends when the walk finds no crossing, returns to the start or meets a
            // crossing that belongs to the other side. Otherwise the crossing found begins the
            // next stretch along the path.
            if (i < 0 || i == first || Archi_side(cut_points_[std::size_t(i)]->side) == other) break;
        }
        // The start was left unvisited so that the walk could return to it. Marking it now makes
        // the outer loop advance even when no piece came of it.
        cut_points_[std::size_t(first)]->visited = true;
        if (piece->point_count(0) >= 3) list.push_back(std::move(piece));
    }

    // Outlines without a crossing go over whole, unless they lie on the other side.
    for (std::size_t c = contours_.size(); c-- > 0;) {
        const Archi_polygon& contour = *contours_[c];
        if (contour.is_hole() || has_cut_point_on(c) || contour_side(contour) == other) continue;
        list.push_back(std::make_unique<Archi_polygon>(contour));
    }
    // Holes come last because the list must already contain every piece that might enclose them. A
    // hole with a crossing is skipped, as its edge has become part of a piece's boundary.
    for (std::size_t c = contours_.size(); c-- > 0;) {
        const Archi_polygon& contour = *contours_[c];
        if (!contour.is_hole() || has_cut_point_on(c) || contour_side(contour) == other) continue;
        for (std::size_t k = list.size(); k-- > 0;) {
            if (!list[k]->contains_polygon(contour)) continue;
            list[k]->add_hole(std::make_unique<Archi_polygon>(contour));
            break;
        }
    }
    return !list.empty();
}

Int32 Archi_poly_cutter::next_cut_point(Int32 from, Archi_side side, Archi_side excluded) const {
    const Int32 step = side == side_2 ? 1 : -1;
    for (Int32 i = from + step; i >= 0 && i < Int32(cut_points_.size()); i += step) {
        const cut_point& p = *cut_points_[std::size_t(i)];
        if (!p.visited && Archi_side(p.side) != excluded) return i;
    }
    return -1;
}

void Archi_poly_cutter::add_cut_point(Archi_polygon& piece, cut_point& point) const {
    piece.add_point(point.point, -1, true);
    // The first point of a piece stays unvisited, so that walk_contour() can find it again and
    // close the piece.
    point.visited = piece.point_count(0) > 1;
}

Int32 Archi_poly_cutter::walk_contour(Archi_polygon& piece, cut_position position, Archi_side side) const {
    const Archi_polygon& contour = *contours_[position.first_index];
    const int count = contour.point_count(0);
    if (count == 0) return -1;
    // The first vertex after the start. Reaching it a second time means the whole contour was
    // walked, including the part of the starting edge before the start, and the walk gives up.
    const UInt32 stop = UInt32(contour.wrap_index(int(position.second_index) + 1));
    bool passed_stop = false;
    for (;;) {
        const Int32 found = next_cut_on_edge(position, side);
        if (found >= 0) return found;
        position.second_index = UInt32(contour.wrap_index(int(position.second_index) + 1));
        if (position.second_index == stop) {
            if (passed_stop) return -1;
            passed_stop = true;
        }
        // Below any real offset, so that a crossing exactly at the start of the next edge is found
        // too.
        position.offset = -1.0;
        piece.add_point(contour.get_point(int(position.second_index)), -1, true);
    }
}

Int32 Archi_poly_cutter::next_cut_on_edge(const cut_position& position, Archi_side side) const {
    Int32 best = -1;
    const Int32 size = Int32(cut_points_.size());
    for (Int32 n = 0; n < size; ++n) {
        // Scanning in the side's own direction settles equal offsets: the first one seen is kept,
        // the lowest index for side 2 and the highest for side 1.
        const Int32 i = side == side_2 ? n : size - 1 - n;
        const cut_point& p = *cut_points_[std::size_t(i)];
        if (p.visited || p.on_contour.first_index != position.first_index ||
            p.on_contour.second_index != position.second_index || !(p.on_contour.offset > position.offset))
            continue;
        if (best < 0 || p.on_contour.offset < cut_points_[std::size_t(best)]->on_contour.offset) best = i;
    }
    return best;
}

Archi_side Archi_poly_cutter::contour_side(const Archi_polygon& contour) const {
    if (cut_path == nullptr) return side_none;
    // One vertex off the path is enough, because this is asked only of contours without a
    // crossing.
    for (int i = contour.point_count(0); i-- > 0;)
        if (const Archi_side s = cut_path->side_of(contour.get_point(i)); s != side_none) return s;
    return side_none;
}

// --- Hatches. ---

bool Archi_hatch_cutter::set_element(Archi_element* element) {
    // Only the pointer is kept, and make_piece() copies from it later, so the element must stay
    // alive until the last piece is made.
    hatch = Archi_hatch::cast(element);
    if (hatch == nullptr) return false;
    const Archi_polygon* outline = hatch->polygon();
    if (outline == nullptr) return false;
    set_cutting_polygon(*outline);
    return true;
}

Archi_element* Archi_hatch_cutter::new_piece(Archi_side side, Int32 n) {
    const Archi_polygon* found = piece(side, n);
    return found != nullptr ? make_piece(found) : nullptr;
}

Int32 Archi_hatch_cutter::count_pieces(Archi_side side) {
    return piece_count(side);
}

Archi_element* Archi_hatch_cutter::make_piece(const Archi_polygon* piece) const {
    if (hatch == nullptr || piece == nullptr) return nullptr;
    auto* copy = new Archi_hatch(*hatch);
    // The copy begins with the source hatch's identity, which must go before the piece can stand
    // as a new element.
    copy->clear_identity();
    copy->set_polygon(*piece);
    return copy;
}

} // namespace Archi_frame
