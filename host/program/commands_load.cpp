// Session commands that load and unload the add-on.
#include <sstream>

#include "command_table.h"
#include "host/project.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
bool load(session& s, const arguments& a)
{
    // Only one add-on can be loaded at a time, so a second load is refused before the loader is
    // touched.
    if (s.loader().is_loaded())
        return s.fail("the add-on is loaded already (unload it first)");
    const std::string folder = a.empty() ? s.default_lib_dir() : a[0];
    switch (s.loader().load(folder))
    {
    // A failed load fails the command, while an add-on that declines has given a regular answer:
    // it is printed and the command succeeds. Only a completed load goes on to the report below.
    case vqhost::addon_loader::outcome::failed:
        return s.fail(s.loader().error());
    case vqhost::addon_loader::outcome::declined:
        s.out() << "the add-on declined to load (CheckEnvironment answered 0)\n";
        return true;
    case vqhost::addon_loader::outcome::loaded:
        break;
    }
    s.out() << "loaded " << quoted(s.loader().environment().name) << " from " << folder << "\n";
    // The description can have several lines, so it is split and each line is indented on its own.
    std::istringstream description(ansi(s.loader().environment().description));
    for (std::string line; std::getline(description, line);)
        s.out() << "  " << line << "\n";
    // The menus are read after the load has finished, so the list holds those the model has by
    // then, each with its id for the menu command.
    for (const vqhost::menu_record& menu : vqhost::model().menus)
        s.out() << "menu " << menu.id << " " << quoted(menu.path_text()) << " registered ("
                << menu.items.size() << (menu.items.size() == 1 ? " item" : " items") << ")\n";
    return true;
}

bool unload(session& s, const arguments&)
{
    if (!s.loader().is_loaded())
        return s.fail("the add-on is not loaded");
    // When unloading fails, the loader's own error text becomes the failure and "unloaded" is not
    // printed.
    if (!s.loader().unload())
        return s.fail(s.loader().error());
    s.out() << "unloaded\n";
    return true;
}

const command_registration commands({
    {"load",
     {},
     {{"DIR"}},
     repeat::once,
     "loads, binds and initialises the add-on from DIR (default: the library folder), lists its menus",
     &load},
    {"unload", {}, {}, repeat::once, "FreeData, then unloads the extension and the add-on", &unload},
});
} // namespace
} // namespace hostprog
