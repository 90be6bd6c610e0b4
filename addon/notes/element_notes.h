#pragma once
// The notes that apply to a placed element: those attached to the attributes it uses (composite,
// fill, line type, profile, materials; each with its attachment source) and those in its own user
// data. The element wrappers supply the attribute indices; this file decides which attributes
// count and in what order, and reads and tidies the element's own data.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/api.h"

class notes_list;
namespace Archi_frame
{
class Archi_element;
}

namespace element_notes
{
// Attribute types that carry notes.
constexpr std::int32_t line_type_attribute = 3;
constexpr std::int32_t fill_attribute = 4;
constexpr std::int32_t composite_attribute = 5;
constexpr std::int32_t material_attribute = 6;
constexpr std::int32_t profile_attribute = 11;

// The attachment source of notes reached through an attribute of this type (0 for other types).
std::int32_t source_of_attribute(std::int32_t attribute_type);

// The attribute indices of an element, as its wrapper reads them from its record.
struct attribute_indices
{
    std::int32_t type_id = 0;
    std::int16_t fill_index = 0; // walls, slabs, roofs: negative for the composite of that index
    std::int16_t line_type_index = 0;
    std::int16_t profile_index = 0;
    std::vector<std::int16_t> materials; // in record order
};

struct attribute_ref
{
    std::int32_t type;
    std::int32_t index;
    bool operator==(const attribute_ref&) const = default;
};

// The attributes whose notes apply to the element, in the order they are consulted: composite,
// fill or line type; profile; materials.
std::vector<attribute_ref> consulted_attributes(const attribute_indices& element);

// Adds the notes in the element's own user data (source 0). The list's extra-byte flag then tells
// whether that data, and only that data, held the extra byte; when it did, the data are stored
// back without it, with the version, flags and sign they were read with. Data that cannot be read
// add nothing.
void add_own_notes(notes_list& list, const host_element_head& head, notes_list* project_notes);

// Adds the notes attached to one attribute, with the attachment source of its type; an attribute
// whose data cannot be read adds nothing.
void add_attribute_notes(notes_list& list, const attribute_ref& attribute, notes_list* project_notes);

// Adds the notes attached to the attributes the placed element uses, in the order they are
// consulted, each with the attachment source of its attribute type.
void add_element_attribute_notes(notes_list& list, Archi_frame::Archi_element& element,
                                 notes_list* project_notes);

// The attribute indices the element's wrapper holds (fill or composite, line type, profile,
// materials); a wrapper of no class that keeps them gives only its type.
attribute_indices indices_of(Archi_frame::Archi_element& element);

// The notes that apply to the placed element: those of the attributes it uses, then its own
// (whose stray extra byte is removed from the element). A section element contributes the notes of
// the floor-plan element it was cut from. Empty without project notes. The cursor is at the start.
std::unique_ptr<notes_list> notes_of_element(Archi_frame::Archi_element& element, std::int32_t sort_flag,
                                             notes_list* project_notes);
} // namespace element_notes
