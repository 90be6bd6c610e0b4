/*
 * Represents a host zone as a library part that also carries an outline polygon and gables. The
 * fixed data sits in a record copied byte by byte from the host, while outline, parameters and
 * gables come from the memo and share one loaded flag. That flag is raised on a read from the host
 * only when all three parts were read, and writing a memo loads them first if needed. Storing and
 * creating write the zone, refresh its parameters and write it again. Length, width and centre are
 * taken from the outline's bounding box.
 */
#include "framework/elements/archi_zone.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "framework/elements/archi_record_element.h"
#include "framework/geometry/archi_point.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_rect.h"
#include "framework/library/lib_part_creators.h"

namespace Archi_frame
{
Archi_zone::Archi_zone(const host_libpart& libpart) : Archi_lib_part(HOST_TYPE_ZONE, libpart.index)
{
    // The base class gets the same index, so the record and the library part agree from the start.
    record.library_index = libpart.index;
}

// The base class needs the library index before the record member exists, so it is read straight
// from the host's bytes at its offset.
Archi_zone::Archi_zone(const host_element& full, Archi_drawing* drawing, const host_neig* neig)
    : Archi_lib_part(full,
                     record_steps::field_at<std::int32_t>(full, offsetof(host_zone_record, library_index)),
                     drawing, neig)
{
    std::memcpy(static_cast<void*>(&record), &full, sizeof record);
}

Archi_zone::Archi_zone(const Archi_zone& other)
    : Archi_memo(), Archi_lib_part(other), Archi_polygon_memo(other), record(other.record)
{
    // The copied polygon is not taken as loaded: for a zone that is in the host, the next
    // ensure_loaded reads the memo again.
    set_loaded(false);
}

Archi_zone::~Archi_zone() = default;

Archi_element* Archi_zone::make_from_host(const host_element& full, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_zone(full, drawing, neig);
}

Archi_element* Archi_zone::create_from_lib_part(const host_libpart& libpart, std::int32_t variation)
{
    return make_from_tool_defaults<Archi_zone, host_zone_record>(HOST_TYPE_ZONE, libpart, variation);
}

void register_zone_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_ZONE] = &Archi_zone::make_from_host;
}

// ---- store, create, reload

bool Archi_zone::write(const host_element* templ, host_element_memo* memo)
{
    // Called twice by store, and by create as its last step with neither template nor memo.
    return record_steps::store_record(*this, this, &record, sizeof record, templ, memo);
}

bool Archi_zone::store(const host_element* templ, host_element_memo* memo)
{
    if (!write(templ, memo))
        return false;
    // Index 0 means the zone's place in the host is not known yet, so it has to be found before
    // the parameters are refreshed. A failure here or later does not undo the first write.
    if (get_index() == 0 && !find_in_host())
        return false;
    if (!refresh_parameters())
        return false;
    return write(templ, memo);
}

// The record must be in the host before the parameters are refreshed, and the last write follows
// the refresh. False can therefore also mean that the zone was created but a later step failed.
bool Archi_zone::create(Archi_drawing* drawing)
{
    if (!record_steps::create_record(*this, this, &record, sizeof record, drawing))
        return false;
    if (!refresh_parameters())
        return false;
    return write(nullptr, nullptr);
}

bool Archi_zone::reload()
{
    return record_steps::reload_record(*this, &record, sizeof record);
}

// ---- memo operations

bool Archi_zone::ensure_loaded()
{
    if (is_loaded())
        return true;
    if (!is_new())
        return reload_from_host();
    // A new zone has no memo in the host, so what it holds decides: no outline means not loaded,
    // outline and parameters mean loaded. With an outline alone the default parameters are
    // fetched, and the answer is the flag as that call leaves it.
    if (!has_polygon())
        set_loaded(false);
    else if (has_parameters())
        set_loaded(true);
    else
        load_default_parameters();
    return is_loaded();
}

// For a new zone the outline alone counts here; unlike ensure_loaded, it does not look for
// parameters.
bool Archi_zone::load()
{
    if (!is_new())
        return reload_from_host();
    set_loaded(has_polygon());
    return is_loaded();
}

