/*
 * Places windows and doors in walls of the host and works out where they sit. The shared opening
 * class keeps one host record that queries, setters and writes use; the window and door classes
 * add their type, cloning and the signs of the half extents. Setters change the object, and store
 * or create carries it to the host and refreshes the library parameters. Placement is computed
 * from the owner wall, read again for each call, while the hole outline comes from a copy placed
 * in a temporary wall.
 */
#include "framework/elements/archi_joinery.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/elements/archi_record_element.h"
#include "framework/elements/archi_wall.h"
#include "framework/geometry/archi_angles.h"
#include "framework/geometry/archi_rounding.h"
#include "framework/library/archi_parameter.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
namespace
{
std::int32_t library_index_of(const host_element& full)
{
    // The full record is only as aligned as its head: the field is read by its offset.
    std::int32_t index = 0;
    std::memcpy(&index, reinterpret_cast<const char*>(&full) + offsetof(host_opening_record, library_index),
                sizeof index);
    return index;
}

// A wall's length that the placement may divide by; false when it rounds to 0.
bool usable_length(double length)
{
    return round_to_decimals(length, coordinate_decimals) != 0.0;
}

// The value of a length parameter of the list at (0, 0), when there is one.
bool length_parameter(Archi_parameter_memo& memo, const char* name, double& value)
{
    auto* parameter = dynamic_cast<Archi_length_parameter*>(memo.find_parameter(name));
    return parameter != nullptr && parameter->get_value(value, 0, 0);
}

// A new opening of the class from the tool's defaults of the type and variation, for the library
// part; null when the host has no defaults.
template <class T>
Archi_element* from_lib_part(std::int32_t type_id, const host_libpart& libpart, std::int32_t variation)
{
    host_element full{};
    host_element_memo memo{};
    full.head.type_id = type_id;
    full.head.variation_id = variation;
    if (host().host_element_get_defaults(&full, &memo) != NoError)
    {
        record_steps::dispose_memo(memo);
        return nullptr;
    }
    // The byte after the layer field (the memo flag): the element is placed with its memo.
    reinterpret_cast<std::uint8_t*>(&full.head)[offsetof(host_element_head, layer) + sizeof full.head.layer] =
        1;
    // Written after the defaults are fetched, since these fill the record and would replace the
    // wanted index.
    std::memcpy(reinterpret_cast<char*>(&full) + offsetof(host_opening_record, library_index), &libpart.index,
                sizeof libpart.index);
    Archi_element* made = new (std::nothrow) T(full, nullptr, nullptr);
    record_steps::dispose_memo(memo);
    return made;
}
} // namespace

// ---- Archi_joinery

Archi_joinery::Archi_joinery() : Archi_lib_part(0) {}

Archi_joinery::Archi_joinery(std::int32_t type_id) : Archi_lib_part(type_id) {}

Archi_joinery::Archi_joinery(const host_element& full, std::int32_t library_index, Archi_drawing* drawing,
                             const host_neig* neig)
    : Archi_lib_part(full, library_index, drawing, neig)
{
}

Archi_joinery::Archi_joinery(const Archi_joinery& other) : Archi_memo(), Archi_lib_part(other) {}

Archi_joinery::~Archi_joinery() = default;

// A failing step returns the empty collection, the same answer as a section without holes. The
// temporary wall surrounds the opening on all sides, so the opening shows as a closed hole and not
// as a notch.
Archi_poly_collection Archi_joinery::get_opening_outline()
{
    Archi_poly_collection result;
    project_services& project = *current_project();
    Archi_plan* plan = project.get_plan(0, false);
    Archi_wall wall;
    wall.set_begin(Archi_point(100, 100, 0));
    // The opening's centre lies at the wall position, so position 3 and width 1 give a wall 6 long
    // with the opening from 2.5 to 3.5. With the bottom height set to 1.0 further down, an opening
    // 2.1 high spans 1.0 to 3.1 in a wall 4.1 high.
    wall.set_end(Archi_point(102 + get_wall_position() + get_opening_width(), 100, 0));
    wall.set_height(get_opening_height() + 2.0);
    wall.set_layer(static_cast<std::int16_t>(1));
    if (!wall.create(plan))
        return result;
    // The temporary wall leaves the host on every path from here, its openings with it.
    struct remover
    {
        Archi_wall& wall;
        ~remover() { wall.remove(); }
    } remove_wall{wall};

    std::unique_ptr<Archi_element> made(copy_to_wall(wall.get_guid()));
    Archi_joinery* copy = cast(made.get());
    if (copy == nullptr)
        return result;
    copy->set_bottom_height(1.0);
    copy->store(nullptr, nullptr);
    made.reset();

    Archi_poly_collection regions;
    if (!wall.get_section_regions(regions) || regions.count() == 0)
        return result;
    Archi_polygon outline = regions.polygon(0);
    story_list stories;
    const double level = stories.get_current_story().get_level();
    // In the section the hole's bottom lies at base level plus story level plus the 1.0 set above;
    // the shift brings it to this opening's own bottom height. With base 0, story level 3 and
    // bottom height 0.9 the shift is -3.1, which takes 4.0 to 0.9.
    outline += Archi_point(0, get_bottom_height() - (wall.get_base_level() + level + 1.0), 0);
    // Holes are numbered from 1, and each is copied before its orientation changes.
    for (std::int32_t i = 1; i <= outline.hole_count(); ++i)
    {
        Archi_polygon hole = *outline.hole(i);
        hole.set_orientation(2);
        result.add(hole, -1);
    }
    return result;
}

