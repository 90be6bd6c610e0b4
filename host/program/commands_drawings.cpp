// Session commands on layouts: placing a drawing of a section on a layout sheet as a user would,
// with its boundary drawn on the sheet, and printing where that boundary lies in the section, so
// that a session can run the notes schedules on real drawings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "command_table.h"
#include "host/elements.h"
#include "host/navigator.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::elements;
using vqhost::model;

constexpr const char* LAYOUT_NAME = "Sheet 1";

// "x,y x,y ..." into corners; false when a corner is malformed.
bool corners_of(const std::string& text, std::vector<host_coord>& corners)
{
    std::istringstream in(text);
    std::string corner;
    while (in >> corner)
    {
        const std::size_t comma = corner.find(',');
        host_coord c{};
        if (comma == std::string::npos || !real_of(corner.substr(0, comma), c.x) ||
            !real_of(corner.substr(comma + 1), c.y))
            return false;
        corners.push_back(c);
    }
    return true;
}

std::string check_drawing(const arguments& a)
{
    double value = 0;
    for (std::size_t i = 1; i <= 3; ++i)
        if (!real_of(a[i], value))
            return "X, Y and ANGLE are numbers, not " + shown(a[i]);
    if (!real_of(a[4], value) || value <= 0)
        return "N is the scale 1:N, a number above 0, not " + shown(a[4]);
    std::vector<host_coord> corners;
    if (!corners_of(a[5], corners) || corners.size() < 3)
        return "CORNERS are three or more corners \"x,y x,y x,y\", not " + shown(a[5]);
    return "";
}

// A number as the transcript shows it: at most 6 decimals, no trailing zeros, no "-0".
std::string number_text(double value)
{
    double rounded = std::round(value * 1e6) / 1e6;
    if (rounded == 0)
        rounded = 0;
    std::ostringstream out;
    out.precision(6);
    out << std::fixed << rounded;
    std::string text = out.str();
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string corners_text(const std::vector<host_coord>& corners)
{
    std::string text;
    for (const host_coord& c : corners)
        text += (text.empty() ? "" : " ") + ("(" + number_text(c.x) + ", " + number_text(c.y) + ")");
    return text;
}

// The database of the type and name, made when the project has none.
std::size_t database_named(std::int32_t type, const std::string& name)
{
    auto& dbs = elements().databases;
    for (std::size_t i = 0; i < dbs.size(); ++i)
        if (dbs[i].info.type_id == type && dbs[i].name == name)
            return i;
    std::int32_t number = 0;
    for (const vqhost::element_database& db : dbs)
        number = std::max(number, db.info.database_id.number);
    elements().add_database(type, static_cast<std::int16_t>(type), number + 1, name);
    return dbs.size() - 1;
}

// The polygon in the host's memo form: coordinates from index 1 with the closing one, the
// contour's end, no arcs.
vqhost::stored_memo boundary_memo(const std::vector<host_coord>& corners, host_polygon_counts& counts)
{
    std::vector<host_coord> coords(corners.size() + 2, host_coord{});
    std::copy(corners.begin(), corners.end(), coords.begin() + 1);
    coords.back() = corners.front();
    const std::int32_t ends[2] = {0, static_cast<std::int32_t>(corners.size()) + 1};
    vqhost::stored_memo memo;
    memo.slots[HOST_MEMO_COORDS] =
        std::string(reinterpret_cast<const char*>(coords.data()), coords.size() * sizeof(host_coord));
    memo.slots[HOST_MEMO_CONTOUR_ENDS] = std::string(reinterpret_cast<const char*>(ends), sizeof ends);
    memo.slots[HOST_MEMO_ARCS] = std::string();
    counts = host_polygon_counts{};
    counts.coordinates = ends[1];
    counts.contours = 1;
    return memo;
}

bool place_drawing(session& s, const arguments& a)
{
    if (!model().project.open)
        return s.fail("no project is open");
    host_placed_drawing_record drawing{};
    double x = 0;
    double y = 0;
    double degrees = 0;
    double scale = 0;
    std::vector<host_coord> corners;
    (void)real_of(a[1], x); // checked with the script
    (void)real_of(a[2], y);
    (void)real_of(a[3], degrees);
    (void)real_of(a[4], scale);
    (void)corners_of(a[5], corners);

    const std::size_t section = database_named(HOST_DB_SECTION, a[0]);
    // The layout in front, else "Sheet 1"; the user works on it from now on.
    std::size_t layout = 0;
    if (model().current_database.type_id == HOST_DB_LAYOUT)
        layout = static_cast<std::size_t>(&elements().current() - elements().databases.data());
    else
        layout = database_named(HOST_DB_LAYOUT, LAYOUT_NAME);
    vqhost::go_to_database(elements().databases[layout]);
    const std::string layout_name = elements().databases[layout].name;

    drawing.head.type_id = HOST_TYPE_PLACED_DRAWING;
    drawing.head.layer = 1;
    drawing.head.has_memo = 1;
    drawing.placement = {x, y};
    drawing.angle = degrees * std::numbers::pi / 180.0;
    drawing.first_scale = 1.0 / scale;
    drawing.second_scale = 1.0;
    drawing.has_boundary = 1;
    const vqhost::stored_memo memo = boundary_memo(corners, drawing.boundary_counts);
    host_element record{};
    std::memcpy(static_cast<void*>(&record), &drawing, sizeof drawing);
    vqhost::element_entry& entry = elements().place(record, memo);

    // The link shows the section's view: its navigator item's GUID and the view's name.
    vqhost::stored_drawing_link link;
    link.link_type = 1;
    link.link_guid = vqhost::view_guid_of(elements().databases[section]);
    link.first_text = elements().databases[section].name;
    link.second_text = "1:" + number_text(scale);
    link.link_value = 1;
    entry.drawing_link = link;

    // Back from the sheet into the section: move by minus the placement, turn back by the angle,
    // scale by the inverse of the drawing's scale.
    std::vector<host_coord> in_source;
    const double c = std::cos(drawing.angle);
    const double sn = std::sin(drawing.angle);
    for (const host_coord& p : corners)
    {
        const double dx = p.x - x;
        const double dy = p.y - y;
        in_source.push_back({scale * (dx * c + dy * sn), scale * (-dx * sn + dy * c)});
    }
    s.out() << "placed drawing " << record.head.type_id << ":" << record.head.index << " "
            << vqhost::guid_text(record.head.guid) << " of section " << quoted(a[0]) << " on layout "
            << quoted(layout_name) << "\n";
    s.out() << "  at (" << number_text(x) << ", " << number_text(y) << "), turned " << number_text(degrees)
            << " degrees, 1:" << number_text(scale) << ", link type 1 to "
            << vqhost::guid_text(link.link_guid) << "\n";
    s.out() << "  boundary on the sheet: " << corners_text(corners) << "\n";
    s.out() << "  boundary in the section: " << corners_text(in_source) << "\n";
    return true;
}

const command_registration commands({
    {"place drawing",
     {{"VIEW"}, {"X"}, {"Y"}, {"ANGLE"}, {"N"}, {"CORNERS"}},
     {},
     repeat::once,
     "places a drawing of the section VIEW on the layout in front (else \"Sheet 1\"), its origin at X Y, "
     "turned ANGLE degrees, at 1:N, its boundary the CORNERS \"x,y x,y x,y ...\" of the sheet; prints the "
     "boundary in the section",
     &place_drawing,
     &check_drawing},
});
} // namespace
} // namespace hostprog
