#pragma once
// Inner state of the headless dialog manager, shared by its source files.
#include <charconv>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "DG/dg_lists.h"

namespace vqhost::dg
{
struct popup_entry
{
    std::string text;
    short icon = 0;
    std::int64_t user_data = 0;
};

// A row of a list box (texts and icons per tab field) or of a list view (field 1 only).
struct list_row
{
    std::vector<std::string> texts;
    std::vector<short> icons;
    std::intptr_t user_data = 0;
    short status = 0;
    short style = 0;
    bool selected = false;
    bool coloured = false;
    std::uint16_t colour[3] = {};
    short image_type = 0;
    std::intptr_t image_value = 0;
    short image_id = 0;
    std::intptr_t image_index = -1;
    bool owner_draw = false;

    std::string& text(short field)
    {
        if (texts.size() < static_cast<std::size_t>(field))
            texts.resize(static_cast<std::size_t>(field));
        return texts[static_cast<std::size_t>(field - 1)];
    }
    short& icon(short field)
    {
        if (icons.size() < static_cast<std::size_t>(field))
            icons.resize(static_cast<std::size_t>(field));
        return icons[static_cast<std::size_t>(field - 1)];
    }
};

// The icons of a tree item by icon kind. Nearly every item has only the normal icon (kind 0): it is
// kept in place, the other kinds in a map that costs nothing while empty.
class tree_icons
{
  public:
    void set(short kind, short icon_id)
    {
        if (kind == 0)
        {
            normal = icon_id;
            has_normal = true;
        }
        else
            others[kind] = icon_id;
    }
    // Null when the kind was never set.
    const short* find(short kind) const
    {
        if (kind == 0)
            return has_normal ? &normal : nullptr;
        const auto found = others.find(kind);
        return found != others.end() ? &found->second : nullptr;
    }

  private:
    short normal = 0;
    bool has_normal = false;
    std::map<short, short> others;
};

struct tree_node
{
    std::int32_t parent = 0;
    std::vector<std::int32_t> children;
    std::string text;
    tree_icons icons;
    std::intptr_t user_data = 0;
    bool selected = false;
    bool expanded = false;
    bool coloured = false;
    bool live = true; // false once deleted (its slot stays until the tree is emptied)
    std::uint16_t colour[3] = {};
};

// The items of a tree view by item number: the root 0, always there, and the items inserted since
// the tree was last emptied, in slots by number (numbers are handed out in rising order and never
// reused), so that reaching an item is an index and a tree of many items is a few large blocks.
class tree_items
{
  public:
    tree_items()
    {
        root.parent = -1;
        root.expanded = true;
    }

    // Null for a number that is not (or no longer) an item.
    tree_node* find(std::int32_t id)
    {
        if (id == 0)
            return &root;
        if (id < first || id - first >= static_cast<std::int64_t>(slots.size()))
            return nullptr;
        tree_node& node = slots[static_cast<std::size_t>(id - first)];
        return node.live ? &node : nullptr;
    }
    const tree_node* find(std::int32_t id) const { return const_cast<tree_items*>(this)->find(id); }
    tree_node& at(std::int32_t id)
    {
        tree_node* node = find(id);
        if (node == nullptr)
            throw std::out_of_range("no such tree item");
        return *node;
    }
    const tree_node& at(std::int32_t id) const { return const_cast<tree_items*>(this)->at(id); }

    // A new item numbered `id`, higher than every number given before.
    tree_node& add(std::int32_t id, std::int32_t parent)
    {
        if (slots.empty())
            first = id;
        else if (id != first + static_cast<std::int64_t>(slots.size()))
            throw std::logic_error("tree item numbers are given in turn");
        tree_node& node = slots.emplace_back();
        node.parent = parent;
        ++live;
        return node;
    }
    // Deletes one item (not the root), without its descendants.
    void remove(std::int32_t id)
    {
        tree_node* node = id != 0 ? find(id) : nullptr;
        if (node == nullptr)
            return;
        *node = tree_node();
        node->live = false;
        if (--live == 0)
            slots.clear();
    }
    // Deletes every item but the root.
    void remove_all()
    {
        slots.clear();
        live = 0;
        root.children.clear();
    }
    // Items with the root.
    std::size_t size() const { return live + 1; }

    // Every item with the root, by number.
    template <typename Visit> void for_each(Visit visit)
    {
        visit(std::int32_t(0), root);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].live)
                visit(static_cast<std::int32_t>(first + static_cast<std::int64_t>(i)), slots[i]);
    }
    template <typename Visit> void for_each(Visit visit) const
    {
        visit(std::int32_t(0), root);
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].live)
                visit(static_cast<std::int32_t>(first + static_cast<std::int64_t>(i)), slots[i]);
    }

  private:
    tree_node root;
    std::deque<tree_node> slots; // the items numbered from `first` on
    std::int32_t first = 1;
    std::size_t live = 0;
};

struct item
{
    short number = 0;
    short type = 0, subtype = 0;
    short left = 0, top = 0, width = 0, height = 0;
    std::string text;
    short image_id = 0;
    short font = 0;
    bool visible = true;
    bool enabled = true;
    std::int32_t value = 0;
    // Edit fields: the most characters the user can type (the resource's subtype; 0: no limit).
    std::int32_t max_length = 0;
    std::int32_t min_value = std::numeric_limits<std::int32_t>::min();
    std::int32_t max_value = std::numeric_limits<std::int32_t>::max();
    double real = 0.0;
    double min_real = std::numeric_limits<double>::lowest();
    double max_real = std::numeric_limits<double>::max();
    std::vector<popup_entry> entries;

