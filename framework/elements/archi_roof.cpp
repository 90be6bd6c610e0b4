/*
 * Works out heights on a plane tilted about a pivot line and passes the roof's polygon between
 * record and memo. The geometry rests on the pivot normal: the fall and rise directions are that
 * normal or its opposite, height_at turns a plan point into axes built on the fall direction, and
 * level_at adds the story's level. top_level uses the rise direction to pick the point it hands to
 * level_at.
 */
#include "framework/elements/archi_roof.h"

#include <cmath>
#include <new>

#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polygon.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
Archi_roof::Archi_roof() : Archi_plate_element(HOST_TYPE_ROOF, false) {}

Archi_roof::Archi_roof(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_plate_element(record, drawing, neig)
{
}

Archi_roof::Archi_roof(const host_element& record, const host_element_memo& memo, Archi_drawing* drawing)
    : Archi_plate_element(record, drawing, nullptr)
{
    // The answer of the read becomes the loaded flag, so a failed read leaves the roof not loaded.
    // `this->` is needed because the parameter hides the member.
    set_loaded(Archi_roof_memo::read_from_host_memo(this->record.polygon, memo));
}

Archi_roof& Archi_roof::operator=(const Archi_roof& other)
{
    if (this == &other)
        return *this;
    // The parts are assigned one by one, so a data member added to this class needs its own line
    // here.
    record = other.record;
    Archi_element::operator=(other);
    Archi_roof_memo::operator=(other);
    return *this;
}

Archi_roof::~Archi_roof() = default;

Archi_element* Archi_roof::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    // A failed allocation gives null instead of an exception, so the caller has to check.
    return new (std::nothrow) Archi_roof(record, drawing, neig);
}

Archi_roof* Archi_roof::from_element(Archi_element* element)
{
    return dynamic_cast<Archi_roof*>(element);
}

void register_roof_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_ROOF] = &Archi_roof::make_from_host;
}

bool Archi_roof::get_extra_value(double& value)
{
    value = record.slope_angle;
    return true;
}

// ---- the roof plane

Archi_segment Archi_roof::get_pivot_segment() const
{
    return Archi_segment(Archi_point(record.pivot_begin, record.pivot_height),
                         Archi_point(record.pivot_end, record.pivot_height));
}

void Archi_roof::set_pivot_segment(const Archi_segment& segment)
{
    const host_sector sector = segment_to_sector(segment);
    record.pivot_begin = sector.c1;
    record.pivot_end = sector.c2;
    record.pivot_height = (segment.start().z + segment.end().z) / 2.0;
}

host_sector Archi_roof::segment_to_sector(const Archi_segment& segment)
{
    return host_sector{{segment.start().x, segment.start().y}, {segment.end().x, segment.end().y}};
}

Archi_point Archi_roof::pivot_normal() const
{
    const Archi_segment pivot(Archi_point(record.pivot_begin, 0.0), Archi_point(record.pivot_end, 0.0));
    // A pivot line without length has no side: the normal stays on the plan's x axis.
    if (round_to_decimals(pivot.length_2d(), coordinate_decimals) == 0.0)
        return Archi_point(1, 0, 0);
    const Archi_point d = pivot.direction();
    // A quarter turn clockwise: a pivot line running along (1, 0) gives (0, -1), its right side.
    return Archi_point(d.y, -d.x, 0);
}

Archi_point Archi_roof::fall_direction() const
{
    const Archi_point n = pivot_normal();
    // The comparison works as an exclusive or, so a negative slope swaps the sides. Flag 1 with
    // slope 0.5 gives the normal, flag 1 with -0.5 its opposite, and flag 0 with -0.5 the normal
    // again.
    if ((record.side_flag == 1) != (record.slope_angle < 0.0))
        return n;
    return Archi_point(-n.x, -n.y, 0);
}

Archi_point Archi_roof::rise_direction() const
{
    const Archi_point n = pivot_normal();
    // This is the opposite of fall_direction as long as the side flag is 0 or 1; with another
    // value both would return the same vector.
    if ((record.side_flag == 0) != (record.slope_angle < 0.0))
        return n;
    return Archi_point(-n.x, -n.y, 0);
}

double Archi_roof::height_at(Archi_point point) const
{
    const Archi_plane plane(Archi_point(record.pivot_begin, 0.0), fall_direction());
    point += plane.origin_shift();
    point *= plane.rotation_to_local();
    // The slope's sign has already turned the direction, so only its size counts here, in radians.
    // A local y of 2, a slope of a quarter of pi, a pivot height of 3 and an offset of 0.5 give
    // 5.5.
    return point.y * std::tan(std::fabs(record.slope_angle)) + record.pivot_height + record.height_offset;
}

double Archi_roof::level_at(Archi_point point) const
{
    story_list stories;
    return height_at(point) + stories.find_story(get_floor_index()).get_level();
}

double Archi_roof::top_level()
{
    const Archi_polygon* polygon = get_polygon();
    if (polygon == nullptr)
        return level_at(Archi_point(record.pivot_begin, 0.0));
    // A copy is turned, so the roof's own polygon stays in plan coordinates.
    Archi_polygon turned(*polygon);
    const Archi_plane plane(Archi_point(0, 0, 0), rise_direction());
    turned += plane.origin_shift();
    turned *= plane.rotation_to_local();
    // The corner of the box need not be a polygon vertex: height_at depends on one local
    // coordinate only, so the position along the pivot line does not matter.
    Archi_point highest = turned.bounding_rect().min;
    // The way back to the plan undoes the steps in reverse order, rotation first and then the
    // shift.
    highest *= plane.rotation_from_local();
    highest -= plane.origin_shift();
    return level_at(highest);
}

// ---- memo

bool Archi_roof::memo_defaults()
{
    return Archi_roof_memo::load_defaults();
}

bool Archi_roof::read_memo_parts(const host_element_memo& memo)
{
    return Archi_roof_memo::read_from_host_memo(record.polygon, memo);
}

bool Archi_roof::write_memo_parts(host_element_memo& memo)
{
    // The record's polygon part goes along so that its counts can be brought in line with the memo
    // before the record is sent.
    return Archi_roof_memo::write_to_host_memo(record.polygon, memo);
}
} // namespace Archi_frame
