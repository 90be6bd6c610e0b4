// The host steps every element wrapper shares: writes through the owner drawing, reads, Teamwork,
// user data, observers, locks, the active transformation and the components listing.
#include <cstring>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/core/host_requests.h"
#include "framework/core/task_event.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_element.h"

namespace Archi_frame
{
namespace
{
// Compares the raw bytes of the two GUIDs, so no field of the structure has to be known here.
bool same_guid(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Host text fields are fixed arrays. The bound keeps a field with no terminating zero from being
// read past its end.
std::string text_of(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}
} // namespace

// A drawing passed in wins for this call, but it becomes the owner only when there was none. With
// owner A and argument B the step runs on B and the owner stays A; with no owner, B is used and
// remembered. The result is null when both are missing, which callers must test.
Archi_drawing* Archi_element::resolve_owner(Archi_drawing* drawing)
{
    if (drawing == nullptr)
        return owner;
    if (owner == nullptr)
        owner = drawing;
    return drawing;
}

// Writes through the owner only, so a wrapper without one must first go through a step that takes
// a drawing. A nonzero index leads to a parameter change and index 0 to a creation; arcs and
// circles are sent to creation whatever their index is.
bool Archi_element::write_to_host(host_element& record, const host_element* templ, host_element_memo* memo)
{
    if (owner == nullptr)
        return false;
    record.head = head;
    // The flag comes from the wrapper's head and is not derived from the memo argument here. A
    // caller must therefore set head.has_memo before the call, and a head that promises a memo is
    // refused when none is given.
    if (record.head.has_memo != 0 && memo == nullptr)
        return false;
    // Without a separate template the record serves as its own, so the change step gets a valid
    // pointer.
    if (templ == nullptr)
        templ = &record;
    bool done = false;
    if (head.index != 0 && head.type_id != HOST_TYPE_ARC && head.type_id != HOST_TYPE_CIRCLE)
        done = owner->change_parameters(record, templ, memo, nullptr);
    else
        done = owner->create_element(record, memo);
    // Takes back what the step left in the head, so that an index or GUID filled in during
    // creation reaches the wrapper and the next write becomes a change.
    head = record.head;
    modified = false;
    return done;
}

bool Archi_element::create_in_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing)
{
    return send_to_host(record, memo, drawing, &Archi_drawing::create_element);
}

bool Archi_element::change_in_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing)
{
    return send_to_host(record, memo, drawing, &Archi_drawing::change_element);
}

// The step is a pointer to a member of the drawing, which lets creation and change differ in that
// one call only. The wrapper's head overwrites the one in the record, so callers need to fill in
// just the type-specific part.
bool Archi_element::send_to_host(host_element& record, host_element_memo* memo, Archi_drawing* drawing,
                                 bool (Archi_drawing::*step)(host_element&, host_element_memo*))
{
    Archi_drawing* target = resolve_owner(drawing);
    if (target == nullptr)
        return false;
    record.head = head;
    // The flag is derived from the pointer, so the record and the memo argument cannot disagree,
    // whatever the wrapper's head said before.
    record.head.has_memo = memo != nullptr ? 1 : 0;
    const bool done = (target->*step)(record, memo);
    head = record.head;
    modified = false;
    return done;
}

// Follows the same order as send_to_host but stands apart, because its step takes two more pairs
// of element and memo. Only the main record gets the wrapper's head; the sub-elements are passed
// on as the caller prepared them.
bool Archi_element::create_in_host_ext(host_element& record, host_element_memo* memo, Archi_drawing* drawing,
                                       host_element* first_sub, host_element_memo* first_memo,
                                       host_element* second_sub, host_element_memo* second_memo)
{
    Archi_drawing* target = resolve_owner(drawing);
    if (target == nullptr)
        return false;
    record.head = head;
    record.head.has_memo = memo != nullptr ? 1 : 0;
    const bool done =
        target->create_element_ext(record, memo, first_sub, first_memo, second_sub, second_memo);
    head = record.head;
    modified = false;
    return done;
}