// ---- Archi_opening

Archi_opening::Archi_opening(std::int32_t type_id) : Archi_joinery(type_id) {}

Archi_opening::Archi_opening(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
    : Archi_joinery(full, library_index_of(full), drawing, neig)
{
    std::memcpy(static_cast<void*>(&record), &full, sizeof record);
}

Archi_opening::Archi_opening(const Archi_opening& other)
    : Archi_memo(), Archi_joinery(other), record(other.record)
{
}

bool Archi_opening::write_record(const host_element* templ, host_element_memo* memo)
{
    return record_steps::store_record(*this, this, &record, sizeof record, templ, memo);
}

// Writes twice: first to bring the record to the host before the parameters are refreshed, then to
// send the width and height taken from parameters A and B. A width of 0.9 set before the call
// becomes 1.0 when A reads 1.0 after the refresh; a missing parameter leaves the size alone. A
// failure after the first write does not undo it.
bool Archi_opening::store(const host_element* templ, host_element_memo* memo)
{
    if (!write_record(templ, memo))
        return false;
    if (get_index() == 0 && !find_in_host())
        return false;
    if (!refresh_parameters())
        return false;
    double value = 0.0;
    if (length_parameter(*this, "A", value))
        set_width(value);
    if (length_parameter(*this, "B", value))
        set_height(value);
    return write_record(templ, memo);
}

// The steps run left to right and stop at the first failure: the element must exist before its
// parameters are refreshed, and the last write sends the record again. Unlike in store, width and
// height are not taken from A and B.
bool Archi_opening::create(Archi_drawing* drawing)
{
    return record_steps::create_record(*this, this, &record, sizeof record, drawing) &&
           refresh_parameters() && write_record(nullptr, nullptr);
}

bool Archi_opening::reload()
{
    return record_steps::reload_record(*this, &record, sizeof record);
}

bool Archi_opening::uses_pen(const Archi_attribute* attribute)
{
    return attribute != nullptr &&
           record_steps::any_field(signed_index(attribute),
                                   {record.pen_1, record.pen_2, record.pen_3, record.pen_4});
}

bool Archi_opening::uses_material(const Archi_attribute* attribute)
{
    return attribute != nullptr && record_steps::any_field(signed_index(attribute), {record.material});
}

bool Archi_opening::uses_line_type(const Archi_attribute* attribute)
{
    return attribute != nullptr && record_steps::any_field(signed_index(attribute), {record.line_type});
}

// Fill and composite share one field, so this answers for both, and setting either replaces the
// other.
bool Archi_opening::uses_fill(const Archi_attribute* attribute)
{
    return attribute != nullptr &&
           record_steps::any_field(signed_index(attribute), {record.fill_or_composite});
}

bool Archi_opening::uses_composite(const Archi_attribute* attribute)
{
    return uses_fill(attribute);
}

namespace
{
void set_opening_fields(Archi_opening& opening, const Archi_attribute* attribute, std::int16_t value,
                        std::initializer_list<std::int16_t*> fields)
{
    if (attribute != nullptr)
        record_steps::set_fields(opening, value, fields);
}
} // namespace

// Gives all four pens the same attribute; set_pen_1 to set_pen_4 change one each.
void Archi_opening::set_pen(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute),
                       {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4});
}

void Archi_opening::set_material(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.material});
}

void Archi_opening::set_line_type(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.line_type});
}

void Archi_opening::set_fill(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.fill_or_composite});
}

