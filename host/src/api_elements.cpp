// The element interface calls of the function table, answered from the element database
// (host/elements.h), and the database, window, selection and parameter requests that belong to it.
#include "api_elements.h"
#include "api_lines.h"

#include "api_walls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "GS/memory.h"
#include "host/cut_planes.h"
#include "host/elements.h"
#include "host/polygon_elements.h"
#include "host/project.h"

namespace vqhost::element_api
{
namespace
{
element_store& store()
{
    return elements();
}

// Common entry of every element call: the scripted failure, then the open project.
bool refuse(const char* operation, GSErrCode& answer)
{
    if (store().take_failure(operation, answer))
        return true;
    if (!model().project.open)
    {
        answer = HOST_ERR_NOPLAN;
        return true;
    }
    return false;
}

// A guid takes precedence; type and index are used only when it is null. The search covers the
// current database alone, so an element of another database is answered as null.
element_entry* find_by_head(const host_element_head& head)
{
    element_database& db = store().current();
    if (!is_null(head.guid))
        return db.find(head.guid);
    return db.find(head.type_id, head.index);
}

bool valid_type(std::int32_t type_id)
{
    return type_id >= 1 && type_id <= HOST_TYPE_LAST;
}

// Takes the bytes of `source` where the mask has non-zero bytes, keeping the identity of the head.
void merge_record(host_element& target, const host_element& source, const host_element* mask)
{
    // Saved because the loop below runs over the head as well. A caller's record may carry another
    // guid, index or holder, and none of these may move an element's identity or its reservation.
    const host_element_head identity = target.head;
    auto* t = reinterpret_cast<unsigned char*>(&target);
    const auto* s = reinterpret_cast<const unsigned char*>(&source);
    const auto* m = reinterpret_cast<const unsigned char*>(mask);
    // The mask works per byte, not per field: a 32-bit field masked with -1 is taken whole, one
    // masked with 1 has a single non-zero byte and takes just that byte. A null mask takes
    // everything.
    for (std::size_t i = 0; i < sizeof target; ++i)
        if (m == nullptr || m[i] != 0)
            t[i] = s[i];
    target.head.type_id = identity.type_id;
    target.head.index = identity.index;
    target.head.guid = identity.guid;
    target.head.owner_user = identity.owner_user;
}

// Replaces the slots of `target` that the memo holds (a null handle leaves the slot as it was).
void merge_memo(stored_memo& target, std::int32_t type_id, const host_element_memo& memo, std::uint32_t mask)
{
    stored_memo incoming = store_memo(memo, mask);
    take_cut_line(type_id, incoming);
    for (int slot = 0; slot < HOST_MEMO_SLOTS; ++slot)
    {
        auto& bytes = incoming.slots[static_cast<std::size_t>(slot)];
        if (!bytes)
            continue;
        target.slots[static_cast<std::size_t>(slot)] = std::move(bytes);
        // Array values are kept apart from the parameter records, so both are replaced together;
        // otherwise new records would be paired with the arrays of the old ones.
        if (slot == HOST_MEMO_PARAMS)
            target.param_arrays = std::move(incoming.param_arrays);
    }
}

// Writes *out only on success. A size of 0 gives an empty handle, not null, and then bytes is not
// read, since an empty vector's data() may be null.
GSErrCode new_handle_of(const void* bytes, std::size_t size, GSHandle* out)
{
    GSHandle handle = BMAllocateHandle(static_cast<std::int64_t>(size), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return HOST_ERR_MEMFULL;
    if (size > 0)
        std::memcpy(*handle, bytes, size);
    *out = handle;
    return NoError;
}

// A changed wall or opening: the walls' flags and polygon fields follow.
void refresh_walls_after(std::int32_t type_id)
{
    if (type_id == HOST_TYPE_WALL || walls::is_opening(type_id))
        walls::refresh(store().current());
}

std::int16_t me()
{
    return model().project.user_id;
}

bool teamwork_connected()
{
    const project_state& p = model().project;
    return p.open && p.teamwork && p.teamwork_connected;
}

// Member ids compare by absolute value, as the add-on's reservation checks do.
bool held_by_me(std::int16_t holder)
{
    // A holder of -3 therefore counts as member 3.
    return std::abs(holder) == std::abs(me());
}

// In a Teamwork project an element changes only while the user holds it (reserved, or made by
// the user and not released since); the host refuses any other change.
bool not_mine(const element_entry& entry)
{
    // The connection is not asked for: in a Teamwork project that is offline, changes to unheld
    // elements are still refused. Outside Teamwork the holder plays no part.
    return model().project.teamwork && !held_by_me(entry.record.head.owner_user);
}
} // namespace

GSErrCode element_get(host_element* element)
{
    GSErrCode answer = NoError;
    if (refuse("get", answer))
        return answer;
    if (element == nullptr)
        return HOST_ERR_BADPARS;
    element_entry* entry = nullptr;
    // The answer tells which key failed: HOST_ERR_BADID for an unknown guid, HOST_ERR_BADINDEX for
    // an unknown type and index.
    if (!is_null(element->head.guid))
    {
        entry = store().current().find(element->head.guid);
        if (entry == nullptr)
            return HOST_ERR_BADID;
    }
    else
    {
        entry = store().current().find(element->head.type_id, element->head.index);
        if (entry == nullptr)
            return HOST_ERR_BADINDEX;
    }
    *element = entry->record;
    return NoError;
}

GSErrCode element_get_memo(const host_guid* guid, host_element_memo* memo, std::uint32_t mask)
{
    GSErrCode answer = NoError;
    if (refuse("get_memo", answer))
        return answer;
    if (guid == nullptr || memo == nullptr)
        return HOST_ERR_BADPARS;
    const element_entry* entry = store().current().find(*guid);
    if (entry == nullptr)
        return HOST_ERR_BADID;
    // The stored slots come first; the opening lists are then added from the current database,
    // because they depend on more than this one entry. The same mask goes to both steps.
    if (GSErrCode err = fill_memo(entry->memo, *memo, mask); err != NoError)
        return err;
    return walls::fill_opening_lists(store().current(), *entry, *memo, mask);
}

namespace
{
// The defaults of a tool that has no row of its own yet.
host_element fresh_defaults(std::int32_t type_id, std::int32_t variation_id)
{
    // Value initialisation leaves every field zero that is not set below.
    host_element element{};
    element.head.type_id = type_id;
    element.head.variation_id = variation_id;
    element.head.layer = 1; // a tool's settings always name a layer: the project's first
    // A polygon element's data live in its memo.
    if (polygon_counts_of(element) != nullptr)
        element.head.has_memo = 1;
    return element;
}

bool names_tool_defaults(const host_element_head& head)
{
    // A head with a guid names an element even if its index is the one reserved for tool defaults.
    return is_null(head.guid) && head.index == HOST_TOOL_DEFAULTS_INDEX && valid_type(head.type_id);
}

// The user data of an element, or of the tool defaults the head names; null when there is none.
// Writing to the defaults of a tool without a row of its own gives it one.
std::optional<stored_user_data>* user_data_of(const host_element_head& head, bool writing)
{
    if (names_tool_defaults(head))
    {
        // A read must not create a row, yet null would mean an unknown element. This shared empty
        // value says that the defaults exist and carry no user data.
        static std::optional<stored_user_data> none;
        const auto key = std::make_pair(head.type_id, head.variation_id);
        auto it = store().defaults.find(key);
        if (it == store().defaults.end() && !writing)
        {
            // The pointer handed out is writable, so the shared value is emptied again before each
            // use.
            none.reset();
            return &none;
        }
        // Reached only when writing. The new row begins with the same fresh defaults that
        // element_get_defaults answers for a tool without a row, so storing user data does not
        // alter the tool's visible settings.
        if (it == store().defaults.end())
            it = store()
                     .defaults
                     .emplace(key, tool_default{fresh_defaults(head.type_id, head.variation_id), {}, {}})
                     .first;
        return &it->second.user_data;
    }
    element_entry* entry = find_by_head(head);
    // Points into the stored entry, so what the caller assigns or resets through it changes the
    // element at once.
    return entry != nullptr ? &entry->user_data : nullptr;
}

// An element's user data are part of it; those of the tool defaults belong to no one.
GSErrCode refuse_unheld_user_data(const host_element_head& head)
{
    // This test mirrors the one in user_data_of: both must agree on which heads mean defaults, or
    // a defaults head would be looked up as an element here.
    if (names_tool_defaults(head))
        return NoError;
    const element_entry* entry = find_by_head(head);
    return entry != nullptr && not_mine(*entry) ? HOST_ERR_NOTMINE : NoError;
}
} // namespace

GSErrCode element_get_defaults(host_element* element, host_element_memo* memo)
{
    GSErrCode answer = NoError;
    if (refuse("get_defaults", answer))
        return answer;
    if (element == nullptr || !valid_type(element->head.type_id))
        return HOST_ERR_BADPARS;
    const auto key = std::make_pair(element->head.type_id, element->head.variation_id);
    const auto it = store().defaults.find(key);
    // Without a row the answer is computed on the spot. No row is added and the caller's memo is
    // left as it was.
    if (it == store().defaults.end())
    {
        *element = fresh_defaults(element->head.type_id, element->head.variation_id);
        return NoError;
    }
    *element = it->second.record;
    // Defaults are no placed element, so the answer must not name one, whatever the stored head
    // holds.
    element->head.index = 0;
    element->head.guid = host_guid{};
    if (memo != nullptr)
        return fill_memo(it->second.memo, *memo);
    return NoError;
}

GSErrCode element_change_defaults(host_element* element, host_element_memo* memo, const host_element* mask)
{
    GSErrCode answer = NoError;
    if (refuse("change_defaults", answer))
        return answer;
    if (element == nullptr || !valid_type(element->head.type_id))
        return HOST_ERR_BADPARS;
    tool_default& row = store().defaults[{element->head.type_id, element->head.variation_id}];
    host_element merged = row.record;
    merge_record(merged, *element, mask);
    // merge_record has just put back the row's old type, which a new row does not have yet. Type
    // and variation are the key of the row, so the record has to agree with them whatever the mask
    // says.
    merged.head.type_id = element->head.type_id;
    merged.head.variation_id = element->head.variation_id;
    row.record = merged;
    // Without a memo only the record changes, and the slots of the row keep their contents.
    if (memo != nullptr)
        merge_memo(row.memo, element->head.type_id, *memo, walls::writable_slots);
    return NoError;
}

namespace
{
GSErrCode create_one(host_element* element, host_element_memo* memo, element_entry** made)
{
    // Shared by element_create and element_create_linked, which have already been through refuse.
    // It does not ask again, so one call made from outside consumes no second scripted failure for
    // the elements it creates.
    if (element == nullptr || !valid_type(element->head.type_id))
        return HOST_ERR_BADPARS;
    element->head.owner_user = teamwork_connected() ? me() : 0; // the creator holds a new element
    line_api::give_own_database(*element);
    stored_memo stored;
    // The memo counts only if the head announces one. Otherwise the element goes to the polygon
    // check with empty slots, even though the caller passed a memo.
    if (element->head.has_memo != 0 && memo != nullptr)
    {
        stored = store_memo(*memo, walls::writable_slots);
        take_cut_line(element->head.type_id, stored);
    }
    // Tested before the element is placed, so a refused polygon never enters the element store.
    if (!polygon_problem(*element, stored).empty())
        return HOST_ERR_BADPARS;
    element_entry& entry = store().place(*element, stored);
    if (made != nullptr)
        *made = &entry;
    return NoError;
}
} // namespace

GSErrCode element_create(host_element* element, host_element_memo* memo)
{
    GSErrCode answer = NoError;
    if (refuse("create", answer))
        return answer;
    return create_one(element, memo, nullptr);
}

GSErrCode element_create_linked(host_element* element, host_element_memo* memo, std::int32_t count,
                                host_sub_element* entries)
{
    GSErrCode answer = NoError;
    if (refuse("create_linked", answer))
        return answer;
    // One or two markers are accepted; an element without markers goes through element_create.
    if (count < 1 || count > 2 || entries == nullptr)
        return HOST_ERR_BADPARS;
    // The marker types are checked before the main element is made, so a wrong type in the second
    // entry leaves nothing behind.
    for (std::int32_t i = 0; i < count; ++i)
        if (!valid_type(entries[i].element.head.type_id))
            return HOST_ERR_BADPARS;
    if (GSErrCode err = create_one(element, memo, nullptr); err != NoError)
        return err;
    // Copied as the key for finding the main element again once the markers are in.
    const host_guid main_guid = element->head.guid;
    std::vector<host_guid> markers;
    for (std::int32_t i = 0; i < count; ++i)
    {
        host_sub_element& sub = entries[i];
        create_one(&sub.element, sub.element.head.has_memo != 0 ? &sub.memo : nullptr, nullptr);
        markers.push_back(sub.element.head.guid);
    }
    // Looked up afresh by guid, so the code does not rely on a pointer surviving the additions in
    // between.
    element_entry* main_entry = store().current().find(main_guid);
    // The link is one-way: the main element lists its markers, and the markers get no link back.
    main_entry->links.insert(main_entry->links.end(), markers.begin(), markers.end());
    return NoError;
}

GSErrCode element_change(host_element* element, const host_element* mask, host_element_memo* memo,
                         std::uint32_t memo_mask, bool)
{
    GSErrCode answer = NoError;
    if (refuse("change", answer))
        return answer;
    if (element == nullptr)
        return HOST_ERR_BADPARS;
    // The refusals have an order: an unknown element first, then a locked one, then one held by
    // somebody else. A locked element of another member is thus answered with HOST_ERR_REFUSED.
    element_entry* entry = find_by_head(element->head);
    if (entry == nullptr)
        return HOST_ERR_BADID;
    if (entry->locked)
        return HOST_ERR_REFUSED;
    if (not_mine(*entry))
        return HOST_ERR_NOTMINE;
    // Record and memo are merged in copies, so the polygon check can still refuse with the stored
    // element untouched.
    host_element record = entry->record;
    stored_memo stored = entry->memo;
    merge_record(record, *element, mask);
    // Slots the caller may not write are cut from its mask. If the mask names only such slots, the
    // memo changes nothing.
    if (memo != nullptr)
        merge_memo(stored, record.head.type_id, *memo, memo_mask & walls::writable_slots);
    // The check needs the merged pair: a changed record may no longer fit the old coordinates, and
    // new coordinates may not fit the old record.
    if (!polygon_problem(record, stored).empty())
        return HOST_ERR_BADPARS;
    entry->record = record;
    entry->memo = std::move(stored);
    // Runs before the record is copied back to the caller, so a changed wall or opening is
    // returned with its refreshed fields.
    refresh_walls_after(entry->record.head.type_id);
    *element = entry->record;
    return NoError;
}

GSErrCode element_change_parameters(const host_element_head* heads, std::int32_t count,
                                    const host_element* templ, const host_element_memo* memo,
                                    const host_element* mask)
{
    GSErrCode answer = NoError;
    if (refuse("change_parameters", answer))
        return answer;
    if (heads == nullptr || count < 1 || templ == nullptr)
        return HOST_ERR_BADPARS;
    // Every element's new record and memo first: a polygon that does not fit changes none of them.
    std::vector<std::pair<element_entry*, element_entry>> targets;
    for (std::int32_t i = 0; i < count; ++i)
    {
        element_entry* entry = find_by_head(heads[i]);
        if (entry == nullptr)
            return HOST_ERR_BADID;
        if (entry->locked)
            return HOST_ERR_REFUSED;
        if (not_mine(*entry))
            return HOST_ERR_NOTMINE;
        // Only record and memo are filled in and later written back. Links, user data, lock and
        // observer flag of the stored element are left out on purpose of the second loop, which
        // never touches them.
        element_entry changed;
        changed.record = entry->record;
        changed.memo = entry->memo;
        // One template serves elements with different heads because merge_record puts each
        // element's own type, index, guid and holder back.
        merge_record(changed.record, *templ, mask);
        if (memo != nullptr)
            merge_memo(changed.memo, changed.record.head.type_id, *memo, walls::writable_slots);
        if (!polygon_problem(changed.record, changed.memo).empty())
            return HOST_ERR_BADPARS;
        // An element named twice is merged twice from the same stored state, so both results agree
        // and the order of writing does not matter.
        targets.emplace_back(entry, std::move(changed));
    }
    // Nothing in this loop can refuse, which is what makes the call change either all the named
    // elements or none.
    for (auto& [entry, changed] : targets)
    {
        entry->record = changed.record;
        entry->memo = std::move(changed.memo);
        refresh_walls_after(entry->record.head.type_id);
    }
    return NoError;
}

GSErrCode element_delete(GSHandle heads, std::int32_t count)
{
    GSErrCode answer = NoError;
    if (refuse("delete", answer))
        return answer;
    // The product is formed in 64 bits, so a large count cannot wrap around and pass as a small
    // size. A handle longer than needed is accepted.
    if (count < 0 || (count > 0 && heads == nullptr) ||
        BMGetHandleSize(heads) <
            static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(host_element_head)))
        return HOST_ERR_BADPARS;
    // Gathered first and deleted later: one unknown, locked or unheld element makes the whole call
    // fail with nothing deleted.
    std::vector<element_entry*> targets;
    for (std::int32_t i = 0; i < count; ++i)
    {
        host_element_head head{};
        // The handle holds plain bytes, so each head is copied into a proper object instead of
        // being read in place.
        std::memcpy(&head, *heads + i * sizeof head, sizeof head);
        element_entry* entry = find_by_head(head);
        if (entry == nullptr)
            return HOST_ERR_BADID;
        if (entry->locked)
            return HOST_ERR_REFUSED;
        if (not_mine(*entry))
            return HOST_ERR_NOTMINE;
        targets.push_back(entry);
    }
    // A wall's windows and doors go with it.
    for (element_entry* opening : walls::openings_of(store().current(), targets))
        if (std::find(targets.begin(), targets.end(), opening) == targets.end())
            targets.push_back(opening);
    for (element_entry* entry : targets)
    {
        // The entry is marked and stays in its list. The pointers in targets therefore remain
        // valid for the selection and link passes that follow.
        entry->deleted = true;
        entry->memo = stored_memo{};
        // Done per element, since the selection must not go on naming a deleted guid.
        auto& sel = store().selection;
        sel.erase(std::remove_if(sel.begin(), sel.end(),
                                 [&](const host_neig& n)
                                 { return same_guid(n.guid, entry->record.head.guid); }),
                  sel.end());
    }
    // A link goes with either of its ends.
    const auto gone = [&](const host_guid& g)
    {
        // Works because the deleted entries still carry their guids.
        return std::any_of(targets.begin(), targets.end(),
                           [&](const element_entry* t) { return same_guid(t->record.head.guid, g); });
    };
    // Links are held by the source alone, so finding those that lead to a deleted element takes a
    // pass over every entry. The current database is enough, because element_link accepts only
    // ends found there.
    for (auto& [type, entries] : store().current().types)
        for (element_entry& entry : entries)
        {
            if (entry.deleted)
                entry.links.clear();
            else
                entry.links.erase(std::remove_if(entry.links.begin(), entry.links.end(), gone),
                                  entry.links.end());
        }
    // Runs whatever was deleted; a wall that only lost a window has to be brought up to date too.
    walls::refresh(store().current());
    return NoError;
}

bool element_filter(const host_guid* guid, std::uint32_t flags, std::uint32_t variation)
{
    // Journaled directly, because the filter answers true or false and does not pass through
    // refuse: a scripted error has no way out of it.
    store().calls.push_back("filter");
    if (guid == nullptr || !model().project.open)
        return false;
    const element_entry* entry = store().current().find(*guid);
    if (entry == nullptr)
        return false;
    // The flags add up: with the editable and visible bits both set, an element must pass both
    // tests. Editable looks at the lock alone, not at the Teamwork holder.
    if ((flags & HOST_FILTER_EDITABLE) != 0 && entry->locked)
        return false;
    if ((flags & HOST_FILTER_VISIBLE) != 0 &&
        (model().attributes.flags_of(HOST_ATTR_LAYER, entry->record.head.layer) & HOST_LAYER_HIDDEN) != 0)
        return false;
    if ((flags & HOST_FILTER_CURRENT_STORY) != 0 && entry->record.head.story != model().stories.current)
        return false;
    // A variation of 0 accepts any element that passed the flags; another value must match
    // exactly.
    return variation == 0 || static_cast<std::uint32_t>(entry->record.head.variation_id) == variation;
}

// Answers the index range that element_get_list walks. That call skips indices without an element,
// so its list can be shorter than this number.
GSErrCode element_query_112(std::int32_t type_id, std::int32_t* count)
{
    GSErrCode answer = NoError;
    if (refuse("count", answer))
        return answer;
    if (count == nullptr)
        return HOST_ERR_BADPARS;
    *count = store().current().range(type_id);
    return NoError;
}

GSErrCode element_get_list(std::int32_t type_id, host_guid_list* list)
{
    GSErrCode answer = NoError;
    if (refuse("get_list", answer))
        return answer;
    if (list == nullptr)
        return HOST_ERR_BADPARS;
    list->guids.clear();
    element_database& db = store().current();
    const std::int32_t range = db.range(type_id);
    // Indices count from 1 and may have gaps, for which find answers null. An index past a gap
    // keeps its place.
    for (std::int32_t i = 1; i <= range; ++i)
        if (const element_entry* entry = db.find(type_id, i))
            list->guids.push_back(entry->record.head.guid);
    return NoError;
}

GSErrCode element_select(GSHandle neigs, std::int32_t count, bool add)
{
    GSErrCode answer = NoError;
    if (refuse("select", answer))
        return answer;
    auto& sel = store().selection;
    if (neigs == nullptr && count == 0)
    {
        sel.clear(); // no elements clears the selection, whatever the add flag
        return NoError;
    }
    if (count < 0 || neigs == nullptr ||
        BMGetHandleSize(neigs) <
            static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(host_neig)))
        return HOST_ERR_BADPARS;
    std::vector<host_neig> given(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(given.data(), *neigs, given.size() * sizeof(host_neig));
    // All guids are looked up before the selection changes, so an unknown one leaves it as it was.
    for (const host_neig& n : given)
        if (store().current().find(n.guid) == nullptr)
            return HOST_ERR_BADID;
    for (const host_neig& n : given)
    {
        auto it = std::find_if(sel.begin(), sel.end(),
                               [&](const host_neig& s) { return same_guid(s.guid, n.guid); });
        // Adding skips what is already selected and removing skips what is not, so no guid is
        // added twice. With A selected, adding A and B gives A, B; removing A then leaves B.
        if (add && it == sel.end())
            sel.push_back(n);
        else if (!add && it != sel.end())
            sel.erase(it);
    }
    return NoError;
}

GSErrCode selection_get(host_selection_info* info, GSHandle* neigs)
{
    GSErrCode answer = NoError;
    if (refuse("selection_get", answer))
        return answer;
    if (info == nullptr || neigs == nullptr)
        return HOST_ERR_BADPARS;
    const auto& sel = store().selection;
    // An empty handle is handed out here, so that the caller gets a marquee handle whether or not
    // anything is selected.
    GSHandle marquee = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    GSHandle list = nullptr;
    if (marquee == nullptr || new_handle_of(sel.data(), sel.size() * sizeof(host_neig), &list) != NoError)
    {
        // The marquee was allocated before the list, so it has to be given back when the list
        // fails. Neither output has been written at this point.
        BMKillHandle(&marquee);
        return HOST_ERR_MEMFULL;
    }
    *info = host_selection_info{};
    info->type_id = sel.empty() ? 0 : 1;
    info->count = static_cast<std::int32_t>(sel.size());
    info->marquee = marquee;
    *neigs = list;
    // An empty selection is reported as an error, yet info and both handles are filled: the caller
    // must release them after this answer too.
    return sel.empty() ? HOST_ERR_NOTHING_SELECTED : NoError;
}

GSErrCode element_set_user_data(const host_element_head* head, const host_user_data* data)
{
    GSErrCode answer = NoError;
    if (refuse("set_user_data", answer))
        return answer;
    if (head == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    // The true lets a tool without a row of its own get one here. For an element it makes no
    // difference.
    std::optional<stored_user_data>* slot = user_data_of(*head, true);
    if (slot == nullptr)
        return HOST_ERR_BADID;
    if (GSErrCode err = refuse_unheld_user_data(*head); err != NoError)
        return err;
    // Built aside and assigned at the end, so a bad handle leaves the earlier user data in place.
    stored_user_data stored;
    stored.version = data->version;
    stored.platform_sign = data->platform_sign;
    stored.flags = data->flags;
    // A null handle stores user data with no bytes. That is not the same as having none: reading
    // it back gives an empty handle, not HOST_ERR_BADNAME.
    if (data->data != nullptr)
    {
        const std::int64_t size = BMGetHandleSize(data->data);
        if (size < 0)
            return HOST_ERR_BADPARS;
        stored.bytes.assign(*data->data, static_cast<std::size_t>(size));
    }
    *slot = stored;
    return NoError;
}

GSErrCode element_get_user_data(const host_element_head* head, host_user_data* data, std::int32_t)
{
    GSErrCode answer = NoError;
    if (refuse("get_user_data", answer))
        return answer;
    if (head == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    const std::optional<stored_user_data>* slot = user_data_of(*head, false);
    if (slot == nullptr)
        return HOST_ERR_BADID;
    // The element or tool is known but carries no user data, which is told apart from the
    // HOST_ERR_BADID of an unknown element.
    if (!*slot)
        return HOST_ERR_BADNAME;
    const stored_user_data& stored = **slot;
    const auto size = static_cast<std::int64_t>(stored.bytes.size());
    // A handle the caller already has is resized and reused, otherwise a new one is made. The
    // possibly moved handle goes back into the record below, and only after the allocation has
    // succeeded.
    GSHandle handle = data->data != nullptr ? BMReallocHandle(data->data, size, 0, 0)
                                            : BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return HOST_ERR_MEMFULL;
    if (size > 0)
        std::memcpy(*handle, stored.bytes.data(), stored.bytes.size());
    data->version = stored.version;
    data->platform_sign = stored.platform_sign;
    data->flags = stored.flags;
    data->data = handle;
    return NoError;
}

GSErrCode element_clear_user_data(const host_element_head* head)
{
    GSErrCode answer = NoError;
    if (refuse("clear_user_data", answer))
        return answer;
    if (head == nullptr)
        return HOST_ERR_BADPARS;
    // With false, clearing the defaults of a tool without a row creates none; the reset then meets
    // the shared empty value and changes nothing.
    std::optional<stored_user_data>* slot = user_data_of(*head, false);
    if (slot == nullptr)
        return HOST_ERR_BADID;
    if (GSErrCode err = refuse_unheld_user_data(*head); err != NoError)
        return err;
    slot->reset();
    return NoError;
}

GSErrCode element_observer_attach(const host_element_head* head, std::int32_t)
{
    GSErrCode answer = NoError;
    if (refuse("observer_attach", answer))
        return answer;
    element_entry* entry = head != nullptr ? find_by_head(*head) : nullptr;
    if (entry == nullptr)
        return HOST_ERR_BADID;
    // This is a flag and not a count: after two attaches a single detach ends the observation. The
    // integer argument is not used.
    entry->observed = true;
    return NoError;
}

GSErrCode element_observer_detach(const host_element_head* head, std::int32_t, std::int32_t)
{
    GSErrCode answer = NoError;
    if (refuse("observer_detach", answer))
        return answer;
    element_entry* entry = head != nullptr ? find_by_head(*head) : nullptr;
    if (entry == nullptr)
        return HOST_ERR_BADID;
    // Detaching an element that was not observed succeeds as well.
    entry->observed = false;
    return NoError;
}

GSErrCode element_observer_list(GSHandle* heads, std::int32_t* count)
{
    GSErrCode answer = NoError;
    if (refuse("observer_list", answer))
        return answer;
    if (heads == nullptr || count == nullptr)
        return HOST_ERR_BADPARS;
    // Gathers the heads of the live elements in the current database whose flag is set. With none
    // observed, the caller gets an empty handle and a count of 0, and no error.
    std::vector<host_element_head> observed;
    for (const element_entry* entry : store().current().live())
        if (entry->observed)
            observed.push_back(entry->record.head);
    if (GSErrCode err = new_handle_of(observed.data(), observed.size() * sizeof(host_element_head), heads);
        err != NoError)
        return err;
    *count = static_cast<std::int32_t>(observed.size());
    return NoError;
}

GSErrCode element_edit(GSHandle neigs, std::int32_t count, const host_edit_params* edit)
{
    GSErrCode answer = NoError;
    if (refuse("edit", answer))
        return answer;
    if (edit == nullptr || neigs == nullptr || count < 1 ||
        BMGetHandleSize(neigs) <
            static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(host_neig)))
        return HOST_ERR_BADPARS;
    // Each named element is only checked for being known, unlocked and held. Its geometry is not
    // changed by this call.
    for (std::int32_t i = 0; i < count; ++i)
    {
        host_neig n{};
        std::memcpy(&n, *neigs + i * sizeof n, sizeof n);
        const element_entry* entry = store().current().find(n.guid);
        if (entry == nullptr)
            return HOST_ERR_BADID;
        if (entry->locked)
            return HOST_ERR_REFUSED;
        if (not_mine(*entry))
            return HOST_ERR_NOTMINE;
    }
    // One entry per call, not per element: an edit of three elements adds a single row with its
    // parameters.
    store().edits.push_back(*edit);
    return NoError;
}

GSErrCode element_get_components(std::int32_t type_id, std::int32_t index, GSHandle* refs,
                                 std::int32_t* count)
{
    GSErrCode answer = NoError;
    if (refuse("get_components", answer))
        return answer;
    if (refs == nullptr || count == nullptr)
        return HOST_ERR_BADPARS;
    const element_entry* entry = store().current().find(type_id, index);
    if (entry == nullptr)
        return HOST_ERR_BADINDEX;
    const auto& c = entry->components;
    // An element without components is no error: the caller gets an empty handle and a count of 0.
    if (GSErrCode err = new_handle_of(c.data(), c.size() * sizeof(host_component_ref), refs); err != NoError)
        return err;
    *count = static_cast<std::int32_t>(c.size());
    return NoError;
}

GSErrCode listdata_get(host_listing_record* record)
{
    GSErrCode answer = NoError;
    if (refuse("listdata_get", answer))
        return answer;
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    // The two fields of the passed record form the key. On a hit the whole record is overwritten
    // by the stored listing; on a miss it stays as it was.
    const auto it = store().listings.find({record->field_4, record->field_8});
    if (it == store().listings.end())
        return HOST_ERR_BADINDEX;
    *record = it->second;
    return NoError;
}

GSErrCode listdata_get_local(std::int32_t, std::int32_t type_id, std::int32_t index,
                             host_listing_record* record)
{
    GSErrCode answer = NoError;
    if (refuse("listdata_get_local", answer))
        return answer;
    // The element must exist, but it does not choose the listing: the same table and the same two
    // fields are used as in listdata_get.
    if (record == nullptr || store().current().find(type_id, index) == nullptr)
        return HOST_ERR_BADPARS;
    const auto it = store().listings.find({record->field_4, record->field_8});
    if (it == store().listings.end())
        return HOST_ERR_BADINDEX;
    *record = it->second;
    return NoError;
}

GSErrCode element_memo_dispose(host_element_memo* memo)
{
    // Neither a scripted failure nor a closed project stops this call, so a memo can still be
    // released after its project has closed.
    if (memo == nullptr)
        return HOST_ERR_BADPARS;
    dispose_memo(*memo);
    return NoError;
}

GSErrCode element_link(const host_guid* from, const host_guid* to)
{
    GSErrCode answer = NoError;
    if (refuse("link", answer))
        return answer;
    if (from == nullptr || to == nullptr)
        return HOST_ERR_BADPARS;
    element_entry* source = store().current().find(*from);
    if (source == nullptr || store().current().find(*to) == nullptr)
        return HOST_ERR_BADID;
    // Linking the same pair again succeeds without a second entry. Only the source records the
    // link, so from A to B and from B to A are two separate links.
    if (std::none_of(source->links.begin(), source->links.end(),
                     [&](const host_guid& g) { return same_guid(g, *to); }))
        source->links.push_back(*to);
    return NoError;
}

GSErrCode element_get_links(const host_guid* from, host_guid_list* list)
{
    GSErrCode answer = NoError;
    if (refuse("get_links", answer))
        return answer;
    if (from == nullptr || list == nullptr)
        return HOST_ERR_BADPARS;
    const element_entry* source = store().current().find(*from);
    if (source == nullptr)
        return HOST_ERR_BADID;
    list->guids.clear();
    // Targets that cannot be found in the current database, or are marked deleted, are left out of
    // the answer but not removed from the source's links.
    for (const host_guid& g : source->links)
        if (const element_entry* linked = store().current().find(g); linked != nullptr && !linked->deleted)
            list->guids.push_back(g);
    return NoError;
}

// Reservations are journaled with the elements they name: "reserve <GUID> <GUID>...".
void journal_guids(const host_guid_list& list)
{
    // Extends the last entry of calls, so nothing else may be journaled between the request's own
    // entry and this call.
    for (const host_guid& g : list.guids)
        store().calls.back() += " " + guid_text(g);
}

GSErrCode teamwork_reserve_elements(const host_guid_list* list, host_element_conflicts* conflicts)
{
    GSErrCode answer = NoError;
    if (refuse("reserve", answer))
        return answer;
    if (list == nullptr)
        return HOST_ERR_BADPARS;
    journal_guids(*list);
    // Emptied before the connection is tested, so conflicts of an earlier request do not survive a
    // refusal.
    if (conflicts != nullptr)
        conflicts->entries.clear();
    if (!teamwork_connected())
    {
        // An unconnected request never gets to teamwork_reserve_for, which writes its own journal
        // entry, so it is recorded here with its answer. The two paths together give one entry per
        // request.
        model().project.teamwork_journal.push_back(
            {me(), true, true, list->guids, {}, HOST_ERR_NOTSUPPORTED, {}});
        return HOST_ERR_NOTSUPPORTED;
    }
    return teamwork_reserve_for(me(), true, list->guids,
                                conflicts != nullptr ? &conflicts->entries : nullptr);
}

GSErrCode teamwork_release_elements(const host_guid_list* list)
{
    GSErrCode answer = NoError;
    if (refuse("release", answer))
        return answer;
    if (list == nullptr)
        return HOST_ERR_BADPARS;
    journal_guids(*list);
    if (!teamwork_connected())
    {
        // The journal entry differs from that of a reservation in its third value: false for a
        // release.
        model().project.teamwork_journal.push_back(
            {me(), true, false, list->guids, {}, HOST_ERR_NOTSUPPORTED, {}});
        return HOST_ERR_NOTSUPPORTED;
    }
    return teamwork_release_for(me(), true, list->guids);
}

GSErrCode database_request_cdrs(double scale)
{
    GSErrCode answer = NoError;
    if (refuse("set_scale", answer))
        return answer;
    // Written as a negation so that a NaN is refused together with zero and negative scales.
    if (!(scale > 0))
        return HOST_ERR_BADPARS;
    store().current().scale = scale;
    return NoError;
}

GSErrCode report_write(const char* text, std::int32_t)
{
    // Text is accepted without an open project, and the length argument is ignored.
    if (text == nullptr)
        return HOST_ERR_BADPARS;
    store().report.push_back(text);
    return NoError;
}

// ---- requests by selector

namespace
{
// Maps a list selector to the type of the databases it lists. A result of 0 means the selector
// asks for no list, and is_database_selector relies on that.
std::int32_t database_type_of_list(std::uint32_t selector)
{
    struct row
    {
        const char* code;
        std::int32_t type;
    };
    static const row rows[] = {{"GD3D", HOST_DB_3D_DOCUMENT},   {"GDDI", HOST_DB_DETAIL},
                               {"GEDI", HOST_DB_ELEVATION},     {"GIED", HOST_DB_INTERIOR_ELEVATION},
                               {"GSDI", HOST_DB_SECTION},       {"GLDI", HOST_DB_LAYOUT},
                               {"GMDI", HOST_DB_MASTER_LAYOUT}, {"GWDI", HOST_DB_WORKSHEET}};
    for (const row& r : rows)
    {
        // Spelled out as a five-byte array, the type a four-letter literal has where host_fourcc
        // is used elsewhere.
        const char code[5] = {r.code[0], r.code[1], r.code[2], r.code[3], 0};
        if (host_fourcc(code) == selector)
            return r.type;
    }
    return 0;
}

// The database a record names: type 1 is the floor plan whatever its id.
element_database* database_of(const host_database_info& info)
{
    // The floor plan is the first entry of the store, the same one that a deleted current database
    // gives way to.
    if (info.type_id == HOST_DB_FLOOR_PLAN)
        return &store().databases.front();
    element_database* db = store().find_database(info.database_id);
    // A known id with the wrong type is answered as null, like an unknown id.
    return db != nullptr && db->info.type_id == info.type_id ? db : nullptr;
}
} // namespace

bool is_database_selector(std::uint32_t selector)
{
    return selector == host_fourcc("CDAT") || selector == host_fourcc("GSCL") ||
           selector == host_fourcc("CDRS") || selector == host_fourcc("RBDB") ||
           selector == host_fourcc("GZOM") || selector == host_fourcc("SZOM") ||
           database_type_of_list(selector) != 0;
}

GSErrCode database_request(std::uint32_t selector, void* par1, void*, void*)
{
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // Nothing has to be done for this one, so it is answered before par1 is tested and may come
    // without an argument.
    if (selector == host_fourcc("RBDB"))
        return NoError;
    if (selector == host_fourcc("SZOM"))
    {
        const auto* box = static_cast<const double*>(par1);
        // A null box is valid here and sets the zoom to the fixed extent 0, 0 to 40, 30.
        store().zoom = box != nullptr ? std::array<double, 4>{box[0], box[1], box[2], box[3]}
                                      : std::array<double, 4>{0.0, 0.0, 40.0, 30.0};
        return NoError;
    }
    // The selectors handled from here on read or write through par1.
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    if (selector == host_fourcc("CDAT"))
    {
        element_database* db = database_of(*static_cast<const host_database_info*>(par1));
        if (db == nullptr)
            return HOST_ERR_BADID;
        // Changes the current database only; 'CHWD' in automation_request moves the front window
        // along with it.
        model().current_database = db->info;
        return NoError;
    }
    if (selector == host_fourcc("GSCL"))
    {
        *static_cast<double*>(par1) = store().current().scale;
        return NoError;
    }
    if (selector == host_fourcc("CDRS"))
        return database_request_cdrs(*static_cast<const double*>(par1));
    if (selector == host_fourcc("GZOM"))
    {
        // There is no zoom to report until one has been set in the store, and the caller's four
        // doubles then stay untouched.
        if (!store().zoom)
            return HOST_ERR_GENERAL;
        std::memcpy(par1, store().zoom->data(), 4 * sizeof(double));
        return NoError;
    }
    // the database lists: a pointer block of 8-byte ids
    const std::int32_t type = database_type_of_list(selector);
    std::vector<host_database_id> ids;
    for (const element_database& db : store().databases)
        if (db.info.type_id == type)
            ids.push_back(db.info.database_id);
    // No count is returned beside the block; it follows from the block's size: three ids make 24
    // bytes. A type without databases still gets a block, of size 0.
    GSPtr block =
        BMAllocatePtr(static_cast<std::int64_t>(ids.size() * sizeof(host_database_id)), ALLOCATE_CLEAR, 0);
    if (block == nullptr)
        return HOST_ERR_MEMFULL;
    if (!ids.empty())
        std::memcpy(block, ids.data(), ids.size() * sizeof(host_database_id));
    *static_cast<GSPtr*>(par1) = block;
    return NoError;
}

bool is_automation_selector(std::uint32_t selector)
{
    return selector == host_fourcc("CHWD") || selector == host_fourcc("RBLD") ||
           selector == host_fourcc("DOOM");
}

GSErrCode automation_request(std::uint32_t selector, void* par1, void*)
{
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // The other automation selectors succeed without doing anything and need no argument.
    if (selector != host_fourcc("CHWD"))
        return NoError;
    if (par1 == nullptr)
        return HOST_ERR_BADPARS;
    // Window changes are journaled as "window <name>" ("window" alone when refused).
    GSErrCode refused = NoError;
    if (store().take_failure("window", refused))
        return refused;
    element_database* db = database_of(*static_cast<const host_database_info*>(par1));
    if (db == nullptr)
        return HOST_ERR_BADID;
    // Adds the name to the entry this request has just made. It comes after the lookup, so an
    // unknown database leaves the entry without a name.
    store().calls.back() += " " + db->name;
    // Bringing a window to the front also makes its database current, so later element calls work
    // on what is in front.
    model().front_window = db->info;
    model().current_database = db->info;
    return NoError;
}

bool is_element_tool_command(std::uint32_t command)
{
    return command == host_fourcc("LOCK") || command == host_fourcc("ULCK");
}

GSErrCode element_tool(GSHandle heads, std::int32_t count, std::uint32_t command, void*)
{
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    if (heads == nullptr || count < 1 ||
        BMGetHandleSize(heads) <
            static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(host_element_head)))
        return HOST_ERR_BADPARS;
    // The heads are resolved before any lock changes, so an unknown element leaves the others as
    // they were.
    std::vector<element_entry*> targets;
    for (std::int32_t i = 0; i < count; ++i)
    {
        host_element_head head{};
        std::memcpy(&head, *heads + i * sizeof head, sizeof head);
        element_entry* entry = find_by_head(head);
        if (entry == nullptr)
            return HOST_ERR_BADID;
        targets.push_back(entry);
    }
    // The present lock is not tested, since 'ULCK' could not reach a locked element otherwise. A
    // command other than 'LOCK' unlocks, and repeating a command changes nothing more.
    for (element_entry* entry : targets)
        entry->locked = command == host_fourcc("LOCK");
    return NoError;
}

bool is_parameter_selector(std::uint32_t selector)
{
    return selector == host_fourcc("OPAR") || selector == host_fourcc("GPAR") ||
           selector == host_fourcc("CHGP") || selector == host_fourcc("CPAR");
}

namespace
{
// The tool's default settings of the type when they are of the library part: a symbol label or an
// object of that part; null otherwise.
const tool_default* tool_defaults_of(std::int32_t type_id, std::int32_t library_index)
{
    // Only the row of variation 0 is considered. The row must also hold parameters; without them
    // the caller goes on to the library part's own defaults.
    const auto it = store().defaults.find({type_id, 0});
    if (library_index <= 0 || it == store().defaults.end() || !it->second.memo.slots[HOST_MEMO_PARAMS])
        return nullptr;
    const host_element& record = it->second.record;
    if (type_id == HOST_TYPE_LABEL)
    {
        // The type id decides which layout the bytes of the common record have, so the cast
        // belongs behind this test.
        const auto& label = reinterpret_cast<const host_label_record&>(record);
        return label.kind == HOST_LABEL_SYMBOL && label.library_index == library_index ? &it->second
                                                                                       : nullptr;
    }
    if (type_id == HOST_TYPE_OBJECT)
        return reinterpret_cast<const host_object_record&>(record).library_index == library_index
                   ? &it->second
                   : nullptr;
    return nullptr;
}

// The parameter records of the open list: a record of that name, or null.
char* find_param(std::string& records, const char* name)
{
    const std::size_t count = records.size() / HOST_PARAM_RECORD_SIZE;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Records have a fixed size and lie one after another. The name starts at byte 8 and is
        // compared over at most 32 bytes, with upper and lower case distinct. Leftover bytes after
        // the last whole record are ignored.
        char* record = records.data() + i * HOST_PARAM_RECORD_SIZE;
        if (std::strncmp(record + 8, name, 32) == 0)
            return record;
    }
    return nullptr;
}
} // namespace

