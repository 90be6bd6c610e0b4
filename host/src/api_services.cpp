// Teamwork rights and object sets, databases and views, element groups, printing and the library
// list, answered from the model (host/project.h).
#include <new>

#include "GS/memory.h"
#include "api_databases.h"
#include "api_drawings.h"
#include "api_elements.h"
#include "api_labels.h"
#include "api_services.h"
#include "api_walls.h"
#include "host/api_teamwork.h"
#include "host/api_views.h"
#include "host/project.h"

namespace vqhost
{
// Finds the set by the text form of its GUID. Asking for an unknown set creates it with default
// values, so even a query through this method can add an entry.
teamwork_object_set& host_model::object_set(const GS::Guid& guid)
{
    // The text form of a GUID takes 36 characters and a terminator, which fit here.
    char text[40] = {};
    guid.ConvertToString(text);
    return object_sets[text];
}
} // namespace vqhost

namespace vqhost::services
{
namespace
{
// Needs an open Teamwork project as well as the connection flag, so a flag left set has no effect
// once the project is closed.
bool connected()
{
    const project_state& p = model().project;
    return p.open && p.teamwork && p.teamwork_connected;
}

void log_request(std::uint32_t code)
{
    model().requests.push_back(code);
}

// Hands the holder of a set to the caller's conflict list (replacing a list it already holds).
GSErrCode fill_conflicts(host_teamwork_conflicts* conflicts, std::int16_t holder)
{
    // The conflict list is optional; a caller that passes null gets the plain answer only.
    if (conflicts == nullptr)
        return NoError;
    // On entry members must be null or a live handle, since a handle that is not null is released
    // here.
    if (conflicts->members != nullptr)
        BMKillHandle(&conflicts->members);
    // Set before the early return, so a set without a foreign holder reports zero conflicts.
    conflicts->count = 0;
    if (holder == 0)
        return NoError;
    GSHandle members = BMAllocateHandle(sizeof(std::int16_t), ALLOCATE_CLEAR, 0);
    if (members == nullptr)
        return HOST_ERR_MEMFULL;
    *reinterpret_cast<std::int16_t*>(*members) = holder;
    conflicts->members = members;
    conflicts->count = 1;
    return NoError;
}
} // namespace

// Logs the request, then looks for a prepared answer. On true the caller returns that answer
// without doing the work, even when it is NoError; on false the answer is left untouched.
bool intercept(std::uint32_t selector, GSErrCode& answer)
{
    log_request(selector);
    const auto it = model().request_answers.find(selector);
    if (it == model().request_answers.end())
        return false;
    answer = it->second;
    return true;
}

// ---- Teamwork

bool teamwork_has_connection()
{
    return connected();
}

bool teamwork_is_online()
{
    const project_state& p = model().project;
    // Looks at the online flag and not at the connection, so the two can differ for the same
    // project.
    return p.open && p.teamwork && p.teamwork_online;
}

bool teamwork_has_create_right(const GS::Guid* object_set)
{
    const project_state& p = model().project;
    // The GUID and the project are checked before the lookup, which keeps object_set from creating
    // entries for null GUIDs or outside Teamwork.
    if (object_set == nullptr || object_set->IsNull() || !p.open || !p.teamwork)
        return false;
    return model().object_set(*object_set).create_right;
}

bool teamwork_has_modify_right(const GS::Guid* object_set)
{
    const project_state& p = model().project;
    if (object_set == nullptr || object_set->IsNull() || !p.open || !p.teamwork)
        return false;
    return model().object_set(*object_set).modify_right;
}

// The holder decides: 0 means free, the current user's id means reserved by me, and another id
// goes into the conflict list. Bad input or a missing connection returns HOST_TW_UNKNOWN and
// leaves the list alone.
std::int32_t teamwork_get_object_set_status(const GS::Guid* object_set, host_teamwork_conflicts* conflicts)
{
    log_request(host_fourcc("TWST"));
    if (object_set == nullptr || object_set->IsNull() || !connected())
        return HOST_TW_UNKNOWN;
    const teamwork_object_set& set = model().object_set(*object_set);
    const std::int16_t me = model().project.user_id;
    if (set.holder == 0)
    {
        fill_conflicts(conflicts, 0);
        return HOST_TW_FREE;
    }
    if (set.holder == me)
    {
        fill_conflicts(conflicts, 0);
        return HOST_TW_RESERVED_BY_ME;
    }
    fill_conflicts(conflicts, set.holder);
    return HOST_TW_RESERVED_BY_OTHER;
}

namespace
{
GSErrCode reserve_set(const GS::Guid& object_set, host_teamwork_conflicts* conflicts)
{
    if (!connected())
        return HOST_ERR_NOTSUPPORTED;
    teamwork_object_set& set = model().object_set(object_set);
    // A prepared refusal comes before the holder test, so it applies even to a set that is free,
    // and the holder does not change.
    if (set.reserve_answer != NoError)
        return set.reserve_answer;
    const std::int16_t me = model().project.user_id;
    // Only another user's hold is a conflict. Reserving a set one already holds succeeds again.
    if (set.holder != 0 && set.holder != me)
    {
        fill_conflicts(conflicts, set.holder);
        return HOST_ERR_REFUSED;
    }
    set.holder = me;
    return fill_conflicts(conflicts, 0);
}

GSErrCode release_set(const GS::Guid& object_set)
{
    if (!connected())
        return HOST_ERR_NOTSUPPORTED;
    teamwork_object_set& set = model().object_set(object_set);
    if (set.release_answer != NoError)
        return set.release_answer;
    // Only the current holder can release. With a user id other than 0, a free set gives
    // HOST_ERR_NOTMINE too.
    if (set.holder != model().project.user_id)
        return HOST_ERR_NOTMINE;
    set.holder = 0;
    return NoError;
}

// The add-on's object-set calls go into the project's Teamwork journal with their answers.
GSErrCode journaled(const GS::Guid& object_set, bool reserve, GSErrCode answer)
{
    // Runs after the attempt, because the answer is an argument, and records refusals as well as
    // successes. It hands the answer back so that callers can return it directly.
    char text[40] = {};
    object_set.ConvertToString(text);
    model().project.teamwork_journal.push_back(
        {model().project.user_id, true, reserve, {}, text, answer, {}});
    return answer;
}
} // namespace

GSErrCode teamwork_reserve_object_set(const GS::Guid* object_set, host_teamwork_conflicts* conflicts)
{
    log_request(host_fourcc("TWRS"));
    // Calls with a null GUID are in the request log but do not reach the journal.
    if (object_set == nullptr || object_set->IsNull())
        return HOST_ERR_BADPARS;
    return journaled(*object_set, true, reserve_set(*object_set, conflicts));
}

GSErrCode teamwork_release_object_set(const GS::Guid* object_set)
{
    log_request(host_fourcc("TWRL"));
    if (object_set == nullptr || object_set->IsNull())
        return HOST_ERR_BADPARS;
    return journaled(*object_set, false, release_set(*object_set));
}

// ---- views, groups (environment requests; api_table.cpp intercepts them first)

bool is_view_selector(std::uint32_t selector)
{
    return selector == host_fourcc("ISSG") || selector == host_fourcc("GDOP") ||
           selector == host_fourcc("CDOP");
}

// ISSG needs only par1 and works without a project. GDOP and CDOP need both pointers and an open
// project; a selector that is neither ISSG nor GDOP is handled as CDOP, so test with
// is_view_selector first.
GSErrCode view_request(std::uint32_t selector, void* par1, void* par2)
{
    host_model& m = model();
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (selector == host_fourcc("ISSG"))
    {
        *static_cast<bool*>(par1) = m.groups_suspended;
        return NoError;
    }
    if (par2 == nullptr)
        return HOST_ERR_BADPARS;
    if (!m.project.open)
        return HOST_ERR_NOPLAN;
    if (selector == host_fourcc("GDOP"))
    {
        *static_cast<host_view_options*>(par1) = m.view_options;
        *static_cast<std::int32_t*>(par2) = m.view_options_index;
        return NoError;
    }
    // New options are taken only for the index GDOP hands out; another index changes nothing.
    if (*static_cast<const std::int32_t*>(par2) != m.view_options_index)
        return HOST_ERR_BADINDEX;
    m.view_options = *static_cast<const host_view_options*>(par1);
    return NoError;
}

// ---- databases, printing, element tools, libraries

GSErrCode database_request(std::uint32_t selector, void* par1, void* par2, void*)
{
    GSErrCode answer = NoError;
    // Comes before the dispatch, so a prepared answer overrides each of the services below. The
    // first service that claims the selector gets the request.
    if (intercept(selector, answer))
        return answer;
    if (label_services::is_navigator_selector(selector)) // labels: the navigator's views
        return label_services::navigator_request(selector, par1, par2);
    if (walls::is_selector(selector))
        return walls::request(selector, par1, par2);
    if (element_api::is_database_selector(selector))
        return element_api::database_request(selector, par1, nullptr, nullptr);
    if (drawing_api::is_database_selector(selector))
        return drawing_api::database_request(selector, par1, par2);
    if (database_catalogue::is_selector(selector))
        return database_catalogue::request(selector, par1);
    host_model& m = model();
    const bool gdat = selector == host_fourcc("GDAT");
    // Unknown selectors are turned away before the pointer and project tests, so they give
    // HOST_ERR_BADID even without an open project.
    if (!gdat && selector != host_fourcc("GWIN") && selector != host_fourcc("STVS"))
        return HOST_ERR_BADID;
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (!m.project.open)
        return HOST_ERR_NOPLAN;
    if (selector == host_fourcc("STVS"))
    {
        const std::int32_t value = *static_cast<const std::int32_t*>(par1);
        // Only 0 and 1 are accepted; another value leaves the setting as it is.
        if (value != 0 && value != 1)
            return HOST_ERR_BADPARS;
        m.view_settings_on = value == 1;
        return NoError;
    }
    *static_cast<host_database_info*>(par1) = gdat ? m.current_database : m.front_window;
    return NoError;
}

GSErrCode automation_request(std::uint32_t selector, void* par1, void*)
{
    GSErrCode answer = NoError;
    if (intercept(selector, answer))
        return answer;
    if (element_api::is_automation_selector(selector))
        return element_api::automation_request(selector, par1, nullptr);
    if (selector != host_fourcc("PRNT"))
        return HOST_ERR_BADID;
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // Printing is only recorded: the caller's record is copied into the log.
    model().print_log.push_back(*static_cast<const host_print_record*>(par1));
    return NoError;
}

GSErrCode element_tool(GSHandle elements, std::int32_t count, std::uint32_t command, void* par)
{
    GSErrCode answer = NoError;
    if (intercept(command, answer))
        return answer;
    if (element_api::is_element_tool_command(command))
        return element_api::element_tool(elements, count, command, par);
    if (command != host_fourcc("SUSP"))
        return HOST_ERR_NOTSUPPORTED;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // A toggle, so two calls restore the first state. The elements and their count play no part in
    // it.
    model().groups_suspended = !model().groups_suspended;
    return NoError;
}

// Builds the caller's list from the model. The list is written only once its entries are complete,
// so an error leaves it unchanged.
GSErrCode environment_get_libraries(host_library_list* list)
{
    GSErrCode answer = NoError;
    if (intercept(host_fourcc("GLIB"), answer))
        return answer;
    if (list == nullptr)
        return HOST_ERR_BADPARS;
    const host_model& m = model();
    if (!m.project.open)
        return HOST_ERR_NOPLAN;
    const std::size_t count = m.libraries.size();
    GSHandle entries =
        BMAllocateHandle(static_cast<std::int64_t>(count * sizeof(host_library_entry)), ALLOCATE_CLEAR, 0);
    if (entries == nullptr)
        return HOST_ERR_MEMFULL;
    auto* records = reinterpret_cast<host_library_entry*>(*entries);
    // The cleared block holds raw bytes and no objects, so each location is constructed in place.
    // Whoever disposes of the list must destroy them before freeing the handle.
    for (std::size_t i = 0; i < count; ++i)
        new (records[i].location_bytes) IO::Location(m.libraries[i]);
    *list = host_library_list{};
    list->count = static_cast<std::int32_t>(count);
    list->libraries = entries;
    list->selected_index = m.selected_library;
    if (!m.single_library.IsEmpty())
    {
        list->single = 1;
        // Allocated with new and not kept here, so ownership passes to the receiver of the list.
        list->single_location = new IO::Location(m.single_library);
    }
    return NoError;
}
} // namespace vqhost::services
