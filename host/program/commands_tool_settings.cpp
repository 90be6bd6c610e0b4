// Session commands of a tool's settings dialog with the add-on's notes page: open it, show the
// page, the user's actions on it, changes of the tool's defaults, close it, and what it shows.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "DG/dg.h"
#include "DG/dg_control.h"
#include "DG/tabpage.h"
#include "DG/tabpage_items.h"
#include "command_table.h"
#include "dialog_actions.h"
#include "host/elements.h"
#include "host/project.h"
#include "host/tool_settings.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::tool_settings;

// Tests for a page, not merely for an open dialog, because the commands that use this guard work
// with the page's id or its data.
bool page_is_open(session& s)
{
    if (tool_settings().page() != nullptr)
        return true;
    return s.fail("no tool settings dialog with a page is open (tool-settings open TYPE first)");
}

bool open(session& s, const arguments& a)
{
    const auto type = static_cast<std::int32_t>(number_of(a[0]));
    // VARIATION is optional, so the count of arguments is tested before the second is read;
    // without it the variation is 0.
    const auto variation = a.size() > 1 ? static_cast<std::int32_t>(number_of(a[1])) : 0;
    // There is one tool_settings() object for the session, so a second dialog is refused until the
    // first is closed.
    if (tool_settings().is_open())
        return s.fail("a tool settings dialog is open already (tool-settings close first)");
    const GSErrCode result = tool_settings().open(type, variation);
    if (result != NoError)
        return s.fail("the add-on made no page for the settings of tool " + std::to_string(type) +
                      " (error " + std::to_string(result) + ")");
    // Read back from the page itself, so the transcript shows the title that the add-on gave it.
    char title[256] = {};
    DGGetDialogTitle(tool_settings().page_id(), title, sizeof title);
    s.out() << "settings of tool " << type << ": page " << shown(title) << " made\n";
    return true;
}

bool show_page(session& s, const arguments&)
{
    if (!page_is_open(s))
        return false;
    tool_settings().show_page();
    return true;
}

// The tree items in the order the tree shows them, so a script names them by their row.
std::vector<std::int32_t> tree_ids()
{
    // Item 9 is the tree that show prints under "project notes". Position in the result is the row
    // minus one, and the value is the id the tree knows the item by.
    std::vector<std::int32_t> ids;
    for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(tool_settings().page_id(), 9).tree)
        ids.push_back(r.id);
    return ids;
}

// Plays the action on the page (page 1) or on the settings dialog itself (page 0).
bool play(session& s, vqhost::dg_action action, std::int16_t page = 1)
{
    if (!page_is_open(s))
        return false;
    // The page is set here, so callers fill in just the item and what is done to it.
    action.page = page;
    // The action is queued first and the dialog then run to take it; the other way round the
    // dialog would find nothing to do. If it reports that it took none, the command fails.
    vqhost::dg_push_action(action);
    return vqhost::dg_run_modeless_action(tool_settings().dialog_id()) ||
           s.fail("the settings dialog took no action");
}

bool click(session& s, const arguments& a)
{
    // The kind of action is left at its default here, while select and resize set it explicitly.
    vqhost::dg_action action;
    action.item = static_cast<std::int16_t>(number_of(a[0]));
    return play(s, action);
}

bool select(session& s, const arguments& a)
{
    // play tests this too, but the page's id is needed before that, to look at the item's tree.
    if (!page_is_open(s))
        return false;
    vqhost::dg_action action;
    action.what = vqhost::dg_action::kind::select;
    action.item = static_cast<std::int16_t>(number_of(a[0]));
    // Decides how rows are passed on: a tree takes item ids, while a list or pop-up takes the row
    // numbers as typed.
    const bool tree = vqhost::dg_get_item_state(tool_settings().page_id(), action.item).tree.size() > 0;
    const std::vector<std::int32_t> ids = tree ? tree_ids() : std::vector<std::int32_t>();
    std::size_t start = 0;
    // The condition is "<=" so that the piece after a last comma is looked at too, even if it is
    // empty. For "2,3" the pieces start at 0 and 2; start then becomes 4, past the size of 3, and
    // the loop ends.
    while (start <= a[1].size())
    {
        const std::size_t comma = std::min(a[1].find(',', start), a[1].size());
        const std::string word = a[1].substr(start, comma - start);
        std::int64_t row = 0;
        if (!parse_number(word, row) || row < 1)
            return s.fail("tool-settings select: " + shown(a[1]) + " is not a list of rows such as 2,3");
        if (tree && static_cast<std::size_t>(row) > ids.size())
            return s.fail("the tree has no row " + word);
        // Rows count from 1 and the vector from 0, so row 2 of the tree becomes ids[1]. The test
        // above has made sure that the row exists.
        action.rows.push_back(tree ? ids[static_cast<std::size_t>(row - 1)] : static_cast<std::int32_t>(row));
        start = comma + 1;
    }
    // Reached once the whole list has been read, so a bad row anywhere in it means that nothing is
    // selected.
    return play(s, action);
}

