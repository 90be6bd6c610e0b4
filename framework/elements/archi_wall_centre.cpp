// A wall's centre across its thickness (or its composite's core), the sections of its 3D model and
// the unrolled centre plan, made through a temporary wall that never stays in the project.
#include <cmath>
#include <memory>

#include "framework/core/application_services.h"
#include "framework/core/archi_exception.h"
#include "framework/elements/archi_wall.h"
#include "framework/geometry/archi_3d_description.h"
#include "framework/geometry/archi_3d_polygon.h"
#include "framework/geometry/archi_plane.h"
#include "framework/geometry/archi_polar.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_comp_wall.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_specification.h"
#include "framework/model/story_list.h"

namespace Archi_frame
{
namespace
{
// Dereferences the current project as it comes, so what uses this helper needs a project to be
// open.
project_services& project()
{
    return *current_project();
}

// Removes a temporary wall from the host when it goes out of scope, whatever the path.
class temporary_wall
{
  public:
    // Takes ownership of the wall; a null wall is allowed and makes the guard test false.
    explicit temporary_wall(Archi_wall* wall) : wall(wall) {}
    ~temporary_wall()
    {
        // The destructor body runs before the unique_ptr member lets go, so the object is still
        // alive while remove takes the wall out of the host.
        if (wall != nullptr)
            wall->remove();
    }
    // A second guard for the same wall would remove it from the host twice.
    temporary_wall(const temporary_wall&) = delete;
    temporary_wall& operator=(const temporary_wall&) = delete;
    Archi_wall* operator->() const { return wall.get(); }
    explicit operator bool() const { return wall != nullptr; }

