/*
 * Reads an element's bodies from the host and moves them as one model. Loading asks for the
 * element's range of body numbers and lets each body read itself; for a window or door it then
 * looks up the opening and its wall and shifts the bodies out of the opening's own frame. That
 * step needs the level of the wall's story, which comes through a function that must be installed
 * before such an opening is loaded.
 */
#include "framework/geometry/archi_3d_description.h"

#include <cstring>

#include "framework/core/archi_exception.h"
#include "framework/core/archi_report.h"
#include "framework/core/host_binding.h"
#include "framework/geometry/archi_plane.h"
#include "host/api_3d.h"
#include "host/api_elements.h"

namespace Archi_frame
{
namespace
{
story_level_reader installed_story_level_reader = nullptr;
} // namespace

void install_story_level_reader(story_level_reader reader)
{
    installed_story_level_reader = reader;
}

namespace
{
constexpr std::int32_t window_type = 4;
constexpr std::int32_t door_type = 5;
} // namespace

Archi_3d_description::~Archi_3d_description() = default;

Archi_3d_description& Archi_3d_description::operator=(const Archi_3d_description& other)
{
    if (this != &other)
    {
        loaded = other.loaded;
        // Copying the list copies each body deeply, so the two descriptions share no parts.
        bodies = other.bodies;
    }
    return *this;
}

bool Archi_3d_description::load(std::int32_t element_index, std::int32_t type_id)
{
    bodies.clear();
    loaded = false;
    host_3d_info info;
    std::memset(&info, 0, sizeof info);
    if (host().host_element_get_3d_info(type_id, element_index, &info) != 0)
        return false;
    // Both ends count: 4 to 6 reads three bodies. A last number below the first reads none, and
    // the load still succeeds.
    for (std::int32_t i = info.first_body; i <= info.last_body; ++i)
    {
        host_3d_component c;
        std::memset(&c, 0, sizeof c);
        c.head.kind = HOST_3D_BODY;
        c.head.index = i;
        if (host().host_3d_get_component(&c) != 0)
            return false;
        // The body is made in the list and filled there, which spares a deep copy.
        bodies.emplace_back();
        if (!bodies.back().load(c.body))
            return false;
    }
    // A false result does not fail the load: the description still counts as loaded.
    if (type_id == window_type || type_id == door_type)
        (void)place_in_wall(element_index, type_id);
    // Set last, so that a failed request or an exception from place_in_wall leaves it false.
    loaded = true;
    return true;
}

Archi_3d_description& Archi_3d_description::operator+=(const Archi_point& offset)
{
    for (Archi_3d_body& b : bodies)
        b += offset;
    return *this;
}

Archi_3d_description& Archi_3d_description::operator-=(const Archi_point& offset)
{
    for (Archi_3d_body& b : bodies)
        b -= offset;
    return *this;
}

Archi_3d_description& Archi_3d_description::operator*=(const Archi_matrix& m)
{
    for (Archi_3d_body& b : bodies)
        b *= m;
    return *this;
}

void Archi_3d_description::place_opening(double distance, double base, const Archi_point& first,
                                         const Archi_point& second)
{
    // The opening's own y axis becomes the height, its z axis the wall's normal.
    const Archi_matrix up_is_y(1, 0, 0, 0, 0, -1, 0, 1, 0);
    // The heights are left out here, so the rotation depends only on the wall's direction in plan;
    // base brings the height in at the end.
    const Archi_matrix to_plan =
        Archi_plane(Archi_point(first.x, first.y, 0), Archi_point(second.x, second.y, 0), 2)
            .rotation_from_local();
    for (Archi_3d_body& b : bodies)
    {
        // With distance 3 and base 1, the point (1, 2, 0) becomes (1, 0, 2), then (4, 0, 2), and
        // ends 4 along the wall from its first point at height 3. The distance must be added
        // before the rotation, while x still runs along the wall.
        b *= up_is_y;
        b += Archi_point(distance, 0, 0);
        b *= to_plan;
        b += Archi_point(first.x, first.y, base);
    }
}

bool Archi_3d_description::place_in_wall(std::int32_t element_index, std::int32_t type_id)
{
    host_element record;
    std::memset(&record, 0, sizeof record);
    record.head.type_id = type_id;
    record.head.index = element_index;
    if (host().host_element_get(&record) != 0)
        return false;
    host_opening_record opening;
    std::memcpy(&opening, &record, sizeof opening);
    const host_guid null_guid{};
    if (std::memcmp(&opening.owner_wall, &null_guid, sizeof null_guid) == 0)
        return false;
    // Cleared so that the opening's number does not go along with the request; the wall is sought
    // by its type and GUID.
    std::memset(&record, 0, sizeof record);
    record.head.type_id = HOST_TYPE_WALL;
    record.head.guid = opening.owner_wall;
    if (host().host_element_get(&record) != 0)
        return false;
    host_wall_record wall;
    std::memcpy(&wall, &record, sizeof wall);
    // Read afresh: the stories may have moved since any list was loaded. A story no longer listed
    // lies at 0. framework/app installs the reader while the module loads; without it the height
    // would be wrong, not missing.
    if (installed_story_level_reader == nullptr)
        throw Archi_exception("", "The story level reader of the 3D descriptions is not installed.");
    const double story_level = installed_story_level_reader(wall.head.story);
    // For example, a story at 3.0, a wall base of -0.2 and an opening bottom of 0.9 give 3.7.
    const double base = story_level + wall.base_level + opening.bottom_height;
    place_opening(opening.wall_position, base, Archi_point(wall.begin, 0.0), Archi_point(wall.end, 0.0));
    return true;
}

void Archi_3d_description::dump(std::int32_t level) const
{
    write_report("3d description : ", level);
    for (const Archi_3d_body& b : bodies)
        b.dump(level + 1);
}
} // namespace Archi_frame
