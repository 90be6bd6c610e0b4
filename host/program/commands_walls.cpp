// Session commands that place walls with their geometry and the windows and doors they hold, as
// a user draws them with the wall, window and door tools.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command_table.h"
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

// The place wall command has no word for a height, so each wall it makes gets this one. The
// openings below end at 2.1, under the wall's top.
constexpr double wall_height = 3.0;

// Returns the empty text when the words fit. Coordinates may be negative or zero, but the
// thickness may not. Equal end points pass here and are refused by place_wall.
std::string check_wall(const arguments& a)
{
    double value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (!real_of(a[i], value))
            return "X1 Y1 X2 Y2 are numbers, not " + shown(a[i]);
    if (!real_of(a[4], value) || value <= 0)
        return "THICKNESS is a number above 0, not " + shown(a[4]);
    return "";
}

// Leaves the WALL word to place_opening, since only the model at that moment can tell whether such
// a wall exists. A POSITION of 0, right at the begin point, is accepted.
std::string check_opening(const arguments& a)
{
    double value = 0;
    if (!real_of(a[1], value) || value < 0)
        return "POSITION is a distance from the wall's begin point, not " + shown(a[1]);
    if (!real_of(a[2], value) || value <= 0)
        return "WIDTH is a number above 0, not " + shown(a[2]);
    return "";
}

// Drops the result of the conversion, so call it only on words that check_wall or check_opening
// has passed.
double real(const std::string& word)
{
    double value = 0;
    (void)real_of(word, value); // checked with the script
    return value;
}

// Call it after elements().place, because the callers set neither the index nor the guid
// themselves. The TYPE:INDEX it prints has the form that the WALL word of the opening commands
// takes.
void report_placed(session& s, const host_element& record)
{
    s.out() << "placed " << record.head.type_id << ":" << record.head.index << " "
            << vqhost::guid_text(record.head.guid) << "\n";
}

// place wall X1 Y1 X2 Y2 THICKNESS: a straight wall centred on its reference line.
bool place_wall(session& s, const arguments& a)
{
    if (!model().project.open)
        return s.fail("no project is open");
    const host_coord begin{real(a[0]), real(a[1])}, end{real(a[2]), real(a[3])};
    // Only exactly equal coordinates count as the same point; a very short wall is still placed.
    if (begin.x == end.x && begin.y == end.y)
        return s.fail("a wall needs two different end points");
    host_wall_record wall{};
    wall.head.type_id = HOST_TYPE_WALL;
    wall.head.layer = 1;
    wall.geometry_kind = 0;
    wall.reference_line_position = 1;
    wall.height = wall_height;
    wall.thickness = wall.end_thickness = real(a[4]);
    wall.begin = begin;
    wall.end = end;
    host_element record{};
    // The wall record is laid over the start of a zeroed general record, so whatever lies past its
    // size stays zero. This needs a wall record that is no larger than host_element.
    std::memcpy(static_cast<void*>(&record), &wall, sizeof wall);
    elements().place(record);
    report_placed(s, record);
    return true;
}

// place window|door WALL POSITION WIDTH: an opening of the wall WALL (TYPE:INDEX), centred at
// POSITION along its reference line from its begin point.
bool place_opening(session& s, const arguments& a, std::int32_t type, double height, double bottom)
{
    if (!model().project.open)
        return s.fail("no project is open");
    const std::size_t colon = a[0].find(':');
    std::int64_t wall_type = 0, index = 0;
    // Stays null unless both halves of the word parse and the type is that of a wall, so a missing
    // colon, a wrong type and an unknown index all end in the same message below.
    const vqhost::element_entry* wall = nullptr;
    if (colon != std::string::npos && parse_number(a[0].substr(0, colon), wall_type) &&
        parse_number(a[0].substr(colon + 1), index) && wall_type == HOST_TYPE_WALL)
        wall = elements().current().find(HOST_TYPE_WALL, static_cast<std::int32_t>(index));
    // A lookup can still find the entry of a deleted wall, hence the second test.
    if (wall == nullptr || wall->deleted)
        return s.fail(shown(a[0]) + " is no wall of this view");
    host_opening_record opening{};
    opening.head.type_id = type;
    // The opening takes its wall's layer, and is tied to the wall by guid rather than by index.
    opening.head.layer = wall->record.head.layer;
    opening.width = real(a[2]);
    opening.height = height;
    opening.bottom_height = bottom;
    opening.wall_position = real(a[1]);
    opening.owner_wall = wall->record.head.guid;
    host_element record{};
    std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
    elements().place(record);
    report_placed(s, record);
    return true;
}

bool place_window(session& s, const arguments& a)
{
    // The window's top is at 0.9 + 1.2 = 2.1, level with the top of a door.
    return place_opening(s, a, HOST_TYPE_WINDOW, 1.2, 0.9);
}

bool place_door(session& s, const arguments& a)
{
    return place_opening(s, a, HOST_TYPE_DOOR, 2.1, 0.0);
}

const command_registration commands({
    {"place wall",
     {{"X1"}, {"Y1"}, {"X2"}, {"Y2"}, {"THICKNESS"}},
     {},
     repeat::once,
     "places a straight wall from (X1, Y1) to (X2, Y2), THICKNESS thick and centred on that line",
     &place_wall,
     &check_wall},
    {"place window",
     {{"WALL"}, {"POSITION"}, {"WIDTH"}},
     {},
     repeat::once,
     "places a window WIDTH wide in the wall WALL (TYPE:INDEX), its centre POSITION along the wall",
     &place_window,
     &check_opening},
    {"place door",
     {{"WALL"}, {"POSITION"}, {"WIDTH"}},
     {},
     repeat::once,
     "places a door WIDTH wide in the wall WALL (TYPE:INDEX), its centre POSITION along the wall",
     &place_door,
     &check_opening},
});
} // namespace
} // namespace hostprog
