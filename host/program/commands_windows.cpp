// Session commands on the add-on's windows: user actions on tab pages of the dialog that runs and
// on open modeless windows and palettes between host events, the host's idle time, the expected
// next dialog, and the print of what a window shows.
#include <algorithm>
#include <string>

#include "DG/dg.h"
#include "GS/unistring.h"
#include "command_table.h"
#include "dialog_actions.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
using kind = vqhost::dg_action::kind;

// Cuts the text at its commas and stops at the first word that is not plain digits; `rows` then
// holds the words read before it. For "2,3" it takes "2" from 0, goes on at 2, takes "3" up to the
// end and stops with start at 4, past the size of 3.
bool rows_of(const std::string& text, std::vector<std::int32_t>& rows)
{
    rows.clear();
    std::size_t start = 0;
    // With `<=` rather than `<`, an empty text or one that ends in a comma still gives a last,
    // empty word, which is refused.
    while (start <= text.size())
    {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = text.substr(start, comma - start);
        // Signs and spaces are refused too. Nine digits give at most 999999999, which fits 32
        // bits, so neither stol nor the cast can overflow.
        if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
            return false;
        rows.push_back(static_cast<std::int32_t>(std::stol(word)));
        start = comma + 1;
    }
    return true;
}

namespace
{
struct action_shape
{
    const char* word;
    kind what;
    int words; // after the action word
    // False for the actions on the window itself, which name no item and are refused where only
    // item actions are allowed.
    bool on_item;
};
// The messages of action_of list the words in this order, and the counts include the item number:
// `text N TEXT` has 2.
const action_shape shapes[] = {
    {"click", kind::click, 1, true},    {"double-click", kind::double_click, 1, true},
    {"text", kind::set_text, 2, true},  {"value", kind::set_value, 2, true},
    {"select", kind::select, 2, true},  {"paint", kind::paint, 1, true},
    {"mouse", kind::mouse, 1, true},    {"close", kind::close, 0, false},
    {"resize", kind::resize, 2, false},
};

// The cast drops the higher bits without notice, so item and page numbers are checked for their
// range before they come here.
std::int16_t short_of(const std::string& word)
{
    return static_cast<std::int16_t>(number_of(word));
}

bool is_number(const std::string& word)
{
    std::int64_t value = 0;
    return parse_number(word, value);
}
} // namespace

std::string item_number_check(const std::string& word, bool off_items)
{
    // Item numbers are 16-bit in the dialog manager: a larger one would land on another item.
    const std::int64_t n = number_of(word);
    // The comparison is made in 64 bits, before any narrowing: 65541 is refused here, where
    // short_of would turn it into item 5.
    if (n >= (off_items ? 0 : 1) && n <= 32767)
        return {};
    return shown(word) + " is not an item number a dialog can hold (" + (off_items ? "0" : "1") +
           " to 32767)";
}

