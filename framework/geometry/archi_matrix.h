#pragma once
// A 3x3 matrix of doubles stored row by row (elements 0, 1, 2 are the first row). It acts on a
// point taken as a column.
#include <array>
#include <cmath>
#include <cstdint>

namespace Archi_frame
{
class Archi_matrix
{
  public:
    // The zero matrix, not the identity.
    constexpr Archi_matrix() = default;
    constexpr Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }
    // The rotation about z by `angle` radians, as rotation_z.
    explicit Archi_matrix(double angle)
        : m{std::cos(angle), std::sin(angle), 0.0, -std::sin(angle), std::cos(angle), 0.0, 0.0, 0.0, 1.0}
    {
    }

    // Turns points clockwise by `angle` about the z axis; the opposite turn takes the negated angle.
    static Archi_matrix rotation_z(double angle) { return Archi_matrix(angle); }

    Archi_matrix operator*(double factor) const
    {
        Archi_matrix r;
        for (std::size_t i = 0; i < m.size(); ++i)
            r.m[i] = m[i] * factor;
        return r;
    }
    // this * other: applying the product applies `other` first.
    Archi_matrix operator*(const Archi_matrix& other) const
    {
        Archi_matrix r;
        for (std::size_t row = 0; row < 3; ++row)
            for (std::size_t column = 0; column < 3; ++column)
            {
                double sum = 0.0;
                for (std::size_t k = 0; k < 3; ++k)
                    sum += m[3 * row + k] * other.m[3 * k + column];
                r.m[3 * row + column] = sum;
            }
        return r;
    }

    // The element at a row-major index 0 to 8; any other index answers 0.
    double element(std::int32_t index) const
    {
        return static_cast<std::uint32_t>(index) < m.size() ? m[static_cast<std::size_t>(index)] : 0.0;
    }

  private:
    std::array<double, 9> m{};
};
} // namespace Archi_frame
