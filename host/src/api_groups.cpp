// Element groups: the model's group store and the group operations of the interface table, which
// also keep each member's group GUID in its head.
#include <cstring>
#include <string>

#include "GS/guid.h"
#include "GS/memory.h"
#include "api_attributes.h"
#include "host/project.h"

namespace vqhost
{
// Empties the scripted failures and the call log along with the groups, so nothing set up earlier
// carries over.
void group_store::clear()
{
    groups.clear();
    calls.clear();
    failures.clear();
}

// The pointer goes into the groups vector, so it holds only until a group is added or erased.
group_entry* group_store::find(const host_guid& guid)
{
    for (group_entry& g : groups)
        if (same_guid(g.guid, guid))
            return &g;
    return nullptr;
}
} // namespace vqhost

namespace vqhost::attribute_services
{
namespace
{
group_store& groups()
{
    return model().groups;
}

// Looks for a prepared failure under the operation's own key, such as "create" or "of_element".
// The entry is not used up, so it answers later calls too until the map changes; answer is written
// only when an entry exists.
bool scripted(const std::string& op, GSErrCode& answer)
{
    const auto it = groups().failures.find(op);
    if (it == groups().failures.end())
        return false;
    answer = it->second;
    return true;
}

// The group that holds the element, made last before `except`; the null GUID when none.
host_guid enclosing_group(const host_guid& element, const host_guid& except)
{
    host_guid found{};
    for (const group_entry& g : groups().groups)
        if (!same_guid(g.guid, except))
            for (const host_guid& m : g.members)
                if (same_guid(m, element))
                    found = g.guid;
    return found;
}

// Logs the call and passes the code through, so an exit can do both in one return statement.
GSErrCode checked(GSErrCode answer, const std::string& call)
{
    groups().calls.push_back(call);
    return answer;
}
} // namespace

GSErrCode store_user_data(const host_user_data& data, stored_user_data& stored)
{
    stored = stored_user_data{};
    stored.version = data.version;
    stored.platform_sign = data.platform_sign;
    stored.flags = data.flags;
    if (data.data != nullptr)
    {
        // The bytes are copied, so the stored data no longer depends on the caller's handle. A
        // negative size has to be refused here, because the cast below would turn it into a huge
        // length.
        const std::int64_t size = BMGetHandleSize(data.data);
        if (size < 0)
            return HOST_ERR_BADPARS;
        stored.bytes.assign(*data.data, static_cast<std::size_t>(size));
    }
    return NoError;
}

GSErrCode fill_user_data(const stored_user_data& stored, host_user_data& data)
{
    const auto size = static_cast<std::int64_t>(stored.bytes.size());
    // The allocation comes before any write to data, so a failure leaves data unchanged. On
    // success the new handle replaces whatever data.data held and belongs to the caller.
    GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return HOST_ERR_MEMFULL;
    if (size > 0)
        std::memcpy(*handle, stored.bytes.data(), stored.bytes.size());
    data.version = stored.version;
    data.platform_sign = stored.platform_sign;
    data.flags = stored.flags;
    data.reserved = 0;
    data.data = handle;
    return NoError;
}

GSErrCode group_create(const host_guid_list* members, const host_user_data* data, host_guid* group)
{
    if (members == nullptr || group == nullptr || members->guids.empty())
        return checked(HOST_ERR_BADPARS, "create refused");
    if (!model().project.open)
        return checked(HOST_ERR_NOPLAN, "create refused");
    GSErrCode answer = NoError;
    if (scripted("create", answer))
        return checked(answer, "create refused");
    // Every member is looked up before anything changes, so one unknown or deleted element refuses
    // the whole group without touching a head or the store.
    std::vector<element_entry*> entries;
    for (const host_guid& g : members->guids)
    {
        element_entry* e = elements().find(g);
        if (e == nullptr || e->deleted)
            return checked(HOST_ERR_BADID, "create refused");
        entries.push_back(e);
    }
    group_entry made;
    GS::Guid guid;
    guid.Generate();
    std::memcpy(&made.guid, &guid, sizeof made.guid);
    made.members = members->guids;
    if (data != nullptr)
    {
        stored_user_data stored;
        if (store_user_data(*data, stored) != NoError)
            return checked(HOST_ERR_BADPARS, "create refused");
        made.user_data = stored;
    }
    // Only elements without a group take the new GUID. If x is already in A and B is then made
    // over it, the head of x keeps naming A, and B is known through its member list alone.
    for (element_entry* e : entries)
        if (is_null(e->record.head.group_guid))
            e->record.head.group_guid = made.guid;
    *group = made.guid;
    groups().groups.push_back(std::move(made));
    return checked(NoError, "create " + guid_text(*group));
}

GSErrCode group_delete(const host_guid* group)
{
    if (group == nullptr)
        return HOST_ERR_BADPARS;
    const std::string call = "delete " + guid_text(*group);
    if (!model().project.open)
        return checked(HOST_ERR_NOPLAN, call);
    GSErrCode answer = NoError;
    if (scripted("delete", answer))
        return checked(answer, call);
    group_entry* g = groups().find(*group);
    if (g == nullptr)
        return checked(HOST_ERR_BADID, call);
    // This must run before the erase, since g points into the vector. Only heads that name this
    // group change: with x in A and B and its head naming A, deleting A moves the head to B, while
    // deleting B leaves it alone. A member of no other group gets the null GUID.
    for (const host_guid& m : g->members)
        if (element_entry* e = elements().find(m);
            e != nullptr && same_guid(e->record.head.group_guid, *group))
            e->record.head.group_guid = enclosing_group(m, *group);
    groups().groups.erase(groups().groups.begin() + (g - groups().groups.data()));
    return checked(NoError, call);
}

GSErrCode group_get_items(const host_guid* group, host_guid_list* members, host_user_data* data)
{
    if (group == nullptr || members == nullptr)
        return HOST_ERR_BADPARS;
    const std::string call = "items " + guid_text(*group);
    if (!model().project.open)
        return checked(HOST_ERR_NOPLAN, call);
    GSErrCode answer = NoError;
    if (scripted("items", answer))
        return checked(answer, call);
    const group_entry* g = groups().find(*group);
    if (g == nullptr)
        return checked(HOST_ERR_BADID, call);
    if (data != nullptr && g->user_data)
    {
        if (const GSErrCode filled = fill_user_data(*g->user_data, *data); filled != NoError)
            return checked(filled, call);
    }
    else if (data != nullptr)
        *data = host_user_data{};
    // Written last, so the member list stays as it was when the user data cannot be handed out.
    members->guids = g->members;
    return checked(NoError, call);
}

GSErrCode group_get_of_element(const host_guid* element, host_guid_list* found)
{
    if (element == nullptr || found == nullptr)
        return HOST_ERR_BADPARS;
    const std::string call = "of_element " + guid_text(*element);
    if (!model().project.open)
        return checked(HOST_ERR_NOPLAN, call);
    GSErrCode answer = NoError;
    if (scripted("of_element", answer))
        return checked(answer, call);
    found->guids.clear();
    for (const group_entry& g : groups().groups)
    {
        // A null element GUID makes this true for each group, so the call then lists them all and
        // skips the reordering below.
        bool holds = is_null(*element);
        for (const host_guid& m : g.members)
            holds = holds || same_guid(m, *element);
        if (holds)
            found->guids.push_back(g.guid);
    }
    // Up to here the list is in the order of the store. With A, B, C found and the head naming C,
    // the swap gives C, B, A.
    if (!is_null(*element))
    {
        // The innermost group first: the one the element's head names directly.
        if (const element_entry* e = elements().find(*element))
            for (std::size_t i = 1; i < found->guids.size(); ++i)
                if (same_guid(found->guids[i], e->record.head.group_guid))
                    std::swap(found->guids[0], found->guids[i]);
    }
    return checked(NoError, call);
}
} // namespace vqhost::attribute_services
