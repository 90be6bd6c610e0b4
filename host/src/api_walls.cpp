// Walls and their openings in the element database, and the plan-polygon request (api_walls.h).
#include "api_walls.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "GS/memory.h"
#include "host/elements.h"
#include "host/polygon_elements.h"
#include "host/project.h"

namespace vqhost::walls
{
namespace
{
// Works out what a wall's record and memo show to the outside: its plan outline, its opening
// flags, its polygon counts and the lists of windows and doors it holds. Openings name their wall
// by guid; `holds` tests that link for the lookups, while `refresh` gathers the owner guids itself
// in one pass. Outlines come from plan_outline, which prefers a scripted polygon to one computed
// from the record, and both `refresh` and `request` start from it. Flags and counts are stored
// values, so `refresh` has to run after walls or openings change and before they are read.
host_wall_record& wall_of(element_entry& entry)
{
    return reinterpret_cast<host_wall_record&>(entry.record);
}

const host_wall_record& wall_of(const element_entry& entry)
{
    return reinterpret_cast<const host_wall_record&>(entry.record);
}

const host_opening_record& opening_of(const element_entry& entry)
{
    return reinterpret_cast<const host_opening_record&>(entry.record);
}

// The second entry has to be a window or door, since its record is read as an opening record. A
// deleted opening is held by no wall; whether the wall itself is deleted is left to the caller.
bool holds(const element_entry& wall, const element_entry& opening)
{
    return !opening.deleted && same_guid(opening_of(opening).owner_wall, wall.record.head.guid);
}

// The live openings of one type held by the wall.
std::vector<host_guid> openings_in(element_database& db, const element_entry& wall, std::int32_t type)
{
    std::vector<host_guid> guids;
    const auto it = db.types.find(type);
    if (it == db.types.end())
        return guids;
    for (const element_entry& entry : it->second)
        if (holds(wall, entry))
            guids.push_back(entry.record.head.guid);
    return guids;
}

// The outline of a wall without a scripted one: the quadrilateral of its thickness across the
// reference line (end thickness and end offset at the end of a trapezoid wall); empty for a curved
// or polygonal wall.
std::vector<std::vector<host_coord>> record_outline(const host_wall_record& w)
{
    if ((w.geometry_kind != 0 && w.geometry_kind != 1) || w.arc_angle != 0.0)
        return {};
    const double dx = w.end.x - w.begin.x, dy = w.end.y - w.begin.y;
    const double length = std::hypot(dx, dy);
    // A reference line of no length has no direction, and the normal below divides by the length.
    if (length == 0.0)
        return {};
    const std::int32_t k = w.reference_line_position;
    // For a wall running along +x, side -1 gives the normal (0, 1), left of the running direction,
    // and side 1 gives (0, -1), right of it.
    const double side = k == 0 || k == 3 ? -1.0 : 1.0;
    const double nx = side * dy / length, ny = side * -dx / length; // the side normal
    const bool centred = k == 1 || k == 3;
    const bool trapezoid = w.geometry_kind == 1;
    const double t0 = w.thickness, t1 = trapezoid ? w.end_thickness : w.thickness;
    // Where the first face lies along the normal; the second is one thickness further. With
    // thickness 0.3 and offset 0.1 the faces lie at -0.1 and 0.2, and those of a centred wall at
    // -0.15 and 0.15.
    const double a0 = centred ? -t0 / 2 : -w.offset;
    const double a1 = centred ? -t1 / 2 : -(trapezoid ? w.end_offset : w.offset);
    auto at = [&](const host_coord& p, double across) {
        return host_coord{p.x + nx * across, p.y + ny * across};
    };
    // Down one face and back along the other, without a closing point: write_outline repeats the
    // first corner, and `refresh` counts one extra point for it.
    return {{at(w.begin, a0), at(w.end, a1), at(w.end, a1 + t1), at(w.begin, a0 + t0)}};
}

std::vector<std::vector<host_coord>> plan_outline(const element_entry& wall)
{
    // A scripted polygon wins whatever the wall's geometry, so a curved or polygonal wall can have
    // an outline too.
    const auto scripted = elements().wall_plan_polygons.find(guid_text(wall.record.head.guid));
    if (scripted != elements().wall_plan_polygons.end())
        return scripted->second;
    return record_outline(wall_of(wall));
}

GSHandle guid_handle(const std::vector<host_guid>& guids)
{
    // Null means the allocation failed, which fill_opening_lists reports as out of memory. An
    // empty list still asks for a handle, of zero bytes, and skips the copy.
    GSHandle handle =
        BMAllocateHandle(static_cast<std::int64_t>(guids.size() * sizeof(host_guid)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && !guids.empty())
        std::memcpy(*handle, guids.data(), guids.size() * sizeof(host_guid));
    return handle;
}

// The outline in the memo's polygon form; false when memory runs out (what was made is freed).
bool write_outline(const std::vector<std::vector<host_coord>>& contours, host_element_memo& memo)
{
    // Both arrays start with a filler entry, so real coordinates begin at index 1 and contour n
    // ends at ends[n]. A four-cornered outline gives six coordinates and the ends {0, 5}.
    std::vector<host_coord> coords{host_coord{0, 0}};
    std::vector<std::int32_t> ends{0};
    for (const auto& contour : contours)
    {
        if (contour.empty())
            continue;
        coords.insert(coords.end(), contour.begin(), contour.end());
        coords.push_back(contour.front());
        // Taken after the closing point was added, so the end is the index of that point.
        ends.push_back(static_cast<std::int32_t>(coords.size()) - 1);
    }
    GSHandle c =
        BMAllocateHandle(static_cast<std::int64_t>(coords.size() * sizeof(host_coord)), ALLOCATE_CLEAR, 0);
    GSHandle e =
        BMAllocateHandle(static_cast<std::int64_t>(ends.size() * sizeof(std::int32_t)), ALLOCATE_CLEAR, 0);
    if (c == nullptr || e == nullptr)
    {
        BMKillHandle(&c);
        BMKillHandle(&e);
        return false;
    }
    std::memcpy(*c, coords.data(), coords.size() * sizeof(host_coord));
    std::memcpy(*e, ends.data(), ends.size() * sizeof(std::int32_t));
    // From here the memo owns both handles. It is written only once both exist, so a failure
    // leaves it untouched.
    memo.handles[HOST_MEMO_COORDS] = c;
    memo.handles[HOST_MEMO_CONTOUR_ENDS] = e;
    return true;
}
} // namespace

bool is_opening(std::int32_t type_id)
{
    return type_id == HOST_TYPE_WINDOW || type_id == HOST_TYPE_DOOR;
}

void refresh(element_database& db)
{
    const auto found = db.types.find(HOST_TYPE_WALL);
    if (found == db.types.end())
        return;
    // The owners are collected once per type, so each wall needs two set lookups instead of a scan
    // over the openings.
    std::set<std::string> with_windows, with_doors;
    for (const auto& [type, set] :
         {std::pair{HOST_TYPE_WINDOW, &with_windows}, std::pair{HOST_TYPE_DOOR, &with_doors}})
    {
        const auto it = db.types.find(type);
        if (it == db.types.end())
            continue;
        for (const element_entry& entry : it->second)
            if (!entry.deleted)
                set->insert(guid_text(opening_of(entry).owner_wall));
    }
    for (element_entry& entry : found->second)
    {
        if (entry.deleted)
            continue;
        host_wall_record& w = wall_of(entry);
        const std::string guid = guid_text(w.head.guid);
        w.opening_flag_1 = with_windows.count(guid) != 0 ? 1 : 0;
        w.opening_flag_2 = with_doors.count(guid) != 0 ? 1 : 0;
        // The block is rebuilt with the wall's guid, which is the one field `request` reads to
        // find the wall again.
        w.poly_block = host_wall_polygon_block{};
        w.poly_block.wall = w.head.guid;
        if (w.geometry_kind == 2)
            continue; // the counts describe the polygon in its memo
        const auto outline = plan_outline(entry);
        // Without an outline, as for a curved wall with no script, the counts stay as they were.
        if (outline.empty())
            continue;
        w.polygon_counts = host_polygon_counts{};
        for (const auto& contour : outline)
            if (!contour.empty())
            {
                // The extra one is the closing point: four corners count as 5 coordinates. The
                // filler entry at index 0 of the memo's array is not counted.
                w.polygon_counts.coordinates += static_cast<std::int32_t>(contour.size()) + 1;
                ++w.polygon_counts.contours;
            }
    }
}

// The answer points into the database's own entries, so it has to be used before their lists are
// altered. Targets that aren't walls are passed over, and each wall's windows come before its
// doors.
std::vector<element_entry*> openings_of(element_database& db, const std::vector<element_entry*>& targets)
{
    std::vector<element_entry*> answer;
    for (const element_entry* wall : targets)
    {
        if (wall->record.head.type_id != HOST_TYPE_WALL)
            continue;
        for (const std::int32_t type : {HOST_TYPE_WINDOW, HOST_TYPE_DOOR})
        {
            const auto it = db.types.find(type);
            if (it == db.types.end())
                continue;
            for (element_entry& entry : it->second)
                if (holds(*wall, entry))
                    answer.push_back(&entry);
        }
    }
    return answer;
}

GSErrCode fill_opening_lists(element_database& db, const element_entry& wall, host_element_memo& memo,
                             std::uint32_t mask)
{
    if (wall.record.head.type_id != HOST_TYPE_WALL)
        return NoError;
    // Each row ties a mask bit to the memo slot it fills and the element type listed there.
    const std::pair<std::uint32_t, std::pair<int, std::int32_t>> lists[] = {
        {HOST_MEMO_MASK_WINDOWS, {HOST_MEMO_WALL_WINDOWS, HOST_TYPE_WINDOW}},
        {HOST_MEMO_MASK_DOORS, {HOST_MEMO_WALL_DOORS, HOST_TYPE_DOOR}}};
    for (const auto& [bit, where] : lists)
    {
        if ((mask & bit) == 0)
            continue;
        GSHandle handle = guid_handle(openings_in(db, wall, where.second));
        if (handle == nullptr)
        {
            // The window list may already be in the memo when the door list fails, so the whole
            // memo is given up.
            dispose_memo(memo);
            return HOST_ERR_MEMFULL;
        }
        memo.handles[where.first] = handle;
    }
    return NoError;
}

bool is_selector(std::uint32_t selector)
{
    return selector == host_fourcc("POLY");
}

// An open project is checked first, then the pointers, then the wall, so the error names the first
// thing that was missing.
GSErrCode request(std::uint32_t, void* par1, void* par2)
{
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    const auto* block = static_cast<const host_wall_polygon_block*>(par1);
    auto* memo = static_cast<host_element_memo*>(par2);
    if (block == nullptr || memo == nullptr)
        return HOST_ERR_BADPARS;
    element_entry* entry = elements().current().find(block->wall);
    if (entry == nullptr || entry->record.head.type_id != HOST_TYPE_WALL)
        return HOST_ERR_BADID;
    std::vector<std::vector<host_coord>> outline = plan_outline(*entry);
    if (outline.empty() && wall_of(*entry).geometry_kind == 2)
    {
        // A polygonal wall's outline is the polygon in its memo.
        return fill_memo(entry->memo, *memo, (1u << HOST_MEMO_COORDS) | (1u << HOST_MEMO_CONTOUR_ENDS));
    }
    // Left over are walls that have neither a script nor a computable outline: curved ones and
    // those of zero length.
    if (outline.empty())
        return HOST_ERR_GENERAL;
    return write_outline(outline, *memo) ? NoError : HOST_ERR_MEMFULL;
}
} // namespace vqhost::walls

namespace vqhost
{
std::vector<std::vector<host_coord>> wall_plan_outline(const element_entry& wall)
{
    return walls::plan_outline(wall);
}
} // namespace vqhost
