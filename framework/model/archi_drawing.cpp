// The walk over a drawing's elements, the wrappers made for them and the host calls that create,
// change and delete element records.
#include "framework/model/archi_drawing.h"
#include "framework/core/host_requests.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_attribute.h"
#include "framework/model/archi_element.h"
#include "framework/model/archi_select.h"
#include "framework/model/archi_specification.h"
#include "framework/model/element_factory.h"
#include "framework/model/element_group.h"

namespace Archi_frame
{
namespace
{
// All bits are set, so no field of the record is left out of a change made with this mask.
host_element full_mask()
{
    host_element mask;
    std::memset(&mask, 0xFF, sizeof mask);
    return mask;
}

// A memo read from the host for the length of one operation, released whichever way it ends.
struct borrowed_memo
{
    host_element_memo memo{};
    // Set only after a successful read, so a memo that was not filled is not handed to the host
    // for disposal.
    bool held = false;
    ~borrowed_memo()
    {
        if (held)
            host().host_element_memo_dispose(&memo);
    }
};

// The memo a create sends: the caller's, else for a replacement the existing element's own memo
// (held in `old_memo` until the create is done); a new element that marks memo data needs one.
bool memo_for_create(const host_element_head& head, host_element_memo*& memo, borrowed_memo& old_memo)
{
    if (head.has_memo == 0 || memo != nullptr)
        return true;
    // Index 0 means there is no existing element whose memo could be borrowed. When the read
    // fails, `held` stays false and the create is given up before anything has changed.
    if (head.index == 0 || !Archi_drawing::get_memo(head, old_memo.memo, HOST_MEMO_ALL))
        return false;
    old_memo.held = true;
    memo = &old_memo.memo;
    return true;
}

// The user data (attached notes ...) of an element being replaced, held until its replacement
// carries them.
struct borrowed_user_data
{
    host_user_data data{};
    bool held = false;
    ~borrowed_user_data()
    {
        // Goes by the handle and not by `held`, so a handle delivered along with an error is
        // released as well.
        if (data.data != nullptr)
            BMKillHandle(&data.data);
    }
};

// False when the host cannot say; an element without user data holds none.
bool read_user_data(const host_element_head& head, borrowed_user_data& out)
{
    const GSErrCode err = host().host_element_get_user_data(&head, &out.data, 0);
    // This error is how the host reports an element without user data. `held` stays false, and
    // carry_over then has nothing to set.
    if (err == HOST_ERR_BADNAME)
        return true;
    out.held = err == NoError;
    return out.held;
}

// The elements linked to one being replaced (its labels ...), and which of them link back to it.
struct carried_links
{
    // The two vectors run in parallel: links_back[i] belongs to linked[i].
    std::vector<host_guid> linked;
    std::vector<bool> links_back;
};

bool same_guid(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool read_links(const host_guid& guid, carried_links& out)
{
    host_guid_list list;
    if (host().host_element_get_links(&guid, &list) != NoError)
        return false;
    for (const host_guid& g : list.guids)
    {
        // A link has a direction, so each linked element is asked for its own links. If the old
        // element's guid is among them, the reverse link has to be made again for the replacement
        // too.
        host_guid_list back;
        if (host().host_element_get_links(&g, &back) != NoError)
            return false;
        out.linked.push_back(g);
        out.links_back.push_back(std::any_of(back.guids.begin(), back.guids.end(),
                                             [&](const host_guid& b) { return same_guid(b, guid); }));
    }
    return true;
}

// What a replacement takes over from the element it replaces: its user data (attached notes)
// and its links, so that its labels follow the new element. Both creators keep to this one rule.
struct replaced_element
{
    borrowed_user_data data;
    carried_links links;
};

// Read before the create; false when the host cannot say, and then nothing is created.
bool read_replaced(const host_element_head& old_head, replaced_element& out)
{
    return read_user_data(old_head, out.data) && read_links(old_head.guid, out.links);
}

// False when the host refuses any of it.
bool carry_over(const host_element_head& made, const replaced_element& old)
{
    if (old.data.held && host().host_element_set_user_data(&made, &old.data.data) != NoError)
        return false;
    const carried_links& links = old.links;
    for (std::size_t i = 0; i < links.linked.size(); ++i)
    {
        // If the old element linked to L1 and L2 and only L1 linked back, three links are made:
        // new to L1, L1 to new, and new to L2. The first refusal ends the loop with the earlier
        // links in place; the callers then delete the new element.
        if (host().host_element_link(&made.guid, &links.linked[i]) != NoError)
            return false;
        if (links.links_back[i] && host().host_element_link(&links.linked[i], &made.guid) != NoError)
            return false;
    }
    return true;
}
} // namespace

Archi_drawing::Archi_drawing(project_services* owner, std::uint32_t tag, bool do_not_position)
    : Archi_database(owner), tag(tag)
{
    // Comes before set_filter, whose walk skips every record for which find_element_creator has no
    // creator.
    fill_element_factory();
    if (do_not_position)
    {
        current = host_element{};
        // Takes current_type from the empty record, so it becomes 0. Reads by index or guid then
        // need an explicit type until a filter, a walk or a read has set one.
        set_position(0);
    }
    else
        set_filter(0, 0, nullptr, 0);
    database_switched = false;
}

Archi_drawing::~Archi_drawing()
{
    end_element_list();
    delete filter;
}

// ---- the walk

bool Archi_drawing::first()
{
    if (filter_type == 0)
    {
        // Without a type filter the walk begins at type 1. Resetting cached_type makes the next
        // count() ask again instead of using a number kept for another type.
        current_type = 1;
        cached_type = 0;
    }
    return step(0, true);
}

bool Archi_drawing::last()
{
    if (filter_type == 0)
    {
        current_type = 27;
        cached_type = 0;
    }
    // One past the end, because step moves before it reads: with 5 elements it starts from 6 and
    // tries 5 first. count() must follow the change of current_type, since it counts that type.
    return step(count() + 1, false);
}

bool Archi_drawing::next()
{
    return step(position, true);
}

bool Archi_drawing::previous()
{
    return step(position, false);
}

bool Archi_drawing::read_by_index(std::int32_t index, std::int32_t type_id)
{
    // The type is the argument if given, else the filter's, else that of the current record. The
    // make_element methods choose in the same order, and 0 after all three means there is nothing
    // to look up.
    const std::int32_t type = type_id != 0 ? type_id : filter_type != 0 ? filter_type : current_type;
    if (type == 0)
        return false;
    host_element record{};
    record.head.type_id = type;
    record.head.index = index;
    return read(record);
}

bool Archi_drawing::read_by_guid(const host_guid& guid, std::int32_t type_id)
{
    const std::int32_t type = type_id != 0 ? type_id : filter_type != 0 ? filter_type : current_type;
    if (type == 0)
        return false;
    host_element record{};
    record.head.type_id = type;
    record.head.guid = guid;
    return read(record);
}

bool Archi_drawing::read(host_element& record)
{
    if (host().host_element_get(&record) != NoError)
        return false;
    current = record;
    set_position(record.head.index);
    // A direct read also narrows the walk: next and previous then stay within this record's type
    // and end at its last or first element. Calling set_filter with type 0 widens it again.
    filter_type = record.head.type_id;
    return true;
}

void Archi_drawing::set_position(std::int32_t value)
{
    // The type comes from the record in `current`, so `current` has to be assigned before this is
    // called.
    current_type = current.head.type_id;
    position = value;
}

std::int32_t Archi_drawing::host_count(std::int32_t type_id)
{
    std::int32_t n = 0;
    // A type the host cannot count is taken as empty, and the walk passes over it.
    if (host().host_element_query_112(type_id, &n) != NoError)
        return 0;
    return n;
}

bool Archi_drawing::step(std::int32_t from, bool forward)
{
    // The one walk behind first, last, next and previous. It works on local copies of type, total
    // and place and writes `current` and `position` only when a record has passed every test, so a
    // search that finds nothing leaves both as they were.
    std::int32_t type = current_type;
    std::int32_t total = count();
    std::int32_t at = from;
    while (true)
    {
        if (forward)
        {
            ++at;
            if (at > total)
            {
                // A list or a type filter is a single run of places, so its end is the end of the
                // walk. Otherwise the walk goes on with the neighbouring type.
                if (list_mode || filter_type != 0)
                    return false;
                type = next_type(type);
                at = 1;
                total = type != 0 ? host_count(type) : 0;
            }
        }
        else
        {
            --at;
            if (at < 1)
            {
                if (list_mode || filter_type != 0)
                    return false;
                type = previous_type(type);
                total = type != 0 ? host_count(type) : 0;
                at = total;
            }
        }
        // Type 0 from next_type or previous_type says that no types are left.
        if (type == 0)
            return false;
        // For an empty type going forward, total is 0 and `at` is 1; the next round raises it to
        // 2, which is past 0 again, and so moves to the following type. Going backward, `at` is 0
        // and drops to -1 with the same effect.
        if (at < 1 || at > total)
            continue; // an empty type: on to the next one
        host_element record{};
        // A record that fails the type filter, the host's read or the host's filter is skipped and
        // does not end the walk. The same holds for the two tests below.
        if (!read_index_filtered(record, at, type, false, true))
            continue;
        // Without a creator no wrapper could be made, and current_element would have nothing to
        // return for this position.
        if (find_element_creator(record.head.type_id) == nullptr)
            continue;
        // Tested last because it builds a whole wrapper for the screen to look at.
        if (!passes_filter(record))
            continue;
        current = record;
        // In list mode this is the place in the list and otherwise the index within the type. In a
        // list of mixed types current_type changes along with each record.
        set_position(at);
        return true;
    }
}

bool Archi_drawing::passes_filter(const host_element& record)
{
    if (filter == nullptr)
        return true;
    element_creator creator = find_element_creator(record.head.type_id);
    if (creator == nullptr)
        return false;
    // The wrapper exists only for this one question and is deleted right after it, so a screen
    // must not keep the pointer.
    Archi_element* element = creator(record, this, nullptr);
    if (element == nullptr)
        return false;
    const bool accepted = filter->screen(element);
    delete element;
    return accepted;
}

const host_neig* Archi_drawing::list_entry(std::int32_t one_based) const
{
    if (one_based < 1 || one_based > static_cast<std::int32_t>(element_list.size()))
        return nullptr;
    // Points into the vector, so it is valid only until the list is changed.
    return &element_list[static_cast<std::size_t>(one_based - 1)];
}

bool Archi_drawing::read_index_filtered(host_element& record, std::int32_t index, std::int32_t type_id,
                                        bool identity_only, bool from_list)
{
    record = host_element{};
    if (from_list && list_mode)
    {
        const host_neig* entry = list_entry(index);
        if (entry == nullptr)
            return false;
        record.head.type_id = element_type_of_neig_id(entry->neig_id);
        // A list entry names its element by guid, so no index is given.
        record.head.index = 0;
        record.head.guid = entry->guid;
    }
    else
    {
        record.head.type_id = type_id;
        record.head.index = index;
    }
    // At this point the record holds only what identifies the element; the host has not been asked
    // whether it exists.
    if (identity_only)
        return true;
    // Tested before the host is called, so list entries of another type cost no read.
    if (filter_type != 0 && filter_type != record.head.type_id)
        return false;
    if (host().host_element_get(&record) != NoError)
        return false;
    // Has to follow the read: a record named by type and index has no guid until the host fills it
    // in, and the filter goes by guid.
    return host().host_element_filter(&record.head.guid, filter_flags, filter_variation);
}

bool Archi_drawing::read_guid_filtered(host_element& record, const host_guid& guid, std::int32_t type_id,
                                       bool skip_filter, bool)
{
    record = host_element{};
    record.head.type_id = type_id;
    record.head.guid = guid;
    if (!skip_filter)
    {
        // Here the guid is known from the start, so both filters can refuse the element before it
        // is read.
        if (filter_type != 0 && filter_type != type_id)
            return false;
        if (!host().host_element_filter(&record.head.guid, filter_flags, filter_variation))
            return false;
    }
    return host().host_element_get(&record) == NoError;
}

std::int32_t Archi_drawing::count()
{
    // A cached_count of 0 means that caching is off. Another value counts only while cached_type
    // still equals current_type, so a change of type leads to a new query.
    if (cached_count != 0 && cached_type == current_type)
        return cached_count;
    const std::int32_t n =
        list_mode ? static_cast<std::int32_t>(element_list.size()) : host_count(current_type);
    if (cached_count != 0)
    {
        cached_count = n;
        cached_type = current_type;
    }
    return n;
}

Archi_element* Archi_drawing::make_element_by_index(std::int32_t index, std::int32_t type_id)
{
    const std::int32_t type = type_id != 0 ? type_id : filter_type != 0 ? filter_type : current_type;
    if (type == 0)
        return nullptr;
    host_element record{};
    if (!read_index_filtered(record, index, type, true, false))
        return nullptr;
    element_creator creator = find_element_creator(record.head.type_id);
    if (creator == nullptr)
        return nullptr;
    return creator(record, this, list_mode && position > 0 ? list_entry(position) : nullptr);
}

Archi_element* Archi_drawing::make_element_by_guid(const host_guid& guid, std::int32_t type_id)
{
    const std::int32_t type = type_id != 0 ? type_id : filter_type != 0 ? filter_type : current_type;
    if (type == 0)
        return nullptr;
    host_element record{};
    if (!read_guid_filtered(record, guid, type, true, false))
        return nullptr;
    element_creator creator = find_element_creator(record.head.type_id);
    if (creator == nullptr)
        return nullptr;
    return creator(record, this, list_mode && position > 0 ? list_entry(position) : nullptr);
}

Archi_element* Archi_drawing::current_element()
{
    // Position 0 means that no record has been reached yet, so the walk is started. Each call
    // makes a new wrapper, which the caller has to delete.
    if (position == 0 && !first())
        return nullptr;
    element_creator creator = find_element_creator(current.head.type_id);
    if (creator == nullptr)
        return nullptr;
    return creator(current, this, list_mode ? list_entry(position) : nullptr);
}

// The owning form of make_element_by_guid: the wrapper is deleted with the returned pointer, which
// is empty when none could be made.
std::unique_ptr<Archi_element> Archi_drawing::element_by_guid(const host_guid& guid, std::int32_t type_id)
{
    return std::unique_ptr<Archi_element>(make_element_by_guid(guid, type_id));
}

std::unique_ptr<Archi_element> Archi_drawing::element_by_index(std::int32_t index, std::int32_t type_id)
{
    return std::unique_ptr<Archi_element>(make_element_by_index(index, type_id));
}

// ---- writing elements

bool Archi_drawing::create_element(host_element& record, host_element_memo* memo)
{
    // A replacement is created before the element it replaces is deleted, so a failed create
    // keeps the old element; it takes the old one's user data and links, so its attached notes
    // and its labels follow it.
    borrowed_memo old_memo;
    replaced_element old;
    const bool replacing = record.head.index != 0;
    // Copied before the head is blanked. It is needed to read and delete the old element and to
    // give the record its old identity back after a failure.
    const host_element_head old_head = record.head;
    if (!memo_for_create(record.head, memo, old_memo))
        return false;
    if (replacing && !read_replaced(old_head, old))
        return false;
    // With index and guid emptied the record no longer names the old element. The memo, the user
    // data and the links are read above because they need that identity.
    record.head.index = 0;
    record.head.guid = host_guid{};
    if (host().host_element_create(&record, record.head.has_memo != 0 ? memo : nullptr) != NoError)
    {
        record.head = old_head;
        return false;
    }
    // The order matters: when carry_over fails, the old element is not deleted, and only the new
    // one has to go.
    if (replacing && (!carry_over(record.head, old) || !delete_element(old_head)))
    {
        // Nothing is created when the existing element cannot be deleted or its data not carried.
        (void)delete_element(record.head); // the answer is false whatever this one says
        record.head = old_head;
        return false;
    }
    return true;
}

bool Archi_drawing::create_element_ext(host_element& record, host_element_memo* memo, host_element* first_sub,
                                       host_element_memo* first_memo, host_element* second_sub,
                                       host_element_memo* second_memo)
{
    // The second sub-element is sent only when it marks memo data. The first always counts, so the
    // host gets one entry or two.
    const bool use_second = second_sub != nullptr && second_sub->head.has_memo != 0;
    const std::int32_t subs = use_second ? 2 : 1;
    // As in create_element, the replacement takes the old element's user data and links.
    borrowed_memo old_memo;
    replaced_element old;
    const bool replacing = record.head.index != 0;
    const host_element_head old_head = record.head;
    if (!memo_for_create(record.head, memo, old_memo))
        return false;
    if (replacing && !read_replaced(old_head, old))
        return false;
    auto entries = std::make_unique<host_sub_element[]>(2);
    std::memset(static_cast<void*>(entries.get()), 0, 2 * sizeof(host_sub_element));
    const host_element mask = full_mask();
    // Without a first sub-element the entry stays zeroed, yet it is still sent with the full mask.
    if (first_sub != nullptr)
        entries[0].element = *first_sub;
    entries[0].mask = mask;
    entries[0].kind = 1;
    entries[0].field = 0;
    // The memo structure is copied into the entry and not disposed of here, so its handles remain
    // the caller's to release.
    if (first_memo != nullptr)
        entries[0].memo = *first_memo;
    if (second_sub != nullptr)
        entries[1].element = *second_sub;
    entries[1].mask = mask;
    entries[1].kind = 2;
    entries[1].field = 1;
    if (use_second && second_memo != nullptr)
        entries[1].memo = *second_memo;
    record.head.index = 0;
    record.head.guid = host_guid{};
    if (host().host_element_create_linked(&record, record.head.has_memo != 0 ? memo : nullptr, subs,
                                          entries.get()) != NoError)
    {
        record.head = old_head;
        return false;
    }
    // The host writes the new identities into the entries, and the caller learns them through
    // these copies. A second sub-element that was not sent keeps its head.
    if (first_sub != nullptr)
        first_sub->head = entries[0].element.head;
    if (second_sub != nullptr && use_second)
        second_sub->head = entries[1].element.head;
    if (replacing && (!carry_over(record.head, old) || !delete_element(old_head)))
    {
        // The sub-elements were created together with the main one, so undoing the create names 2
        // heads, or 3 with a second sub-element. The answer is false whether or not this deletion
        // succeeds.
        std::vector<host_element_head> made{record.head, entries[0].element.head};
        if (use_second)
            made.push_back(entries[1].element.head);
        delete_elements(made);
        record.head = old_head;
        return false;
    }
    return true;
}

bool Archi_drawing::change_parameters(host_element& record, const host_element* templ,
                                      host_element_memo* memo, const host_element* mask)
{
    borrowed_memo own_memo;
    if (templ == nullptr)
    {
        // Without a template the record serves as its own, and its memo is read from the host.
        // That memo takes the place of one the caller passed, and own_memo releases it on return.
        templ = &record;
        if (record.head.has_memo != 0)
        {
            if (!get_memo(record.head, own_memo.memo, HOST_MEMO_ALL))
                return false;
            own_memo.held = true;
            memo = &own_memo.memo;
        }
    }
    // Declared outside the test because `mask` may point to it until the host call is done.
    const host_element full = full_mask();
    if (mask == nullptr)
        mask = &full;
    return host().host_element_change_parameters(&record.head, 1, templ,
                                                 record.head.has_memo != 0 ? memo : nullptr, mask) == NoError;
}

bool Archi_drawing::change_element(host_element& record, host_element_memo* memo)
{
    const host_element mask = full_mask();
    return host().host_element_change(&record, &mask, memo, HOST_MEMO_ALL, true) == NoError;
}

bool Archi_drawing::reread(host_element& record)
{
    return read_index_filtered(record, record.head.index, record.head.type_id, true, false);
}

bool Archi_drawing::set_filter(std::uint32_t flags, std::int32_t type_id, Screen_elem* screen,
                               std::uint32_t variation)
{
    filter_type = type_id;
    current_type = type_id != 0 ? type_id : 1;
    filter_flags = flags;
    filter_variation = variation;
    // The drawing owns its screen: it deletes the one being replaced here and the last one in its
    // destructor. Passing the present screen again keeps it, so the caller must not delete a
    // screen it has handed over.
    if (screen != filter)
        delete filter;
    filter = screen;
    // When there is no element of the wanted type, the current record stays where it was, but the
    // new filter is in force all the same.
    if (type_id != 0 && count() < 1)
        return false;
    return first();
}

void Archi_drawing::start_caching()
{
    // Any value other than 0 switches caching on. With cached_type at 0, the count() below asks
    // for the number of a set current_type and stores it.
    cached_count = 1;
    cached_type = 0;
    count();
}

void Archi_drawing::stop_caching()
{
    cached_count = 0;
}

bool Archi_drawing::load_selection()
{
    // A list already in use is kept, including entries added by hand, and the host's selection is
    // not read again.
    if (list_mode)
        return true;
    element_list.clear();
    host_selection_info info{};
    GSHandle neigs = nullptr;
    const GSErrCode err = host().host_selection_get(&info, &neigs);
    bool answer = false;
    // Having nothing selected is accepted like success, as long as the host reports a selection
    // type. The answer can therefore be true with an empty list.
    if ((err == NoError || err == HOST_ERR_NOTHING_SELECTED) && info.type_id != 0)
    {
        if (neigs != nullptr)
        {
            const std::int64_t n = BMGetHandleSize(neigs) / static_cast<std::int64_t>(sizeof(host_neig));
            for (std::int64_t i = 0; i < n; ++i)
            {
                host_neig entry{};
                std::memcpy(&entry, *neigs + i * static_cast<std::int64_t>(sizeof entry), sizeof entry);
                element_list.push_back(entry);
            }
        }
        // An empty selection does not turn on list mode, so the walk still covers the drawing's
        // types.
        list_mode = !element_list.empty();
        answer = true;
    }
    // Both handles are released whatever the answer; the entries have been copied into the list by
    // now.
    if (neigs != nullptr)
        BMKillHandle(&neigs);
    if (info.marquee != nullptr)
        BMKillHandle(&info.marquee);
    return answer;
}

void Archi_drawing::end_element_list()
{
    if (!list_mode)
        return;
    element_list.clear();
    list_mode = false;
}

bool Archi_drawing::use_element_set(Archi_select& set)
{
    // A set that belongs to another drawing is refused before the list or the selection is
    // touched.
    if (set.get_owner() != this)
        return false;
    if (list_mode)
    {
        clear_element_list();
        end_element_list();
    }
    else
        host().host_element_select(nullptr, 0, false);
    // Runs from the end, so a set of A, B, C is listed as C, B, A. Picks without an element are
    // left out.
    for (std::int32_t i = set.get_count() - 1; i >= 0; --i)
        if (Archi_element* element = set.pick_at(i)->element())
        {
            host_neig n{};
            element->get_neig(n);
            element_list.push_back(n);
        }
    return set.select_all();
}

void Archi_drawing::clear_element_list()
{
    // List mode stays on, so the walk finds nothing until entries are added; end_element_list is
    // what returns it to the whole drawing.
    if (list_mode)
        element_list.clear();
}

bool Archi_drawing::add_to_element_list(const Archi_element& element)
{
    // Loading clears and refills the list, so it has to come before the append.
    if (!list_mode)
        load_selection();
    host_neig n{};
    element.get_neig(n);
    element_list.push_back(n);
    return true;
}

bool Archi_drawing::is_open()
{
    return true;
}

std::int32_t Archi_drawing::element_list_size()
{
    if (!list_mode)
        load_selection();
    return list_mode ? static_cast<std::int32_t>(element_list.size()) : 0;
}

bool Archi_drawing::for_each_element(Archi_select& set)
{
    if (!first())
        return false;
    do
    {
        Archi_element* element = current_element();
        // The set keeps the wrappers it accepts, and a refused one is deleted here. The answer is
        // true once a record has been visited, even if the set took none.
        if (element != nullptr && !set.add_element(element, false))
            delete element;
    } while (next());
    return true;
}

GSErrCode Archi_drawing::deselect_all()
{
    return host().host_element_select(nullptr, 0, false);
}

double Archi_drawing::get_scale()
{
    double scale = 0.0;
    // A scale that cannot be read is answered as 0.0, so a caller has to test for it before
    // dividing.
    if (host_request::database_scale(scale) != NoError)
        return 0.0;
    return scale;
}

bool Archi_drawing::set_scale(double scale)
{
    return host().host_database_request_cdrs(scale) == NoError;
}

// ---- element records

bool Archi_drawing::get_memo(const host_element_head& head, host_element_memo& memo, std::uint32_t mask)
{
    // The memo must not hold handles on entry, since zeroing it would lose them. After a
    // successful read the caller disposes of what it received.
    std::memset(&memo, 0, sizeof memo);
    // True with an empty memo: an element without memo data is not a failure, so a caller cannot
    // take true to mean that handles are present.
    if (head.has_memo == 0)
        return true;
    if (head.type_id == 0 || head.index == 0)
        return false;
    return host().host_element_get_memo(&head.guid, &memo, mask) == NoError;
}

bool Archi_drawing::delete_element(const host_element_head& head)
{
    return delete_elements({head});
}

bool Archi_drawing::delete_elements(const std::vector<host_element_head>& heads)
{
    const auto bytes = static_cast<std::int64_t>(heads.size() * sizeof(host_element_head));
    GSHandle handle = BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    // An empty vector may have a null data pointer, so the copy is skipped; the host is still
    // called, with a count of 0.
    if (bytes > 0)
        std::memcpy(*handle, heads.data(), static_cast<std::size_t>(bytes));
    const GSErrCode err = host().host_element_delete(handle, static_cast<std::int32_t>(heads.size()));
    // The handle belongs to this method and is released before the answer, whether or not the
    // deletion worked.
    BMKillHandle(&handle);
    return err == NoError;
}

bool Archi_drawing::change_defaults(host_element& record, host_element_memo* memo)
{
    const host_element mask = full_mask();
    return host().host_element_change_defaults(&record, memo, &mask) == NoError;
}

bool Archi_drawing::get_element_parameters(const host_element_head& head, host_get_params& params)
{
    host_param_owner owner_record{};
    owner_record.type_id = head.type_id;
    owner_record.index = head.index;
    // Emptied first, so a failed open does not leave the caller with parameters of an earlier
    // element.
    params = host_get_params{};
    if (host_request::open_parameters(owner_record) != NoError)
        return false;
    // The result is kept until after the close, because an opened parameter session has to be
    // closed even when the read fails.
    const GSErrCode got = host_request::get_parameters(params);
    (void)host_request::close_parameters(); // the parameters read stand either way
    return got == NoError;
}

namespace
{
host_guid_list guids_of(Archi_select& set)
{
    host_guid_list list;
    // Picks without an element are passed over, so the list can be shorter than the set, or empty.
    for (std::int32_t i = 0; i < set.get_count(); ++i)
        if (Archi_element* element = set.pick_at(i)->element())
            list.guids.push_back(element->get_guid());
    return list;
}
} // namespace

bool Archi_drawing::release_elements(Archi_select& set)
{
    const host_guid_list list = guids_of(set);
    // With no element to name, the host is not called and the answer is false; reserve_elements
    // does the same and leaves `conflicts` as the caller passed it.
    if (list.guids.empty())
        return false;
    return host().host_teamwork_release_elements(&list) == NoError;
}

bool Archi_drawing::reserve_elements(Archi_select& set, host_element_conflicts& conflicts)
{
    const host_guid_list list = guids_of(set);
    if (list.guids.empty())
        return false;
    return host().host_teamwork_reserve_elements(&list, &conflicts) == NoError;
}

std::int32_t Archi_drawing::list_groups(std::vector<element_group>& groups, const Archi_element* element)
{
    // Without an element the host is asked with an all-zero guid.
    const host_guid guid = element != nullptr ? element->get_guid() : host_guid{};
    host_guid_list list;
    if (host().host_group_get_of_element(&guid, &list) != NoError)
        return 0;
    for (const host_guid& group : list.guids)
        groups.emplace_back(group);
    // Found groups are added to those the vector already holds, and the answer is its whole
    // length: 2 present and 3 found give 5.
    return static_cast<std::int32_t>(groups.size());
}

void Archi_drawing::store_second_line_type()
{
    // A drawing without an owner works on the current project instead.
    project_services* project = get_owner() != nullptr ? get_owner() : current_project();
    Archi_specification* specification = project->get_specification();
    // If the type cannot be set or the move fails, nothing is stored.
    if (!specification->set_type(HOST_ATTR_LINE_TYPE) || !specification->next())
        return;
    std::unique_ptr<Archi_attribute> line_type(specification->make_current_attribute());
    if (line_type != nullptr)
        line_type->store(specification);
}
} // namespace Archi_frame
