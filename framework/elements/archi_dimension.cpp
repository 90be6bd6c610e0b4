/*
 * Wraps the four kinds of dimension so that host records can be read, changed and stored as
 * objects. A linear dimension joins its record with a list of points kept in the memo; the radial,
 * level and angle kinds have a record alone. Pen and font changes go through set_fields on fields
 * of the record, and points added here go through append, which gives them the dimension's own
 * settings. The record's point_count ties the list to the record when the memo is read or written.
 * The creators registered at the end turn host records into these classes.
 */
#include "framework/elements/archi_dimension.h"

#include <cstring>
#include <new>

#include "framework/geometry/archi_point.h"

namespace Archi_frame
{
Archi_dimension_base::~Archi_dimension_base() = default;

// ---- linear dimensions

Archi_dimension::Archi_dimension() : record_base(HOST_TYPE_DIMENSION, true) {}

Archi_dimension::Archi_dimension(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : record_base(record, drawing, neig)
{
}

// Archi_memo is a virtual base, so this most derived class has to initialise it itself. It is
// default-constructed, which leaves the source's memo state behind while the record and the points
// are copied.
Archi_dimension::Archi_dimension(const Archi_dimension& other)
    : Archi_memo(), record_base(other), Archi_dimension_memo(other)
{
}

Archi_dimension::~Archi_dimension() = default;

Archi_element* Archi_dimension::make_from_host(const host_element& record, Archi_drawing* drawing,
                                               const host_neig* neig)
{
    // A failed allocation gives null, not an exception, so the result has to be tested.
    return new (std::nothrow) Archi_dimension(record, drawing, neig);
}

// These are the same three fields that set_pen hands to set_fields; a pen added to one list
// belongs in the other too.
bool Archi_dimension::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_3, record.pen_2});
}

bool Archi_dimension::uses_font(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.font});
}

void Archi_dimension::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_3, &record.pen_2});
}

void Archi_dimension::set_font(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.font});
}

// The record has a single font, so this sets the same field as set_font.
void Archi_dimension::set_font_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.font});
}

void Archi_dimension::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_dimension::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_dimension::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

// The point comes by value, so the caller's struct stays as it was. Its flag, setting and value
// are overwritten whatever they held: all points added to one dimension start alike.
bool Archi_dimension::append(host_dimension_point point)
{
    point.flag = 0;
    point.setting = record.new_point_setting;
    point.value = record.new_point_value;
    return Archi_dimension_memo::add_point(Archi_dimension_point(point));
}

bool Archi_dimension::add_point(const Archi_point& point)
{
    // The braces zero the fields not set here, the reference among them. A point at (2, 3) gets 2
    // and 3 both as its location and as its second coordinate; its z is not used.
    host_dimension_point made{};
    made.location[0] = made.second[0] = point.x;
    made.location[1] = made.second[1] = point.y;
    return append(made);
}

bool Archi_dimension::add_point(const Archi_dimension_point& point)
{
    host_dimension_point given{};
    point.get_record(given);
    // Built from zero and filled field by field instead of copying the whole struct, so that
    // nothing else of the given point is carried into this dimension.
    host_dimension_point made{};
    std::memcpy(made.reference, given.reference, sizeof made.reference);
    std::memcpy(made.location, given.location, sizeof made.location);
    std::memcpy(made.second, given.second, sizeof made.second);
    return append(made);
}

bool Archi_dimension::add_points(const std::vector<Archi_point>& points)
{
    // Points added before a failure stay in the list. An empty vector adds nothing and gives true.
    for (const Archi_point& p : points)
        if (!add_point(p))
            return false;
    return true;
}

bool Archi_dimension::add_points(const std::vector<Archi_dimension_point>& points)
{
    for (const Archi_dimension_point& p : points)
        if (!add_point(p))
            return false;
    return true;
}

// The points are loaded first: otherwise the first new point would load the host's points back
// in front of the new ones, and nothing would be replaced.
bool Archi_dimension::replace_points(const std::vector<Archi_point>& points)
{
    (void)ensure_loaded();
    // The old points are not put back if an add fails: when the third of five fails, the list
    // holds the first two new ones. An empty vector just leaves the list empty.
    clear_points();
    return add_points(points);
}

