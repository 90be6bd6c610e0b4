/*
 * Keeps the head of a host element in memory, with an optional neighbour record, a pointer to a
 * drawing and a modified flag, and supplies default answers to attribute and geometry queries.
 * Attribute calls are routed by the attribute's type to one method per kind; the layer methods
 * work on the head, while the other kinds answer false or do nothing. Setting a layer changes the
 * head and raises the flag but does not write to the host. The selection test, by contrast, asks
 * the host afresh on each call.
 */
#include "framework/model/archi_element.h"
#include "framework/core/host_requests.h"

#include <cstring>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/core/memory_stream.h"
#include "host/api_elements.h"

namespace Archi_frame
{
namespace
{
// A guid whose bytes are all zero stands for no guid; clear_host_identity writes that value and
// is_in_group tests for it.
bool null_guid(const host_guid& guid)
{
    static const host_guid none{};
    return std::memcmp(&guid, &none, sizeof guid) == 0;
}

bool same_guid(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

std::int32_t neig_id_of_type(std::int32_t type_id)
{
    return host_neig_id_of_type(type_id);
}

std::int32_t element_type_of_neig_id(std::int32_t neig_id)
{
    // The neighbour id is the first field of a neighbour record, which is what the host reads.
    host_neig neig{};
    neig.neig_id = neig_id;
    std::int32_t type_id = 0;
    // Zero doubles as the failure answer, so callers cannot tell a failed lookup from type 0.
    if (host_request::element_type_of(neig, type_id) != NoError)
        return 0;
    return type_id;
}

// ---- element_user_data

element_user_data::element_user_data(std::int16_t version)
{
    record.version = version;
    record.platform_sign = 0x5757;
}

// Resizes the handle already held or allocates a first one, then copies size bytes into it. A
// negative size is refused. A null source only sizes the handle, and a size of 0 still asks for
// one but copies nothing.
bool element_user_data::set_data(GSConstHandle source, std::int64_t size)
{
    if (size < 0)
        return false;
    GSHandle handle = record.data != nullptr ? BMReallocHandle(record.data, size, 0, 0)
                                             : BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    // The field is assigned only once the handle is known to be non-null, so a failed allocation
    // does not overwrite it with null.
    record.data = handle;
    if (size > 0 && source != nullptr)
        BNCopyMemory(*handle, *source, size);
    return true;
}

bool element_user_data::set_data_from_stream(const memory_stream& stream)
{
    return set_data(stream.get_data(), stream.get_size());
}

// ---- construction and copying

Archi_element::Archi_element() = default;

// The neighbour record is copied, so the element owns its own and the caller may drop the one it
// passed. The drawing is kept as a plain pointer and is not deleted with the element, so it must
// outlive any use made of it through owner.
Archi_element::Archi_element(const host_element& record, Archi_drawing* drawing, const host_neig* given)
    : neig(given != nullptr ? std::make_unique<host_neig>(*given) : nullptr), head(record.head),
      owner(drawing), modified(false)
{
}

Archi_element::Archi_element(std::int32_t type_id)
{
    head.type_id = type_id;
}

// The neighbour record is duplicated because a unique_ptr cannot be shared; the copy refers to the
// same drawing and inherits the modified flag.
Archi_element::Archi_element(const Archi_element& other)
    : neig(other.neig ? std::make_unique<host_neig>(*other.neig) : nullptr), head(other.head),
      owner(other.owner), modified(other.modified)
{
}

Archi_element& Archi_element::operator=(const Archi_element& other)
{
    if (this == &other)
        return *this;
    head = other.head;
    neig = other.neig ? std::make_unique<host_neig>(*other.neig) : nullptr;
    modified = other.modified;
    owner = other.owner;
    return *this;
}

Archi_element::~Archi_element() = default;

// ---- default answers

bool Archi_element::uses_attribute(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return false;
    // The numbers here must stay in step with the switch in set_attribute, or an element could be
    // asked about one kind and changed in another. An unlisted type counts as not used.
    switch (attribute_type(attribute))
    {
    case 1:
        return uses_pen(attribute);
    case 2:
        return uses_layer(attribute);
    case 3:
        return uses_line_type(attribute);
    case 4:
        return uses_fill(attribute);
    case 5:
        return uses_composite(attribute);
    case 6:
        return uses_material(attribute);
    case 7:
        return uses_city(attribute);
    case 8:
        return uses_layer_combination(attribute);
    case 9:
        return uses_zone_category(attribute);
    case 10:
        return uses_font(attribute);
    default:
        return false;
    }
}

void Archi_element::set_attribute(const Archi_attribute* attribute)
{
    if (attribute == nullptr)
        return;
    // With an attribute of type 2 whose signed index is 5, set_layer stores 5 in head.layer and
    // raises the modified flag, after which uses_layer answers true for that attribute. An
    // unlisted type changes nothing.
    switch (attribute_type(attribute))
    {
    case 1:
        set_pen(attribute);
        break;
    case 2:
        set_layer(attribute);
        break;
    case 3:
        set_line_type(attribute);
        break;
    case 4:
        set_fill(attribute);
        break;
    case 5:
        set_composite(attribute);
        break;
    case 6:
        set_material(attribute);
        break;
    case 7:
        set_city(attribute);
        break;
    case 8:
        set_layer_combination(attribute);
        break;
    case 9:
        set_zone_category(attribute);
        break;
    case 10:
        set_font(attribute);
        break;
    default:
        break;
    }
}

void Archi_element::set_modified()
{
    modified = true;
}

Archi_attribute* Archi_element::get_fill_attribute(std::int32_t)
{
    return nullptr;
}
std::int16_t Archi_element::get_fill_index(std::int32_t)
{
    return 0;
}
std::int16_t Archi_element::get_line_type_index()
{
    return 0;
}
// This getter and the ones after it that return false leave their reference argument unwritten, so
// a caller must test the result before using the value.
bool Archi_element::get_polygon(Archi_poly_collection&)
{
    return false;
}
bool Archi_element::get_extra_value(double&)
{
    return false;
}
bool Archi_element::get_length(double&)
{
    return false;
}
bool Archi_element::get_width(double&)
{
    return false;
}
bool Archi_element::get_height(double&)
{
    return false;
}
bool Archi_element::get_outline(Archi_rect&)
{
    return false;
}
bool Archi_element::get_centre(Archi_point&)
{
    return false;
}
std::string Archi_element::get_short_string()
{
    return "";
}
void Archi_element::set_short_string(const std::string&) {}
void* Archi_element::reserved()
{
    return nullptr;
}
Archi_hatch_cutter* Archi_element::make_cutter()
{
    return nullptr;
}
void Archi_element::assign_layer(const Archi_attribute* attribute)
{
    set_layer(attribute);
}
bool Archi_element::uses_zone_category(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_pen(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_material(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_line_type(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_layer_combination(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_font(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_fill(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_composite(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_city(const Archi_attribute*)
{
    return false;
}
bool Archi_element::uses_layer(const Archi_attribute* attribute)
{
    // The comparison uses signed_index because set_layer stores the layer in that same form.
    return attribute != nullptr && head.layer == signed_index(attribute);
}
void Archi_element::set_zone_category(const Archi_attribute*) {}
void Archi_element::set_pen(const Archi_attribute*) {}
void Archi_element::set_material(const Archi_attribute*) {}
void Archi_element::set_line_type(const Archi_attribute*) {}
void Archi_element::set_layer_combination(const Archi_attribute*) {}
void Archi_element::set_font(const Archi_attribute*) {}
void Archi_element::set_fill(const Archi_attribute*) {}
void Archi_element::set_composite(const Archi_attribute*) {}
void Archi_element::set_city(const Archi_attribute*) {}
void Archi_element::set_layer(const Archi_attribute* attribute)
{
    // A null attribute leaves both the layer and the modified flag as they were.
    if (attribute == nullptr)
        return;
    head.layer = signed_index(attribute);
    set_modified();
}

// ---- accessors

bool Archi_element::is_type_named(const std::string& name) const
{
    return is_type(element_type_id_from_name(name));
}

void Archi_element::get_type_name(std::string& out) const
{
    out = element_type_name(head.type_id);
}

// Stores the index without a range check, and raises the flag even when the layer is already the
// same.
void Archi_element::set_layer(std::int16_t index)
{
    head.layer = index;
    set_modified();
}

// Type, layer and group guids stay in the head; only what ties it to one particular host element
// is removed.
void Archi_element::clear_host_identity()
{
    head.index = 0;
    head.guid = host_guid{};
}

// A stored neighbour record takes precedence, and without one a record is built from the head. An
// element with neither a stored record nor a type yields an empty record.
void Archi_element::get_neig(host_neig& out) const
{
    out = host_neig{};
    if (neig)
    {
        out = *neig;
        // The guid is taken from the head even here, so a record stored earlier cannot bring back
        // an identity that the head no longer has.
        out.guid = head.guid;
    }
    else if (head.type_id != 0)
    {
        out.neig_id = neig_id_of_type(head.type_id);
        out.guid = head.guid;
        out.in_index = 1;
        out.reserved = 0;
    }
}

// Loads on first use, so elements never asked for their 3D description do not pay for it. The
// index and type in the head must be valid by then. The reference points into this element and
// ends with it.
Archi_3d_description& Archi_element::get_3d_description()
{
    if (!description_3d.is_loaded())
        description_3d.load(head.index, head.type_id);
    return description_3d;
}

// The order matters: a set group_guid2 counts even while groups are suspended, whereas group_guid
// is looked at only when they are not.
bool Archi_element::is_in_group() const
{
    if (!null_guid(head.group_guid2))
        return true;
    if (application().groups_suspended())
        return false;
    return !null_guid(head.group_guid);
}

bool Archi_element::is_selected() const
{
    host_selection_info info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = host().host_selection_get(&info, &neigs);
    bool found = false;
    // A type_id of 0 in the info is treated as an empty selection, so the handle is not walked.
    if (err == NoError && info.type_id != 0 && neigs != nullptr)
    {
        // Walk no further than the handle holds, whatever the info says.
        const std::int64_t count = BMGetHandleSize(neigs) / static_cast<std::int64_t>(sizeof(host_neig));
        // The handle is locked because the loop reads through *neigs while also making host calls,
        // and an unlocked block could move in between.
        BMModifyHandleState(neigs, BM_HANDLE_LOCKED);
        for (std::int64_t i = 0; i < count && !found; ++i)
        {
            host_neig n{};
            std::memcpy(&n, *neigs + i * static_cast<std::int64_t>(sizeof n), sizeof n);
            // Both type and guid have to match; a neighbour whose type lookup fails yields 0 and
            // so cannot match an element of a real type.
            found = element_type_of_neig_id(n.neig_id) == head.type_id && same_guid(n.guid, head.guid);
        }
        BMModifyHandleState(neigs, BM_HANDLE_UNLOCKED);
    }
    // Both handles belong to this call once the host returns. They are freed outside the success
    // branch, so a failed or empty selection does not leak them.
    if (neigs != nullptr)
        BMKillHandle(&neigs);
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    return found;
}
} // namespace Archi_frame