// Serves twice: the command checks call it for the message and drop the action, and checked_action
// calls it later for the action and drops the message. When a word after the action word is wrong,
// `action` is left partly filled.
std::string action_of(const arguments& words, std::size_t from, bool items_only, vqhost::dg_action& action)
{
    // Built first because two of the messages below use it. With `items_only` it leaves out close
    // and resize, so a message offers just what the command accepts.
    std::string known;
    for (const action_shape& shape : shapes)
        if (shape.on_item || !items_only)
            known += std::string(known.empty() ? "" : ", ") + shape.word;
    if (from >= words.size())
        return "missing ACTION (one of " + known + ")";
    const std::string& word = words[from];
    const auto shape = std::find_if(std::begin(shapes), std::end(shapes),
                                    [&](const action_shape& s) { return word == s.word; });
    if (shape == std::end(shapes) || (items_only && !shape->on_item))
        return shown(word) + " is not an action (one of " + known + ")";
    // Cannot wrap below zero, since `from` is inside the words by now. For the words TITLE text 5
    // hello with `from` 1 it is 4 - 1 - 1 = 2, as the table asks for text.
    const std::size_t given = words.size() - from - 1;
    if (given != static_cast<std::size_t>(shape->words))
        return std::string(shape->word) + " takes " +
               (shape->words == 0 ? std::string("no more words")
                                  : std::to_string(shape->words) + (shape->words == 1 ? " word" : " words")) +
               ", not " + std::to_string(given);
    // Clears whatever the caller's action held, its page included, so a page must be set after
    // this call.
    action = vqhost::dg_action();
    action.what = shape->what;
    const arguments rest(words.begin() + static_cast<std::ptrdiff_t>(from + 1), words.end());
    // Handled before the item number is read, because the two words of resize are distances and
    // may be negative or zero.
    if (shape->what == kind::resize)
    {
        if (!is_number(rest[0]) || !is_number(rest[1]))
            return "resize takes the numbers DX DY";
        action.dx = short_of(rest[0]);
        action.dy = short_of(rest[1]);
        return {};
    }
    // Close ends here; `rest` is empty for it, and the lines below read rest[0].
    if (shape->words == 0)
        return {};
    if (!is_number(rest[0]))
        return shown(rest[0]) + " is not an item number (N)";
    // Only the mouse may name item 0, which stands for a place off the items.
    if (std::string wrong = item_number_check(rest[0], shape->what == kind::mouse); !wrong.empty())
        return wrong;
    action.item = short_of(rest[0]);
    switch (shape->what)
    {
    case kind::set_text:
        action.text = GS::UniString(vqhost::from_utf8(rest[1])).ToCStr(); // the dialog manager takes ANSI
        break;
    case kind::set_value:
        if (!is_number(rest[1]))
            return shown(rest[1]) + " is not a number (V)";
        action.value = static_cast<std::int32_t>(number_of(rest[1]));
        break;
    case kind::select:
        if (!rows_of(rest[1], action.rows))
            return shown(rest[1]) + " is not a list of numbers such as 2,3 (ROWS)";
        break;
    // Click, double-click, paint and mouse need no more than the item number set above.
    default:
        break;
    }
    return {};
}

// ---- the print of a window

namespace
{
std::string kind_name(std::int16_t type)
{
    switch (type)
    {
    case DG_ITEM_BUTTON:
        return "button";
    case DG_ITEM_CHECKBOX:
        return "checkbox";
    case DG_ITEM_RADIO:
        return "radio";
    case DG_ITEM_LISTBOX:
        return "list box";
    case DG_ITEM_POPUP:
        return "pop-up";
    case DG_ITEM_PUSHMENU:
        return "push menu";
    case DG_ITEM_EDITTEXT:
        return "edit";
    case DG_ITEM_STATICTEXT:
        return "text";
    case DG_ITEM_PICTURE:
        return "picture";
    case DG_ITEM_ICON:
        return "icon";
    case DG_ITEM_USERITEM:
        return "user item";
    case DG_ITEM_USERCONTROL:
        return "user control";
    case DG_ITEM_TABCONTROL:
        return "tab control";
    case DG_ITEM_TABPAGE:
        return "tab page";
    case DG_ITEM_LISTVIEW:
        return "list view";
    case DG_ITEM_TREEVIEW:
        return "tree view";
    // A type without a name here is still printed, with its number, so the item does not drop out
    // of the print.
    default:
        return "type " + std::to_string(type);
    }
}

// The fields "A" and "B" give A | B, which print_rows then quotes as one text. A row without
// fields gives the empty text.
std::string joined_fields(const std::vector<std::string>& texts)
{
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i)
        line += (i == 0 ? "" : " | ") + ansi(texts[i]);
    return line;
}

