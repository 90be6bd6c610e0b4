#pragma once
// A host tree-view item as a control: walking, alphabetical insertion, selection, expansion and the
// items' user data. Tree items are the host's numbers: 0 the invisible root, -1 no item.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ui/archi_control.h"

namespace Archi_frame
{
class Archi_tree_view : public Archi_control
{
  public:
    Archi_tree_view(std::int16_t dialog_id, std::int16_t item) : Archi_control(dialog_id, item) {}
    // A copy names the same item.
    Archi_tree_view(const Archi_tree_view&) = default;
    Archi_tree_view& operator=(const Archi_tree_view&) = default;

    std::int16_t create() override { return 0; }

    std::int32_t get_item(std::int32_t tree_item, std::int16_t relation) const;
    using Archi_control::get_item;
    std::int32_t get_first_item() const { return get_item(0, 4); }
    std::string get_item_text(std::int32_t tree_item) const;
    void set_item_text(std::int32_t tree_item, const std::string& text);
    std::int16_t get_item_icon(std::int32_t tree_item, std::int16_t kind) const;
    void set_item_icon(std::int32_t tree_item, std::int16_t icon_id, std::int16_t kind);
    void set_item_color(std::int32_t tree_item, std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    std::int32_t get_item_user_data(std::int32_t tree_item) const;
    void* get_item_user_pointer(std::int32_t tree_item) const;
    void set_item_user_data(std::int32_t tree_item, std::int32_t value);
    void set_item_user_data(std::int32_t tree_item, void* value);
    void delete_item(std::int32_t tree_item);
    void select_item(std::int32_t tree_item);
    void expand_item(std::int32_t tree_item);
    void disable_draw();
    void enable_draw();
    std::int32_t get_selection_count() const;
    std::int32_t get_selected_items(std::vector<std::int32_t>& out) const;
    // 1 for a top-level item, 0 for an item the host does not know.
    std::int32_t get_depth(std::int32_t tree_item) const;
    void deselect_all();
    void expand_all();
    // The user data of every item at `level` (1: top level), in tree order.
    void collect_user_data(std::int32_t level, std::vector<std::int32_t>& out) const;
    std::int32_t insert_top_item(const std::string& text, std::int32_t user_data);
    // After every child whose text is not greater, ignoring case.
    std::int32_t insert_sorted(std::int32_t parent, const std::string& text, std::int32_t user_data);
    // The child after which the text belongs (case counts); -65535 first, -65534 last.
    std::int32_t find_sorted_position(std::int32_t parent, const std::string& text) const;
    // Place 0: the sorted place.
    std::int32_t insert_item(std::int32_t parent, const std::string& text, std::int32_t user_data,
                             std::int32_t place, std::int16_t icon_id);

  private:
    std::vector<std::int32_t> children(std::int32_t parent) const;
};
} // namespace Archi_frame
