// Section and elevation lines of the floor plan (host/cut_planes.h).
#include "host/cut_planes.h"

#include <algorithm>
#include <cstring>

#include "host/project.h"

namespace vqhost
{
namespace
{
// Places section and elevation lines on the floor plan and reads their points back. place_cut_line
// adds the database for the line's view, packs the points as raw pairs of doubles into the memo's
// cut slot and stores the element; cut_line_of unpacks the same layout. take_cut_line moves points
// that arrived in the general coordinate slot to that cut slot, where cut_line_of looks for them.
bool is_cut_line_type(std::int32_t type_id)
{
    return type_id == HOST_TYPE_CUT_PLANE || type_id == HOST_TYPE_ELEVATION;
}
} // namespace

void take_cut_line(std::int32_t type_id, stored_memo& memo)
{
    auto& coords = memo.slots[HOST_MEMO_COORDS];
    if (!is_cut_line_type(type_id) || !coords)
        return;
    memo.slots[HOST_MEMO_CUT_COORDS] = std::move(coords);
    // The reset marks the general slot as empty; moving its content away need not do that.
    coords.reset();
}

host_element place_cut_line(const cut_line_spec& spec, host_database_info* view)
{
    element_store& store = elements();
    const std::int32_t db_type = spec.type_id == HOST_TYPE_ELEVATION ? HOST_DB_ELEVATION : HOST_DB_SECTION;
    std::int32_t number = 0;
    // The new view is numbered one above the highest number in any database, whatever its type.
    for (const element_database& db : store.databases)
        number = std::max(number, db.info.database_id.number);
    const host_database_info made =
        store.add_database(db_type, static_cast<std::int16_t>(db_type), number + 1, spec.name).info;

    host_cut_plane_record line{};
    line.head.type_id = spec.type_id;
    line.head.layer = 1;
    line.head.has_memo = 1;
    line.cut_point_count = static_cast<std::int16_t>(spec.points.size());
    line.keeps_direction = spec.keeps_direction ? 1 : 0;
    line.database_id = made.database_id;
    host_element record{};
    std::memcpy(static_cast<void*>(&record), &line, sizeof line);

    std::string bytes(spec.points.size() * 2 * sizeof(double), '\0');
    for (std::size_t i = 0; i < spec.points.size(); ++i)
    {
        const double xy[2] = {spec.points[i].x, spec.points[i].y};
        std::memcpy(bytes.data() + i * sizeof xy, xy, sizeof xy);
    }
    stored_memo memo;
    memo.slots[HOST_MEMO_CUT_COORDS] = std::move(bytes);

    // Lines belong to the floor plan whichever view is current.
    host_model& m = model();
    // The first database stands for the floor plan here; the current one is put back after the
    // element is placed.
    const host_database_info current = m.current_database;
    m.current_database = store.databases.front().info;
    store.place(record, memo);
    m.current_database = current;
    if (view != nullptr)
        *view = made;
    return record;
}

std::vector<host_coord> cut_line_of(const element_entry& entry)
{
    std::vector<host_coord> points;
    const auto& bytes = entry.memo.slots[HOST_MEMO_CUT_COORDS];
    if (!bytes)
        return points;
    // Steps over whole points of two doubles; bytes left at the end that don't fill one are
    // ignored.
    for (std::size_t at = 0; at + 2 * sizeof(double) <= bytes->size(); at += 2 * sizeof(double))
    {
        double xy[2];
        std::memcpy(xy, bytes->data() + at, sizeof xy);
        points.push_back(host_coord{xy[0], xy[1]});
    }
    return points;
}
} // namespace vqhost