bool resize(session& s, const arguments& a)
{
    vqhost::dg_action action;
    action.what = vqhost::dg_action::kind::resize;
    action.dx = static_cast<std::int16_t>(number_of(a[0]));
    // Page 0 sends the action to the settings dialog itself, not to the add-on's page, and only
    // the width is given.
    return play(s, action, 0);
}

// The byte offset of an attribute field in the record of a tool's element type; -1 when the type
// has no such field. Composites are stored negated in the fill field.
std::ptrdiff_t field_offset(std::int32_t type, const std::string& field)
{
    struct row
    {
        std::int32_t type;
        const char* field;
        std::ptrdiff_t offset;
    };
    // Composite and fill share one offset in walls, slabs, roofs and hatches, and the sign of the
    // stored value tells them apart. set_field writes a std::int16_t at the offset, so a new row
    // must name a field of that size.
    static const row table[] = {
        {HOST_TYPE_WALL, "composite", offsetof(host_wall_record, fill_or_composite)},
        {HOST_TYPE_WALL, "fill", offsetof(host_wall_record, fill_or_composite)},
        {HOST_TYPE_WALL, "profile", offsetof(host_wall_record, profile)},
        {HOST_TYPE_WALL, "material", offsetof(host_wall_record, material_1)},
        {HOST_TYPE_COLUMN, "profile", offsetof(host_column_record, profile)},
        {HOST_TYPE_COLUMN, "material", offsetof(host_column_record, material)},
        {HOST_TYPE_BEAM, "profile", offsetof(host_beam_record, profile)},
        {HOST_TYPE_BEAM, "material", offsetof(host_beam_record, material_1)},
        {HOST_TYPE_SLAB, "composite", offsetof(host_slab_record, fill_or_composite)},
        {HOST_TYPE_SLAB, "fill", offsetof(host_slab_record, fill_or_composite)},
        {HOST_TYPE_SLAB, "material", offsetof(host_slab_record, material_1)},
        {HOST_TYPE_ROOF, "composite", offsetof(host_roof_record, fill_or_composite)},
        {HOST_TYPE_ROOF, "fill", offsetof(host_roof_record, fill_or_composite)},
        {HOST_TYPE_ROOF, "material", offsetof(host_roof_record, material_1)},
        {HOST_TYPE_OBJECT, "material", offsetof(host_object_record, material)},
        {HOST_TYPE_HATCH, "fill", offsetof(host_hatch_record, fill)},
        {HOST_TYPE_HATCH, "composite", offsetof(host_hatch_record, fill)},
        {HOST_TYPE_HATCH, "line-type", offsetof(host_hatch_record, line_type)},
        {HOST_TYPE_ARC, "line-type", offsetof(host_arc_record, line_type)},
        {HOST_TYPE_CIRCLE, "line-type", offsetof(host_circle_record, line_type)},
        {HOST_TYPE_SPLINE, "line-type", offsetof(host_spline_record, line_type)},
        {HOST_TYPE_POLYLINE, "line-type", offsetof(host_polyline_record, line_type)},
    };
    for (const row& r : table)
        if (r.type == type && field == r.field)
            return r.offset;
    // An offset can be 0 or more, so -1 cannot be mistaken for a field.
    return -1;
}

