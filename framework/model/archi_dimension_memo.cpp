/*
 * Keeps a dimension's points as whole host records and copies them from and to the memo's
 * dimension-point handle. Editing, lookup and writing first ask the base to load the points, so
 * they work on the stored list.
 */
#include "framework/model/archi_dimension_memo.h"

#include "framework/model/memo_handles.h"

namespace Archi_frame
{
Archi_dimension_memo::Archi_dimension_memo(const Archi_dimension_memo& other)
    : Archi_memo(other), points(other.points)
{
    set_loaded(false);
}

Archi_dimension_memo& Archi_dimension_memo::operator=(const Archi_dimension_memo& other)
{
    if (this != &other)
        points = other.points;
    return *this;
}

bool Archi_dimension_memo::add_point(const Archi_dimension_point& point)
{
    if (!is_loaded())
        ensure_loaded();
    // Appended after the load, so the new point follows the stored ones; the load's result is not
    // tested.
    points.push_back(point);
    set_loaded(true);
    return true;
}

bool Archi_dimension_memo::remove_point(std::int32_t index)
{
    if (!ensure_loaded() || index < 0 || index >= point_count())
        return false;
    points.erase(points.begin() + index);
    return true;
}

const Archi_dimension_point& Archi_dimension_memo::get_point(std::int32_t index)
{
    // Static because a reference is returned. A reference to a listed point, in contrast, holds
    // only until the list changes.
    static const Archi_dimension_point empty;
    if (!ensure_loaded() || index < 0 || index >= point_count())
        return empty;
    return points[static_cast<std::size_t>(index)];
}

bool Archi_dimension_memo::read_from_host_memo(const host_element_memo& memo, std::int32_t count)
{
    memo_array<host_dimension_point> records(memo.handles[HOST_MEMO_DIM_POINTS]);
    // A memo without the array means a dimension without points: the list is emptied and the
    // answer is true, whatever the count.
    if (!records.present())
    {
        points.clear();
        return true;
    }
    if (count < 0 || (count > 0 && !records.holds(count)))
        return false;
    points.clear();
    // With 3 records in the handle, a count of 0 takes all 3 and a count of 2 the first 2.
    const std::size_t n = count == 0 ? records.size() : static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i)
        points.emplace_back(records.get(i));
    return true;
}

bool Archi_dimension_memo::write_to_host_memo(host_element_memo& memo, std::int32_t& count)
{
    if (!ensure_loaded())
        return false;
    count = point_count();
    if (!allocate_memo_array<host_dimension_point>(memo, HOST_MEMO_DIM_POINTS, count))
        return false;
    memo_array<host_dimension_point> records(memo.handles[HOST_MEMO_DIM_POINTS]);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        host_dimension_point r{};
        points[i].get_record(r);
        records.set(i, r);
    }
    return true;
}
} // namespace Archi_frame