// Goes on with the line that print_items has begun, which is why it starts with a comma, and ends
// that line itself before it prints the rows.
void print_rows(std::ostream& out, const std::string& indent, const vqhost::dg_item_record& item,
                const vqhost::dg_item_state& state)
{
    out << ", " << state.rows.size() << (state.rows.size() == 1 ? " row" : " rows") << "\n";
    for (const vqhost::dg_row_record& row : state.rows)
    {
        out << indent << "  " << (row.selected ? "> " : "  ") << quoted(joined_fields(row.texts));
        if (item.type == DG_ITEM_LISTVIEW)
        {
            // The id wins over the index when both are set. An index of 0 is a valid image, so
            // none is told by a negative value, while for the id it is 0.
            if (row.image_id != 0)
                out << " image " << row.image_id;
            else if (row.image_index >= 0)
                out << " image #" << row.image_index;
        }
        else if (std::any_of(row.icons.begin(), row.icons.end(), [](std::int16_t icon) { return icon != 0; }))
        {
            // Once one icon is set, the zeros are printed as well, so that each number keeps its
            // place in the row.
            out << " icons";
            for (std::int16_t icon : row.icons)
                out << " " << icon;
        }
        out << "\n";
    }
}

// Like print_rows, it finishes the item's line first. The nodes come as a flat list, and the
// depth, counted from 1, gives the indent: a node at depth 3 is set in by 2 * (3 - 1) = 4 spaces.
void print_tree(std::ostream& out, const std::string& indent, const vqhost::dg_item_state& state)
{
    out << ", " << state.tree.size() << (state.tree.size() == 1 ? " item" : " items") << "\n";
    for (std::size_t i = 0; i < state.tree.size(); ++i)
    {
        const vqhost::dg_tree_record& node = state.tree[i];
        // Looks only at the next record, so it relies on a parent being followed directly by its
        // first child. A node without children gets blanks in place of the plus or minus.
        const bool parent = i + 1 < state.tree.size() && state.tree[i + 1].parent == node.id;
        out << indent << "  " << (node.selected ? "> " : "  ")
            << std::string(static_cast<std::size_t>(2 * (node.depth - 1)), ' ')
            << (parent ? (node.expanded ? "- " : "+ ") : "  ")
            << quoted(ansi(node.text))
            // The id `dialog select` takes; a refill gives the items new ones.
            << " id " << node.id << "\n";
    }
}

void print_items(std::ostream& out, const std::string& indent, const vqhost::dg_dialog_record& record)
{
    for (const vqhost::dg_item_record& item : record.items)
    {
        // Tab pages are skipped as items because print_window prints each with a heading and its
        // own items.
        if (!item.visible || item.type == DG_ITEM_TABPAGE)
            continue;
        out << indent << item.number << " " << kind_name(item.type);
        // Asks by the id of the record passed in, so for a tab page the state comes from the page
        // and not from the window around it.
        const vqhost::dg_item_state state = vqhost::dg_get_item_state(record.dialog_id, item.number);
        const bool checkable = item.type == DG_ITEM_CHECKBOX || item.type == DG_ITEM_RADIO;
        if (checkable)
            out << (item.value != 0 ? " [x]" : " [ ]");
        // An edit field shows its quotes even when empty, so that an empty field can be told from
        // an item without text.
        if (!item.text.empty() || item.type == DG_ITEM_EDITTEXT)
            out << " " << quoted(ansi(item.text));
        if (item.type == DG_ITEM_POPUP || item.type == DG_ITEM_PUSHMENU)
        {
            const std::size_t count = state.entries.size();
            // The value counts entries from 1: with 3 entries and value 2 it prints entries[1] and
            // "(2 of 3)". A value of 0 or past the end is printed as none chosen, which also keeps
            // the index in range.
            if (item.value >= 1 && static_cast<std::size_t>(item.value) <= count)
                out << " " << quoted(ansi(state.entries[static_cast<std::size_t>(item.value - 1)].text))
                    << " (" << item.value << " of " << count << ")";
            else
                out << " (" << count << (count == 1 ? " entry" : " entries") << ", none chosen)";
        }
        else if (!checkable && item.value != 0 && item.type != DG_ITEM_LISTBOX &&
                 item.type != DG_ITEM_LISTVIEW && item.type != DG_ITEM_TREEVIEW)
            out << " value " << item.value;
        if (item.image_id != 0)
            out << " image " << item.image_id;
        if (!item.enabled)
            out << " (disabled)";
        // The list and tree prints end the line themselves; every other kind needs the line end
        // here.
        if (item.type == DG_ITEM_LISTBOX || item.type == DG_ITEM_LISTVIEW)
            print_rows(out, indent, item, state);
        else if (item.type == DG_ITEM_TREEVIEW)
            print_tree(out, indent, state);
        else
            out << "\n";
    }
}
} // namespace

