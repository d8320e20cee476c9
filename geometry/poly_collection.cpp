/*
 * Keeps an ordered list of polygons, each in its own heap object, and applies shifts, matrices,
 * rounding and queries to the members in turn. Copies are deep, so changing one collection leaves
 * its source alone, and the binary operators copy the left side and hand the work to the compound
 * forms. Inserting calls check their index before they touch the list. The nesting walk at the end
 * serves two public calls: it empties the list, tests each polygon against those still waiting,
 * and rebuilds the list from the survivors.
 */
#include "geometry/poly_collection.h"

#include <utility>

namespace Archi_frame {

Archi_poly_collection::Archi_poly_collection(const Archi_polygon& polygon) {
    add(polygon, -1);
}

Archi_poly_collection::Archi_poly_collection(const std::vector<Archi_polygon>& polygons) {
    add_all(polygons, -1);
}

Archi_poly_collection::Archi_poly_collection(const Archi_poly_collection& other) {
    polygons_.reserve(other.polygons_.size());
    for (const auto& polygon : other.polygons_)
        polygons_.push_back(std::make_unique<Archi_polygon>(*polygon));
}

Archi_poly_collection& Archi_poly_collection::operator=(const Archi_poly_collection& other) {
    if (this == &other) return *this;
    // The copy is complete before the member is replaced, so if copying throws, this collection
    // keeps its old polygons.
    Archi_poly_collection copy(other);
    polygons_ = std::move(copy.polygons_);
    return *this;
}

// An empty list has nothing to wrap to.
Archi_polygon* Archi_poly_collection::get(int index) {
    const int n = count();
    if (n == 0) return nullptr;
    // The % operator keeps the sign of its left side, so negative indexes need the extra step:
    // with three polygons, -1 stays -1 and then becomes 2, the last one, while 3 wraps to 0.
    index %= n;
    if (index < 0) index += n;
    return polygons_[index].get();
}

const Archi_polygon* Archi_poly_collection::get(int index) const {
    // The non-const get changes nothing, so sharing its wrapping through the cast leaves a const
    // collection as it was.
    return const_cast<Archi_poly_collection*>(this)->get(index);
}

bool Archi_poly_collection::add(const Archi_polygon& polygon, int index) {
    // An index equal to count() passes and inserts at the end; -1 is tested apart because it means
    // append and would otherwise fail as negative.
    if (index != -1 && (index < 0 || index > count())) return false;
    auto copy = std::make_unique<Archi_polygon>(polygon);
    if (index == -1)
        polygons_.push_back(std::move(copy));
    else
        polygons_.insert(polygons_.begin() + index, std::move(copy));
    return true;
}

bool Archi_poly_collection::add(Archi_polygon&& polygon, int index) {
    // The test comes before the move, so a refused polygon stays intact with the caller.
    if (index != -1 && (index < 0 || index > count())) return false;
    auto taken = std::make_unique<Archi_polygon>(std::move(polygon));
    if (index == -1)
        polygons_.push_back(std::move(taken));
    else
        polygons_.insert(polygons_.begin() + index, std::move(taken));
    return true;
}

bool Archi_poly_collection::add_all(const std::vector<Archi_polygon>& polygons, int index) {
    if (index != -1 && (index < 0 || index > count())) return false;
    // Adding k keeps the input order: two polygons at index 1 land at 1 and 2. Each add lengthens
    // the list by one, so an index that passed the test above stays in range.
    for (std::size_t k = 0; k < polygons.size(); ++k)
        add(polygons[k], index == -1 ? -1 : index + static_cast<int>(k));
    return true;
}

void Archi_poly_collection::remove(int index, int n) {
    // The index stays put because later polygons slide down into it: with five polygons, index 3
    // and n = 4 remove two, and the last two passes do nothing.
    for (int k = 0; k < n; ++k)
        if (index >= 0 && index < count()) polygons_.erase(polygons_.begin() + index);
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_poly_collection& other) {
    // Appending a collection to itself would grow the very vector being looped over and invalidate
    // the iterators, so the loop runs over a separate copy.
    const Archi_poly_collection copy(other);
    for (const auto& polygon : copy.polygons_)
        polygons_.push_back(std::make_unique<Archi_polygon>(*polygon));
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_poly_collection& other) const {
    Archi_poly_collection result(*this);
    result += other;
    return result;
}

Archi_poly_collection& Archi_poly_collection::operator+=(const Archi_point& v) {
    for (auto& polygon : polygons_)
        *polygon += v;
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator-=(const Archi_point& v) {
    for (auto& polygon : polygons_)
        *polygon -= v;
    return *this;
}

Archi_poly_collection& Archi_poly_collection::operator*=(const Archi_matrix& m) {
    for (auto& polygon : polygons_)
        *polygon *= m;
    return *this;
}

Archi_poly_collection Archi_poly_collection::operator+(const Archi_point& v) const {
    Archi_poly_collection result(*this);
    result += v;
    return result;
}

Archi_poly_collection Archi_poly_collection::operator-(const Archi_point& v) const {
    Archi_poly_collection result(*this);
    result -= v;
    return result;
}

Archi_poly_collection Archi_poly_collection::operator*(const Archi_matrix& m) const {
    Archi_poly_collection result(*this);
    result *= m;
    return result;
}

void Archi_poly_collection::round(int decimals) {
    for (auto& polygon : polygons_)
        polygon->round(decimals);
}

// Only outer contours are turned: each polygon reverses its own outline if needed and leaves its
// holes as they are.
void Archi_poly_collection::set_orientation(int code) {
    for (auto& polygon : polygons_)
        polygon->set_orientation(code);
}

void Archi_poly_collection::remove_holes() {
    // Holes are numbered from 1 and close up after a removal, so taking hole 1 until none is left
    // reaches them all.
    for (auto& polygon : polygons_)
        while (polygon->hole_count() > 0)
            polygon->remove_hole(1);
}

void Archi_poly_collection::collect_intersections(const Archi_geo_line& segment, bool with_holes,
                                                  std::vector<Archi_point>& out) const {
    // The polygons share one output list, so a crossing common to two of them is listed once.
    for (const auto& polygon : polygons_)
        polygon->intersections(segment, with_holes, out);
}

// Polygons without an extent are left out: their zero box would pull the result to the origin.
Archi_rect Archi_poly_collection::bounding_rect() const {
    Archi_rect box;
    bool first = true;
    for (const auto& polygon : polygons_) {
        if (polygon->point_count(0) < 2) continue;
        const Archi_rect own = polygon->bounding_rect();
        // The first box replaces the default one instead of being united with it, since the
        // default box lies at the origin.
        if (first) {
            box = own;
            first = false;
        }
        box.unite(own);
    }
    return box;
}

Archi_point Archi_poly_collection::top_point() const {
    Archi_point top;
    bool found = false;
    for (const auto& polygon : polygons_) {
        const int index = polygon->top_vertex();
        if (index < 0) continue;
        const Archi_point candidate = polygon->get_point(index);
        // The strict comparison keeps the earliest polygon among equals, and found lets a top
        // below y = 0 replace the default point.
        if (!found || candidate.y() > top.y()) {
            top = candidate;
            found = true;
        }
    }
    return top;
}

void Archi_poly_collection::nest() {
    enclose(true);
}

void Archi_poly_collection::drop_enclosed() {
    enclose(false);
}

// Each round takes the front polygon and ends with it either swallowed by a waiting one or moved
// to the result. With A inside B inside C, listed in that order and none marked as a hole, nesting
// gives A to B, then B with its hole to C, and only C remains. Of two identical outlines, the
// later one survives.
void Archi_poly_collection::enclose(bool keep_inner) {
    std::vector<std::unique_ptr<Archi_polygon>> result;
    while (!polygons_.empty()) {
        std::unique_ptr<Archi_polygon> taken = std::move(polygons_.front());
        polygons_.erase(polygons_.begin());
        std::size_t j = 0;
        while (taken && j < polygons_.size()) {
            Archi_polygon& other = *polygons_[j];
            // A polygon marked as a hole cannot take holes; it is never treated as the container, so
            // nothing is lost to a refused hole.
            if (other.contains_polygon(*taken) && (!keep_inner || !other.is_hole())) {
                if (keep_inner) other.add_hole(std::move(taken));
                taken.reset();
                break;
            }
            if (taken->contains_polygon(other) && (!keep_inner || !taken->is_hole())) {
                std::unique_ptr<Archi_polygon> inner = std::move(polygons_[j]);
                // Erasing brings the next polygon into slot j, so the loop goes on without
                // advancing j.
                polygons_.erase(polygons_.begin() + static_cast<std::ptrdiff_t>(j));
                if (keep_inner) taken->add_hole(std::move(inner));
                continue;
            }
            ++j;
        }
        // taken is null once a container has swallowed it; that container is still in polygons_
        // and gets its own round.
        if (taken) result.push_back(std::move(taken));
    }
    polygons_ = std::move(result);
}

} // namespace Archi_frame
