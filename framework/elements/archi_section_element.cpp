/*
 * Locates a section element by slicing its parent's 3D model along the current window's cut line.
 * The centre and the cut regions are both computed in steps handed to with_parent_cut, which finds
 * the line, switches to the plan database, builds a temporary parent and restores the database
 * after the step. Fetching the parent itself takes a separate path that saves and restores the
 * current database through host requests.
 */
#include "framework/elements/archi_section_element.h"

#include <memory>
#include <new>

#include "framework/core/application_services.h"
#include "framework/core/host_requests.h"
#include "framework/elements/archi_cut_plane.h"
#include "framework/geometry/archi_3d_description.h"
#include "framework/geometry/archi_path.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_poly_collection.h"
#include "framework/geometry/archi_rect.h"
#include "framework/geometry/archi_segment.h"
#include "framework/model/archi_drawing.h"

namespace Archi_frame
{
namespace
{
Archi_plan* project_plan()
{
    project_services* project = current_project();
    return project != nullptr ? project->get_plan(0, false) : nullptr;
}

Archi_point centre_of(const Archi_rect& box)
{
    return Archi_segment(box.get_start(), box.get_end()).mid_point();
}
} // namespace

Archi_section_element::Archi_section_element() : Archi_record_element(HOST_TYPE_SECTION_ELEMENT, true) {}

Archi_section_element::Archi_section_element(const host_element& record, Archi_drawing* drawing,
                                             const host_neig* neig)
    : Archi_record_element(record, drawing, neig)
{
}

Archi_section_element::~Archi_section_element() = default;

Archi_element* Archi_section_element::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                     const host_neig* neig)
{
    return new (std::nothrow) Archi_section_element(record, drawing, neig);
}

template <class Step> bool Archi_section_element::with_parent_cut(Step&& step)
{
    Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return false;
    // A copy of the line: the search's cut-plane wrapper is gone once it answers.
    Archi_path line(5);
    // The line is sought before the switch, since the search depends on the current window. Two
    // points are the minimum because the first edge defines the plane.
    if (!find_cut_plane_of_current_window(*plan, line) || line.point_count() < 2)
        return false;
    // Nothing has to be restored when the switch itself fails.
    if (!plan->switch_to_plan_database())
        return false;
    bool answer = false;
    // The wrapper is owned here and destroyed when the function ends, so a step must not keep the
    // reference to the model.
    const std::unique_ptr<Archi_element> parent(
        plan->make_element_by_guid(record.parent_guid, record.parent_type));
    if (parent != nullptr)
    {
        const Archi_3d_description& model = parent->get_3d_description();
        if (model.is_loaded())
        {
            const Archi_point start = line.point(0);
            const Archi_plane plane(start, Archi_point(line.point(1)), 2);
            // Only the rotation is applied, not the origin shift, so this is the line's start
            // measured from the plan origin along the turned x axis.
            const double shift = (start * plane.rotation_to_local()).x;
            answer = step(model, plane, shift);
        }
    }
    // A return inside a step leaves only the lambda, so the database is restored after its false
    // answers too.
    plan->restore_database();
    return answer;
}

bool Archi_section_element::get_centre(Archi_point& centre)
{
    return with_parent_cut(
        [&](const Archi_3d_description& model, const Archi_plane& plane, double shift)
        {
            // A plane that cuts the model gives real regions to measure; one that misses it leaves
            // only the extent.
            if (model.is_cut_by(plane))
            {
                Archi_poly_collection regions;
                if (!model.slice_regions(plane, regions, shift))
                    return false;
                // The middle of the box around all regions may lie outside each of them: regions
                // spanning 0 to 2 and 8 to 10 along the line give 5.
                centre = centre_of(regions.bounding_rect());
                return true;
            }
            Archi_rect extent;
            if (!model.slice_extent(plane, extent, shift))
                return false;
            centre = centre_of(extent);
            return true;
        });
}

bool Archi_section_element::get_cut_regions(Archi_poly_collection& regions)
{
    return with_parent_cut(
        [&](const Archi_3d_description& model, const Archi_plane& plane, double shift)
        {
            // The slice goes into a local collection, so a failure cannot leave the caller's half
            // filled.
            Archi_poly_collection cut;
            if (!model.slice_regions(plane, cut, shift))
                return false;
            regions = cut;
            return true;
        });
}

Archi_element* Archi_section_element::get_parent_element()
{
    Archi_plan* plan = project_plan();
    if (plan == nullptr)
        return nullptr;
    // Without the current database there is nothing to come back to: no switch is made.
    host_database_info saved{};
    if (host_request::current_database(saved) != NoError)
        return nullptr;
    host_database_info floor_plan{};
    floor_plan.type_id = HOST_DB_FLOOR_PLAN;
    Archi_element* parent = nullptr;
    // The saved database is set again even when this switch fails. The result of that last call is
    // ignored, because the parent has been read by then and the answer no longer depends on it.
    if (host_request::set_current_database(floor_plan) == NoError)
        parent = plan->make_element_by_guid(record.parent_guid, record.parent_type);
    (void)host_request::set_current_database(saved);
    return parent;
}

void register_section_element_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_SECTION_ELEMENT] = &Archi_section_element::make_from_host;
}
} // namespace Archi_frame
