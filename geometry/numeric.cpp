/*
 * Rounds doubles to a given number of decimals and rests equality, order and sign on the rounded
 * values; it also steps axis codes in a cycle and swaps side codes. Two values a hair apart still
 * compare as different when a rounding boundary lies between them.
 */
#include "geometry/numeric.h"

#include <cmath>
#include <cstdlib>

namespace Archi_frame {

namespace {

// 10^n for the decimals in use, the same values pow gives; rounding runs in every comparison.
constexpr double powers_of_ten[] = {1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4,
                                    1e-3,  1e-2,  1e-1,  1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                    1e6,   1e7,   1e8,   1e9,  1e10, 1e11, 1e12};
constexpr int lowest_power = -12;
constexpr int highest_power = 12;

double ten_to_the(int n) {
    if (n < lowest_power || n > highest_power) return std::pow(10.0, n);
    // The shift maps n = -12 to index 0 and n = 0 to index 12, which holds 1e0.
    return powers_of_ten[n - lowest_power];
}

} // namespace

double round_to_decimals(double v, int n) {
    const double scale = ten_to_the(n);
    // Because of floor, halves go up and not away from zero: with n = 0, 2.5 gives 3 but -2.5
    // gives -2.
    return std::floor(v * scale + 0.500001) / scale;
}

bool equal_to_decimals(double a, double b, int n) {
    const double ra = round_to_decimals(a, n);
    const double rb = round_to_decimals(b, n);
    if (std::isnan(ra) || std::isnan(rb)) return false;
    return ra == rb;
}

bool greater_at_decimals(double a, double b, int n) {
    return round_to_decimals(a, n) > round_to_decimals(b, n);
}

bool less_at_decimals(double a, double b, int n) {
    return round_to_decimals(a, n) < round_to_decimals(b, n);
}

int sign_of(double v) {
    // This test must come first, since it keeps a zero out of the division below.
    if (round_to_decimals(v, line_build_decimals) == 0.0) return 1;
    return static_cast<int>(round_to_decimals(std::abs(v) / v, 0));
}

Archi_axis& operator++(Archi_axis& a) {
    a = (a == Archi_axis::z) ? Archi_axis::x : Archi_axis(static_cast<int>(a) + 1);
    return a;
}

Archi_axis operator++(Archi_axis& a, int) {
    const Archi_axis old = a;
    ++a;
    return old;
}

Archi_axis& operator--(Archi_axis& a) {
    a = (a == Archi_axis::x) ? Archi_axis::z : Archi_axis(static_cast<int>(a) - 1);
    return a;
}

Archi_axis operator--(Archi_axis& a, int) {
    const Archi_axis old = a;
    --a;
    return old;
}

Archi_side opposite_side(Archi_side side) {
    if (side == side_none) return side_none;
    return side == side_2 ? side_1 : side_2;
}

} // namespace Archi_frame