GSErrCode parameter_request(std::uint32_t selector, void* par1, void*)
{
    GSErrCode answer = NoError;
    // A failure is scripted under the four letters of the selector, so opening, reading, changing
    // and closing can each be made to fail alone.
    if (store().take_failure(fourcc_text(selector), answer))
        return answer;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    // One list at a time: 'OPAR' fills it with a copy, 'GPAR' and 'CHGP' work on that copy, and
    // 'CPAR' writes it back and closes it.
    auto& open = store().open_params;
    if (selector == host_fourcc("OPAR"))
    {
        const auto* owner = static_cast<const host_param_owner*>(par1);
        // A second 'OPAR' is refused until the first list is closed, as it would discard the
        // pending changes.
        if (owner == nullptr || open)
            return HOST_ERR_BADPARS;
        open_parameters opened;
        opened.owner = *owner;
        // The parameters come from one of three places: a non-zero index names an element,
        // otherwise the tool defaults are tried if they are of this library part, and last the
        // part's own defaults.
        if (owner->index != 0)
        {
            const element_entry* entry = store().current().find(owner->type_id, owner->index);
            if (entry == nullptr)
                return HOST_ERR_BADINDEX;
            opened.params.slots[HOST_MEMO_PARAMS] = entry->memo.slots[HOST_MEMO_PARAMS];
            opened.params.param_arrays = entry->memo.param_arrays;
        }
        else if (const tool_default* tool = tool_defaults_of(owner->type_id, owner->library_index))
        {
            opened.params.slots[HOST_MEMO_PARAMS] = tool->memo.slots[HOST_MEMO_PARAMS];
            opened.params.param_arrays = tool->memo.param_arrays;
            // Remembered for closing, where changes to a list taken from tool defaults are
            // dropped.
            opened.of_tool_defaults = true;
        }
        else if (!store().libpart_defaults || !store().libpart_defaults(owner->library_index, opened.params))
            return HOST_ERR_BADINDEX;
        // An owner without parameters gets an empty list, because 'GPAR' and 'CHGP' use the slot
        // without testing it.
        if (!opened.params.slots[HOST_MEMO_PARAMS])
            opened.params.slots[HOST_MEMO_PARAMS] = std::string();
        open = std::move(opened);
        return NoError;
    }
    if (!open)
        return HOST_ERR_GENERAL;
    if (selector == host_fourcc("GPAR"))
    {
        auto* out = static_cast<host_get_params*>(par1);
        if (out == nullptr)
            return HOST_ERR_BADPARS;
        host_element_memo memo{};
        if (GSErrCode err = fill_memo(open->params, memo); err != NoError)
            return err;
        out->params = memo.handles[HOST_MEMO_PARAMS];
        out->count =
            static_cast<std::int32_t>(open->params.slots[HOST_MEMO_PARAMS]->size() / HOST_PARAM_RECORD_SIZE);
        return NoError;
    }
    if (selector == host_fourcc("CHGP"))
    {
        const auto* change = static_cast<const host_change_param*>(par1);
        if (change == nullptr)
            return HOST_ERR_BADPARS;
        // One byte longer than the field, so a name that fills all 32 bytes still ends in a zero.
        char name[33] = {};
        std::memcpy(name, change->name, 32);
        char* record = find_param(*open->params.slots[HOST_MEMO_PARAMS], name);
        if (record == nullptr)
            return HOST_ERR_BADNAME;
        // The whole value area is cleared first: neither the end of a longer text nor parts of the
        // former value remain behind a number.
        std::memset(record + HOST_PARAM_VALUE_OFFSET, 0, 512);
        if (change->is_text != 0)
            std::memcpy(record + HOST_PARAM_VALUE_OFFSET, change->text, sizeof change->text);
        else
            std::memcpy(record + HOST_PARAM_VALUE_OFFSET, &change->real, sizeof change->real);
        open->changed = true;
        return NoError;
    }
    // 'CPAR': a changed list goes back to its owner
    open_parameters closing = std::move(*open);
    // Moving from an optional does not empty it, so the reset is needed to mark the list closed.
    // It comes before the checks below: even a failing 'CPAR' closes the list, and the next 'OPAR'
    // can succeed.
    open.reset();
    if (!closing.changed || closing.of_tool_defaults)
        return NoError;
    if (closing.owner.index != 0)
    {
        // Looked up again by type and index, since the element may have gone while the list was
        // open.
        element_entry* entry = store().current().find(closing.owner.type_id, closing.owner.index);
        if (entry == nullptr)
            return HOST_ERR_BADINDEX;
        // The holder is tested here and not in 'OPAR': anyone may open and read the parameters,
        // but changes to an unheld element are lost on closing.
        if (not_mine(*entry))
            return HOST_ERR_NOTMINE;
        entry->memo.slots[HOST_MEMO_PARAMS] = closing.params.slots[HOST_MEMO_PARAMS];
        entry->memo.param_arrays = closing.params.param_arrays;
    }
    else if (store().libpart_defaults_changed)
        store().libpart_defaults_changed(closing.owner.library_index, closing.params);
    return NoError;
}
} // namespace vqhost::element_api