void print_window(std::ostream& out, std::int16_t dialog_id)
{
    const vqhost::dg_dialog_record record = vqhost::dg_dialog_now(dialog_id);
    // A record with id 0 means there is no such dialog, and nothing is printed.
    if (record.dialog_id == 0)
        return;
    out << "window " << quoted(ansi(record.title)) << " ("
        << (record.modal     ? "modal"
            : record.palette ? "palette"
                             : "modeless")
        << (record.visible ? "" : ", hidden") << ") " << record.width << "x" << record.height << "\n";
    print_items(out, "  ", record);
    // Each heading gives both the page's place, counted from 1, and its resource id, the two
    // numbers the page commands accept as P. The items are set in deeper than those of the window.
    for (std::size_t i = 0; i < record.pages.size(); ++i)
    {
        const vqhost::dg_dialog_record page = vqhost::dg_dialog_now(record.pages[i]);
        out << "  page " << i + 1 << " " << quoted(ansi(page.title)) << " (resource " << page.resource_id
            << ")\n";
        print_items(out, "    ", page);
    }
    out.flush();
}

namespace
{
// The open modeless window or palette of the title; 0 (reported) when there is none.
std::int16_t window_named(session& s, const std::string& title)
{
    const std::int16_t id = vqhost::dg_find_window(GS::UniString(vqhost::from_utf8(title)).ToCStr());
    if (id != 0)
        return id;
    // Gathers the titles of the open windows for the message, so that a mistyped title is easy to
    // spot. Modal dialogs are left out, as the message is about modeless windows and palettes.
    std::string open;
    for (std::int16_t other : vqhost::dg_open_dialogs())
        if (const vqhost::dg_dialog_record r = vqhost::dg_dialog_now(other); !r.modal)
            open += (open.empty() ? "" : ", ") + quoted(ansi(r.title));
    s.fail("no modeless window or palette " + quoted(title) + " is open" +
           (open.empty() ? std::string(" (none is)") : " (open: " + open + ")"));
    return 0;
}

// Without a title the print is only queued as a look action and comes when the dialog gets to it;
// with a title it is made at once.
bool show_window(session& s, const arguments& a)
{
    if (a.empty())
    {
        // The dialog that runs shows itself when its run reaches this point.
        vqhost::dg_action look;
        look.what = kind::look;
        s.queue_dialog_action(look);
        return true;
    }
    const std::int16_t id = window_named(s, a[0]);
    if (id == 0)
        return false;
    print_window(s.out(), id);
    return true;
}

// Words after `from` as one action; the check ran before the script, so they fit.
vqhost::dg_action checked_action(const arguments& a, std::size_t from, bool items_only)
{
    vqhost::dg_action action;
    action_of(a, from, items_only, action);
    return action;
}

bool window_action(session& s, const arguments& a)
{
    const std::int16_t id = window_named(s, a[0]);
    // The id is tested first, so nothing is played when the window was not found; window_named has
    // reported that already.
    return id != 0 && vqhost::dg_play_action(id, checked_action(a, 1, false));
}

bool window_page(session& s, const arguments& a)
{
    const std::int16_t id = window_named(s, a[0]);
    if (id == 0)
        return false;
    vqhost::dg_action action = checked_action(a, 2, true);
    // Must follow checked_action, which resets the whole action and would wipe the page.
    action.page = short_of(a[1]);
    return vqhost::dg_play_action(id, action);
}

// Unlike window_page it plays nothing now: true means that the action is queued, not that it has
// worked.
bool dialog_page(session& s, const arguments& a)
{
    vqhost::dg_action action = checked_action(a, 1, true);
    action.page = short_of(a[0]);
    s.queue_dialog_action(action);
    return true;
}

bool queue_simple(session& s, kind what, std::int16_t item = 0)
{
    vqhost::dg_action action;
    action.what = what;
    action.item = item;
    s.queue_dialog_action(action);
    return true;
}

// Acts at once, whereas `dialog idle` queues its idle time for the dialog that runs.
bool idle(session&, const arguments&)
{
    vqhost::dg_idle();
    return true;
}

bool expect_dialog(session& s, const arguments& a)
{
    s.expect_dialog(a[0]);
    return true;
}

// The limit fits the 16-bit page field that short_of fills later, and it holds for a resource id
// as well as for a page number.
std::string page_number_check(const std::string& word)
{
    return number_of(word) >= 1 && number_of(word) <= 32767 ? std::string()
                                                            : "the page P is a number from 1 to 32767";
}

// These four must stand above `commands`: objects of one file are initialized in the order they
// are written, and the table is built from them.
const argument title{"TITLE"};
const argument action_word{"ACTION"};
const argument page{"P", arg_kind::number};
const argument item{"N", arg_kind::number};

const command_registration commands({
    {"show window",
     {},
     {title},
     repeat::once,
     "prints what window TITLE (an open modeless window or palette) shows; without TITLE the dialog "
     "that runs prints itself when its run comes to this point",
     &show_window},
    {"window-action",
     {title, action_word},
     {item, {"ARG"}},
     repeat::once,
     "plays ACTION (click, double-click, text, value, select, paint, mouse, close, resize) at once on "
     "the open modeless window or palette TITLE",
     &window_action,
     [](const arguments& a)
     {
         // Filled only to learn whether the words fit, then thrown away; window_action builds its
         // own when the command runs.
         vqhost::dg_action action;
         return action_of(a, 1, false, action);
     },
     true},
    {"window-page",
     {title, page, action_word, item},
     {{"ARG"}},
     repeat::once,
     "plays ACTION at once on item N of tab page P (its number or its resource id) of window TITLE",
     &window_page,
     [](const arguments& a)
     {
         vqhost::dg_action action;
         // The page is checked before the action, so when both are wrong the message is about the
         // page.
         const std::string wrong = page_number_check(a[1]);
         return wrong.empty() ? action_of(a, 2, true, action) : wrong;
     }},
    {"dialog page",
     {page, action_word, item},
     {{"ARG"}},
     repeat::once,
     "ACTION on item N of tab page P (its number or its resource id) of the dialog that runs",
     &dialog_page,
     [](const arguments& a)
     {
         vqhost::dg_action action;
         const std::string wrong = page_number_check(a[0]);
         // The action word is at 1 here and not at 2, because this command has no TITLE in front.
         return wrong.empty() ? action_of(a, 1, true, action) : wrong;
     }},
    {"dialog idle",
     {},
     {},
     repeat::once,
     "idle time while the dialog runs: the idle message to each open dialog that asked for it",
     [](session& s, const arguments&) { return queue_simple(s, kind::idle); }},
    {"dialog mouse",
     {item},
     {},
     repeat::once,
     "the mouse comes to rest over item N of the dialog that runs (0: off every dialog)",
     [](session& s, const arguments& a) { return queue_simple(s, kind::mouse, short_of(a[0])); },
     [](const arguments& a) { return item_number_check(a[0], true); }},
    {"idle",
     {},
     {},
     repeat::once,
     "idle time between host events: the idle message to each open window that asked for it",
     &idle},
    {"expect-dialog",
     {title},
     {},
     repeat::once,
     "the next dialog opened must carry this title, and the next command that is not an answer opens it",
     &expect_dialog},
});
} // namespace
} // namespace hostprog