// Changes one attribute of the defaults of the tool whose dialog is open: it reads the whole
// record, overwrites two bytes of it, stores it back and tells the page.
bool set_field(session& s, const arguments& a)
{
    if (!page_is_open(s))
        return false;
    // The type and variation come from the open page, so the command needs no tool argument and
    // cannot change another tool's defaults.
    const host_element_head head = tool_settings().data()->defaults_head();
    const std::ptrdiff_t offset = field_offset(head.type_id, a[0]);
    if (offset < 0)
        return s.fail("the settings of tool " + std::to_string(head.type_id) + " have no " + shown(a[0]));
    auto value = static_cast<std::int16_t>(number_of(a[1]));
    // Composite 5 is written as -5 and fill 5 as 5, into the same field.
    if (a[0] == "composite")
        value = static_cast<std::int16_t>(-value);
    // The user's change in the dialog: the defaults change, then the page hears of it.
    host_element record{};
    // The zeroed record gets the head before the call, which is how the request says whose
    // defaults it wants; the call then fills in the rest, so the fields that are not being changed
    // keep their values.
    record.head = head;
    record.head.index = 0;
    if (vqhost_function_table()->host_element_get_defaults(&record, nullptr) != NoError)
        return s.fail("the tool's defaults cannot be read");
    // The offset is known only at run time, so the value is copied as bytes; this also avoids
    // reading the record through a pointer of an unrelated type.
    std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, sizeof value);
    // Replaces the record alone, so user data stored with the same defaults stay. A tool without
    // an entry gets one here.
    vqhost::elements().defaults[{head.type_id, head.variation_id}].record = record;
    // Comes after the store, so that a page that reads the defaults on hearing of the change finds
    // the new value.
    tool_settings().defaults_changed(TBUI::element_changed);
    s.out() << "tool " << head.type_id << " " << a[0] << " " << number_of(a[1]) << "\n";
    return true;
}

bool notify(session& s, const arguments& a)
{
    if (!page_is_open(s))
        return false;
    // Sends the notice without touching the defaults, so a script can try a change mask by itself;
    // set_field is the command that does both.
    tool_settings().defaults_changed(static_cast<std::uint32_t>(number_of(a[0])));
    return true;
}

bool close(session& s, const arguments&)
{
    // Asks for an open dialog and not for a page, unlike the other commands on an open dialog.
    if (!tool_settings().is_open())
        return s.fail("no tool settings dialog is open");
    tool_settings().close();
    s.out() << "tool settings closed\n";
    return true;
}

std::string item_text(short item)
{
    // Zeroed first, so the result is an empty string if the call writes nothing. The size passed
    // along limits what may be written.
    char buffer[1100] = {};
    DGGetItemText(tool_settings().page_id(), item, buffer, sizeof buffer);
    return buffer;
}