namespace vqhost::element_api
{
// Sets only the entries answered in this namespace; the rest of the table keeps what it holds.
void bind(host_function_table& t)
{
    t.host_element_get = &element_get;
    t.host_element_get_memo = &element_get_memo;
    t.host_element_get_defaults = &element_get_defaults;
    t.host_element_change_defaults = &element_change_defaults;
    t.host_element_create = &element_create;
    t.host_element_create_linked = &element_create_linked;
    t.host_element_change = &element_change;
    t.host_element_change_parameters = &element_change_parameters;
    t.host_element_delete = &element_delete;
    t.host_element_filter = &element_filter;
    t.host_element_query_112 = &element_query_112;
    t.host_element_get_list = &element_get_list;
    t.host_element_select = &element_select;
    t.host_selection_get = &selection_get;
    t.host_element_set_user_data = &element_set_user_data;
    t.host_element_get_user_data = &element_get_user_data;
    t.host_element_clear_user_data = &element_clear_user_data;
    t.host_element_observer_attach = &element_observer_attach;
    t.host_element_observer_detach = &element_observer_detach;
    t.host_element_observer_list = &element_observer_list;
    t.host_element_edit = &element_edit;
    t.host_element_get_components = &element_get_components;
    t.host_listdata_get = &listdata_get;
    t.host_listdata_get_local = &listdata_get_local;
    t.host_element_memo_dispose = &element_memo_dispose;
    t.host_element_link = &element_link;
    t.host_element_get_links = &element_get_links;
    t.host_teamwork_reserve_elements = &teamwork_reserve_elements;
    t.host_teamwork_release_elements = &teamwork_release_elements;
    t.host_database_request_cdrs = &database_request_cdrs;
    t.host_report_write = &report_write;
}
} // namespace vqhost::element_api