    // List boxes and list views.
    std::vector<list_row> rows;
    std::vector<DGListTabData> tabs;
    short tab_fields = 1;
    short strip_type = 0;
    std::intptr_t strip_value = 0;
    short strip_images = 0, strip_rows = 0;
    short row_width = 0, row_height = 0;
    bool draw_disabled = false;
    // Tree views: the root 0 is always there.
    tree_items tree;
    std::int32_t last_tree_item = 0;
    // User items: the drawing calls of their last painting.
    std::vector<std::string> paint;
    // Picture items: the picture data handed over (DGSetItemImage).
    std::intptr_t image = 0;
};

struct dialog
{
    short id = 0;
    short resource_id = 0;
    bool modal = false;
    bool palette = false;
    std::string title;
    short x = 100, y = 100;
    short width = 0, height = 0;
    short min_width = 0, min_height = 0;
    bool visible = true;
    short status = 0;
    short focus = 0;
    std::vector<item> items;
    DGDialCallBack callback = nullptr;
    DGUserData user_data = 0;

    // A tab page panel: its parent, the parent's tab control item, its page index and its place.
    short parent = 0;
    short tab_control_item = 0;
    short page_index = 0;
    // The page panels of a dialog, in resource order.
    std::vector<short> pages;

    bool closing = false;
    bool abort_requested = false;
    bool idle_enabled = false; // DGEnableMessage of the idle message for item 0
    std::uint32_t front = 0;   // stacking order among the open dialogs: higher lies above
};

// A scripted answer of a file dialog: a path, or a cancel.
struct file_dialog_answer
{
    bool cancel = false;
    std::string path;
};

struct state
{
    std::map<short, std::unique_ptr<dialog>> dialogs;
    short last_id = 0;
    std::deque<dg_action> actions;
    std::deque<std::int16_t> alert_answers;
    std::vector<dg_alert_record> alerts;
    std::vector<dg_dialog_record> records;
    std::vector<std::string> errors;
    // The journal: its entries one after another in one text, where each ends; handed out as a
    // list of texts, made of the entries on demand (a tree of many items journals many calls that
    // nobody may read, without an allocation each).
    std::string journal_text;
    std::vector<std::size_t> journal_ends;
    std::vector<std::string> calls; // the first entries, as handed out
    void clear_journal()
    {
        journal_text.clear();
        journal_ends.clear();
        calls.clear();
    }
    dg_observer* observer = nullptr;
    std::deque<file_dialog_answer> file_answers;
    std::vector<dg_file_dialog_record> file_dialogs;
    std::vector<dg_monitor> monitors;
    std::vector<std::string> refused;
    std::uint32_t last_front = 0;
    // The mouse: a point of the screen, or off every dialog.
    bool mouse_on_screen = false;
    short mouse_x = 0, mouse_y = 0;
};

state& the_state();
dialog* find_dialog(short id);
item* find_item(short dialog_id, short item_number);
void report_error(const std::string& text);
// Whether the call of that name is refused (dg_refuse_call).
bool refused(const char* name);
// The "item text" read contract of DG/dg_lists.h (null text: an unknown entry).
std::int32_t copy_item_text(const std::string* text, char* buffer, std::int32_t size);
// The tree items of a tree view below the root, each before its descendants.
std::vector<std::int32_t> tree_order(const item& it);
// Paints user item `item_number` of dialog `target` through the draw message (dg_user_items.cpp).
void paint_user_item(short target, short item_number);
// Sends one message to a dialog or page panel through its dialog's callback; answers its answer.
short send_message(short target, short message, short item_number, DGMessageData data);
// The idle message to every open dialog and page panel that enabled it, in the order they opened.
void send_idle();
// Puts dialog `id` above the other open dialogs.
void bring_front(short id);

// Journal entries read "DGMoveItem(3, 5, 10, -3)"; texts stand in double quotes, a null text as null.
// An entry is put together in a plain string: a tree of 100,000 items journals 300,000 calls.
inline void journal_argument(std::string& out, const char* text)
{
    if (text == nullptr)
        out += "null";
    else
    {
        out += '"';
        out += text;
        out += '"';
    }
}
inline void journal_argument(std::string& out, char* text)
{
    journal_argument(out, static_cast<const char*>(text));
}
// Numbers are written in place, as std::to_string writes them.
inline void journal_argument(std::string& out, long long value)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}
inline void journal_argument(std::string& out, short value)
{
    journal_argument(out, static_cast<long long>(value));
}
inline void journal_argument(std::string& out, int value)
{
    journal_argument(out, static_cast<long long>(value));
}
inline void journal_argument(std::string& out, long value)
{
    journal_argument(out, static_cast<long long>(value));
}
inline void journal_argument(std::string& out, double value)
{
    std::ostringstream number; // the stream's own shortest form, as the entries always had it
    number << value;
    out += number.str();
}
inline void journal_argument(std::string& out, const std::string& text)
{
    out += '"';
    out += text;
    out += '"';
}

template <typename... Args> void journal(const char* name, const Args&... args)
{
    state& s = the_state();
    std::string& out = s.journal_text;
    out += name;
    out += '(';
    bool first = true;
    auto one = [&](const auto& argument)
    {
        if (!first)
            out += ", ";
        first = false;
        journal_argument(out, argument);
    };
    (one(args), ...);
    out += ')';
    s.journal_ends.push_back(out.size());
}
} // namespace vqhost::dg