// Prints the page's state by fixed item numbers, then the data stored with the tool's defaults, so
// a transcript can compare what the user sees with what is kept.
bool show(session& s, const arguments&)
{
    if (!page_is_open(s))
        return false;
    const short page = tool_settings().page_id();
    std::ostream& out = s.out();
    // The pop-up's value counts from 1, hence i + 1 below. With entries A, B and C and the value
    // 2, the line reads "categories: A [B] C".
    const vqhost::dg_item_state popup = vqhost::dg_get_item_state(page, 5);
    out << "categories:";
    for (std::size_t i = 0; i < popup.entries.size(); ++i)
        out << (static_cast<std::int32_t>(i + 1) == popup.value ? " [" : " ") << popup.entries[i].text
            << (static_cast<std::int32_t>(i + 1) == popup.value ? "]" : "");
    out << "\nproject notes:\n";
    int row = 0;
    // The row numbers are the ones that tool-settings select takes for this tree. Depth counts
    // from 1: a top item has no extra indent, and depth 3 gives four spaces.
    for (const vqhost::dg_tree_record& r : vqhost::dg_get_item_state(page, 9).tree)
        out << "  " << ++row << " " << std::string(static_cast<std::size_t>(r.depth - 1) * 2, ' ') << r.text
            << (r.selected ? " (selected)" : "") << "\n";
    out << "attached notes:\n";
    row = 0;
    for (const vqhost::dg_row_record& r : vqhost::dg_get_item_state(page, 11).rows)
    {
        // Separators are counted as well, so the printed numbers stay those of the list's own
        // rows, which select passes on unchanged.
        ++row;
        if (r.status == DG::ListBox::separator_status)
            out << "  " << row << " ----\n";
        else
            out << "  " << row << " [" << (r.icons.empty() ? 0 : r.icons[0]) << "] "
                << (r.texts.empty() ? "" : r.texts[0]) << "\n";
    }
    // The visibility of item 8 stands for all three detail items: they are printed together or not
    // at all.
    if (DGIsItemVisible(page, 8) != 0)
        out << "details: " << shown(item_text(6)) << " " << shown(item_text(7)) << " " << shown(item_text(8))
            << "\n";
    out << "button 4: " << shown(item_text(4)) << "\n";
    short width = 0, height = 0;
    DGGetDialogSize(page, 0, &width, &height);
    short left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(page, 9, &left, &top, &right, &bottom);
    // Widths are right minus left, so an item from 10 to 210 is 200 wide. The same four variables
    // are filled again for item 11, so the first width has to be printed before that call.
    out << "page " << width << " x " << height << ": project notes " << right - left << " wide";
    DGGetItemRect(page, 11, &left, &top, &right, &bottom);
    out << ", attached notes at " << left << ", " << right - left << " wide\n";
    const host_element_head head = tool_settings().data()->defaults_head();
    const auto row_of = vqhost::elements().defaults.find({head.type_id, head.variation_id});
    // Defaults without an entry and an entry without user data look the same to the script:
    // "none", and the command succeeds.
    if (row_of == vqhost::elements().defaults.end() || !row_of->second.user_data)
    {
        out << "defaults' user data: none\n";
        return true;
    }
    const vqhost::stored_user_data& data = *row_of->second.user_data;
    out << "defaults' user data: version " << data.version << ", " << data.bytes.size() << " bytes:";
    // Entries are 37 bytes wide, and the text of one ends at its first NUL, which drops the
    // padding. With 80 bytes, entries at 0 and 37 are printed; one at 74 would need 111 bytes, so
    // the rest is left out and shows just in the byte count.
    for (std::size_t at = 0; at + 37 <= data.bytes.size(); at += 37)
        out << " " << shown(std::string(data.bytes.c_str() + at));
    out << "\n";
    return true;
}

// For click and select the script check covers N alone; ROWS is read in the handler, since the
// valid rows of a tree depend on what the page holds at that moment.
const command_registration commands({
    {"tool-settings open",
     {{"TYPE", arg_kind::number}},
     {{"VARIATION", arg_kind::code}},
     repeat::once,
     "opens the settings dialog of the tool of element type TYPE (variation 0, or VARIATION) with the "
     "add-on's "
     "notes page",
     &open},
    {"tool-settings page",
     {},
     {},
     repeat::once,
     "the user brings the notes page to the front of the open tool settings dialog",
     &show_page},
    {"tool-settings click",
     {{"N", arg_kind::number}},
     {},
     repeat::once,
     "clicks item N of the notes page",
     &click,
     [](const arguments& a) { return item_number_check(a[0]); }},
    {"tool-settings select",
     {{"N", arg_kind::number}, {"ROWS"}},
     {},
     repeat::once,
     "selects rows ROWS (such as 2,3) of list or tree N of the notes page, or entry ROWS of pop-up N",
     &select,
     [](const arguments& a) { return item_number_check(a[0]); }},
    {"tool-settings resize",
     {{"DX", arg_kind::number}},
     {},
     repeat::once,
     "widens the tool settings dialog by DX",
     &resize},
    {"tool-settings set",
     {{"FIELD"}, {"INDEX", arg_kind::number}},
     {},
     repeat::once,
     "the user gives the tool's defaults another attribute (composite, fill, profile, material, line-type)",
     &set_field},
    {"tool-settings notify",
     {{"MASK", arg_kind::number}},
     {},
     repeat::once,
     "the host tells the page that the tool's defaults changed, with the change mask MASK",
     &notify},
    {"tool-settings close", {}, {}, repeat::once, "closes the tool settings dialog", &close},
    {"show tool-settings",
     {},
     {},
     repeat::once,
     "what the notes page shows and the user data of the tool's defaults",
     &show},
});
} // namespace
} // namespace hostprog
