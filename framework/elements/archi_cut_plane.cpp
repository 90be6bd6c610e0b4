/*
 * Wraps section lines and elevation lines, which share one record and one set of methods; the
 * elevation class mainly adds its own type, creator and cast. The record holds attributes, height
 * limits, texts and the id of the view's own database, while the cut line comes from the memo,
 * whose reading needs the point count in the record. That database id ties a window to its
 * element: find_cut_plane_of_current_window switches to the floor plan, looks for the element with
 * the window's id, copies its line and then switches back.
 */
#include "framework/elements/archi_cut_plane.h"

#include <algorithm>
#include <memory>
#include <new>

#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/geometry/archi_path.h"
#include "framework/library/archi_object.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_drawing.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
namespace
{
constexpr std::size_t text_units = 255;

// At most 255 units and the terminating zero; a cut that would keep only the first half of a
// surrogate pair stops before the pair.
void copy_text(char16_t (&field)[256], const std::u16string& text)
{
    // A text of 300 units is cut to 255. If the unit at index 254, the last one kept, opens a
    // surrogate pair, 254 units are copied; a text that fits is never shortened.
    std::size_t length = std::min(text.size(), text_units);
    if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    // Zeros go in first: they end the text, since at most 255 of 256 units are copied, and remove
    // what is left of a longer earlier text.
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), length, field);
}
} // namespace

Archi_cut_plane::Archi_cut_plane() : Archi_memo_element(HOST_TYPE_CUT_PLANE, true) {}

Archi_cut_plane::Archi_cut_plane(std::int32_t type_id, bool read_defaults)
    : Archi_memo_element(type_id, read_defaults)
{
}

Archi_cut_plane::Archi_cut_plane(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

Archi_cut_plane::Archi_cut_plane(const Archi_cut_plane& other)
    : Archi_memo(), Archi_memo_element(other), Archi_cutplane_memo()
{
}

Archi_cut_plane::~Archi_cut_plane() = default;

Archi_element* Archi_cut_plane::make_from_host(const host_element& record, Archi_drawing* drawing,
                                               const host_neig* neig)
{
    return new (std::nothrow) Archi_cut_plane(record, drawing, neig);
}

Archi_cut_plane* Archi_cut_plane::cast(Archi_element* element)
{
    // Elevations pass too, as they derive from this class, and the window search relies on that.
    // Null gives null.
    return dynamic_cast<Archi_cut_plane*>(element);
}

bool Archi_cut_plane::reload()
{
    if (!Archi_memo_element::reload())
        return false;
    // What the memo gave belongs to the earlier record, so it is dropped, but only once the new
    // record has been read.
    clear();
    return true;
}

Archi_attribute* Archi_cut_plane::get_fill_attribute(std::int32_t)
{
    project_services* project = current_project();
    if (project == nullptr || project->get_spec_cache() == nullptr)
        return nullptr;
    return project->get_spec_cache()->cached_attribute(record.fill, HOST_ATTR_FILL);
}

// One fill serves the whole element, so the side is ignored.
std::int16_t Archi_cut_plane::get_fill_index(std::int32_t)
{
    return record.fill;
}

bool Archi_cut_plane::get_height(double& value)
{
    // Without a limited range there is no height, and value stays untouched. Limits of -0.5 and
    // 3.0 give 3.5.
    if (record.range_limited == 0)
        return false;
    value = record.upper_limit - record.lower_limit;
    return true;
}

bool Archi_cut_plane::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_3, record.pen_4, record.pen_1, record.pen_2});
}

bool Archi_cut_plane::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

void Archi_cut_plane::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3, &record.pen_4, &record.pen_1, &record.pen_2});
}

void Archi_cut_plane::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_cut_plane::set_pen_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_1});
}

void Archi_cut_plane::set_pen_2(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_2});
}

void Archi_cut_plane::set_line_type_1(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

void Archi_cut_plane::set_pen_3(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_3});
}

void Archi_cut_plane::set_pen_4(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen_4});
}

host_database_id Archi_cut_plane::get_database_id(host_database_id& id) const
{
    id = record.database_id;
    return id;
}

void Archi_cut_plane::get_database_info(host_database_info& info) const
{
    info = host_database_info{};
    // Elevations inherit this method, so the type has to be asked at run time.
    info.type_id = get_type_id() == HOST_TYPE_ELEVATION ? HOST_DB_ELEVATION : HOST_DB_SECTION;
    info.database_id = record.database_id;
}

bool Archi_cut_plane::is_own_database(const host_database_info& info) const
{
    return info.database_id.family == record.database_id.family &&
           info.database_id.number == record.database_id.number;
}

