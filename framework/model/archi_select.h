#pragma once
// Selection lists: picks of element wrappers that a task works on (the host's selection, elements
// found in a drawing, or a list it builds itself), and their selection in the host.
#include <cstdint>
#include <vector>

namespace Archi_frame
{
class Archi_drawing;
class Archi_element;

// One entry of a selection list; it never owns its element.
class Archi_pick
{
  public:
    explicit Archi_pick(Archi_element* element) : the_element(element) {}
    Archi_pick(const Archi_pick& other)
        : the_element(other.the_element), selected(other.selected), is_copy(true)
    {
    }
    Archi_pick& operator=(const Archi_pick&) = delete;

    virtual ~Archi_pick() = default;
    virtual Archi_element* element() const { return the_element; }
    virtual void set_element(Archi_element* element) { the_element = element; }
    // Adds the element to the host's selection / takes it out; true when the host answered 0.
    virtual bool select();
    virtual bool deselect();

    bool is_selected() const { return selected; }
    void set_selected(bool value) { selected = value; }
    bool copied() const { return is_copy; }

  private:
    bool select_in_host(bool add);

    Archi_element* the_element;
    bool selected = false;
    bool is_copy = false;
};

class Archi_select
{
  public:
    Archi_select(Archi_drawing* owner, std::int32_t expected_count);
    virtual ~Archi_select();
    Archi_select(const Archi_select&) = delete;
    Archi_select& operator=(const Archi_select&) = delete;

    // ---- virtual operations, in their fixed order
    // Empties the list (deleting the element wrappers it owns); first empties the host's selection
    // when asked.
    virtual void clear(bool deselect_in_host);
    virtual bool add_element(Archi_element* element, bool select_in_host);
    virtual void add_pick(Archi_pick* pick, bool select_in_host);
    virtual bool remove_element(const Archi_element& element, bool deselect_in_host);
    virtual bool remove_at(std::int32_t position, bool deselect_in_host);
    virtual std::int32_t get_count() const;
    virtual bool select_all();
    virtual bool deselect_all();
    virtual void release_elements() { owns_elements = false; }
    virtual void own_elements() { owns_elements = true; }
    virtual Archi_pick* pick_at(std::int32_t position) const;
    virtual Archi_select& assign(Archi_select& other);

    // The name other code knows the first operation by.
    void select_in_host(bool deselect_in_host) { clear(deselect_in_host); }

    // Deletes the listed elements in the host, then empties the list.
    void delete_in_host();
    void set_all_selected(bool value);
    // Removes the picks that are chosen / not chosen from the list and deletes them.
    void drop_selected();
    void keep_selected();

    Archi_drawing* get_owner() const { return owner; }
    bool owns() const { return owns_elements; }
    std::size_t capacity() const { return picks.capacity(); }

  private:
    bool select_all_in_host(bool add);
    void remove_marked(bool marked);

    Archi_drawing* owner;
    bool owns_elements = true;
    std::vector<Archi_pick*> picks;
};
} // namespace Archi_frame
