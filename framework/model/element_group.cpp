/*
 * Keeps a host group's member GUIDs and user data in memory and exchanges them with the host. A
 * group built from a GUID starts unloaded, and its member edits and get_user_data load it first;
 * one built from elements starts loaded and modified, and gets its GUID from store. Member edits
 * stay in memory and set modified; store then deletes the host group and creates another, so the
 * GUID can change. The group owns its user-data record and the handle inside it.
 */
#include "framework/model/element_group.h"

#include <algorithm>
#include <cstring>

#include "GS/memory.h"
#include "framework/core/application_services.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_element.h"
#include "framework/model/archi_select.h"
#include "host/api_elements.h"

namespace Archi_frame
{
namespace
{
bool is_null_guid(const host_guid& guid)
{
    static const host_guid null_guid{};
    return std::memcmp(&guid, &null_guid, sizeof guid) == 0;
}

bool same_guid(const host_guid& a, const host_guid& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A full copy of a user-data record with a handle of its own; no handle when the source has none
// or an empty one. Null when the memory manager refuses.
element_user_data* copy_of(const host_user_data& source)
{
    auto* copy = new element_user_data(source.version);
    host_user_data& record = copy->host_record();
    record = source;
    // The assignment above also copied the source's handle pointer; clearing it keeps two records
    // from owning one handle.
    record.data = nullptr;
    const std::int64_t size = source.data != nullptr ? BMGetHandleSize(source.data) : 0;
    if (size > 0 && !copy->set_data(source.data, size))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Must run before the record is deleted, since the handle is reached through the record.
void free_data(element_user_data* record)
{
    if (record != nullptr && record->host_record().data != nullptr)
        BMKillHandle(&record->host_record().data);
}
} // namespace

element_group::element_group(const host_guid& group_guid) : group_guid(group_guid), in_host(true) {}

element_group::element_group(const Archi_select& selection, element_user_data* user_data)
    : user_data(user_data), modified(true), loaded(true)
{
    for (std::int32_t i = 0; i < selection.get_count(); ++i)
        if (const Archi_pick* pick = selection.pick_at(i); pick != nullptr && pick->element() != nullptr)
            members.push_back(pick->element()->get_guid());
}

element_group::element_group(std::vector<Archi_element*> elements, element_user_data* user_data)
    : user_data(user_data), modified(true), loaded(true)
{
    for (const Archi_element* e : elements)
        if (e != nullptr)
            members.push_back(e->get_guid());
}

element_group::element_group(const element_group& other)
    : group_guid(other.group_guid), members(other.members), modified(other.modified), in_host(other.in_host),
      loaded(other.loaded)
{
    if (other.user_data != nullptr)
        user_data = copy_of(other.user_data->host_record());
}

element_group& element_group::operator=(const element_group& other)
{
    if (this == &other)
        return *this;
    // The copy is built before anything here changes, and its destructor releases this group's old
    // user data, which the swap moves into it.
    element_group copy(other);
    std::swap(group_guid, copy.group_guid);
    std::swap(members, copy.members);
    std::swap(user_data, copy.user_data);
    modified = copy.modified;
    in_host = copy.in_host;
    loaded = copy.loaded;
    return *this;
}

element_group::~element_group()
{
    drop_user_data();
}

void element_group::drop_user_data()
{
    // The record never frees its handle; the group owns both.
    free_data(user_data);
    delete user_data;
    user_data = nullptr;
}

bool element_group::store()
{
    // A group that is not in the host goes on to be created even when unmodified, for instance
    // after delete_in_host.
    if (in_host && !modified)
        return true;
    if (in_host)
        delete_in_host();
    host_guid_list list;
    list.guids = members;
    const GSErrCode answer = host().host_group_create(
        &list, user_data != nullptr ? &user_data->host_record() : nullptr, &group_guid);
    // A refused creation leaves in_host false, so the next store skips the deletion and tries to
    // create again.
    in_host = answer == NoError;
    return in_host;
}

bool element_group::delete_in_host()
{
    // Having nothing to delete counts as success.
    if (is_null_guid(group_guid) || !in_host)
        return true;
    const GSErrCode answer = host().host_group_delete(&group_guid);
    in_host = false;
    return answer == NoError;
}

bool element_group::load()
{
    if (is_null_guid(group_guid))
        return false;
    host_guid_list list;
    host_user_data read{};
    const GSErrCode answer = host().host_group_get_items(&group_guid, &list, &read);
    if (answer != NoError)
    {
        // A handle delivered along with an error is still released here, as it is after copying on
        // the normal path.
        if (read.data != nullptr)
            BMKillHandle(&read.data);
        return false;
    }
    // Copied before the members are replaced, so a refused allocation leaves the group as it was.
    element_user_data* copy = copy_of(read);
    if (read.data != nullptr)
        BMKillHandle(&read.data);
    if (copy == nullptr)
        return false;
    members = list.guids;
    drop_user_data();
    user_data = copy;
    loaded = true;
    modified = false;
    return true;
}

bool element_group::ensure_loaded()
{
    // load sets loaded only on success, so a failed load is tried again on the next call.
    return loaded || load();
}

bool element_group::add_member(const Archi_element* element)
{
    if (element == nullptr || !ensure_loaded())
        return false;
    const host_guid guid = element->get_guid();
    // Duplicates are refused only here; the constructors and set_members take GUIDs as they come,
    // and remove_member erases just the first match.
    if (std::any_of(members.begin(), members.end(), [&](const host_guid& m) { return same_guid(m, guid); }))
        return false;
    members.push_back(guid);
    modified = true;
    return true;
}

bool element_group::remove_member(const Archi_element* element)
{
    if (element == nullptr || !ensure_loaded())
        return false;
    const host_guid guid = element->get_guid();
    const auto it =
        std::find_if(members.begin(), members.end(), [&](const host_guid& m) { return same_guid(m, guid); });
    if (it == members.end())
        return false;
    members.erase(it);
    modified = true;
    return true;
}

bool element_group::set_members(std::vector<Archi_element*> elements)
{
    // Loads although the list is about to be replaced: this brings in the user data that store
    // writes with the new members, and a later load would overwrite them.
    if (!ensure_loaded())
        return false;
    members.clear();
    for (const Archi_element* e : elements)
        if (e != nullptr)
            members.push_back(e->get_guid());
    modified = true;
    return true;
}

element_user_data* element_group::get_user_data()
{
    return ensure_loaded() ? user_data : nullptr;
}

void element_group::set_user_data(element_user_data* record)
{
    // Passing the held record again must end here, as drop_user_data would free the very record
    // about to be kept.
    if (record == user_data)
        return;
    drop_user_data();
    user_data = record;
}

bool element_group::add_members_to(Archi_select& selection)
{
    if (!ensure_loaded())
        return false;
    Archi_plan* plan = current_project()->get_plan(0, false);
    bool took = false;
    for (const host_guid& guid : members)
    {
        Archi_element* element = plan->make_element_by_guid(guid, 0);
        if (element == nullptr)
            continue;
        // The selection keeps an element it accepts; a refused one still belongs to this method
        // and is deleted.
        if (selection.add_element(element, false))
            took = true;
        else
            delete element;
    }
    return took;
}
} // namespace Archi_frame