void Archi_opening::set_composite(const Archi_attribute* attribute)
{
    set_fill(attribute);
}

void Archi_opening::set_fill_1(const Archi_attribute* attribute)
{
    set_fill(attribute);
}

void Archi_opening::set_composite_1(const Archi_attribute* attribute)
{
    set_fill(attribute);
}

void Archi_opening::set_line_type_1(const Archi_attribute* attribute)
{
    set_line_type(attribute);
}

void Archi_opening::set_material_1(const Archi_attribute* attribute)
{
    set_material(attribute);
}

void Archi_opening::set_pen_1(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.pen_1});
}

void Archi_opening::set_pen_2(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.pen_2});
}

void Archi_opening::set_pen_3(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.pen_3});
}

void Archi_opening::set_pen_4(const Archi_attribute* attribute)
{
    set_opening_fields(*this, attribute, signed_index(attribute), {&record.pen_4});
}

bool Archi_opening::get_length(double& value)
{
    value = record.width;
    return true;
}

bool Archi_opening::get_height(double& value)
{
    value = record.height;
    return true;
}

std::string Archi_opening::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_opening::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    set_modified();
}

// Through width_divisor and thickness_divisor the two flags decide the signs of the half extents
// in get_placement.
void Archi_opening::set_second_flag(std::uint8_t flag)
{
    record.second_flag = flag;
    set_modified();
}

void Archi_opening::set_first_flag(std::uint8_t flag)
{
    record.first_flag = flag;
    set_modified();
}

// Takes over the other's identity too, as the guid and the owner wall are part of the record. The
// library index has to be saved before the record is overwritten.
void Archi_opening::assign_record(const Archi_opening& other, bool keep_library_index)
{
    const std::int32_t kept = record.library_index;
    record = other.record;
    set_head(record.head);
    if (keep_library_index)
        record.library_index = kept;
}

bool Archi_opening::read_wall(host_wall_record& wall) const
{
    host_element full{};
    full.head.type_id = HOST_TYPE_WALL;
    full.head.guid = record.owner_wall;
    if (host().host_element_get(&full) != NoError)
        return false;
    std::memcpy(static_cast<void*>(&wall), &full, sizeof wall);
    return true;
}

// Follows the straight line between the wall's ends. For a wall from (0, 0) to (3, 4) the length
// is 5, so position 2.5 gives (1.5, 2). On false the centre is left as it was.
bool Archi_opening::get_centre(Archi_point& centre)
{
    host_wall_record wall{};
    if (!read_wall(wall))
        return false;
    const double dx = wall.end.x - wall.begin.x, dy = wall.end.y - wall.begin.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A wall whose ends coincide has no direction to place the opening along.
    if (!usable_length(length))
        return false;
    const double d = record.wall_position;
    centre.set_x(wall.begin.x + d * dx / length);
    centre.set_y(wall.begin.y + d * dy / length);
    return true;
}

// Unlike get_centre this needs the owner drawing, through which the wall is read as its current
// element. The failing returns come before the first output is written, so on false the arguments
// keep their values.
bool Archi_opening::get_placement(Archi_point& centre, double& angle, Archi_point& half_extents)
{
    if (owner == nullptr || !owner->read_by_guid(record.owner_wall, HOST_TYPE_WALL))
        return false;
    std::unique_ptr<Archi_element> element(owner->current_element());
    Archi_wall* wall = Archi_wall::as_wall(element.get());
    if (wall == nullptr)
        return false;
    double length = 0.0;
    wall->get_length(length);
    if (!usable_length(length))
        return false;
    angle = wall->get_direction_angle();
    const double d = record.wall_position;
    centre = wall->get_begin() +
             Archi_point(d * std::cos(angle), d * std::sin(angle), record.bottom_height + record.height / 2);
    // Thickness and offset may differ between the wall's ends, so both are interpolated at the
    // opening. Position 2.5 on a wall 10 long gives f 0.25, and a thickness going from 0.2 to 0.4
    // gives t 0.25.
    const double f = d / length;
    const double t = wall->get_thickness() + (wall->get_end_thickness() - wall->get_thickness()) * f;
    const double o = wall->get_offset() + (wall->get_end_offset() - wall->get_offset()) * f;
    const std::int32_t k = wall->get_reference_line_position();
    if (k != 1 && k != 3)
    {
        // Moves the centre off the reference line, at a right angle to the wall. With t 0.3 and o
        // 0.05 the shift is 0.1 to the left of the wall's direction, or 0.1 to the right when k is
        // 2; for 1 and 3 the centre stays on the line.
        const double s = k == 2 ? -(t / 2 - o) : t / 2 - o;
        centre += Archi_point(s * std::cos(angle + geo_pi / 2), s * std::sin(angle + geo_pi / 2), 0);
    }
    // The signs tell the orientation, so a caller that wants sizes must take absolute values; z is
    // negative for a positive height.
    half_extents = Archi_point(record.width / width_divisor(), t / thickness_divisor(), -record.height / 2);
    return true;
}

