/*
 * Wraps a polyline whose record holds the line type and short text, while its path lies in the
 * memo and is read and written with the record's path counts. The centre is computed from the
 * path, and the line type's attribute and name come from the project's spec cache. Each of these
 * answers has a plain result for missing data: false, null or an empty text.
 */
#include "framework/elements/archi_polyline.h"

#include <new>

#include "framework/core/application_services.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"
#include "framework/library/archi_spec_cache.h"
#include "framework/model/archi_attribute.h"
#include "host/api_attributes.h"

namespace Archi_frame
{
Archi_polyline::Archi_polyline() : Archi_memo_element(HOST_TYPE_POLYLINE, true) {}

Archi_polyline::Archi_polyline(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// The path part is copied from the other polyline, while the virtual base Archi_memo is built
// anew.
Archi_polyline::Archi_polyline(const Archi_polyline& other)
    : Archi_memo(), Archi_memo_element(other), Archi_polyline_memo(other)
{
}

Archi_element* Archi_polyline::make_from_host(const host_element& record, Archi_drawing* drawing,
                                              const host_neig* neig)
{
    return new (std::nothrow) Archi_polyline(record, drawing, neig);
}

void register_polyline_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_POLYLINE] = &Archi_polyline::make_from_host;
}

bool Archi_polyline::read_memo_parts(const host_element_memo& memo)
{
    return Archi_polyline_memo::read_from_host_memo(record.path_counts, memo);
}

bool Archi_polyline::write_memo_parts(host_element_memo& memo)
{
    return Archi_polyline_memo::write_to_host_memo(record.path_counts, memo, false, true);
}

bool Archi_polyline::get_centre(Archi_point& centre)
{
    const Archi_path* chain = get_path();
    // Without a path the caller's point is left untouched.
    if (chain == nullptr)
        return false;
    const Archi_rect box = chain->bounding_rect();
    // The middle of the bounding box, which need not lie on the path: (0, 0), (4, 0), (4, 2) gives
    // (2, 1).
    centre = Archi_segment(box.min, box.max).mid_point();
    return true;
}

std::string Archi_polyline::get_short_string()
{
    return record_steps::short_text(record.short_text);
}

void Archi_polyline::set_short_string(const std::string& text)
{
    record_steps::set_short_text(record.short_text, text);
    // The text was written straight into the record, so the change has to be marked here.
    set_modified();
}

Archi_attribute* Archi_polyline::get_line_type_attribute() const
{
    project_services* project = current_project();
    Archi_spec_cache* cache = project != nullptr ? project->get_spec_cache() : nullptr;
    // A missing project, like a missing cache, ends in null, which get_line_type_name turns into
    // an empty text.
    return cache != nullptr ? cache->get_attribute(record.line_type, HOST_ATTR_LINE_TYPE) : nullptr;
}

std::string Archi_polyline::get_line_type_name() const
{
    const Archi_attribute* line_type = get_line_type_attribute();
    return line_type != nullptr ? line_type->get_head_name() : std::string();
}
} // namespace Archi_frame
