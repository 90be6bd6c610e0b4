// The database and window services of a drawing: current database and window, the floor-plan
// switch, database lists, zoom and rebuilding, and the cut line behind the front section window.
#include <cstring>
#include <memory>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/geometry/archi_path.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
namespace
{
// The fields other than the type and the identifier keep the initial values of a fresh record.
host_database_info info_of(std::int32_t type_id, const host_database_id& id)
{
    host_database_info info{};
    info.type_id = type_id;
    info.database_id = id;
    return info;
}
} // namespace

// The record is reset before the request, so after a failure the caller's old contents are gone as
// well.
bool Archi_drawing::get_current_database(host_database_info& info)
{
    info = host_database_info{};
    return host_request::current_database(info) == NoError;
}

bool Archi_drawing::get_current_window(host_database_info& info)
{
    info = host_database_info{};
    return host_request::current_window(info) == NoError;
}

bool Archi_drawing::set_current_database(const host_database_info& info)
{
    // The request works on a copy, so the caller's const record is out of its reach.
    host_database_info copy = info;
    return host_request::set_current_database(copy) == NoError;
}

bool Archi_drawing::set_current_database_by_id(std::int32_t type_id, const host_database_id& id)
{
    return set_current_database(info_of(type_id, id));
}

bool Archi_drawing::set_current_window(const host_database_info& info)
{
    host_database_info copy = info;
    return host_request::set_current_window(copy) == NoError;
}

bool Archi_drawing::set_current_window_by_id(std::int32_t type_id, const host_database_id& id)
{
    return set_current_window(info_of(type_id, id));
}

// The current database is read first, because after the switch the host would report the plan
// instead. A failure in either call leaves an earlier saved_database and its flag untouched.
bool Archi_drawing::switch_to_plan_database()
{
    // The switch is recorded only when it happened, so a later restore does nothing after a
    // failed one.
    host_database_info saved{};
    if (host_request::current_database(saved) != NoError)
        return false;
    host_database_info plan{};
    plan.type_id = HOST_DB_FLOOR_PLAN;
    if (host_request::set_current_database(plan) != NoError)
        return false;
    saved_database = saved;
    database_switched = true;
    return true;
}

// Here saved_database is filled before the switch is tried, and database_switched follows the
// outcome, so after a failed window switch restore_database makes no host call.
bool Archi_drawing::switch_to_plan_window()
{
    get_current_database(saved_database);
    host_database_info plan{};
    plan.type_id = HOST_DB_FLOOR_PLAN;
    database_switched = host_request::set_current_window(plan) == NoError;
    return database_switched;
}

// The flag stays set, so a second call makes the same saved database current again. The answer is
// true without a switch too, and so tells nothing about the host call.
bool Archi_drawing::restore_database()
{
    // Best effort: the caller goes on in whichever database the host left current.
    if (database_switched)
        (void)host_request::set_current_database(saved_database);
    return true;
}

// Appends to ids without clearing it, so several kinds can be gathered in one vector. The
// selector's type takes four characters plus the terminating zero, and the compiler rejects a
// literal of another length. A success without a block counts as an empty list.
bool Archi_drawing::list_databases(const char (&selector)[5], std::vector<host_database_id>& ids)
{
    GSPtr block = nullptr;
    if (host_request::list_databases(selector, block) != NoError)
    {
        // A block handed over before the request failed still has to be freed here.
        if (block != nullptr)
            BMKillPtr(&block);
        return false;
    }
    if (block != nullptr)
    {
        // The count comes from the block's byte size. The division rounds down, so three and a
        // half records would give 3 and the loop stays inside the block.
        const std::int64_t n = BMGetPtrSize(block) / static_cast<std::int64_t>(sizeof(host_database_id));
        for (std::int64_t i = 0; i < n; ++i)
        {
            host_database_id id{};
            // Copying the bytes avoids a read through a cast pointer, which would depend on the
            // block's alignment.
            std::memcpy(&id, block + i * static_cast<std::int64_t>(sizeof id), sizeof id);
            ids.push_back(id);
        }
        BMKillPtr(&block);
    }
    return true;
}

bool Archi_drawing::list_3d_document_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GD3D", ids);
}
bool Archi_drawing::list_detail_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GDDI", ids);
}
bool Archi_drawing::list_elevation_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GEDI", ids);
}
bool Archi_drawing::list_interior_elevation_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GIED", ids);
}
bool Archi_drawing::list_section_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GSDI", ids);
}
bool Archi_drawing::list_layout_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GLDI", ids);
}
bool Archi_drawing::list_master_layout_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GMDI", ids);
}
bool Archi_drawing::list_worksheet_databases(std::vector<host_database_id>& ids)
{
    return list_databases("GWDI", ids);
}

bool Archi_drawing::rebuild_database()
{
    return host_request::rebuild_database() == NoError;
}

bool Archi_drawing::rebuild_window()
{
    std::int32_t value = 1;
    return host_request::rebuild_window(value) == NoError;
}

Archi_rect Archi_drawing::get_zoom()
{
    // The order is minimum x, minimum y, maximum x, maximum y, as in set_zoom. Values of 0, 0, 20,
    // 10 give the corners (0, 0, 0) and (20, 10, 0). If the host fails, the caller gets a default
    // rectangle and no error.
    double box[4] = {};
    if (host_request::zoom(box) != NoError)
        return Archi_rect();
    Archi_rect answer;
    answer.set_min(Archi_point(box[0], box[1], 0.0));
    answer.set_max(Archi_point(box[2], box[3], 0.0));
    return answer;
}

bool Archi_drawing::set_zoom(const Archi_rect& box)
{
    double values[4] = {box.min_coordinate(0), box.min_coordinate(1), box.max_coordinate(0),
                        box.max_coordinate(1)};
    return host_request::set_zoom(values) == NoError;
}

bool Archi_drawing::reset_zoom()
{
    // The null pointer in place of the four limits is what makes this a reset.
    return host_request::set_zoom(nullptr) == NoError;
}

bool Archi_drawing::request_doom()
{
    return host_request::redraw_window() == NoError;
}
} // namespace Archi_frame
