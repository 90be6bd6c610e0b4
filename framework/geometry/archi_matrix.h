#pragma once
// A 3x3 matrix of doubles stored row by row (elements 0, 1, 2 are the first row). It acts on a
// point taken as a column.
#include <array>
#include <cstdint>

namespace Archi_frame
{
class Archi_matrix
{
  public:
    constexpr Archi_matrix() = default;
    constexpr Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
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
