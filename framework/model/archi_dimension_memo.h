#pragma once
// The dimension points of a linear dimension (one 344-byte host record each) and their conversion
// to and from the host memo.
#include <cstdint>
#include <vector>

#include "framework/model/archi_memo.h"
#include "host/api_elements.h"

namespace Archi_frame
{
class Archi_dimension_point
{
  public:
    Archi_dimension_point() = default;
    explicit Archi_dimension_point(const host_dimension_point& record) : record(record) {}
    Archi_dimension_point(const Archi_dimension_point& other) = default;
    Archi_dimension_point& operator=(const Archi_dimension_point& other) = default;
    virtual ~Archi_dimension_point() = default;

    // The location (x, y) inside the record.
    double* get_location() { return record.location; }
    const double* get_location() const { return record.location; }
    void get_record(host_dimension_point& out) const { out = record; }

  private:
    host_dimension_point record{};
};

class Archi_dimension_memo : public virtual Archi_memo
{
  public:
    Archi_dimension_memo() = default;
    // A copy starts not loaded.
    Archi_dimension_memo(const Archi_dimension_memo& other);
    Archi_dimension_memo& operator=(const Archi_dimension_memo& other);

    bool add_point(const Archi_dimension_point& point);
    void clear_points() { points.clear(); }
    bool remove_point(std::int32_t index);
    // The point at the index, or one shared all-zero point for any index outside the list.
    const Archi_dimension_point& get_point(std::int32_t index);
    bool has_points() const { return !points.empty(); }
    std::int32_t point_count() const { return static_cast<std::int32_t>(points.size()); }
    // `count` records, or as many as the handle holds when it is 0; a count beyond the handle
    // leaves the points as they were and answers false.
    bool read_from_host_memo(const host_element_memo& memo, std::int32_t count);
    using Archi_memo::write_to_host_memo; // the base form stays visible beside this one
    bool write_to_host_memo(host_element_memo& memo, std::int32_t& count);

  protected:
    std::vector<Archi_dimension_point> points;
};
} // namespace Archi_frame
