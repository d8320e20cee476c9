// Numeric conventions of the geometry: decimal rounding decides equality, never a distance; one absolute
// tolerance for null tests; axis and side codes.
#pragma once

#include <numbers>

#include "framework/constants.h"

namespace Archi_frame {

// Tolerance of the angle in the polar null test only.
inline constexpr double geo_angle_tolerance = 1e-10;

inline constexpr double geo_pi = std::numbers::pi;
inline constexpr double geo_two_pi = 2.0 * std::numbers::pi;

// Decimals of the comparisons, by what is compared.
inline constexpr int point_decimals = 6;         // points, rectangle containment, vertex arc angles, radii
inline constexpr int line_test_decimals = 5;     // line-equation tests, sweeps, straight point-on-segment
inline constexpr int line_build_decimals = 8;    // building line equations, side tests
inline constexpr int segment_angle_decimals = 3; // angle comparisons of segments
inline constexpr int half_circle_decimals = 4;   // whether an arc is a half circle

// floor(v * 10^n + 0.500001) / 10^n; the bias lifts values a hair below the half.
double round_to_decimals(double v, int n);
// Both rounded with n decimals; false when either is NaN.
bool equal_to_decimals(double a, double b, int n);
bool greater_at_decimals(double a, double b, int n);
bool less_at_decimals(double a, double b, int n);
// +1 or -1; 1 also for a value that is 0 at 8 decimals.
int sign_of(double v);

enum class Archi_axis : int { x = 0, y = 1, z = 2 };

// 2 wraps to 0; any other value grows by 1.
Archi_axis& operator++(Archi_axis& a);
Archi_axis operator++(Archi_axis& a, int);
// 0 wraps to 2; any other value falls by 1.
Archi_axis& operator--(Archi_axis& a);
Archi_axis operator--(Archi_axis& a, int);

// Position relative to a line, or the turn at a corner: 0 on the line, 1 and 2 the two sides.
enum Archi_side : int { side_none = 0, side_1 = 1, side_2 = 2 };

// 0 gives 0, 2 gives 1, anything else 2.
Archi_side opposite_side(Archi_side side);

} // namespace Archi_frame
