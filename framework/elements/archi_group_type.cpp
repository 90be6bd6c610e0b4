/*
 * Stores and creates group elements together with a memo. When the caller gives none, a memo is
 * fetched with get_memo, sent with the record and disposed of here, on failure as well. Without
 * that memo neither store nor create goes on to the host.
 */
#include "framework/elements/archi_group_type.h"

#include <new>

namespace Archi_frame
{
Archi_group_type::Archi_group_type() : Archi_memo_element(HOST_TYPE_GROUP, false) {}

Archi_group_type::Archi_group_type(const host_element& record, Archi_drawing* drawing, const host_neig* neig)
    : Archi_memo_element(record, drawing, neig)
{
}

// The record is copied but the group memo starts afresh, unlike the points of a linear dimension.
Archi_group_type::Archi_group_type(const Archi_group_type& other)
    : Archi_memo(), Archi_memo_element(other), Archi_group_memo()
{
}

Archi_group_type::~Archi_group_type() = default;

Archi_element* Archi_group_type::make_from_host(const host_element& record, Archi_drawing* drawing,
                                                const host_neig* neig)
{
    return new (std::nothrow) Archi_group_type(record, drawing, neig);
}

bool Archi_group_type::store(const host_element* templ, host_element_memo* memo)
{
    host_element_memo own{};
    // A memo given by the caller remains the caller's to dispose of; the one fetched here is
    // released on each way out.
    const bool fresh = memo == nullptr;
    if (fresh && !get_memo(own))
    {
        record_steps::dispose_memo(own);
        return false;
    }
    if (get_index() == 0)
    {
        // A new group is created with the memo that goes with it: the host takes a memo only
        // with a record that marks one.
        host_element_head marked = get_head();
        marked.has_memo = 1;
        set_head(marked);
    }
    const bool done = Archi_memo_element::store(templ, fresh ? &own : memo);
    if (fresh)
        record_steps::dispose_memo(own);
    return done;
}

bool Archi_group_type::create(Archi_drawing* drawing)
{
    host_element_memo own{};
    if (!get_memo(own))
    {
        record_steps::dispose_memo(own);
        return false;
    }
    host_element full = full_record();
    const bool done = create_in_host(full, &own, drawing);
    // The host works on a local copy, so its changes reach the element through this call, made
    // whatever the outcome.
    take_back(full);
    record_steps::dispose_memo(own);
    return done;
}

void register_group_type_creators(element_factory_map& factory)
{
    factory[HOST_TYPE_GROUP] = &Archi_group_type::make_from_host;
}
} // namespace Archi_frame
