// The shapes of drafting elements as the host keeps them: a polyline's vertices (coordinates from entry
// 1, a closed one repeating its first at its end, one sub-polygon, arc records, the counts in the
// record's polygon summary) and a linear dimension's points (whole point records, their number in the
// record).
#pragma once

#include <array>
#include <vector>

#include "host/project/database_model.h"
#include "host/project/element_shapes.h"

namespace host {

// The polyline's memo holds the vertices in place of any it held; its summary counts them.
void put_polyline(element_model& element, const std::vector<shape_vertex>& vertices, bool closed);
// The vertices the summary and the memo describe, the closing one left out; false when there are
// fewer than two.
bool get_polyline(const element_model& element, std::vector<shape_vertex>& vertices, bool& closed);

// The dimension's memo holds a point record at each position (position and second coordinate alike),
// and the record counts them.
void put_dimension_points(element_model& element, const std::vector<std::array<double, 2>>& points);
std::vector<std::array<double, 2>> get_dimension_points(const element_model& element);

} // namespace host
