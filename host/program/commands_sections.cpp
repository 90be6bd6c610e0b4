// Session commands on section and elevation views: drawing a section or elevation line on the floor
// plan, which makes its view, and bringing a view to the front as the user does by opening its
// window.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command_table.h"
#include "host/cut_planes.h"
#include "host/elements.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::elements;
using vqhost::model;

// "x,y x,y ..." into points; false when one is malformed.
bool points_of(const std::string& text, std::vector<host_coord>& points)
{
    // Words are split at white space and appended to points. On false the points before the
    // malformed word are still in there, so a caller should pass an empty vector and drop it on
    // failure.
    std::istringstream in(text);
    std::string word;
    while (in >> word)
    {
        // Splits at the first comma. "1,2,3" becomes x = "1" and y = "2,3", and is refused below
        // because strtod stops at the second comma.
        const std::size_t comma = word.find(',');
        if (comma == std::string::npos)
            return false;
        const std::string x = word.substr(0, comma);
        const std::string y = word.substr(comma + 1);
        char* x_end = nullptr;
        char* y_end = nullptr;
        host_coord p{std::strtod(x.c_str(), &x_end), std::strtod(y.c_str(), &y_end)};
        // Both numbers must be used up to their last character, which refuses "3m". Empty text
        // would pass that test, since strtod then ends where it began, so it is tested apart.
        // isfinite refuses "inf", "nan" and overflowing values such as 1e999, which strtod
        // accepts.
        if (x.empty() || y.empty() || x_end != x.c_str() + x.size() || y_end != y.c_str() + y.size() ||
            !std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        points.push_back(p);
    }
    return true;
}

// The argument check of both place commands. It looks at the points alone; whether the view name
// is free depends on the project and is tested in place_line.
std::string check_line(const arguments& a)
{
    std::vector<host_coord> points;
    if (!points_of(a[1], points) || points.size() < 2)
        return "POINTS are two or more points \"x,y x,y\", not " + shown(a[1]);
    // 1000 points pass and 1001 are refused.
    if (points.size() > 1000)
        return "a line has at most 1000 points";
    return "";
}

std::string point_text(const host_coord& p)
{
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ")";
    return text.str();
}

// Does the work of both place commands, which differ in the type id and the word for the view.
bool place_line(session& s, const arguments& a, std::int32_t type_id)
{
    if (!model().project.open)
        return s.fail("no project is open");
    // A name must be unique among all databases, not just section views, because open_window finds
    // a view by name and takes the first match.
    for (const vqhost::element_database& db : elements().databases)
        if (db.name == a[0])
            return s.fail("a view is already named " + shown(a[0]));
    vqhost::cut_line_spec spec;
    spec.type_id = type_id;
    spec.name = a[0];
    // The result is dropped because check_line has parsed the same text; spec.points starts out
    // empty.
    points_of(a[1], spec.points);
    // Passed by address to receive the new view's database id, which is printed below.
    host_database_info view{};
    const host_element line = vqhost::place_cut_line(spec, &view);
    s.out() << "placed " << line.head.type_id << ":" << line.head.index << " "
            << vqhost::guid_text(line.head.guid) << " on the floor plan, making the "
            << (type_id == HOST_TYPE_ELEVATION ? "elevation" : "section") << " view " << shown(a[0])
            << " (database " << view.database_id.family << "/" << view.database_id.number << ")\n";
    s.out() << "  line:";
    for (const host_coord& p : spec.points)
        s.out() << " " << point_text(p);
    s.out() << "\n";
    return true;
}

bool place_section(session& s, const arguments& a)
{
    return place_line(s, a, HOST_TYPE_CUT_PLANE);
}

bool place_elevation(session& s, const arguments& a)
{
    return place_line(s, a, HOST_TYPE_ELEVATION);
}

// The name has to match exactly, including case. A failed search leaves the front window as it
// was.
bool open_window(session& s, const arguments& a)
{
    if (!model().project.open)
        return s.fail("no project is open");
    for (const vqhost::element_database& db : elements().databases)
        if (db.name == a[0])
        {
            // Both are set together, so that the database being worked on is the one whose window
            // is in front.
            model().front_window = db.info;
            model().current_database = db.info;
            s.out() << "the window of " << shown(a[0]) << " is in front\n";
            return true;
        }
    return s.fail("no view is named " + shown(a[0]));
}

// POINTS is a single argument, so several points have to reach the command as one text with spaces
// inside.
const command_registration commands({
    {"place section",
     {{"NAME"}, {"POINTS"}},
     {},
     repeat::once,
     "draws a section line through POINTS (\"x,y x,y ...\") on the floor plan, making the section view NAME",
     &place_section,
     &check_line},
    {"place elevation",
     {{"NAME"}, {"POINTS"}},
     {},
     repeat::once,
     "draws an elevation line through POINTS on the floor plan, making the elevation view NAME",
     &place_elevation,
     &check_line},
    {"window",
     {{"VIEW"}},
     {},
     repeat::once,
     "brings the window of the view VIEW (\"Floor plan\", a section or elevation ...) to the front",
     &open_window},
});
} // namespace
} // namespace hostprog
