// The bridge to the host's geometry library owns what it hands over and gets back: a record built from a
// polygon, and the list the library appends its result records to. Both release everything they hold when
// they go, on every path. The polygon operations that cross the bridge are members of Archi_polygon
// (polygon.h); they are defined with these owners in polygon_bridge.cpp.
#pragma once

#include "platform/geometry/polygon2d.h"
#include "platform/geometry/va_array.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// One host record, empty until filled, released with Geometry::FreePolygon2DData.
class host_polygon {
public:
    host_polygon();
    ~host_polygon();
    host_polygon(const host_polygon&) = delete;
    host_polygon& operator=(const host_polygon&) = delete;

    Geometry::Polygon2DData& record() { return record_; }
    const Geometry::Polygon2DData& record() const { return record_; }

private:
    Geometry::Polygon2DData record_;
};

// The result list of one library call, with room for 50 polygons; every record in it is released with it.
class host_polygon_list {
public:
    host_polygon_list();
    ~host_polygon_list();
    host_polygon_list(const host_polygon_list&) = delete;
    host_polygon_list& operator=(const host_polygon_list&) = delete;

    GS::VAArray<Geometry::Polygon2DData>* list() { return &list_; }
    USize size() const { return list_.GetSize(); }
    bool empty() const { return list_.IsEmpty(); }
    // 1-based; throws GS::IllegalArgumentException outside 1..size.
    const Geometry::Polygon2DData& operator[](USize index) const { return list_[index]; }

private:
    GS::VAArray<Geometry::Polygon2DData> list_;
};

} // namespace Archi_frame