namespace vqhost
{
// Teamwork holds elements project-wide: a run may release what it reserved in other databases.
element_entry* find_in_any_database(const host_guid& guid, element_database** database)
{
    // Returns the first match in the order of the store. The database is reported only on success,
    // so the caller's pointer stays unchanged when null is returned.
    for (element_database& db : elements().databases)
        if (element_entry* entry = db.find(guid))
        {
            if (database != nullptr)
                *database = &db;
            return entry;
        }
    return nullptr;
}

namespace
{
bool same_member(std::int16_t a, std::int16_t b)
{
    return std::abs(a) == std::abs(b);
}

// The named elements, or none when one of them is unknown.
std::vector<element_entry*> entries_of(const std::vector<host_guid>& guids)
{
    // One unknown guid discards the whole result. The callers notice it by comparing sizes: three
    // guids with one unknown give 0 entries against 3, while an empty request gives 0 against 0
    // and goes on.
    std::vector<element_entry*> entries;
    for (const host_guid& g : guids)
    {
        element_entry* entry = find_in_any_database(g);
        if (entry == nullptr)
            return {};
        entries.push_back(entry);
    }
    return entries;
}
} // namespace

GSErrCode teamwork_reserve_for(std::int16_t member, bool by_addon, const std::vector<host_guid>& guids,
                               std::vector<std::pair<host_guid, std::int16_t>>* refused)
{
    project_state& p = model().project;
    // The entry starts with the answer NoError and is corrected on the way, so each outcome
    // reaches the single place where it is journaled.
    teamwork_journal_entry entry{member, by_addon, true, guids, {}, NoError, {}};
    const std::vector<element_entry*> targets = entries_of(guids);
    if (!p.open || !p.teamwork)
        entry.answer = HOST_ERR_NOTSUPPORTED;
    else if (targets.size() != guids.size())
        entry.answer = HOST_ERR_BADID;
    else
        for (element_entry* target : targets)
        {
            const std::int16_t holder = target->record.head.owner_user;
            // A refused element does not stop the loop. With A unheld and B held by member 5,
            // member 2 gets A, B is listed with holder 5, and the answer is HOST_ERR_REFUSED. An
            // element the member already holds counts as reserved.
            if (holder != 0 && !same_member(holder, member))
            {
                entry.answer = HOST_ERR_REFUSED;
                entry.refused.emplace_back(target->record.head.guid, holder);
                continue;
            }
            target->record.head.owner_user = member;
        }
    // Replaces the caller's list entirely, so it ends up empty when nothing was refused or the
    // request failed earlier.
    if (refused != nullptr)
        *refused = entry.refused;
    p.teamwork_journal.push_back(entry);
    return entry.answer;
}

GSErrCode teamwork_release_for(std::int16_t member, bool by_addon, const std::vector<host_guid>& guids)
{
    project_state& p = model().project;
    teamwork_journal_entry entry{member, by_addon, false, guids, {}, NoError, {}};
    // A release is all or nothing, unlike a reservation: if one element is held by another member,
    // or by nobody, the answer is HOST_ERR_NOTMINE and the others stay held. Otherwise the holders
    // become 0.
    const std::vector<element_entry*> targets = entries_of(guids);
    if (!p.open || !p.teamwork)
        entry.answer = HOST_ERR_NOTSUPPORTED;
    else if (targets.size() != guids.size())
        entry.answer = HOST_ERR_BADID;
    else if (std::any_of(targets.begin(), targets.end(),
                         [&](const element_entry* t)
                         { return !same_member(t->record.head.owner_user, member); }))
        entry.answer = HOST_ERR_NOTMINE;
    else
        for (element_entry* target : targets)
            target->record.head.owner_user = 0;
    // Refused releases are journaled as well, with the answer they got.
    p.teamwork_journal.push_back(entry);
    return entry.answer;
}
} // namespace vqhost
