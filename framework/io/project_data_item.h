#pragma once
// One named, typed value of the project-data store, and the ordered lists that hold them. Items form
// a tree: a Vector holds sub-items, every other kind holds a text or a number. Lists keep insertion
// order and may hold several items of one name; every lookup takes the first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Archi_frame
{
// The kinds an item can have; the "type" query answers their names.
enum project_data_kind : std::int32_t
{
    pd_string = 0,
    pd_product = 1,
    pd_complex = 2,
    pd_list = 3,
    pd_number = 4,
    pd_decimal = 5,
    pd_vector = 6
};

// Kinds 0 to 3 hold a text value.
inline bool is_text_kind(std::int32_t kind)
{
    return kind >= pd_string && kind <= pd_list;
}
// A double truncated toward zero into the 32-bit range; out-of-range values saturate, NaN gives 0.
std::int32_t truncate_to_int32(double value);

class project_data_item_list;

class project_data_item
{
  public:
    // A text item (kinds 0 to 3; any other kind gives a String) without unit, minimum or maximum.
    project_data_item(std::string name, std::string text, std::string type_name, std::string list_name,
                      bool limit_to_list, bool locked, std::int32_t kind, bool null);
    // A Number holding the integer.
    project_data_item(std::string name, std::int32_t value, std::string type_name, std::string list_name,
                      bool limit_to_list, bool locked, std::string unit, std::string minimum,
                      std::string maximum, bool null);
    // A Decimal.
    project_data_item(std::string name, double value, std::string type_name, std::string list_name,
                      bool limit_to_list, bool locked, std::string unit, std::string minimum,
                      std::string maximum, bool null);
    // A Vector owning the given sub-items (an empty list when none is given).
    project_data_item(std::string name, std::unique_ptr<project_data_item_list> sub_items,
                      std::string type_name, std::string list_name, bool limit_to_list, bool locked,
                      bool null);
    // Every field; the sub-items become a list copy (repeated names collapse into the first).
    project_data_item(const project_data_item& other);
    // Every field but an empty type name or list name, which leaves this item's own.
    project_data_item& operator=(const project_data_item& other);
    ~project_data_item();

    // Getters answer false and leave the output alone when the kind does not fit.
    bool get_text(std::string& out) const;               // kinds 0 to 3
    bool get_number(double& out) const;                  // Number and Decimal
    bool get_integer(std::int32_t& out) const;           // Number only, truncated toward zero
    bool get_vector(project_data_item_list*& out) const; // Vector

    // The value setters change the kind where the value does not fit it; all answer true.
    bool set_text(const std::string& text);
    bool set_number(double value);
    bool set_integer(std::int32_t value);
    bool set_vector(const project_data_item_list& items);
    // Takes the other item's value where it differs; true when something was copied.
    bool update_value_from(const project_data_item& other);

    const std::string& get_name() const { return name; }
    std::int32_t get_kind() const { return kind; }
    const std::string& text_value() const { return text; }
    double numeric_value() const { return numeric; }
    project_data_item_list* sub_items() const { return children.get(); }

    std::string get_typename() const { return type_name; }
    std::string get_listname() const { return list_name; }
    std::string get_unit_of_measure() const { return unit; }
    std::string get_minimum() const { return minimum; }
    std::string get_maximum() const { return maximum; }
    bool is_limited_to_list() const { return limit_to_list; }
    bool is_locked() const { return locked; }
    bool is_null() const { return null; }
    void set_typename(const std::string& value) { type_name = value; }
    void set_listname(const std::string& value) { list_name = value; }

    // The item at `index` of the list, or none when there is no list or the index is out of range.
    static project_data_item* child_at(const project_data_item_list* list, std::int32_t index);

  private:
    friend class project_data_item_list;
    struct fields_only
    {
    };
    // Every field but the sub-items, of which it has none.
    project_data_item(const project_data_item& other, fields_only);
    // Destroys the sub-items; the emptied list stays with the item.
    void clear_children();

    std::string name;
    std::int32_t kind = pd_string;
    std::string type_name;
    std::string list_name;
    std::string text;
    std::string unit;
    std::string minimum;
    std::string maximum;
    double numeric = 0.0;
    bool limit_to_list = false;
    bool locked = false;
    bool null = false;
    std::unique_ptr<project_data_item_list> children;
};

class project_data_item_list
{
  public:
    project_data_item_list() = default;
    // Merges a copy of each source item in order, so repeated names collapse into the first.
    project_data_item_list(const project_data_item_list& other);
    project_data_item_list& operator=(const project_data_item_list& other);
    project_data_item_list(project_data_item_list&&) noexcept = default;
    project_data_item_list& operator=(project_data_item_list&& other) noexcept;
    ~project_data_item_list() { clear(); }

    // The item's name looked up as a path: a found item takes its value, else a copy is appended.
    // False when no item is given, else whether anything changed.
    bool merge_item(const project_data_item* item);

    std::int32_t count() const { return static_cast<std::int32_t>(items.size()); }
    bool empty() const { return items.empty(); }
    project_data_item* at(std::int32_t index) const { return items[static_cast<std::size_t>(index)].get(); }
    // Answers the appended item; none is given, none is added.
    project_data_item* append(std::unique_ptr<project_data_item> item);
    // Removes and destroys every item of that exact name; answers how many went.
    std::int32_t remove_named(const std::string& name);
    // Destroys every item, the deepest trees included, without recursion.
    void clear();

  private:
    // Merges a copy of each source item, and of everything below it, into this list.
    void merge_copies(const project_data_item_list& source);

    std::vector<std::unique_ptr<project_data_item>> items;
};

// The number of items, 0 for no list.
std::int32_t item_list_count(const project_data_item_list* list);
// Destroys every item and empties the list.
void delete_project_data_items(project_data_item_list* list);

// Calls `visit` with each item of the list and of everything below it, depth first: a Vector's
// sub-items come right after it, before the items after it. Empty entries are passed over; the walk
// stops when `visit` answers false. A stack of open lists stands in for recursion, so no nesting
// depth can exhaust the stack.
template <typename Visit> void visit_items_depth_first(const project_data_item_list* list, Visit visit)
{
    struct level
    {
        const project_data_item_list* list;
        std::int32_t next;
    };
    std::vector<level> open;
    if (list != nullptr)
        open.push_back({list, 0});
    while (!open.empty())
    {
        level& top = open.back();
        if (top.next >= top.list->count())
        {
            open.pop_back();
            continue;
        }
        const project_data_item* item = top.list->at(top.next++);
        if (item == nullptr)
            continue;
        if (!visit(*item))
            return;
        if (item->get_kind() == pd_vector && item->sub_items() != nullptr)
            open.push_back({item->sub_items(), 0});
    }
}
} // namespace Archi_frame
