#include "framework/io/project_data_item.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "framework/io/project_data_store.h"

namespace Archi_frame
{
std::int32_t truncate_to_int32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

project_data_item::project_data_item(std::string name, std::string text, std::string type_name,
                                     std::string list_name, bool limit_to_list, bool locked,
                                     std::int32_t kind, bool null)
    : name(std::move(name)), kind(is_text_kind(kind) ? kind : pd_string), type_name(std::move(type_name)),
      list_name(std::move(list_name)), text(std::move(text)), limit_to_list(limit_to_list), locked(locked),
      null(null)
{
}

project_data_item::project_data_item(std::string name, std::int32_t value, std::string type_name,
                                     std::string list_name, bool limit_to_list, bool locked, std::string unit,
                                     std::string minimum, std::string maximum, bool null)
    : name(std::move(name)), kind(pd_number), type_name(std::move(type_name)),
      list_name(std::move(list_name)), unit(std::move(unit)), minimum(std::move(minimum)),
      maximum(std::move(maximum)), numeric(value), limit_to_list(limit_to_list), locked(locked), null(null)
{
}

project_data_item::project_data_item(std::string name, double value, std::string type_name,
                                     std::string list_name, bool limit_to_list, bool locked, std::string unit,
                                     std::string minimum, std::string maximum, bool null)
    : name(std::move(name)), kind(pd_decimal), type_name(std::move(type_name)),
      list_name(std::move(list_name)), unit(std::move(unit)), minimum(std::move(minimum)),
      maximum(std::move(maximum)), numeric(value), limit_to_list(limit_to_list), locked(locked), null(null)
{
}

project_data_item::project_data_item(std::string name, std::unique_ptr<project_data_item_list> sub_items,
                                     std::string type_name, std::string list_name, bool limit_to_list,
                                     bool locked, bool null)
    : name(std::move(name)), kind(pd_vector), type_name(std::move(type_name)),
      list_name(std::move(list_name)), limit_to_list(limit_to_list), locked(locked), null(null),
      children(sub_items ? std::move(sub_items) : std::make_unique<project_data_item_list>())
{
}

project_data_item::project_data_item(const project_data_item& other, fields_only)
    : name(other.name), kind(other.kind), type_name(other.type_name), list_name(other.list_name),
      text(other.text), unit(other.unit), minimum(other.minimum), maximum(other.maximum),
      numeric(other.numeric), limit_to_list(other.limit_to_list), locked(other.locked), null(other.null)
{
}

project_data_item::project_data_item(const project_data_item& other) : project_data_item(other, fields_only{})
{
    if (other.children)
        children = std::make_unique<project_data_item_list>(*other.children);
}

project_data_item& project_data_item::operator=(const project_data_item& other)
{
    if (this == &other)
        return *this;
    // The source may live among this item's own sub-items: copy everything before they go.
    auto copied = other.children ? std::make_unique<project_data_item_list>(*other.children) : nullptr;
    name = other.name;
    kind = other.kind;
    text = other.text;
    numeric = other.numeric;
    limit_to_list = other.limit_to_list;
    locked = other.locked;
    null = other.null;
    unit = other.unit;
    minimum = other.minimum;
    maximum = other.maximum;
    if (!other.type_name.empty())
        type_name = other.type_name;
    if (!other.list_name.empty())
        list_name = other.list_name;
    children = std::move(copied);
    return *this;
}

project_data_item::~project_data_item() = default;

bool project_data_item::get_text(std::string& out) const
{
    if (!is_text_kind(kind))
        return false;
    out = text;
    return true;
}

bool project_data_item::get_number(double& out) const
{
    if (kind != pd_number && kind != pd_decimal)
        return false;
    out = numeric;
    return true;
}

bool project_data_item::get_integer(std::int32_t& out) const
{
    if (kind != pd_number)
        return false;
    out = truncate_to_int32(numeric);
    return true;
}

bool project_data_item::get_vector(project_data_item_list*& out) const
{
    if (kind != pd_vector)
        return false;
    out = children.get();
    return true;
}

void project_data_item::clear_children()
{
    if (children)
        children->clear();
}

bool project_data_item::set_text(const std::string& value)
{
    if (is_text_kind(kind))
    {
        text = value;
        return true;
    }
    // The text may belong to one of the sub-items about to be destroyed.
    std::string copy = value;
    if (kind == pd_vector)
    {
        clear_children();
        if (copy.empty() || copy == "Empty")
            return true;
    }
    numeric = 0.0;
    kind = pd_string;
    text = std::move(copy);
    return true;
}

bool project_data_item::set_number(double value)
{
    if (kind == pd_vector)
        clear_children();
    if (is_text_kind(kind) || kind == pd_vector)
    {
        text.clear();
        kind = pd_decimal;
    }
    numeric = value;
    return true;
}

bool project_data_item::set_integer(std::int32_t value)
{
    if (kind == pd_vector)
        clear_children();
    if (is_text_kind(kind) || kind == pd_vector)
    {
        text.clear();
        kind = pd_number;
    }
    else if (kind == pd_decimal)
        kind = pd_number;
    numeric = value;
    return true;
}

bool project_data_item::set_vector(const project_data_item_list& items)
{
    kind = pd_vector;
    if (!children)
        children = std::make_unique<project_data_item_list>();
    *children = items;
    return true;
}

bool project_data_item::update_value_from(const project_data_item& other)
{
    if (is_text_kind(other.kind))
    {
        if (text == other.text)
            return false;
        text = other.text;
        return true;
    }
    if (other.kind == pd_number || other.kind == pd_decimal)
    {
        // NaN never equals itself: copying it again would report a change at every merge.
        if (numeric == other.numeric || (std::isnan(numeric) && std::isnan(other.numeric)))
            return false;
        numeric = other.numeric;
        return true;
    }
    if (other.kind == pd_vector && other.children)
        return set_vector(*other.children);
    return false;
}

project_data_item* project_data_item::child_at(const project_data_item_list* list, std::int32_t index)
{
    if (list == nullptr || index < 0 || index >= list->count())
        return nullptr;
    return list->at(index);
}

project_data_item_list::project_data_item_list(const project_data_item_list& other)
{
    merge_copies(other);
}

void project_data_item_list::merge_copies(const project_data_item_list& source)
{
    // Item by item as merge_item does, but a Vector's sub-items are copied by the loop rather than
    // by recursion, so no nesting depth can exhaust the stack. They are copied before the items after
    // the Vector, as a recursive copy would, so every lookup by name sees the same tree.
    struct level
    {
        project_data_item_list* into;
        const project_data_item_list* from;
        std::size_t next;
    };
    std::vector<level> open{{this, &source, 0}};
    while (!open.empty())
    {
        level& top = open.back();
        if (top.next >= top.from->items.size())
        {
            open.pop_back();
            continue;
        }
        const project_data_item* item = top.from->items[top.next++].get();
        project_data_item_list* into = top.into;
        if (item == nullptr)
            continue;
        if (project_data_item* found = project_data_store::find_item_in_list(into, item->get_name()))
        {
            if (item->kind != pd_vector || !item->children)
            {
                found->update_value_from(*item);
                continue;
            }
            // What set_vector does: the found item becomes a Vector whose sub-items are replaced by
            // a copy of the source's.
            found->kind = pd_vector;
            if (found->children)
                found->children->clear();
            else
                found->children = std::make_unique<project_data_item_list>();
            open.push_back({found->children.get(), item->children.get(), 0});
            continue;
        }
        std::unique_ptr<project_data_item> copy(
            new project_data_item(*item, project_data_item::fields_only{}));
        if (item->children)
            copy->children = std::make_unique<project_data_item_list>();
        project_data_item* added = copy.get();
        into->items.push_back(std::move(copy));
        if (item->children)
            open.push_back({added->children.get(), item->children.get(), 0});
    }
}

project_data_item_list& project_data_item_list::operator=(const project_data_item_list& other)
{
    if (this == &other)
        return *this;
    // The source may lie inside one of the items about to be destroyed: copy it first.
    project_data_item_list copy(other);
    items.swap(copy.items);
    return *this;
}

project_data_item_list& project_data_item_list::operator=(project_data_item_list&& other) noexcept
{
    if (this != &other)
    {
        clear();
        items.swap(other.items);
    }
    return *this;
}

bool project_data_item_list::merge_item(const project_data_item* item)
{
    if (item == nullptr)
        return false;
    if (project_data_item* found = project_data_store::find_item_in_list(this, item->get_name()))
        return found->update_value_from(*item);
    items.push_back(std::make_unique<project_data_item>(*item));
    return true;
}

void project_data_item_list::clear()
{
    std::vector<std::unique_ptr<project_data_item>> pending = std::move(items);
    items.clear();
    while (!pending.empty())
    {
        std::unique_ptr<project_data_item> item = std::move(pending.back());
        pending.pop_back();
        if (item && item->children)
        {
            for (auto& child : item->children->items)
                pending.push_back(std::move(child));
            item->children->items.clear();
        }
    }
}

project_data_item* project_data_item_list::append(std::unique_ptr<project_data_item> item)
{
    // No empty entries: the writer's count must match the records it writes.
    if (!item)
        return nullptr;
    items.push_back(std::move(item));
    return items.back().get();
}

std::int32_t project_data_item_list::remove_named(const std::string& name)
{
    const auto before = items.size();
    std::erase_if(items, [&name](const std::unique_ptr<project_data_item>& item)
                  { return item && item->get_name() == name; });
    return static_cast<std::int32_t>(before - items.size());
}

std::int32_t item_list_count(const project_data_item_list* list)
{
    return list != nullptr ? list->count() : 0;
}

void delete_project_data_items(project_data_item_list* list)
{
    if (list != nullptr)
        list->clear();
}
} // namespace Archi_frame
