// An ordered list of owned polygons. The collection keeps its own copy of every polygon handed to it.
#pragma once

#include <memory>
#include <vector>

#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "geometry/rect.h"

namespace Archi_frame {

class Archi_poly_collection {
public:
    Archi_poly_collection() = default;
    explicit Archi_poly_collection(const Archi_polygon& polygon);
    explicit Archi_poly_collection(const std::vector<Archi_polygon>& polygons);
    Archi_poly_collection(const Archi_poly_collection& other);
    Archi_poly_collection& operator=(const Archi_poly_collection& other);
    Archi_poly_collection(Archi_poly_collection&&) noexcept = default;
    Archi_poly_collection& operator=(Archi_poly_collection&&) noexcept = default;
    virtual ~Archi_poly_collection() = default;

    int count() const { return static_cast<int>(polygons_.size()); }
    // The polygon at the wrapped index; null for an empty collection.
    Archi_polygon* get(int index);
    const Archi_polygon* get(int index) const;
    // Inserts a copy before index, or appends for -1; false, adding nothing, for an index outside 0..count.
    bool add(const Archi_polygon& polygon, int index);
    // The same, taking the polygon itself rather than a copy.
    bool add(Archi_polygon&& polygon, int index);
    // Copies at index, index + 1, ..., or all at the end for -1; false, adding nothing, for an index outside
    // 0..count.
    bool add_all(const std::vector<Archi_polygon>& polygons, int index);
    // n times, the polygon at index; indexes outside the list remove nothing.
    void remove(int index, int n);
    void clear() { polygons_.clear(); }
    Archi_poly_collection& operator+=(const Archi_poly_collection& other);
    Archi_poly_collection operator+(const Archi_poly_collection& other) const;

    Archi_poly_collection& operator+=(const Archi_point& v);
    Archi_poly_collection& operator-=(const Archi_point& v);
    Archi_poly_collection& operator*=(const Archi_matrix& m);
    Archi_poly_collection operator+(const Archi_point& v) const;
    Archi_poly_collection operator-(const Archi_point& v) const;
    Archi_poly_collection operator*(const Archi_matrix& m) const;
    void round(int decimals);
    void set_orientation(int code);
    void remove_holes();
    // Appends the crossings of every polygon with the segment, skipping points already listed.
    void collect_intersections(const Archi_geo_line& segment, bool with_holes,
                               std::vector<Archi_point>& out) const;

    // The box of every polygon with an extent; all corners 0 when there is none.
    Archi_rect bounding_rect() const;
    // The highest outline vertex; (0, 0, 0) when no polygon has one.
    Archi_point top_point() const;
    // Every polygon that lies inside another becomes its hole.
    void nest();
    // Every polygon that lies inside another is removed.
    void drop_enclosed();
    // Joins overlapping members with the host union until no pair merges (polygon_merge.cpp); a pair whose
    // union the library refuses, or whose union's first piece does not hold both, stays apart.
    void merge_overlapping();

private:
    // The nesting walk; keep_inner makes enclosed polygons holes instead of deleting them.
    void enclose(bool keep_inner);

    std::vector<std::unique_ptr<Archi_polygon>> polygons_;
};

} // namespace Archi_frame