bool Archi_zone::reload_from_host()
{
    // No endless recursion: ensure_loaded comes back here only for a zone that is not new.
    if (is_new())
        return ensure_loaded();
    // Lowered first, so a failed read leaves the zone marked as not loaded.
    set_loaded(false);
    host_element_memo memo{};
    if (get_memo(memo))
    {
        // Each result has its own variable so that all three parts are read even when an earlier
        // one fails; a single chain of && would skip the rest.
        const bool outline_read = Archi_polygon_memo::read_from_host_memo(record.polygon, memo);
        const bool parameters_read = read_parameters(memo, 0);
        const bool gables_read = Archi_gable_memo::read_from_host_memo(memo);
        set_loaded(outline_read && parameters_read && gables_read);
    }
    // Runs after a failed get_memo too; the memo was zeroed at the start.
    record_steps::dispose_memo(memo);
    return is_loaded();
}

bool Archi_zone::write_to_host_memo(host_element_memo& memo)
{
    if (!ensure_loaded())
        return false;
    // Overwrites the caller's memo without freeing anything it held, so it must come in empty. On
    // false it may be partly filled, because the steps below stop at the first failure.
    memo = host_element_memo{};
    // The heights go with the outline, so that a zone read with them keeps them.
    const bool outline_written = Archi_polygon_memo::write_to_host_memo(record.polygon, memo, false, true);
    const bool parameters_written = outline_written && write_parameters(memo);
    return parameters_written && write_gables_to_host_memo(memo);
}

// ---- attributes and text

bool Archi_zone::uses_pen(const Archi_attribute* attribute)
{
    // A null attribute counts as not used.
    return attribute != nullptr && record_steps::any_field(signed_index(attribute), {record.pen});
}

void Archi_zone::set_pen(const Archi_attribute* attribute)
{
    if (attribute != nullptr)
        record_steps::set_fields(*this, signed_index(attribute), {&record.pen});
}

void Archi_zone::set_pen_1(const Archi_attribute* attribute)
{
    // The qualified call bypasses virtual dispatch, so a derived class's set_pen is not used here.
    Archi_zone::set_pen(attribute);
}

bool Archi_zone::uses_zone_category(const Archi_attribute* attribute)
{
    return attribute != nullptr && record_steps::any_field(signed_index(attribute), {record.zone_category});
}

void Archi_zone::set_zone_category(const Archi_attribute* attribute)
{
    if (attribute != nullptr)
        record_steps::set_fields(*this, signed_index(attribute), {&record.zone_category});
}

void Archi_zone::set_zone_category_1(const Archi_attribute* attribute)
{
    // Bound to this class's version, as in set_pen_1.
    Archi_zone::set_zone_category(attribute);
}

std::string Archi_zone::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_zone::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    // The text helper sees only the field, so the change has to be marked here.
    set_modified();
}

// ---- geometry

Archi_polygon* Archi_zone::outline()
{
    // Treats a polygon without vertices like a missing one, so the methods below need a single
    // null test. The polygon stays with the memo and must not be deleted.
    Archi_polygon* polygon = Archi_polygon_memo::get_polygon();
    return polygon != nullptr && polygon->has_vertices() ? polygon : nullptr;
}

bool Archi_zone::get_polygon(Archi_poly_collection& polygons)
{
    if (const Archi_polygon* polygon = outline())
        polygons.add(*polygon, -1);
    // True even when there is no outline and nothing was added, unlike the measuring methods
    // below.
    return true;
}

bool Archi_zone::get_length(double& value)
{
    const Archi_polygon* polygon = outline();
    if (polygon == nullptr)
        return false;
    // The extent along x of the axis-parallel box, not the longest side: an outline from (1,2) to
    // (5,5) gives length 4 and, in get_width, 3.
    value = polygon->bounding_rect().extent(0);
    return true;
}

bool Archi_zone::get_width(double& value)
{
    const Archi_polygon* polygon = outline();
    if (polygon == nullptr)
        return false;
    value = polygon->bounding_rect().extent(1);
    return true;
}

bool Archi_zone::get_centre(Archi_point& centre)
{
    const Archi_polygon* polygon = outline();
    if (polygon == nullptr)
        return false;
    const Archi_rect box = polygon->bounding_rect();
    // The middle of the box, here 1 + 4 / 2 = 3 and 2 + 3 / 2 = 3.5 for a box from (1,2) to (5,5).
    // For an L-shaped zone it can lie outside the outline.
    centre = box.get_start() + (box.get_end() - box.get_start()) / 2;
    return true;
}
} // namespace Archi_frame
