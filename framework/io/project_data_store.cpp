#include "framework/io/project_data_store.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "GS/memory.h"

namespace Archi_frame
{
namespace
{
struct path_parts
{
    std::string_view head;
    std::string_view rest;
};

// At the first backslash; "A\" is the single component A.
path_parts split(std::string_view path)
{
    const auto at = path.find('\\');
    if (at == std::string_view::npos)
        return {path, {}};
    return {path.substr(0, at), path.substr(at + 1)};
}

bool by_name(const project_data_item& item, std::string_view component)
{
    return item.get_name() == component;
}

bool by_list_name(const project_data_item& item, std::string_view component)
{
    return item.get_listname() == component || item.get_name() == component;
}

template <typename Match>
project_data_item* first_match(const project_data_item_list& list, std::string_view component, Match match)
{
    for (std::int32_t i = 0; i < list.count(); ++i)
    {
        project_data_item* item = list.at(i);
        if (item != nullptr && match(*item, component))
            return item;
    }
    return nullptr;
}

// Paths are walked in a loop rather than by recursion, so a long path cannot exhaust the stack.
template <typename Match>
project_data_item* find_path(const project_data_item_list* list, std::string_view path, Match match)
{
    for (;;)
    {
        if (list == nullptr || list->empty())
            return nullptr;
        const path_parts parts = split(path);
        project_data_item* found = first_match(*list, parts.head, match);
        if (found == nullptr || parts.rest.empty() || found->get_kind() != pd_vector)
            return found;
        list = found->sub_items();
        path = parts.rest;
    }
}

// The sub-items of the inner component `head`: a Vector found there, another item turned into an
// empty Vector, or a new Vector made from the given descriptive fields.
project_data_item_list* descend(project_data_item_list& list, std::string_view head,
                                const std::string& type_name, const std::string& list_name,
                                bool limit_to_list, bool locked, bool null)
{
    project_data_item* found = first_match(list, head, by_name);
    if (found == nullptr)
        found = list.append(std::make_unique<project_data_item>(std::string(head), nullptr, type_name,
                                                                list_name, limit_to_list, locked, null));
    else if (found->get_kind() != pd_vector || found->sub_items() == nullptr)
        found->set_vector(project_data_item_list());
    return found->sub_items();
}
} // namespace

project_data_store::project_data_store(std::int32_t data_version, bool stored_in_project)
    : stored_in_project(stored_in_project)
{
    record.data_version = data_version;
    record.platform = GS_WIN_PLATFORM_SIGN;
    record.data_handle = BMAllocateHandle(1, ALLOCATE_CLEAR, 0);
}

project_data_store::~project_data_store()
{
    items.clear();
    if (record.data_handle != nullptr)
        BMKillHandle(&record.data_handle);
}

project_data_item* project_data_store::find_item_in_list(const project_data_item_list* list,
                                                         const std::string& path)
{
    return find_path(list, path, by_name);
}

project_data_item* project_data_store::find_item_by_list_name_in_list(const project_data_item_list* list,
                                                                      const std::string& path)
{
    return find_path(list, path, by_list_name);
}

project_data_item* project_data_store::find_item_deep(const project_data_item_list* list,
                                                      const std::string& name)
{
    // Depth first: a Vector's sub-items are searched before the items after it.
    const project_data_item* found = nullptr;
    visit_items_depth_first(list,
                            [&](const project_data_item& item)
                            {
                                if (item.get_kind() != pd_vector && item.get_name() == name)
                                    found = &item;
                                return found == nullptr;
                            });
    return const_cast<project_data_item*>(found);
}

bool project_data_store::set_value_at_path(project_data_item_list* list, const std::string& path,
                                           std::int32_t kind, const std::string& type_name,
                                           const std::string& list_name, bool limit_to_list, bool locked,
                                           const std::string& text, double value, const std::string& unit,
                                           const std::string& minimum, const std::string& maximum, bool null)
{
    std::string_view rest = path;
    while (list != nullptr)
    {
        const path_parts parts = split(rest);
        if (!parts.rest.empty())
        {
            list = descend(*list, parts.head, type_name, list_name, limit_to_list, locked, null);
            rest = parts.rest;
            continue;
        }
        if (project_data_item* found = first_match(*list, parts.head, by_name))
        {
            if (!type_name.empty())
                found->set_typename(type_name);
            if (!list_name.empty())
                found->set_listname(list_name);
            if (is_text_kind(kind))
                found->set_text(text);
            else if (kind == pd_number || kind == pd_decimal)
                found->set_number(value);
            break;
        }
        const std::string name(parts.head);
        if (is_text_kind(kind))
            list->append(std::make_unique<project_data_item>(name, text, type_name, list_name, limit_to_list,
                                                             locked, kind, null));
        else if (kind == pd_number)
            list->append(std::make_unique<project_data_item>(name, truncate_to_int32(value), type_name,
                                                             list_name, limit_to_list, locked, unit, minimum,
                                                             maximum, null));
        else if (kind == pd_decimal)
            list->append(std::make_unique<project_data_item>(name, value, type_name, list_name, limit_to_list,
                                                             locked, unit, minimum, maximum, null));
        break;
    }
    return true;
}

bool project_data_store::put_item_at_path(project_data_item_list* list, const std::string& path,
                                          const project_data_item* item)
{
    if (item == nullptr)
        return false;
    // The item may live in the tree that the walk changes: work from a copy.
    const project_data_item given(*item);
    std::string_view rest = path;
    while (list != nullptr)
    {
        const path_parts parts = split(rest);
        if (!parts.rest.empty())
        {
            list = descend(*list, parts.head, given.get_typename(), given.get_listname(),
                           given.is_limited_to_list(), given.is_locked(), given.is_null());
            rest = parts.rest;
            continue;
        }
        if (project_data_item* found = first_match(*list, parts.head, by_name))
            *found = given;
        else
            list->append(std::make_unique<project_data_item>(given));
        break;
    }
    return true;
}

bool project_data_store::remove_at_path(project_data_item_list* list, const std::string& path)
{
    std::string_view rest = path;
    while (list != nullptr)
    {
        const path_parts parts = split(rest);
        // The whole remaining path is the name here: "A\" removes only an item named so.
        if (parts.rest.empty())
            return list->remove_named(std::string(rest)) > 0;
        project_data_item* found = first_match(*list, parts.head, by_name);
        if (found == nullptr || found->get_kind() != pd_vector)
            return false;
        list = found->sub_items();
        rest = parts.rest;
    }
    return false;
}

void project_data_store::set_value(const std::string& path, std::int32_t kind, const std::string& type_name,
                                   const std::string& list_name, bool limit_to_list, bool locked,
                                   const std::string& text, double value, const std::string& unit,
                                   const std::string& minimum, const std::string& maximum, bool null)
{
    changed = set_value_at_path(&items, path, kind, type_name, list_name, limit_to_list, locked, text, value,
                                unit, minimum, maximum, null);
}

void project_data_store::set_text_item(const std::string& path, const std::string& text,
                                       const std::string& type_name, const std::string& list_name,
                                       bool limit_to_list, bool locked, std::int32_t kind, bool null)
{
    set_value(path, kind, type_name, list_name, limit_to_list, locked, text, 0.0, {}, {}, {}, null);
}

void project_data_store::set_number_item(const std::string& path, std::int32_t value,
                                         const std::string& type_name, const std::string& list_name,
                                         bool limit_to_list, bool locked, const std::string& unit,
                                         const std::string& minimum, const std::string& maximum, bool null)
{
    set_value(path, pd_number, type_name, list_name, limit_to_list, locked, {}, value, unit, minimum, maximum,
              null);
}

void project_data_store::set_decimal_item(const std::string& path, double value, const std::string& type_name,
                                          const std::string& list_name, bool limit_to_list, bool locked,
                                          const std::string& unit, const std::string& minimum,
                                          const std::string& maximum, bool null)
{
    set_value(path, pd_decimal, type_name, list_name, limit_to_list, locked, {}, value, unit, minimum,
              maximum, null);
}

void project_data_store::assign_items(const project_data_item_list* list)
{
    if (list == nullptr)
        items.clear();
    else
        items = *list;
}

// ---- counted references

project_data_ref::project_data_ref(project_data_store* store) : store(store)
{
    if (store != nullptr)
        ++store->reference_count;
}

project_data_ref::project_data_ref(const project_data_ref& other) : project_data_ref(other.store) {}

project_data_ref& project_data_ref::operator=(const project_data_ref& other)
{
    if (this != &other)
    {
        // Taken before the release, so that reassigning a store's last reference does not write it.
        project_data_ref copy(other);
        release();
        std::swap(store, copy.store);
    }
    return *this;
}

project_data_ref::project_data_ref(project_data_ref&& other) noexcept
    : store(std::exchange(other.store, nullptr))
{
}

project_data_ref& project_data_ref::operator=(project_data_ref&& other) noexcept
{
    if (this != &other)
    {
        release();
        store = std::exchange(other.store, nullptr);
    }
    return *this;
}

project_data_ref::~project_data_ref()
{
    release();
}

void project_data_ref::release()
{
    project_data_store* held = std::exchange(store, nullptr);
    if (held == nullptr || held->reference_count == 0)
        return;
    if (--held->reference_count == 0 && held->changed && !held->read_only)
        held->save();
}
} // namespace Archi_frame