Archi_element* Archi_opening::copy_to_wall(const host_guid& wall_guid)
{
    std::unique_ptr<Archi_joinery> made(clone());
    auto* copy = static_cast<Archi_opening*>(made.get());
    if (copy == nullptr || !copy->ensure_loaded())
        return nullptr;
    // Loading has to come before this: without its index and guid the copy can no longer be traced
    // to its source in the host.
    copy->clear_host_identity();
    copy->record.head.index = 0;
    copy->record.head.guid = host_guid{};
    static const host_guid null_guid{};
    if (std::memcmp(&wall_guid, &null_guid, sizeof wall_guid) != 0)
        copy->record.owner_wall = wall_guid;
    copy->record.second_guid = host_guid{};
    if (!copy->create(nullptr))
        return nullptr;
    // The created object is freed with made on return, so the caller gets a separate clone to own.
    return copy->clone();
}

// ---- Archi_window and Archi_door

Archi_window::Archi_window() : Archi_opening(HOST_TYPE_WINDOW) {}

Archi_window::Archi_window(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
    : Archi_opening(full, drawing, neig)
{
}

// The gables go with the loaded state: a loaded copy with an empty list would write none.
Archi_window::Archi_window(const Archi_window& other) : Archi_memo(), Archi_opening(other)
{
    gables = other.gables;
    set_loaded(other.is_loaded());
}

// Assigns the record and the bases one by one without calling the assignment of Archi_opening,
// Archi_joinery or Archi_lib_part, so a member added to one of those must be added here by hand.
Archi_window& Archi_window::operator=(const Archi_window& other)
{
    if (this == &other)
        return *this;
    record = other.record;
    Archi_element::operator=(other);
    Archi_parameter_memo::operator=(other);
    Archi_gable_memo::operator=(other);
    library_index = other.library_index;
    return *this;
}

Archi_window::~Archi_window() = default;

Archi_element* Archi_window::make_from_host(const host_element& full, Archi_drawing* drawing,
                                            const host_neig* neig)
{
    return new (std::nothrow) Archi_window(full, drawing, neig);
}

Archi_element* Archi_window::create_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    return from_lib_part<Archi_window>(HOST_TYPE_WINDOW, libpart, variation);
}

Archi_joinery* Archi_window::clone() const
{
    return new (std::nothrow) Archi_window(*this);
}

double Archi_window::width_divisor() const
{
    return record.second_flag != 0 ? 2.0 : -2.0;
}

// The flags are compared as bytes, not as truth values: 1 and 2 differ here though both are
// nonzero.
double Archi_window::thickness_divisor() const
{
    return record.first_flag == record.second_flag ? -2.0 : 2.0;
}

Archi_door::Archi_door() : Archi_opening(HOST_TYPE_DOOR) {}

Archi_door::Archi_door(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
    : Archi_opening(full, drawing, neig)
{
}

Archi_door::Archi_door(const Archi_door& other) : Archi_memo(), Archi_opening(other) {}

Archi_door::~Archi_door() = default;

Archi_element* Archi_door::make_from_host(const host_element& full, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_door(full, drawing, neig);
}

Archi_element* Archi_door::create_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    return from_lib_part<Archi_door>(HOST_TYPE_DOOR, libpart, variation);
}

Archi_joinery* Archi_door::clone() const
{
    return new (std::nothrow) Archi_door(*this);
}

// A door uses the two tests the other way round from a window: with first_flag 1 and second_flag 0
// its width divisor is 2 and its thickness divisor -2, where a window has -2 and 2.
double Archi_door::width_divisor() const
{
    return record.first_flag == record.second_flag ? -2.0 : 2.0;
}

double Archi_door::thickness_divisor() const
{
    return record.second_flag != 0 ? 2.0 : -2.0;
}

// Assignment replaces an entry already present for the type, so the last registration wins.
void register_joinery_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_WINDOW] = &Archi_window::make_from_host;
    factory[HOST_TYPE_DOOR] = &Archi_door::make_from_host;
}
} // namespace Archi_frame