  private:
    std::unique_ptr<Archi_wall> wall;
};

// The attribute at the current position of a listing positioned on the type, and the next one.
std::int16_t first_index(Archi_specification& specification, std::int32_t type)
{
    // 0 stands for "none", both for an empty listing and for an attribute that cannot be made;
    // centre_plan tests for it.
    if (!specification.set_type(type))
        return 0;
    std::unique_ptr<Archi_attribute> attribute(specification.make_current_attribute());
    return attribute != nullptr ? attribute->get_index() : 0;
}

// Goes on from the position first_index left in the same specification, so it must follow that
// call with no other set_type between.
std::int16_t next_index(Archi_specification& specification)
{
    if (!specification.next())
        return 0;
    std::unique_ptr<Archi_attribute> attribute(specification.make_current_attribute());
    return attribute != nullptr ? attribute->get_index() : 0;
}
} // namespace

// Gives the two faces as signed distances from the reference line along the side normal. Positions
// 1 and 3 ignore the stored offset and centre the wall: thickness 0.3 gives -0.15 to 0.15. For the
// others an offset of 0.1 gives -0.1 to 0.2.
void Archi_wall::thickness_interval(double& a, double& b) const
{
    const std::int32_t k = record.reference_line_position;
    const double offset = k == 1 || k == 3 ? record.thickness / 2 : record.offset;
    a = -offset;
    b = a + record.thickness;
}

bool Archi_wall::middle(bool core, double& m)
{
    double a = 0.0, b = 0.0;
    thickness_interval(a, b);
    // A negative fill_or_composite is a composite's index with its sign changed. The core is
    // measured from face a: with a = 0, 0.1 to the core and a core of 0.15, the interval becomes
    // 0.1 to 0.25 and m is 0.175. Without a composite, core changes nothing.
    if (core && record.fill_or_composite < 0)
    {
        std::unique_ptr<Archi_attribute> attribute(project().get_specification()->make_attribute(
            static_cast<std::int16_t>(-record.fill_or_composite), HOST_ATTR_COMPOSITE));
        auto* composite = dynamic_cast<Archi_comp_wall*>(attribute.get());
        // The cast of a null pointer is null too, so this covers both a missing attribute and one
        // of another class.
        if (composite == nullptr)
            return false;
        a += composite->thickness_to_core();
        b = a + composite->core_thickness();
    }
    m = a + (b - a) / 2;
    return true;
}

// Scales the side normal by the signed middle, so the vector turns round when the middle lies on
// the other side of the reference line: thickness 0.3 with offset 0.2 at position 0 gives -0.2 to
// 0.1 and m = -0.05.
Archi_point& Archi_wall::centre_vector(Archi_point& out, bool core)
{
    double m = 0.0;
    if (!middle(core, m))
        throw Archi_missing_attribute("Archi_wall::centre_vector");
    get_side_normal(out);
    out *= m;
    return out;
}

// Takes one of three ways: a composite's core shifts the reference line, the centred positions 1
// and 3 return the reference line itself, and positions 0 and 2 join the middles of the two end
// sides of the plan outline.
bool Archi_wall::get_centre_line(Archi_segment& out, bool core)
{
    if (core && record.fill_or_composite < 0)
    {
        double m = 0.0;
        if (!middle(true, m))
            return false;
        Archi_point normal;
        get_side_normal(normal);
        get_segment(out);
        out += normal * m;
        return true;
    }
    const std::int32_t k = record.reference_line_position;
    if (k != 0 && k != 2)
    {
        get_segment(out);
        return true;
    }
    std::unique_ptr<Archi_polygon> polygon(get_plan_polygon());
    if (polygon == nullptr)
        return false;
    // Without this, the neighbour of an end corner could be a point part of the way along a side,
    // and the midpoint would not be that of the whole end side.
    polygon->remove_collinear_points();
    const Archi_point begin(record.begin, 0.0), end(record.end, 0.0);
    const std::int32_t i = polygon->nearest_vertex(begin);
    const std::int32_t j = polygon->nearest_vertex(end);
    if (i < 0 || j < 0)
        return false;
    // The midpoint of a vertex and its neighbour along the side that does not lead to the other end.
    auto across = [&](std::int32_t v, std::int32_t other)
    {
        // For the outline (0,0), (5,0), (5,0.3), (0,0.3) and a reference line along y = 0, the
        // vertex after (0,0) is the other end, so the one before it is used and gives (0,0.15).
        // The vertex after (5,0) is (5,0.3), which gives (5,0.15).
        const bool next_is_other = polygon->vertex(v + 1) == polygon->vertex(other);
        const Archi_point& p = polygon->vertex(v);
        const Archi_point& q = polygon->vertex(next_is_other ? v - 1 : v + 1);
        return Archi_point((p.get_x() + q.get_x()) / 2, (p.get_y() + q.get_y()) / 2, 0.0);
    };
    Archi_point first = across(i, j);
    Archi_point second = across(j, i);
    // Keeps the centre line running the same way as the wall, from its begin point to its end
    // point.
    if (first.distance_2d(begin) > second.distance_2d(begin))
        std::swap(first, second);
    out = Archi_segment(first, second);
    return true;
}

// A straight wall's edge is shifted along the side normal. An arc keeps its centre and the angles
// of its ends while their radius changes, so the result is concentric with the reference line.
bool Archi_wall::get_centre_edge(Archi_path_edge& out, bool core)
{
    double m = 0.0;
    if (!middle(core, m))
        return false;
    get_edge(out);
    if (out.is_straight())
    {
        Archi_point normal;
        get_side_normal(normal);
        out += normal * m;
        return true;
    }
    // A copy, taken before the loop moves the ends that are measured from it.
    const Archi_point c = out.centre();
    const double change = record.reference_line_position == 2 ? m : -m;
    for (Archi_point* end : {&out.start(), &out.end()})
    {
        Archi_polar polar(*end - c);
        polar.component(0) += change;
        *end = Archi_point(polar) + c;
    }
    return true;
}

bool Archi_wall::get_polygon(Archi_poly_collection& polygons)
{
    const Archi_3d_description& description = get_3d_description();
    // Without a loaded 3D model there is nothing to cut, and the caller's collection stays as it
    // was.
    if (!description.is_loaded())
        return false;
    return description.slice_polygons(Archi_plane(get_begin(), get_end(), 2), polygons, 0.0);
}

// Differs from get_polygon in the cutting plane, which stands on the centre line instead of the
// reference line.
bool Archi_wall::get_centre_section(Archi_poly_collection& polygons, bool core)
{
    Archi_segment line;
    if (!get_centre_line(line, core))
        return false;
    const Archi_3d_description& description = get_3d_description();
    if (!description.is_loaded())
        return false;
    return description.slice_polygons(Archi_plane(line.start(), line.end(), 2), polygons, 0.0);
}

// Cuts along the reference line as get_polygon does, but collects the result through
// slice_regions.
bool Archi_wall::get_section_regions(Archi_poly_collection& polygons)
{
    Archi_segment line;
    get_segment(line);
    const Archi_3d_description& description = get_3d_description();
    if (!description.is_loaded())
        return false;
    return description.slice_regions(Archi_plane(line.start(), line.end(), 2), polygons, 0.0);
}

// Works on a temporary copy, so this wall keeps its own flags and layer; the guard removes the
// copy on each return. Only the first polygon of the section is handed over, and out is left alone
// on failure.
bool Archi_wall::get_profile(Archi_polygon& out)
{
    temporary_wall copy(duplicate(true));
    if (!copy)
        return false;
    copy->set_opening_flag_1(0);
    copy->set_opening_flag_2(0);
    copy->set_layer(static_cast<std::int16_t>(1));
    copy->create(project().get_plan(0, false));
    Archi_poly_collection section;
    if (!copy->get_polygon(section) || section.count() == 0)
        return false;
    out = section.polygon(0);
    return true;
}

// Gives the temporary wall one face on the centre plane, marks that face with a material of its
// own, and reads it back from the 3D model. The faces found by that material are joined body by
// body and unrolled.
Archi_poly_collection Archi_wall::centre_plan(bool core, bool clear_opening_flags)
{
    Archi_poly_collection result;
    // The copy is under its guard before anything below can throw, so a missing composite, fill or
    // material does not leave it in the project.
    temporary_wall temp(duplicate(false));
    Archi_point cv;
    centre_vector(cv, core);
    Archi_point s;
    get_side_normal(s);
    s = s.unit_vector();
    if (!temp)
        return result;

    Archi_specification& specification = *project().get_specification();
    const std::int16_t fill = first_index(specification, HOST_ATTR_FILL);
    if (fill == 0)
        throw Archi_exception("", std::string("This process requires ArchiCAD to contain at ") +
                                      "least one fill attribute.  Error reported by " +
                                      "Archi_wall::centre_plan.");
    // Two different materials are needed: m1 marks the wanted face and m2 goes on the others,
    // which is how the loop over the faces tells them apart.
    const std::int16_t m1 = first_index(specification, HOST_ATTR_MATERIAL);
    const std::int16_t m2 = m1 != 0 ? next_index(specification) : 0;
    if (m1 == 0 || m2 == 0)
        throw Archi_exception("", std::string("This process requires ArchiCAD to contain at ") +
                                      "least two material attributes.  Error reported " +
                                      "by Archi_wall::centre_plan.");
    temp->set_fill_index(fill);

    // One face of the temporary wall on the centre plane, carrying m1.
    const double t = record.thickness, o = record.offset, length = cv.length();
    const std::int32_t k = record.reference_line_position;
    const bool centred = k == 1 || k == 3;
    std::int16_t materials[3] = {m1, m2, m2};
    double n = 0.0;
    // The centre plane is the reference line itself, so a very thin wall is enough.
    if (cv == Archi_point(0, 0, 0))
    {
        n = 0.001;
        temp->set_offset(0.0);
    }
    else if (cv.unit_vector() == s)
    {
        n = centred ? 2 * length : o + length;
        materials[0] = m2;
        materials[1] = m1;
    }
    else if (centred)
        n = 2 * length;
    else
    {
        // The near face is brought onto the centre plane while the far one stays: thickness 0.3
        // and offset 0.2 put the centre at -0.05, so the offset becomes 0.05, n = 0.15, and the
        // wall runs from -0.05 to 0.1.
        temp->set_offset(length);
        n = t - o + length;
    }
    temp->set_thickness(n);
    temp->set_end_thickness(n);
    temp->set_material_1_index(materials[0]);
    temp->set_material_2_index(materials[1]);
    temp->set_material_3_index(materials[2]);
    temp->set_begin(get_begin());
    temp->set_end(get_end());
    if (clear_opening_flags)
    {
        temp->set_opening_flag_1(0);
        temp->set_opening_flag_2(0);
    }
    temp->set_layer(static_cast<std::int16_t>(1));
    temp->create(project().get_plan(0, false));
    // Copied, not held by reference, because the wall is removed on the next line and the bodies
    // are still read below.
    const Archi_3d_description description = temp->get_3d_description();
    temp->remove();

    const double story_level = project().get_story_list()->find_story(head.story).get_level();
    Archi_point origin = get_begin();
    // The base level counts from the story: 0.2 on a story at 3.0 gives 3.2, the height from which
    // the outline is unrolled.
    origin.set_z(record.base_level + story_level);
    for (const Archi_3d_body& body : description.get_bodies())
    {
        Archi_3d_polygon merged;
        bool matched = false;
        for (const auto& face : body.get_polygons())
        {
            if (face->get_material() != m1)
                continue;
            if (!matched)
            {
                merged = *face;
                matched = true;
                continue;
            }
            // The first marked face starts the outline and later ones are joined to it in turn; a
            // face that does not join leaves it unchanged.
            Archi_3d_polygon joined;
            if (merged.join(*face, joined))
                merged = joined;
        }
        Archi_polygon flat(false, 5);
        // A body with no marked face, or one that cannot be unfolded, adds nothing to the result.
        if (matched && merged.unfold(flat, origin))
        {
            flat.remove_collinear_points();
            result.add(flat);
        }
    }
    return result;
}
} // namespace Archi_frame
