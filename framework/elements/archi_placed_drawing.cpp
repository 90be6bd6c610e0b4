/*
 * Wraps a drawing placed on a layout and answers from three sources: the fields of its record, the
 * boundary polygon of its memo, and the drawing link. The link is not kept: each getter sends a
 * new request by GUID through request_link, which also settles who frees what the host allocated.
 * A changed boundary goes to the host through change_with_memo, which sends record and memo
 * together. The linked object is found by index and then made from its GUID, and the boundary is
 * moved, turned and scaled on a copy.
 */
#include "framework/elements/archi_placed_drawing.h"

#include <cmath>
#include <cstring>

#include "GS/memory.h"
#include "IO/location.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/project_context.h"
#include "framework/geometry/archi_matrix.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
namespace
{
// One drawing-link request. What the host put into the record is released whatever it answered;
// only a successful answer's location goes to `location` when the caller asks for it.
bool request_link(const host_placed_drawing_record& record, host_drawing_link& link,
                  std::unique_ptr<IO::Location>* location = nullptr)
{
    // Callers pass an uninitialised link. Clearing it first makes the pointer tests below reliable
    // even when the host fills in nothing.
    link = host_drawing_link{};
    const host_guid guid = record.head.guid;
    const bool answered = host_request::drawing_link(guid, link) == NoError;
    if (link.block != nullptr)
        BMKillPtr(&link.block);
    if (link.location != nullptr)
    {
        // The location gets exactly one fate: it moves to the caller's pointer, or it is deleted
        // here because the request failed or nobody asked for it.
        if (answered && location != nullptr)
            location->reset(link.location);
        else
            delete link.location;
        // The link goes back to the caller without a pointer that is already deleted or owned
        // elsewhere.
        link.location = nullptr;
    }
    return answered;
}

std::string text_of(const char (&field)[256])
{
    // A text that fills the field has no terminator, so the length is capped at the field's size:
    // "abc" gives 3 characters, a full field 256.
    return std::string(field, strnlen(field, sizeof field));
}
} // namespace

Archi_placed_drawing::Archi_placed_drawing() : Archi_memo_element(HOST_TYPE_PLACED_DRAWING, false) {}

Archi_placed_drawing::Archi_placed_drawing(const host_element& record, Archi_drawing* drawing,
                                           const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// Archi_memo is a virtual base, so this class has to initialise it itself. It and the polygon part
// start empty instead of being copied; only the Archi_memo_element part takes over data from the
// other drawing.
Archi_placed_drawing::Archi_placed_drawing(const Archi_placed_drawing& other)
    : Archi_memo(), Archi_memo_element(other), Archi_polygon_memo()
{
}

Archi_element* Archi_placed_drawing::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                    const host_neig* neig)
{
    return new (std::nothrow) Archi_placed_drawing(record, drawing, neig);
}

void register_placed_drawing_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_PLACED_DRAWING] = &Archi_placed_drawing::make_from_host;
}

// ---- attributes

bool Archi_placed_drawing::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen});
}

bool Archi_placed_drawing::uses_line_type(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.line_type});
}

void Archi_placed_drawing::set_pen(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.pen});
}

void Archi_placed_drawing::set_line_type(const Archi_attribute* attribute)
{
    set_fields(attribute, {&record.line_type});
}

// The record has one line type and one pen, so the numbered setters do the same as the plain ones.
void Archi_placed_drawing::set_line_type_1(const Archi_attribute* attribute)
{
    set_line_type(attribute);
}

void Archi_placed_drawing::set_pen_1(const Archi_attribute* attribute)
{
    set_pen(attribute);
}

// ---- memo

bool Archi_placed_drawing::read_memo_parts(const host_element_memo& memo)
{
    return Archi_polygon_memo::read_from_host_memo(record.boundary_counts, memo);
}

bool Archi_placed_drawing::write_memo_parts(host_element_memo& memo)
{
    return Archi_polygon_memo::write_to_host_memo(record.boundary_counts, memo, false, false);
}

bool Archi_placed_drawing::change_with_memo(Archi_drawing* drawing)
{
    host_element_memo memo{};
    if (!record_steps::own_or_host_memo(*this, *this, memo))
        return false;
    host_element full = full_record();
    // The result is held in a variable because two steps must follow on success and failure alike:
    // the record is taken back, and the memo is disposed of.
    const bool done = change_in_host(full, &memo, drawing);
    take_back(full);
    record_steps::dispose_memo(memo);
    return done;
}

