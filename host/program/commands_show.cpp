// Session commands that print what the host holds: menus, journal, undo titles, module data, toolbox.
#include "GS/unistring.h"
#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// Returns true so that a handler can end with "return none(s)": an empty list is a valid answer to
// a show command, and the script goes on as after a full listing.
bool none(session& s)
{
    s.out() << "  (none)\n";
    return true;
}

bool show_menus(session& s, const arguments&)
{
    if (model().menus.empty())
        return none(s);
    s.print_menus();
    return true;
}

bool show_journal(session& s, const arguments&)
{
    if (model().journal.empty())
        return none(s);
    for (const std::string& line : model().journal)
        s.out() << "  " << line << "\n";
    return true;
}

bool show_undo(session& s, const arguments&)
{
    if (model().undo.empty())
        return none(s);
    for (const vqhost::undo_record& r : model().undo)
    {
        // A record that is not closed is still printed, marked " (open)", and the titles nested in
        // it follow on their own lines, indented further than the title they belong to.
        s.out() << "  " << quoted(vqhost::to_utf8(r.title)) << (r.closed ? "" : " (open)") << "\n";
        for (const GS::UniString& inner : r.nested)
            s.out() << "    within it: " << quoted(vqhost::to_utf8(inner)) << "\n";
    }
    return true;
}

bool show_toolbox(session& s, const arguments&)
{
    if (model().toolbox.empty())
        return none(s);
    // The variation is printed as text by fourcc_text, which takes an unsigned 32-bit value; the
    // cast keeps the bits of the signed field unchanged.
    for (const host_toolbox_item& tool : model().toolbox)
        s.out() << "  " << tool.type_id << " "
                << vqhost::fourcc_text(static_cast<std::uint32_t>(tool.variation)) << "\n";
    return true;
}

bool show_module_data(session& s, const arguments&)
{
    vqhost::host_model& m = model();
    const std::vector<GS::UniString> names = m.list_module_data();
    if (names.empty())
        return none(s);
    // The names were taken from the same model just above and the loop only reads, so each lookup
    // asks for a name that the model itself has listed.
    for (const GS::UniString& name : names)
    {
        const vqhost::module_data_entry* entry = m.get_module_data(name);
        s.out() << "  " << quoted(vqhost::to_utf8(name)) << " version " << entry->version << " sign "
                << hex(entry->platform) << ", " << entry->bytes.size() << " bytes\n";
    }
    return true;
}

// A constant at namespace scope, so it is constructed during static initialization; the handlers
// are reached through the pointers in this table. The two empty braces are the required and the
// optional parameters, which is why these handlers leave their arguments unnamed.
const command_registration commands({
    {"show menus",
     {},
     {},
     repeat::once,
     "every registered menu with its items, check marks and disabled items",
     &show_menus},
    {"show journal", {}, {}, repeat::once, "the registration journal", &show_journal},
    {"show undo", {}, {}, repeat::once, "the titles of the undoable operations so far", &show_undo},
    {"show module-data",
     {},
     {},
     repeat::once,
     "the add-on's module data: name, version, platform sign, size",
     &show_module_data},
    {"show toolbox", {}, {}, repeat::once, "the toolbox list", &show_toolbox},
});
} // namespace
} // namespace hostprog
