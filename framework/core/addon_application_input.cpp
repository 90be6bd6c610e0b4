// Interactive input of the application object: points and polygons clicked by the user.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "GS/memory.h"
#include "framework/core/addon_application.h"
#include "framework/core/archi_exception.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_line_equation.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_segment.h"
#include "host/api_input.h"

namespace Archi_frame
{
namespace
{
// Each table has eight entries and is copied whole into its record's cursor_forms, so table and
// field must keep matching lengths.
constexpr std::int32_t point_cursors[8] = {17, 25, 33, 25, 33, 25, 33, 25};
constexpr std::int32_t line_cursors[8] = {28, 29, 31, 30, 32, 17, 34, 35};
constexpr std::int32_t arc_cursors[8] = {36, 37, 37, 37, 37, 37, 37, 37};
constexpr double two_pi = 2 * 3.141592653589793;

// The prompt's first 255 characters, zero-terminated.
void set_prompt(char (&field)[256], const std::string& prompt)
{
    const std::size_t length = std::min<std::size_t>(prompt.size(), 255);
    std::memcpy(field, prompt.data(), length);
    field[length] = '\0';
}
} // namespace

// Every nonzero answer from the host becomes User_abort_err, so a caller gets either a point or
// the exception, never a half-filled result.
Archi_point addon_application::input_point(std::string prompt, std::uint8_t* neig) const
{
    host_input_point_record record;
    std::memset(&record, 0, sizeof record);
    set_prompt(record.prompt, prompt);
    record.flag = 1;
    std::copy(std::begin(point_cursors), std::end(point_cursors), record.cursor_forms);
    if (host().host_interface_input_point(&record) != 0)
        throw User_abort_err();
    // The copy is raw bytes, so a caller that passes a buffer must give it room for the whole neig
    // field of the record. A null pointer means it is not wanted.
    if (neig != nullptr)
        std::memcpy(neig, &record.neig, sizeof record.neig);
    return Archi_point(record.point);
}

Archi_segment addon_application::input_line(const std::string& start_prompt,
                                            const std::string& end_prompt) const
{
    // If the user aborts here, the exception leaves the method and the second prompt is not shown.
    const Archi_point start = input_point(start_prompt);
    return input_line_from(start, end_prompt);
}

Archi_segment addon_application::input_line_from(const Archi_point& start,
                                                 const std::string& end_prompt) const
{
    host_input_line_record record;
    std::memset(&record, 0, sizeof record);
    set_prompt(record.prompt, end_prompt);
    record.flag = 1;
    std::copy(std::begin(line_cursors), std::end(line_cursors), record.cursor_forms);
    record.start = start.get_coord_3d();
    if (host().host_interface_input_line(&record) != 0)
        throw User_abort_err();
    // Both ends are read back from the record, so the segment starts where the host's record says,
    // not necessarily at the argument.
    return Archi_segment(Archi_point(record.start), Archi_point(record.end));
}

// Asks for centre and start as one line, then for the end, and returns the signed angle swept
// between them in radians. An abort in either step throws, as in input_line.
double addon_application::input_arc(const std::string& centre_prompt, const std::string& start_prompt,
                                    const std::string& end_prompt) const
{
    const Archi_segment radius = input_line(centre_prompt, start_prompt);
    host_input_arc_record record;
    std::memset(&record, 0, sizeof record);
    set_prompt(record.prompt, end_prompt);
    record.flag_a = 1;
    record.flag_b = 1;
    std::copy(std::begin(arc_cursors), std::end(arc_cursors), record.cursor_forms);
    record.centre = radius.get_start().get_coord_3d();
    record.start = radius.get_end().get_coord_3d();
    if (host().host_interface_input_arc(&record) != 0)
        throw User_abort_err();
    const Archi_point centre(record.centre);
    const double e = Archi_line_equation(centre, Archi_point(record.end)).angle();
    const double s = Archi_line_equation(centre, Archi_point(record.start)).angle();
    // Adding a full turn before the remainder keeps the result from going negative when the end
    // angle is the smaller. For a start of 3π/2 and an end of π/2 the sum is π, which stays π; for
    // 0 and π/2 it is 5π/2, which comes down to π/2. Equal angles give 0, not a full turn. The
    // reversed flag changes only the sign.
    const double angle = std::fmod(e + two_pi - s, two_pi);
    return record.reversed != 0 ? -angle : angle;
}

Archi_polygon addon_application::input_polygon(const std::string& first_prompt,
                                               const std::string& polygon_prompt) const
{
    // The first corner is asked for separately because the polygon request needs it in its record.
    // Unlike in input_point, the flag and the cursor forms stay zero here, so calling that method
    // instead would change what the host is sent.
    host_input_point_record first;
    std::memset(&first, 0, sizeof first);
    set_prompt(first.prompt, first_prompt);
    if (host().host_interface_input_point(&first) != 0)
        throw User_abort_err();
    host_input_polygon_record record;
    std::memset(&record, 0, sizeof record);
    set_prompt(record.prompt, polygon_prompt);
    record.first = first.point;
    record.value = 0;
    if (host().host_interface_input_polygon(&record) != 0)
        throw User_abort_err();
    // Coordinates are numbered from 1: the handle holds count + 1 entries, and never more are read
    // than it holds, whatever count the host gives.
    const std::int64_t held =
        record.coords == nullptr ? 0 : BMGetHandleSize(record.coords) / std::int64_t{sizeof(host_coord)};
    // A triangle arrives as count 4 in 5 entries: entry 0 is unused, 1 to 3 are the corners and 4
    // repeats the first. If the host gave count 9 for those 5 entries, it would be clamped to 4.
    // The inner maximum keeps the upper limit from dropping to -1 for a missing handle, since
    // std::clamp requires its limits in order.
    const auto count = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(record.count, 0, std::max<std::int64_t>(held - 1, 0)));
    // The size passed is at least 1, even when no coordinates came back and the polygon stays
    // empty.
    Archi_polygon polygon(false, std::max(count, 1));
    // This is null only when the count was clamped to 0, and then the loop does not run.
    const host_coord* coords =
        record.coords == nullptr ? nullptr : reinterpret_cast<const host_coord*>(*record.coords);
    // Coordinate n repeats the first and is not taken.
    for (std::int32_t i = 1; i < count; ++i)
        polygon.add_point(Archi_point(coords[i].x, coords[i].y, 0.0), -1, true);
    // Freed only after the loop, because coords points into this block.
    if (record.coords != nullptr)
        BMKillHandle(&record.coords);
    return Archi_polygon(polygon);
}
} // namespace Archi_frame