bool Archi_dimension::replace_points(const std::vector<Archi_dimension_point>& points)
{
    (void)ensure_loaded();
    // Must stay after the load, for the reason given at the overload above.
    clear_points();
    return add_points(points);
}

bool Archi_dimension::store_as_default(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!record_steps::own_or_host_memo(*this, *this, memo))
        return false;
    host_element full = full_record();
    // The base is named because this class's own store_as_default hides the base overload that
    // takes a record and a memo. The record passed is a local copy and is not taken back into the
    // element.
    const bool done = Archi_element::store_as_default(full, &memo, drawing);
    // The memo is passed by pointer, so it must live until the call is over; it is then released
    // whether or not the store succeeded.
    record_steps::dispose_memo(memo);
    return done;
}

bool Archi_dimension::read_memo_parts(const host_element_memo& memo)
{
    // The points are read against the record's point_count, so the record has to be up to date
    // before its memo is read.
    return read_from_host_memo(memo, record.point_count);
}

bool Archi_dimension::write_memo_parts(host_element_memo& memo)
{
    // The class is named because the header brings in the record base's write_to_host_memo, which
    // an unqualified call would find.
    return Archi_dimension_memo::write_to_host_memo(memo, record.point_count);
}

// ---- radial, level and angle dimensions

Archi_dimension_radial::Archi_dimension_radial() : Archi_three_pen_dimension(HOST_TYPE_RADIAL_DIMENSION) {}

Archi_dimension_radial::Archi_dimension_radial(const host_element& record, Archi_drawing* drawing,
                                               const host_neig* neig)
    : Archi_three_pen_dimension(record, drawing, neig)
{
}

Archi_dimension_radial::~Archi_dimension_radial() = default;

Archi_element* Archi_dimension_radial::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                      const host_neig* neig)
{
    return new (std::nothrow) Archi_dimension_radial(record, drawing, neig);
}

Archi_dimension_level::Archi_dimension_level() : Archi_record_element(HOST_TYPE_LEVEL_DIMENSION, false) {}

Archi_dimension_level::Archi_dimension_level(const host_element& record, Archi_drawing* drawing,
                                             const host_neig* neig)
    : Archi_record_element(record, drawing, neig)
{
}

Archi_dimension_level::~Archi_dimension_level() = default;

Archi_element* Archi_dimension_level::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                     const host_neig* neig)
{
    return new (std::nothrow) Archi_dimension_level(record, drawing, neig);
}

// A level dimension has two pens, so it sits directly on the record element and brings its own pen
// methods instead of using the three-pen template.
bool Archi_dimension_level::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2});
}

void Archi_dimension_level::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1, &record.pen_2});
}

void Archi_dimension_level::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_dimension_level::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

Archi_dimension_angle::Archi_dimension_angle() : Archi_three_pen_dimension(HOST_TYPE_ANGLE_DIMENSION) {}

Archi_dimension_angle::Archi_dimension_angle(const host_element& record, Archi_drawing* drawing,
                                             const host_neig* neig)
    : Archi_three_pen_dimension(record, drawing, neig)
{
}

Archi_dimension_angle::~Archi_dimension_angle() = default;

Archi_element* Archi_dimension_angle::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                     const host_neig* neig)
{
    return new (std::nothrow) Archi_dimension_angle(record, drawing, neig);
}

// An entry already present for one of these types is replaced.
void register_dimension_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_DIMENSION] = &Archi_dimension::make_from_host;
    factory[HOST_TYPE_RADIAL_DIMENSION] = &Archi_dimension_radial::make_from_host;
    factory[HOST_TYPE_LEVEL_DIMENSION] = &Archi_dimension_level::make_from_host;
    factory[HOST_TYPE_ANGLE_DIMENSION] = &Archi_dimension_angle::make_from_host;
}
} // namespace Archi_frame
