/*
 * Wraps a mesh whose shape lies in two memo parts, the level lines and the contour, which are read
 * and written together and in that order. Pens, fill, materials and line type live in the record;
 * the setters here pass field addresses to the shared helpers, either one field at a time or all
 * the pens at once. Fill and composite calls share one record field. The fill's attribute is
 * resolved through the spec cache of the project.
 */
#include "framework/elements/archi_mesh.h"

#include <new>

#include "framework/core/addon_application.h"
#include "framework/core/project_context.h"
#include "framework/library/archi_spec_cache.h"

namespace Archi_frame
{
Archi_mesh::Archi_mesh() : Archi_polygon_element(HOST_TYPE_MESH, true) {}

Archi_mesh::Archi_mesh(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_polygon_element(record, drawing, neig)
{
}

Archi_mesh::~Archi_mesh() = default;

Archi_element* Archi_mesh::make_from_host(const host_element& record, Archi_drawing* drawing,
                                          const host_neig* neig)
{
    return new (std::nothrow) Archi_mesh(record, drawing, neig);
}

Archi_mesh* Archi_mesh::from_element(Archi_element* element)
{
    // Gives null for a null pointer or for an element of another kind; ownership stays with the
    // caller.
    return dynamic_cast<Archi_mesh*>(element);
}

void register_mesh_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_MESH] = &Archi_mesh::make_from_host;
}

// ---- element operations

Archi_attribute* Archi_mesh::get_fill_attribute(std::int32_t)
{
    project_context* project = the_application().get_project(0);
    if (project == nullptr || project->get_spec_cache() == nullptr)
        return nullptr;
    // Always a fill: the 16 bits of the field as the host's unsigned attribute index.
    return project->get_spec_cache()->cached_attribute(record.fill, HOST_ATTR_FILL);
}

std::int16_t Archi_mesh::get_fill_index(std::int32_t)
{
    // The raw signed field. The same 16 bits can look different in get_fill_attribute: -1 here is
    // index 65535 there.
    return record.fill;
}

// ---- attributes

bool Archi_mesh::uses_pen(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.pen_1, record.pen_2, record.pen_3, record.pen_4, record.pen_5});
}

bool Archi_mesh::uses_fill(const Archi_attribute* attribute)
{
    return uses_fields(attribute, {record.fill});
}

bool Archi_mesh::uses_composite(const Archi_attribute* attribute)
{
    // The same field and the same comparison as uses_fill, so both give the same answer for one
    // attribute.
    return uses_fields(attribute, {record.fill});
}

void Archi_mesh::set_pen(const Archi_attribute* attribute)
{
    // Overwrites all five pens with one attribute; the numbered setters below leave the other four
    // as they are.
    set_fields(attribute, {&record.pen_1, &record.pen_2, &record.pen_3, &record.pen_4, &record.pen_5});
}

void Archi_mesh::set_fill(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::fill);
}

void Archi_mesh::set_composite(const Archi_attribute* attribute)
{
    // Shares its field with set_fill, so whichever of the two is called last decides what the mesh
    // holds.
    set_field(attribute, &host_mesh_record::fill);
}

void Archi_mesh::set_material_1(const Archi_attribute* attribute)
{
    // Touches one material only, whereas the inherited set_material writes all three.
    set_field(attribute, &host_mesh_record::material_1);
}

void Archi_mesh::set_material_2(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::material_2);
}

void Archi_mesh::set_material_3(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::material_3);
}

void Archi_mesh::set_fill_1(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::fill);
}

void Archi_mesh::set_composite_1(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::fill);
}

void Archi_mesh::set_line_type_1(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::line_type);
}

void Archi_mesh::set_pen_1(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::pen_1);
}

void Archi_mesh::set_pen_2(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::pen_2);
}

void Archi_mesh::set_pen_3(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::pen_3);
}

void Archi_mesh::set_pen_4(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::pen_4);
}

void Archi_mesh::set_pen_5(const Archi_attribute* attribute)
{
    set_field(attribute, &host_mesh_record::pen_5);
}

// ---- memo: the level lines first; the contour takes its heights from them

bool Archi_mesh::memo_defaults()
{
    // Only the level lines are asked; the state of the contour plays no part in this answer.
    return level_lines_valid();
}

bool Archi_mesh::read_memo_parts(const host_element_memo& memo)
{
    // A failure here ends the read before the contour is tried, since the contour is built with
    // the level counts in record.levels.
    if (!Archi_mesh_memo::read_from_host_memo(record.levels, memo))
        return false;
    return Archi_polygon_memo::read_from_mesh_memo(record.levels, record.polygon, memo);
}

bool Archi_mesh::write_memo_parts(host_element_memo& memo)
{
    // The two parts succeed or fail as one answer. If the contour fails after this step, the memo
    // keeps what the level lines put into it, as nothing is undone here.
    if (!Archi_mesh_memo::write_to_host_memo(record.levels, memo))
        return false;
    return Archi_polygon_memo::write_to_host_memo(record.polygon, memo, true, true);
}
} // namespace Archi_frame