// The caller owns the returned object. Null covers a lacking project or plan, an index of no
// element and an element that is no Archi_object.
Archi_object* Archi_cut_plane::make_marker_object(std::int32_t index)
{
    project_services* project = current_project();
    Archi_plan* plan = project != nullptr ? project->get_plan(0, false) : nullptr;
    if (plan == nullptr)
        return nullptr;
    // The drawing's make by index wraps the index alone, read or not: the marker is looked up first
    // and made whole from its GUID, so an index of no element gives no marker.
    host_element probe{};
    probe.head.type_id = HOST_TYPE_OBJECT;
    probe.head.index = index;
    // The index test comes first, so the host is not asked for 0 or a negative index. On success
    // the host has filled in the GUID used below.
    if (index <= 0 || host().host_element_get(&probe) != NoError)
        return nullptr;
    std::unique_ptr<Archi_element> element(plan->make_element_by_guid(probe.head.guid, HOST_TYPE_OBJECT));
    Archi_object* object = Archi_object::as_object(element.get());
    // Ownership passes on only after the cast succeeds; otherwise the unique_ptr deletes the
    // element.
    if (object != nullptr)
        element.release();
    return object;
}

void Archi_cut_plane::set_text_1(const std::u16string& text)
{
    copy_text(record.text_1, text);
}

void Archi_cut_plane::set_text_2(const std::u16string& text)
{
    copy_text(record.text_2, text);
}

bool Archi_cut_plane::read_memo_parts(const host_element_memo& memo)
{
    // The count comes from the record, so that has to be filled before the memo is read.
    return read_from_host_memo(record.cut_point_count, memo);
}

bool Archi_cut_plane::write_memo_parts(host_element_memo& memo)
{
    return Archi_cutplane_memo::write_to_host_memo(record.cut_point_count, memo);
}

// ---- elevations

Archi_elevation::Archi_elevation() : Archi_cut_plane(HOST_TYPE_ELEVATION, true) {}

Archi_elevation::Archi_elevation(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_cut_plane(record, drawing, neig)
{
}

Archi_elevation::Archi_elevation(const Archi_elevation& other) : Archi_memo(), Archi_cut_plane(other) {}

Archi_elevation::~Archi_elevation() = default;

Archi_element* Archi_elevation::make_from_host(const host_element& record, Archi_drawing* drawing,
                                               const host_neig* neig)
{
    return new (std::nothrow) Archi_elevation(record, drawing, neig);
}

Archi_elevation* Archi_elevation::cast(Archi_element* element)
{
    return dynamic_cast<Archi_elevation*>(element);
}

void register_cut_plane_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_CUT_PLANE] = &Archi_cut_plane::make_from_host;
}

void register_elevation_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_ELEVATION] = &Archi_elevation::make_from_host;
}

// On false the caller's line is left as it was.
bool find_cut_plane_of_current_window(Archi_drawing& drawing, Archi_path& line)
{
    // The current database is remembered so that it can be set back at the end; the window tells
    // which view to search for.
    host_database_info current{};
    host_database_info window{};
    if (host_request::current_database(current) != NoError || host_request::current_window(window) != NoError)
        return false;
    const std::int32_t type = window.type_id == HOST_DB_SECTION     ? HOST_TYPE_CUT_PLANE
                              : window.type_id == HOST_DB_ELEVATION ? HOST_TYPE_ELEVATION
                                                                    : 0;
    if (type == 0)
        return false;
    host_database_info plan{};
    plan.type_id = HOST_DB_FLOOR_PLAN;
    if (host_request::set_current_database(plan) != NoError)
        return false;
    // The floor plan is current from here on, so the loop leaves by break and not by return: the
    // database still has to be set back.
    bool found = false;
    host_guid_list lines;
    if (host().host_element_get_list(type, &lines) == NoError)
        for (const host_guid& guid : lines.guids)
        {
            // The wrapper lives only for this search: the caller gets a copy of its line.
            const std::unique_ptr<Archi_element> element(drawing.make_element_by_guid(guid, type));
            Archi_cut_plane* cut_plane = Archi_cut_plane::cast(element.get());
            // Elements of other views are skipped. The first match ends the search, even when it
            // has no path.
            if (cut_plane == nullptr || !cut_plane->is_own_database(window))
                continue;
            if (const Archi_path* path = cut_plane->get_path())
            {
                line = *path;
                // Only the caller's copy is turned round; the element's own path keeps its order.
                if (cut_plane->get_direction_flag() == 0)
                    line.reverse();
                found = true;
            }
            break;
        }
    (void)host_request::set_current_database(current);
    return found;
}
} // namespace Archi_frame
