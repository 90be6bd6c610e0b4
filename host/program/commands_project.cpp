// Session commands that open and close the project and send project and selection events.
#include <cstring>

#include "GS/guid.h"
#include "GS/unistring.h"
#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// The leading space lets the name follow the hex id directly; an id not listed adds nothing. Used
// in the "not sent" message alone.
std::string event_name(std::uint32_t event_id)
{
    switch (event_id)
    {
    case vqhost::PROJECT_EVENT_NEW:
        return " (new project)";
    case vqhost::PROJECT_EVENT_OPEN:
        return " (project opened)";
    case vqhost::PROJECT_EVENT_CLOSE:
        return " (project closed)";
    case vqhost::PROJECT_EVENT_QUIT:
        return " (quit)";
    case vqhost::PROJECT_EVENT_FRONT_WINDOW_CHANGED:
        return " (front window changed)";
    case vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED:
        return " (all input finished)";
    default:
        return "";
    }
}

// Returns true when the event was not sent as well as when the handler answered NoError, so a
// script goes on without an add-on listening. Another answer is printed first and then fails the
// command.
bool fire_project_event(session& s, std::uint32_t event_id, std::int32_t parameter)
{
    const GSErrCode result = model().fire_project_event(event_id, parameter);
    if (result == HOST_ERR_BADID)
    {
        // The host sends an add-on only the project events it asked for when it installed its handler.
        s.out() << "project event " << hex(event_id) << event_name(event_id) << " not sent: "
                << (model().project_event_mask == 0 ? "no add-on asked for project events"
                                                    : "the add-on did not ask for it")
                << "\n";
        return true;
    }
    s.out() << "project event " << hex(event_id) << " -> " << result << "\n";
    if (result != NoError)
        return s.fail("the project event handler answered " + hex(static_cast<std::uint32_t>(result)));
    return true;
}

// Shared by "project new" and "project open". The order is: close event, reset, new state, then
// the new or open event and the all-input-finished event.
bool open_project(session& s, const std::string& name, bool untitled)
{
    vqhost::project_state& project = model().project;
    if (project.open)
    {
        // When the handler fails the close event, the command stops with the old project still
        // open and unchanged.
        if (!fire_project_event(s, vqhost::PROJECT_EVENT_CLOSE, 0))
            return false;
        // Clears what the lines below may not overwrite: an untitled project sets no path, and
        // would otherwise keep that of the project before it.
        project = vqhost::project_state{};
    }
    // The state is filled in before the events go out, so a handler that asks about the project
    // during them meets the new one.
    project.open = true;
    project.name = vqhost::from_utf8(name);
    project.untitled = untitled;
    if (!untitled)
        project.path = project.name;
    // If the first event fails, the second is not sent; the project stays open in the model all
    // the same.
    return fire_project_event(s, untitled ? vqhost::PROJECT_EVENT_NEW : vqhost::PROJECT_EVENT_OPEN, 0) &&
           fire_project_event(s, vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED, 0);
}

bool project_new(session& s, const arguments& a)
{
    return open_project(s, a[0], true);
}

bool project_open(session& s, const arguments& a)
{
    return open_project(s, a[0], false);
}

bool project_close(session& s, const arguments&)
{
    vqhost::project_state& project = model().project;
    if (!project.open)
        return s.fail("no project is open");
    // The event goes out while the project is still open in the model. Unlike open_project, the
    // reset follows even when the handler fails, and the failure is then returned.
    const bool ok = fire_project_event(s, vqhost::PROJECT_EVENT_CLOSE, 0);
    project = vqhost::project_state{};
    return ok;
}

// Takes an id as given, listed in event_name or not, and changes no project state: sending the
// close event this way leaves the project open.
bool event_project(session& s, const arguments& a)
{
    return fire_project_event(s, static_cast<std::uint32_t>(number_of(a[0])),
                              a.size() > 1 ? static_cast<std::int32_t>(number_of(a[1])) : 0);
}

bool event_selection(session& s, const arguments& a)
{
    GS::Guid guid;
    (void)guid.ConvertFromString(a[0].c_str()); // checked with the script
    host_neig neig{};
    neig.neig_id = a.size() > 1 ? static_cast<std::int32_t>(number_of(a[1])) : 0;
    // The two GUID types are distinct but must have the same size for the byte copy below to fill
    // neig.guid exactly.
    static_assert(sizeof(neig.guid) == sizeof(guid));
    std::memcpy(&neig.guid, &guid, sizeof guid);
    // HOST_ERR_BADID here means that no handler is installed, which is printed and counts as
    // success.
    const GSErrCode result = model().fire_selection_change(neig);
    if (result == HOST_ERR_BADID)
        s.out() << "selection change: no handler installed\n";
    else if (result != NoError)
        return s.fail("the selection change handler answered " + hex(static_cast<std::uint32_t>(result)));
    return true;
}

// The ids in the help texts are those open_project and project_close send, in the order they send
// them; a change there has to be repeated here.
const command_registration commands({
    {"project new",
     {{"NAME"}},
     {},
     repeat::once,
     "closes an open project (0x20), then sends 0x1 (new project) and 0x400000 (all input finished)",
     &project_new},
    {"project open",
     {{"NAME"}},
     {},
     repeat::once,
     "closes an open project (0x20), then sends 0x4 (project opened) and 0x400000",
     &project_open},
    {"project close", {}, {}, repeat::once, "sends 0x20 (project closed)", &project_close},
    {"event project",
     {{"ID", arg_kind::number}},
     {{"PARAM", arg_kind::number}},
     repeat::once,
     "sends the project event ID with the parameter PARAM (default 0)",
     &event_project},
    {"event selection",
     {{"GUID", arg_kind::guid}},
     {{"NEIG", arg_kind::number}},
     repeat::once,
     "a selection change to the element GUID with the neighbour id NEIG (default 0)",
     &event_selection},
});
} // namespace
} // namespace hostprog
