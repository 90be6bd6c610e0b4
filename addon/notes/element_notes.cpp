/*
 * Collects the notes that apply to an element by reading user data from the host and resolving it
 * against the project's notes. For a placed element, indices_of takes the indices from the
 * wrapper, consulted_attributes turns them into an ordered list of attributes, and the notes of
 * those are added before the element's own. A section element is first exchanged for its
 * floor-plan parent, with the plan database current meanwhile. The list's extra-byte flag is
 * shared state that each read overwrites, so the element's own data must be read last.
 */
#include "addon/notes/element_notes.h"

#include <cstring>

#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "framework/core/addon_application.h"
#include "framework/core/host_binding.h"
#include "framework/core/project_context.h"
#include "framework/elements/archi_beam.h"
#include "framework/elements/archi_column.h"
#include "framework/elements/archi_roof.h"
#include "framework/elements/archi_section_element.h"
#include "framework/elements/archi_slab.h"
#include "framework/elements/archi_wall.h"
#include "framework/library/archi_object.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_element.h"
#include "host/api_attributes.h"
#include "host/api_elements.h"

using Archi_frame::host;

namespace element_notes
{
// A user-data record's handle, freed with the record.
struct fetched_user_data
{
    host_user_data data{};
    fetched_user_data() = default;
    // Copying is barred because two copies would free the same handle.
    fetched_user_data(const fetched_user_data&) = delete;
    fetched_user_data& operator=(const fetched_user_data&) = delete;
    ~fetched_user_data()
    {
        if (data.data != nullptr)
            BMKillHandle(&data.data);
    }
};

namespace
{
constexpr std::int32_t wall = 1, column = 2, beam = 3, object = 6, slab = 8, roof = 9, hatch = 18;
constexpr std::int32_t first_line_kind = 19, last_line_kind = 22; // lines, polylines, arcs, circles
} // namespace

std::int32_t source_of_attribute(std::int32_t attribute_type)
{
    switch (attribute_type)
    {
    case line_type_attribute:
        return note_record::source_line_type;
    case fill_attribute:
        return note_record::source_fill;
    case composite_attribute:
        return note_record::source_composite;
    case material_attribute:
        return note_record::source_material;
    case profile_attribute:
        return note_record::source_profile;
    default:
        return note_record::source_element;
    }
}

std::vector<attribute_ref> consulted_attributes(const attribute_indices& e)
{
    std::vector<attribute_ref> refs;
    const std::int32_t type = e.type_id;
    // For these types a negative fill index selects a composite: -7 consults composite 7. Zero or
    // a positive index adds no fill here, since plain fills count just for hatches.
    if ((type == wall || type == slab || type == roof) && e.fill_index < 0)
        refs.push_back({composite_attribute, -e.fill_index});
    else if (type == hatch)
        refs.push_back({fill_attribute, e.fill_index});
    else if (type >= first_line_kind && type <= last_line_kind)
        refs.push_back({line_type_attribute, e.line_type_index});

    // Tested apart from the composite, so a wall with both a negative fill index and a profile
    // consults both.
    if ((type == wall || type == column || type == beam) && e.profile_index > 0)
        refs.push_back({profile_attribute, e.profile_index});

    // Which of the record's materials count, by their place in the record.
    std::vector<std::size_t> places;
    switch (type)
    {
    case wall:
        places = {0, 1};
        break;
    case column:
    case object:
        places = {0};
        break;
    case beam:
        // Places count from 0, so a beam consults its second, fourth, first and third material;
        // the fifth is left out. With materials 5, 0, 7, 9, 4 the references are 9, 5, 7.
        places = {1, 3, 0, 2};
        break;
    case slab:
    case roof:
        places = {0, 2};
        break;
    default:
        break;
    }
    // The size test is needed because the number of materials depends on the wrapper class: an
    // object supplies one, an unmatched class none. A material used at two places is listed twice.
    for (std::size_t place : places)
        if (place < e.materials.size() && e.materials[place] > 0)
            refs.push_back({material_attribute, e.materials[place]});
    return refs;
}

void add_own_notes(notes_list& list, const host_element_head& head, notes_list* project_notes)
{
    // The flag must come from the element's own data: one left from an attribute's data (an
    // attribute without notes carries just that byte) would make the caller act on it.
    list.set_extra_byte(false);
    fetched_user_data fetched;
    if (host().host_element_get_user_data(&head, &fetched.data, 0) != NoError)
        return;
    // The extra byte is detected and cut from the handle even when there are no project notes;
    // just the lookup of entries is skipped then.
    notes_list::add_attached_notes(list, fetched.data.data, fetched.data.version, project_notes,
                                   note_record::source_element);
    if (!list.has_extra_byte())
        return;
    // Stored back as it was read (version, sign and flags), less the stray byte: its entries keep
    // their width and the record its meaning.
    host_user_data shortened = fetched.data;
    // The result is ignored: if the host refuses the store, the notes already added stay in the
    // list and the flag stays set.
    host().host_element_set_user_data(&head, &shortened);
}
void add_attribute_notes(notes_list& list, const attribute_ref& attribute, notes_list* project_notes)
{
    host_attribute_head head{};
    head.type_id = attribute.type;
    head.index = static_cast<std::int16_t>(attribute.index);
    fetched_user_data fetched;
    if (host().host_attribute_get_user_data(&head, &fetched.data) != NoError)
        return;
    // This may set the list's extra-byte flag and shorten the fetched handle, but nothing is
    // written back, so the attribute keeps its byte.
    notes_list::add_attached_notes(list, fetched.data.data, fetched.data.version, project_notes,
                                   source_of_attribute(attribute.type));
}

void add_element_attribute_notes(notes_list& list, Archi_frame::Archi_element& element,
                                 notes_list* project_notes)
{
    for (const attribute_ref& attribute : consulted_attributes(indices_of(element)))
        add_attribute_notes(list, attribute, project_notes);
}

attribute_indices indices_of(Archi_frame::Archi_element& element)
{
    attribute_indices e;
    e.type_id = element.get_type_id();
    e.fill_index = element.get_fill_index(0);
    e.line_type_index = element.get_line_type_index();
    // Each class keeps its materials in its own record, in record order.
    if (const auto* object_element = dynamic_cast<const Archi_frame::Archi_object*>(&element))
        e.materials = {object_element->object_record().material};
    else if (const auto* wall_element = dynamic_cast<const Archi_frame::Archi_wall*>(&element))
    {
        const host_wall_record& r = wall_element->get_record();
        e.materials = {r.material_1, r.material_2, r.material_3};
        e.profile_index = r.profile;
    }
    else if (const auto* column_element = dynamic_cast<const Archi_frame::Archi_column*>(&element))
    {
        e.materials = {column_element->get_record().material};
        e.profile_index = column_element->get_record().profile;
    }
    else if (const auto* beam_element = dynamic_cast<const Archi_frame::Archi_beam*>(&element))
    {
        const host_beam_record& r = beam_element->get_record();
        e.materials = {r.material_1, r.material_2, r.material_3, r.material_4, r.material_5};
        e.profile_index = r.profile;
    }
    else if (const auto* slab_element = dynamic_cast<const Archi_frame::Archi_slab*>(&element))
    {
        const host_slab_record& r = slab_element->get_record();
        e.materials = {r.material_1, r.material_2, r.material_3};
    }
    else if (const auto* roof_element = dynamic_cast<const Archi_frame::Archi_roof*>(&element))
    {
        const host_roof_record& r = roof_element->get_record();
        e.materials = {r.material_1, r.material_2, r.material_3};
    }
    return e;
}

std::unique_ptr<notes_list> notes_of_element(Archi_frame::Archi_element& element, std::int32_t sort_flag,
                                             notes_list* project_notes)
{
    auto list = std::make_unique<notes_list>(sort_flag);
    // Leaves before the database is switched or the element's data could be rewritten.
    if (project_notes == nullptr)
        return list;
    if (auto* section = dynamic_cast<Archi_frame::Archi_section_element*>(&element))
    {
        // The notes of the floor-plan element the section element was cut from, read in the plan;
        // the database that was current is current again afterwards.
        Archi_frame::Archi_plan* plan = Archi_frame::the_application().get_project(0)->get_plan(0, false);
        // Returning here skips the restore, which is set up below for a switch that succeeded.
        if (!plan->switch_to_plan_database())
            return list;
        // Declared before `parent`, so it is destroyed after it: the parent element is released
        // while the plan database is still current, and the restore also happens when an exception
        // passes through.
        struct back_again
        {
            Archi_frame::Archi_plan* plan;
            ~back_again() { plan->restore_database(); }
        } restore{plan};
        std::unique_ptr<Archi_frame::Archi_element> parent(
            plan->make_element_by_guid(section->get_parent_guid(), section->get_parent_type()));
        // The recursion reads the parent's attributes and own data, and it may store that data
        // back shortened, so it has to finish before the database is restored. A parent that
        // cannot be made leaves the list empty.
        if (parent != nullptr)
            list = notes_of_element(*parent, sort_flag, project_notes);
        return list;
    }
    // In the opposite order an attribute's data would overwrite the flag that add_own_notes leaves
    // for the caller.
    add_element_attribute_notes(*list, element, project_notes);
    add_own_notes(*list, element.get_head(), project_notes);
    list->reset_cursor();
    return list;
}
} // namespace element_notes

// Reads just the element's own user data, without its attributes, and unlike add_own_notes does
// not store the data back when they hold the extra byte. An all-zero GUID, missing project notes
// or a failed read leave the list empty.
notes_list::notes_list(const host_guid& element, std::int32_t sort_flag, notes_list* project_notes)
    : notes_list(sort_flag)
{
    const host_guid null_guid{};
    if (std::memcmp(&element, &null_guid, sizeof element) == 0 || project_notes == nullptr)
        return;
    host_element_head head{};
    // The other head fields stay zero, so the element is identified by its GUID alone, and the
    // call below passes by_guid_only where add_own_notes passes 0.
    head.guid = element;
    element_notes::fetched_user_data fetched;
    constexpr std::int32_t by_guid_only = 0x10000000;
    if (host().host_element_get_user_data(&head, &fetched.data, by_guid_only) == NoError)
        add_attached_notes(*this, fetched.data.data, fetched.data.version, project_notes,
                           note_record::source_element);
    reset_cursor();
}
