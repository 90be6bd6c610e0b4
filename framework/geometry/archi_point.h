#pragma once
// A point or vector of three coordinates.
namespace Archi_frame
{
class Archi_point
{
  public:
    Archi_point() = default;
    Archi_point(double x, double y, double z = 0.0) : x(x), y(y), z(z) {}

    double get_x() const { return x; }
    double get_y() const { return y; }
    double get_z() const { return z; }
    void set_x(double value) { x = value; }
    void set_y(double value) { y = value; }
    void set_z(double value) { z = value; }
    // Axis 0 is x, 1 is y, any other z.
    double& coordinate(int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double coordinate(int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
} // namespace Archi_frame