// ---- the drawing link

std::int32_t Archi_placed_drawing::get_link_type() const
{
    host_drawing_link link;
    // A failed request also gives 0, so a caller cannot tell it from a link whose type is 0.
    return request_link(record, link) ? link.link_type : 0;
}

host_guid Archi_placed_drawing::get_link_guid() const
{
    host_drawing_link link;
    return request_link(record, link) ? link.link_guid : host_guid{};
}

std::int32_t Archi_placed_drawing::get_link_value() const
{
    host_drawing_link link;
    return request_link(record, link) ? link.link_value : 0;
}

bool Archi_placed_drawing::get_link_flag() const
{
    host_drawing_link link;
    return request_link(record, link) && link.link_flag != 0;
}

std::unique_ptr<IO::Location> Archi_placed_drawing::get_link_location() const
{
    host_drawing_link link;
    std::unique_ptr<IO::Location> location;
    // The answer can be ignored: the location is set only on success and stays null otherwise.
    request_link(record, link, &location);
    return location;
}

std::string Archi_placed_drawing::get_link_path() const
{
    const std::unique_ptr<IO::Location> location = get_link_location();
    if (location == nullptr)
        return "";
    IO::CString<256> path;
    if (location->ToPath(&path) != NoError)
        return "";
    // The text is copied into the returned string before the local buffer goes away.
    return path.Get();
}

std::string Archi_placed_drawing::link_text(std::int32_t source, const char (&own)[256], bool first) const
{
    // The link is asked only when the source names it. If that request fails, the record's own
    // text is returned, and the caller gets no sign of the fallback.
    if (source != HOST_DRAWING_OWN_TEXT)
    {
        host_drawing_link link;
        if (request_link(record, link))
            return text_of(first ? link.first_text : link.second_text);
    }
    return text_of(own);
}

std::string Archi_placed_drawing::get_first_text() const
{
    return link_text(record.first_text_source, record.first_text, true);
}

std::string Archi_placed_drawing::get_second_text() const
{
    return link_text(record.second_text_source, record.second_text, false);
}

std::unique_ptr<Archi_object> Archi_placed_drawing::get_linked_object() const
{
    // An index below 1 counts as no linked object and costs no host request.
    if (record.linked_object_index < 1)
        return nullptr;
    project_context* project = the_application().get_project(0);
    Archi_drawing* plan = project != nullptr ? project->get_plan(0, false) : nullptr;
    if (plan == nullptr)
        return nullptr;
    // The plan's make by index wraps the index alone, whether an element has it or not: the
    // object is read by its index first and made whole from its GUID.
    host_element probe{};
    probe.head.type_id = HOST_TYPE_OBJECT;
    probe.head.index = record.linked_object_index;
    if (host().host_element_get(&probe) != NoError)
        return nullptr;
    std::unique_ptr<Archi_element> made(plan->make_element_by_guid(probe.head.guid, HOST_TYPE_OBJECT));
    if (Archi_object* object = Archi_object::as_object(made.get()))
    {
        // The object pointer is the same element that made owns, so ownership is given up here
        // before the new pointer takes it; otherwise it would be deleted twice. When the element
        // is no object, made deletes it on return.
        made.release();
        return std::unique_ptr<Archi_object>(object);
    }
    return nullptr;
}

// ---- the boundary

Archi_polygon Archi_placed_drawing::get_boundary_polygon()
{
    Archi_polygon boundary(false, 5);
    // A scale of 0 (or one that is not a number) has no inverse: no boundary rather than NaN.
    const double s = (1.0 / record.first_scale) * (1.0 / record.second_scale);
    if (!std::isfinite(s))
        return boundary;
    const Archi_polygon* stored = Archi_polygon_memo::get_polygon();
    if (stored == nullptr)
        return boundary;
    // The steps below work on a copy, so the stored polygon stays in sheet coordinates and
    // repeated calls do not add up.
    boundary = *stored;
    // The shift comes first so that turning and scaling happen about the placement point. With
    // placement (10, 5), angle 0 and scales 0.5 and 1, s is 2, and the corner (12, 6) becomes (2,
    // 1) and then (4, 2).
    boundary -= get_placement_point();
    boundary *= Archi_matrix(record.angle);
    boundary *= Archi_matrix(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 0.0);
    return boundary;
}
} // namespace Archi_frame
