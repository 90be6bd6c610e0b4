/*
 * Keeps a list of heap-allocated picks, each pointing to an element wrapper, and hands their
 * elements to the host for selection or deletion. To name elements to the host, the code packs one
 * record per element into a temporary handle, makes the call and frees the handle itself. New
 * entries pass through add_pick, which takes over the pick, so the list deletes it later. One flag
 * for the whole list, owns_elements, decides whether clear and remove_marked delete the wrappers
 * as well.
 */
#include "framework/model/archi_select.h"

#include <algorithm>
#include <cstring>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_element.h"

namespace Archi_frame
{
bool Archi_pick::select_in_host(bool add)
{
    GSHandle handle = BMAllocateHandle(sizeof(host_neig), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    // A pick without an element still sends one record, zeroed, because the handle always has room
    // for exactly one.
    host_neig n{};
    if (the_element != nullptr)
        the_element->get_neig(n);
    std::memcpy(*handle, &n, sizeof n);
    const GSErrCode err = host().host_element_select(handle, 1, add);
    BMKillHandle(&handle);
    return err == NoError;
}

bool Archi_pick::select()
{
    return select_in_host(true);
}

bool Archi_pick::deselect()
{
    return select_in_host(false);
}

Archi_select::Archi_select(Archi_drawing* owner, std::int32_t expected_count) : owner(owner)
{
    picks.reserve(expected_count > 0 ? static_cast<std::size_t>(expected_count) : 0);
}

Archi_select::~Archi_select()
{
    // Virtual dispatch stops at this class during destruction, so an override of clear in a
    // derived class does not run here.
    clear(false);
}

void Archi_select::clear(bool deselect_in_host)
{
    if (deselect_in_host)
        host().host_element_select(nullptr, 0, false);
    for (Archi_pick* pick : picks)
    {
        // A copied pick shares its wrapper with the pick it was copied from, so skipping copies
        // keeps one wrapper from being deleted twice.
        if (owns_elements && !pick->copied())
            delete pick->element();
        delete pick;
    }
    picks.clear();
}

bool Archi_select::add_element(Archi_element* element, bool select_in_host)
{
    add_pick(new Archi_pick(element), select_in_host);
    return true;
}

void Archi_select::add_pick(Archi_pick* pick, bool select_in_host)
{
    if (pick == nullptr)
        return;
    // Grows by 20 places at a time: a full list of 40 asks for 60 before the push.
    if (picks.size() == picks.capacity())
        picks.reserve(picks.size() + 20);
    picks.push_back(pick);
    if (select_in_host)
        pick->select();
}

bool Archi_select::remove_element(const Archi_element& element, bool deselect_in_host)
{
    for (std::size_t i = 0; i < picks.size(); ++i)
    {
        const Archi_element* e = picks[i]->element();
        // Index and type are compared together, so a different wrapper object for the same host
        // element matches too. Only the first match is removed.
        if (e != nullptr && e->get_index() == element.get_index() &&
            e->get_type_id() == element.get_type_id())
            return remove_at(static_cast<std::int32_t>(i), deselect_in_host);
    }
    return false;
}

bool Archi_select::remove_at(std::int32_t position, bool deselect_in_host)
{
    if (position < 0 || position >= get_count())
        return false;
    Archi_pick* pick = picks[static_cast<std::size_t>(position)];
    const bool answer = deselect_in_host ? pick->deselect() : true;
    // Only the pick goes; the element wrapper stays alive even when the list owns its elements,
    // unlike in clear. The host call comes before this because it needs the pick.
    delete pick;
    picks.erase(picks.begin() + position);
    return answer;
}

std::int32_t Archi_select::get_count() const
{
    return static_cast<std::int32_t>(picks.size());
}

bool Archi_select::select_all_in_host(bool add)
{
    GSHandle handle =
        BMAllocateHandle(static_cast<std::int64_t>(picks.size() * sizeof(host_neig)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    for (std::size_t i = 0; i < picks.size(); ++i)
    {
        host_neig n{};
        if (Archi_element* e = picks[i]->element())
            e->get_neig(n);
        std::memcpy(*handle + i * sizeof n, &n, sizeof n);
    }
    const GSErrCode err = host().host_element_select(handle, get_count(), add);
    BMKillHandle(&handle);
    return err == NoError;
}

bool Archi_select::select_all()
{
    return select_all_in_host(true);
}

bool Archi_select::deselect_all()
{
    return select_all_in_host(false);
}

Archi_pick* Archi_select::pick_at(std::int32_t position) const
{
    // There is no range check: position must be from 0 to get_count() - 1.
    return picks[static_cast<std::size_t>(position)];
}

Archi_select& Archi_select::assign(Archi_select& other)
{
    if (&other == this)
        return *this;
    // Ownership is given up by the other list first, so that its clear no longer deletes wrappers
    // that this list now points to as well. The other list keeps its picks, and the new ones are
    // appended to what is already here.
    other.release_elements();
    for (Archi_pick* pick : other.picks)
        add_element(pick->element(), false);
    return *this;
}

void Archi_select::delete_in_host()
{
    if (picks.empty())
        return;
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(picks.size() * sizeof(host_element_head)),
                                       ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return;
    for (std::size_t i = 0; i < picks.size(); ++i)
    {
        host_element_head h{};
        if (Archi_element* e = picks[i]->element())
        {
            h.type_id = e->get_type_id();
            h.index = e->get_index();
        }
        std::memcpy(*handle + i * sizeof h, &h, sizeof h);
    }
    host().host_element_delete(handle, get_count());
    BMKillHandle(&handle);
    // The wrappers are needed until the heads are packed, so the list is emptied last. When the
    // handle cannot be allocated, the list stays as it was.
    clear(false);
}

void Archi_select::set_all_selected(bool value)
{
    for (auto it = picks.rbegin(); it != picks.rend(); ++it)
        (*it)->set_selected(value);
}

// Drops the picks whose chosen state equals marked. With A chosen, B not and C chosen, true keeps
// B and deletes A and C, while false keeps A and C and deletes B.
void Archi_select::remove_marked(bool marked)
{
    // Unchosen picks first, then the chosen ones; the order within each group is not kept.
    std::sort(picks.begin(), picks.end(),
              [](const Archi_pick* a, const Archi_pick* b) { return !a->is_selected() && b->is_selected(); });
    auto keep_end = std::stable_partition(
        picks.begin(), picks.end(), [marked](const Archi_pick* p) { return p->is_selected() != marked; });
    // The dropped picks leave the list, so they are deleted with it (and the wrappers the list owns).
    for (auto it = keep_end; it != picks.end(); ++it)
    {
        if (owns_elements && !(*it)->copied())
            delete (*it)->element();
        delete *it;
    }
    picks.erase(keep_end, picks.end());
}

void Archi_select::drop_selected()
{
    remove_marked(true);
}

void Archi_select::keep_selected()
{
    remove_marked(false);
}
} // namespace Archi_frame
