#pragma once
// Inner state of the headless dialog manager, shared by its source files.
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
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

struct tree_node
{
    std::int32_t parent = 0;
    std::vector<std::int32_t> children;
    std::string text;
    std::map<short, short> icons; // by icon kind
    std::intptr_t user_data = 0;
    bool selected = false;
    bool expanded = false;
    bool coloured = false;
    std::uint16_t colour[3] = {};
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
    std::map<std::int32_t, tree_node> tree{{0, tree_node{-1, {}, {}, {}, 0, false, true, false, {}}}};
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
    std::vector<std::string> calls;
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
inline void journal_argument(std::string& out, short value)
{
    out += std::to_string(value);
}
inline void journal_argument(std::string& out, int value)
{
    out += std::to_string(value);
}
inline void journal_argument(std::string& out, long value)
{
    out += std::to_string(value);
}
inline void journal_argument(std::string& out, long long value)
{
    out += std::to_string(value);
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
    std::string out = name;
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
    the_state().calls.push_back(std::move(out));
}
} // namespace vqhost::dg