bool Archi_element::store_as_default(host_element& record, host_element_memo* memo, Archi_drawing* drawing)
{
    Archi_drawing* target = resolve_owner(drawing);
    if (target == nullptr)
        return false;
    record.head = head;
    record.head.has_memo = memo != nullptr ? 1 : 0;
    // The head is not copied back: storing defaults leaves the wrapper's index, GUID and modified
    // flag as they were.
    return target->change_defaults(record, memo);
}

// An element with index 0 counts as already removed, so removing twice succeeds. When the drawing
// refuses, the identity is kept and the call can be repeated.
bool Archi_element::remove()
{
    if (head.index == 0)
        return true;
    if (owner == nullptr)
        return false;
    if (!owner->delete_element(head))
        return false;
    // With the index and GUID cleared, the wrapper describes a new element again, and a later
    // write_to_host creates it instead of changing it.
    head.index = 0;
    head.guid = host_guid{};
    return true;
}

// The record is wiped first, so its index is 0 and the host has to find the element by its GUID.
// The wrapper's head stays as it was; a caller that wants the fresh one copies it, as
// Archi_label::reload does with set_head.
bool Archi_element::reload(host_element& record)
{
    record = host_element{};
    record.head.type_id = head.type_id;
    record.head.guid = head.guid;
    if (host().host_element_get(&record) != NoError)
        return false;
    modified = false;
    return true;
}

// Finds the current index from the GUID and takes nothing else from the record, so unsaved changes
// in the wrapper's head survive.
bool Archi_element::find_in_host()
{
    host_element record{};
    record.head.type_id = head.type_id;
    record.head.guid = head.guid;
    if (host().host_element_get(&record) != NoError)
        return false;
    head.index = record.head.index;
    return true;
}

// On success the wrapper's whole head is replaced by the default one, its layer and type included;
// on failure the head is left alone. The memo is fetched only because the call is given one, and
// it is disposed of on both paths.
bool Archi_element::load_defaults(host_element& record, std::int32_t type_id)
{
    record = host_element{};
    record.head.type_id = type_id;
    host_element_memo memo{};
    if (host().host_element_get_defaults(&record, &memo) == NoError)
    {
        host().host_element_memo_dispose(&memo);
        head = record.head;
        return true;
    }
    host().host_element_memo_dispose(&memo);
    return false;
}

// Asks for all memo parts. The caller owns what comes back and has to dispose of it.
bool Archi_element::get_memo(host_element_memo& memo) const
{
    return Archi_drawing::get_memo(head, memo, HOST_MEMO_ALL);
}

bool Archi_element::release()
{
    host_guid_list list;
    list.guids.push_back(head.guid);
    return host().host_teamwork_release_elements(&list) == NoError;
}

bool Archi_element::reserve(host_element_conflicts& conflicts)
{
    host_guid_list list;
    list.guids.push_back(head.guid);
    return host().host_teamwork_reserve_elements(&list, &conflicts) == NoError;
}

