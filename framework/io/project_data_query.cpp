#include "framework/io/project_data_query.h"

#include <algorithm>
#include <utility>

#include "framework/core/string_utils.h"
#include "framework/io/project_data_store.h"

namespace Archi_frame
{
project_data_query::project_data_query(std::string key_path, const std::string& attribute,
                                       std::int32_t capacity)
    : key_path(std::move(key_path)), attribute(convert_to_lower(attribute)), capacity(capacity),
      text_area(std::make_unique<memory_stream>())
{
}

project_data_query::project_data_query(const project_data_query& other) : capacity(other.capacity)
{
    copy_from(other);
}

project_data_query& project_data_query::operator=(const project_data_query& other)
{
    if (this != &other)
        copy_from(other);
    return *this;
}

void project_data_query::copy_from(const project_data_query& other)
{
    auto area = std::make_unique<memory_stream>();
    const char* bytes = *other.text_area->get_data();
    for (std::int32_t i = 0; i < other.text_area->get_size(); ++i)
        area->write_byte(static_cast<std::uint8_t>(bytes[i]));
    key_path = other.key_path;
    attribute = other.attribute;
    capacity = other.capacity;
    value_count = other.value_count;
    entries = other.entries;
    numbers = other.numbers;
    text_area = std::move(area);
    next_entry = other.next_entry;
    next_text_offset = other.next_text_offset;
    next_number = other.next_number;
    allocated = other.allocated;
}

void project_data_query::allocate(std::int32_t n)
{
    // Values already answered stay: dropping them would leave the value count pointing past the arrays.
    const std::int32_t wanted = std::max(n, 0);
    entries.resize(static_cast<std::size_t>(std::max(wanted, next_entry)));
    numbers.resize(static_cast<std::size_t>(std::max(wanted, next_number)));
    allocated = true;
}

void project_data_query::make_room()
{
    if (!allocated)
        allocate(1);
    // An answer never holds more values than it made room for; a caller adding more still gets them.
    if (static_cast<std::size_t>(next_entry) >= entries.size())
        entries.resize(static_cast<std::size_t>(next_entry) + 1);
    if (static_cast<std::size_t>(next_number) >= numbers.size())
        numbers.resize(static_cast<std::size_t>(next_number) + 1);
}

void project_data_query::add_number(double value)
{
    make_room();
    numbers[static_cast<std::size_t>(next_number++)] = value;
    entries[static_cast<std::size_t>(next_entry++)] = next_number;
    ++value_count;
}

void project_data_query::add_text(const std::string& text)
{
    make_room();
    const std::int32_t offset = next_text_offset;
    text_area->write_string(text);
    entries[static_cast<std::size_t>(next_entry++)] = -(offset + 1);
    next_text_offset = text_area->get_size() + 1;
    text_area->write_byte(0);
    ++value_count;
}

// ---- answering queries from the store

namespace
{
const char* kind_name(std::int32_t kind)
{
    switch (kind)
    {
    case pd_string:
        return "String";
    case pd_product:
        return "Product";
    case pd_complex:
        return "Complex";
    case pd_list:
        return "List";
    case pd_number:
        return "Number";
    case pd_decimal:
        return "Decimal";
    case pd_vector:
        return "Vector";
    default:
        return "";
    }
}

// The attribute is lower-cased at construction, so this is the case-blind test.
bool asks_complex(const project_data_query& query)
{
    return query.get_attribute().starts_with("complex");
}
} // namespace

void project_data_store::query_attribute(project_data_query& query, const project_data_item& item) const
{
    const std::string& attribute = query.get_attribute();
    if (attribute == "type")
        query.add_text(kind_name(item.get_kind()));
    else if (attribute == "typename")
        query.add_text(item.get_typename());
    else if (attribute == "listname")
        query.add_text(item.get_listname());
    else if (attribute == "list" || attribute == "complexlist")
    {
        const std::string list = item.get_listname();
        const project_data_item* found = find_item_by_list_name("ControlLists\\" + list);
        if (found == nullptr)
            found = find_item_by_list_name("SproutlineFile\\ControlLists\\" + list);
        if (found != nullptr)
            append_item_value(query, *found, true);
    }
    else if (attribute == "unitofmeasure")
        query.add_text(item.get_unit_of_measure());
    else if (attribute == "minimum")
        query.add_text(item.get_minimum());
    else if (attribute == "maximum")
        query.add_text(item.get_maximum());
    else if (attribute == "limit2list")
        query.add_number(item.is_limited_to_list() ? 1 : 0);
    else if (attribute == "islocked")
        query.add_number(item.is_locked() ? 1 : 0);
    else if (attribute == "isnull")
        query.add_number(item.is_null() ? 1 : 0);
    else
        append_item_value(query, item, true);
}

void project_data_store::append_item_value(project_data_query& query, const project_data_item& item,
                                           bool top_level) const
{
    const std::int32_t kind = item.get_kind();
    if (kind == pd_string || kind == pd_complex || kind == pd_list)
    {
        if (!query.is_allocated())
            query.allocate(1);
        std::string text = item.text_value();
        if (kind == pd_complex && asks_complex(query))
            if (const project_data_item* shown =
                    find_item("ComplexValues\\" + item.get_typename() + "\\" + text))
                text = shown->get_listname();
        if (item.get_typename() == "Yes/No")
            query.add_number(text == "Yes" ? 1 : 0);
        else
            query.add_text(text);
    }
    else if (kind == pd_product)
    {
        if (!query.is_allocated())
            query.allocate(1);
        std::string text = item.get_name();
        if (asks_complex(query))
            if (const project_data_item* shown = find_item("SproutlineFile\\Products\\" + item.get_name()))
                text = shown->get_listname();
        query.add_text(text);
    }
    else if (kind == pd_number || kind == pd_decimal)
    {
        if (!query.is_allocated())
            query.allocate(1);
        query.add_number(item.numeric_value());
    }
    else if (kind == pd_vector)
    {
        if (!top_level)
        {
            query.add_text("\\" + item.get_name());
            return;
        }
        const project_data_item_list* children = item.sub_items();
        const std::int32_t count = item_list_count(children);
        if (query.get_capacity() < 1)
            query.set_capacity(count);
        // No more room than the sub-items can fill: a caller's large capacity must not become a
        // large allocation.
        query.allocate(std::min(query.get_capacity(), query.get_value_count() + count));
        for (std::int32_t i = 0; i < count && query.get_value_count() < query.get_capacity(); ++i)
            if (const project_data_item* child = children->at(i))
                append_item_value(query, *child, false);
    }
}
} // namespace Archi_frame
