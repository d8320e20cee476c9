/*
 * Fills, scales and multiplies 3x3 matrices kept as nine doubles in row order, so the element at
 * (row, col) is m_[row * 3 + col]. Scaling and multiplying build a new matrix and leave their
 * operands unchanged.
 */
#include "geometry/matrix.h"

#include <cmath>

namespace Archi_frame {

Archi_matrix::Archi_matrix() : m_{0, 0, 0, 0, 0, 0, 0, 0, 0} {}

Archi_matrix::Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8)
    : m_{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}

// For a = pi/2 the rows come out near (0, 1, 0), (-1, 0, 0) and (0, 0, 1); the last row and column
// leave z alone.
Archi_matrix::Archi_matrix(double a)
    : m_{std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1} {}

Archi_matrix Archi_matrix::rotation(double a) {
    return Archi_matrix(a);
}

double Archi_matrix::element(int i) const {
    if (i < 0 || i > 8) return 0.0;
    return m_[i];
}

Archi_matrix Archi_matrix::operator*(double f) const {
    Archi_matrix result = *this;
    for (double& v : result.m_)
        v *= f;
    return result;
}

Archi_matrix Archi_matrix::operator*(const Archi_matrix& other) const {
    Archi_matrix result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += m_[row * 3 + k] * other.m_[k * 3 + col];
            result.m_[row * 3 + col] = sum;
        }
    return result;
}

} // namespace Archi_frame
