// A 3x3 matrix without translation: turns, projections and scalings of points. Moves are done by adding
// vectors.
#pragma once

namespace Archi_frame {

class Archi_matrix {
public:
    // The zero matrix.
    Archi_matrix();
    // Elements in row order.
    Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                 double m8);
    // The rotation of angle a: clockwise by a in a y-up plan, about z.
    explicit Archi_matrix(double a);

    static Archi_matrix rotation(double a);

    // Element i in row order; 0.0 for an index outside 0..8.
    double element(int i) const;

    Archi_matrix operator*(double f) const;
    // this x other: applying the product equals applying other first, then this.
    Archi_matrix operator*(const Archi_matrix& other) const;

private:
    double m_[9];
};

} // namespace Archi_frame