namespace
{
void lock_command(const host_element_head& of, bool lock)
{
    // The block is allocated cleared, so the fields other than type and index reach the request as
    // zero. The handle belongs to this function and is freed after the request.
    GSHandle handle = BMAllocateHandle(sizeof(host_element_head), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return;
    auto* h = reinterpret_cast<host_element_head*>(*handle);
    h->type_id = of.type_id;
    h->index = of.index;
    (void)host_request::lock_elements(handle, 1, lock); // locking is a courtesy: nothing depends on it
    BMKillHandle(&handle);
}
} // namespace

void Archi_element::lock() const
{
    lock_command(head, true);
}

void Archi_element::unlock() const
{
    lock_command(head, false);
}

bool Archi_element::set_user_data(const element_user_data& data) const
{
    return host().host_element_set_user_data(&head, &data.host_record()) == NoError;
}

bool Archi_element::get_user_data(element_user_data& data) const
{
    return host().host_element_get_user_data(&head, &data.host_record(), 0) == NoError;
}

bool Archi_element::clear_user_data() const
{
    return host().host_element_clear_user_data(&head) == NoError;
}

bool Archi_element::attach_observer(bool skip_when_observed) const
{
    // With the flag set, an element already in the host's observer list counts as success and is
    // not attached again.
    if (skip_when_observed && is_observed())
        return true;
    return host().host_element_observer_attach(&head, 0) == NoError;
}

bool Archi_element::detach_observer() const
{
    return host().host_element_observer_detach(&head, 0, 0) == NoError;
}

// Fetches the host's whole list of observed elements and searches it for this GUID, so the cost
// grows with the number of observed elements. A failed listing also gives false.
bool Archi_element::is_observed() const
{
    GSHandle heads = nullptr;
    std::int32_t count = 0;
    if (host().host_element_observer_list(&heads, &count) != NoError)
    {
        if (heads != nullptr)
            BMKillHandle(&heads);
        return false;
    }
    bool found = false;
    if (heads != nullptr)
    {
        // The count is trusted only as far as the handle holds heads.
        const std::int64_t held =
            BMGetHandleSize(heads) / static_cast<std::int64_t>(sizeof(host_element_head));
        // With a count of 5 and a handle that holds 3 heads, 3 are read.
        const std::int64_t n = count < held ? count : held;
        for (std::int64_t i = 0; i < n && !found; ++i)
        {
            host_element_head h{};
            // The head is copied out of the block, so nothing depends on how the block is aligned.
            std::memcpy(&h, *heads + i * static_cast<std::int64_t>(sizeof h), sizeof h);
            found = same_guid(h.guid, head.guid);
        }
        BMKillHandle(&heads);
    }
    return found;
}

// The host takes a handle to an array of neighbour records, so a block with a single record is
// built for the call and freed whatever the outcome.
bool Archi_element::edit(const host_edit_params& params) const
{
    GSHandle handle = BMAllocateHandle(sizeof(host_neig), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    host_neig n{};
    get_neig(n);
    std::memcpy(*handle, &n, sizeof n);
    const GSErrCode err = host().host_element_edit(handle, 1, &params);
    BMKillHandle(&handle);
    return err == NoError;
}

// Translates the operation the host is carrying out into edit parameters and applies it to this
// element. The host describes it by an origin and vectors, while the edit call takes points, so
// most cases add a vector to the origin. Event ids other than 4 return false before the host is
// asked.
bool Archi_element::apply_active_transformation(const element_event& event) const
{
    if (event.get_event_id() != 4)
        return false;
    host_edit_operation t{};
    host().host_notify_get_transformation(&t);
    host_edit_params e{};
    const double ox = t.origin[0];
    const double oy = t.origin[1];
    switch (t.type_id)
    {
    case host_fourcc("DRAG"):
        e.edit_type = t.type_id;
        // The begin point stays at zero, so the end point is itself the displacement: (3, 4) gives
        // a move from (0, 0) to (3, 4).
        e.end[0] = t.displacement[0];
        e.end[1] = t.displacement[1];
        e.end[2] = t.final_value;
        break;
    case host_fourcc("ROTZ"):
        e.edit_type = t.type_id;
        e.origin[0] = ox;
        e.origin[1] = oy;
        // The angle is given by two points around the origin, the first one unit along +x. With
        // origin (10, 5) and rotation (0, 1), begin is (11, 5) and end is (10, 6), a quarter turn.
        e.begin[0] = ox + 1.0;
        e.begin[1] = oy;
        e.end[0] = ox + t.rotation[0];
        e.end[1] = oy + t.rotation[1];
        break;
    case host_fourcc("MIRR"):
        e.edit_type = t.type_id;
        // Begin and end are two points on the mirror line: the origin and the origin moved by the
        // axis vector.
        e.begin[0] = ox;
        e.begin[1] = oy;
        e.end[0] = ox + t.axis[0];
        e.end[1] = oy + t.axis[1];
        break;
    case host_fourcc("ELEV"):
    case host_fourcc("VSTR"):
        e.edit_type = t.type_id;
        // Both vertical operations need just the z value; x and y stay zero.
        e.end[2] = t.final_value;
        break;
    case host_fourcc("STRE"):
        e.edit_type = t.type_id;
        e.end[0] = t.displacement[0];
        e.end[1] = t.displacement[1];
        break;
    case host_fourcc("PHST"):
    case host_fourcc("PDST"):
        e.edit_type = t.type_id;
        e.begin[0] = ox;
        e.begin[1] = oy;
        e.end[0] = ox + t.displacement[0];
        e.end[1] = oy + t.displacement[1];
        break;
    case host_fourcc("RSIZ"):
        e.edit_type = t.type_id;
        e.begin[0] = ox;
        e.begin[1] = oy;
        // The ratio is given as two distances from the origin, 1 and the ratio. With origin (10,
        // 5) and ratio 2.5, end is (11, 5) and third is (12.5, 5).
        e.end[0] = ox + 1.0;
        e.end[1] = oy;
        e.third[0] = ox + t.resize_ratio;
        e.third[1] = oy;
        break;
    default:
        break;
    }
    e.with_delete = 1;
    GSHandle handle = BMAllocateHandle(sizeof(host_neig), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    host_neig n{};
    get_neig(n);
    std::memcpy(*handle, &n, sizeof n);
    const GSErrCode err = host().host_element_edit(handle, 1, &e);
    if (err != NoError)
        host().host_report_write("Error in ACAPI_Element_Edit", 1);
    BMKillHandle(&handle);
    return err == NoError;
}

// Appends to the list without clearing it, so results of several elements can be gathered in one
// vector. The first failed lookup ends the loop with false, and entries added before it remain in
// the list.
bool Archi_element::list_components(std::vector<element_component_record>& list) const
{
    GSHandle refs = nullptr;
    std::int32_t count = 0;
    if (host().host_element_get_components(head.type_id, head.index, &refs, &count) != NoError)
    {
        if (refs != nullptr)
            BMKillHandle(&refs);
        return false;
    }
    bool ok = true;
    if (refs != nullptr)
    {
        const std::int64_t held =
            BMGetHandleSize(refs) / static_cast<std::int64_t>(sizeof(host_component_ref));
        const std::int64_t n = count < held ? count : held;
        for (std::int64_t i = 0; i < n && ok; ++i)
        {
            host_component_ref ref{};
            std::memcpy(&ref, *refs + i * static_cast<std::int64_t>(sizeof ref), sizeof ref);
            // References of this kind are passed over without a lookup and without failing the
            // listing.
            if (ref.kind == 1)
                continue;
            host_listing_record listing{};
            listing.listing_type = 3;
            listing.field_4 = ref.field_4;
            listing.field_8 = ref.field_8;
            // Kind 0 is found by the two key fields alone. Kind 2 also needs the library index and
            // this element's type and index.
            if (ref.kind == 0)
                ok = host().host_listdata_get(&listing) == NoError;
            else if (ref.kind == 2)
                ok = host().host_listdata_get_local(ref.library_index, head.type_id, head.index, &listing) ==
                     NoError;
            if (!ok)
                break;
            element_component_record c;
            c.element_type = head.type_id;
            c.element_guid = head.guid;
            c.list_item = listing.field_8;
            c.list_set = listing.field_4;
            c.text_1 = text_of(listing.text_1, sizeof listing.text_1);
            c.text_2 = text_of(listing.text_2, sizeof listing.text_2);
            c.text_3 = text_of(listing.text_3, sizeof listing.text_3);
            c.text_4 = text_of(listing.text_4, sizeof listing.text_4);
            c.text_5 = text_of(listing.text_5, sizeof listing.text_5);
            // The quantity comes from the element's reference; the texts come from the listing
            // record.
            c.quantity = ref.quantity;
            list.push_back(c);
        }
        BMKillHandle(&refs);
    }
    return ok;
}
} // namespace Archi_frame
