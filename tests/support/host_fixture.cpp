/*
 * Brings up a host model with the add-on loaded into it, then lets tests fire events and read back
 * what was recorded. SetUp works in layers, from sandbox and clean model to language file,
 * derived-class hook and load; TearDown unloads before it removes the sandbox. The firing helpers
 * update the shared host model and send events through it, while the query helpers search its
 * journal, menus and undo records.
 */
#include "support/host_fixture.h"

#include <cstdio>
#include <cstring>

const std::string host_session::language_file_path =
    "C:\\Users\\User\\AppData\\Roaming\\Graphisoft\\VantrelTools\\ArchiCAD 14\\Vantrel_Language.xml";
const std::string host_session::tools_settings_path =
    "C:\\Users\\User\\AppData\\Roaming\\Graphisoft\\VantrelTools\\ArchiCAD 14\\VntTools.xml";

void host_session::SetUp()
{
    // The sandbox comes first because write_language_file puts its file under the new root.
    file_sandbox_test::SetUp();
    host().reset();
    vqhost::dg_reset();
    write_language_file("English");
    // Runs after the resets and the default language file, so what a derived fixture changes here
    // still holds at load.
    before_load();
    if (load_in_setup())
    {
        ASSERT_EQ(load(), vqhost::addon_loader::outcome::loaded) << the_loader.error();
    }
}

void host_session::TearDown()
{
    // False when the test unloaded the add-on itself or never loaded it. Unloading comes first so
    // that the sandbox still exists while the add-on shuts down.
    if (the_loader.is_loaded())
    {
        EXPECT_TRUE(the_loader.unload()) << the_loader.error();
    }
    file_sandbox_test::TearDown();
}

void host_session::write_language_file(const std::string& current) const
{
    put_file(language_file_path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<Language_File>\r\n"
                                 "  <Avaliable_Languages>\r\n"
                                 "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                 "    <Avaliable_Language>German</Avaliable_Language>\r\n"
                                 "  </Avaliable_Languages>\r\n"
                                 "  <Default_Language>English</Default_Language>\r\n"
                                 "  <Current_Language>" +
                                     current +
                                     "</Current_Language>\r\n"
                                     "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                                     "</Language_File>\r\n");
}

void host_session::remove_language_file() const
{
    std::remove(disk(language_file_path).c_str());
}

vqhost::addon_loader::outcome host_session::load()
{
    return the_loader.load(VQ_BIN_DIR);
}

void host_session::open_project(const std::string& name)
{
    if (host().project.open)
        close_project();
    vqhost::project_state& project = host().project;
    // The state is filled in before the events fire, so handlers that read the model see the new
    // project.
    project.open = true;
    project.untitled = false;
    project.name = vqhost::from_utf8(name);
    project.path = project.name;
    project_event(vqhost::PROJECT_EVENT_OPEN);
    project_event(vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED);
}

void host_session::close_project()
{
    // The event goes out while the model still describes the project; clearing first would show
    // handlers an empty state.
    project_event(vqhost::PROJECT_EVENT_CLOSE);
    host().project = vqhost::project_state{};
}

GSErrCode host_session::select_element(const GS::Guid& guid, std::int32_t neig_id)
{
    host_neig neig{};
    neig.neig_id = neig_id;
    std::memcpy(&neig.guid, &guid, sizeof guid);
    return host().fire_selection_change(neig);
}

bool host_session::journal_has(const std::string& line)
{
    for (const std::string& l : journal())
        if (l == line)
            return true;
    return false;
}

std::vector<std::string> host_session::journal_lines(const std::string& prefix)
{
    std::vector<std::string> lines;
    // A line shorter than the prefix doesn't match; an empty prefix selects the whole journal.
    for (const std::string& l : journal())
        if (l.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(l);
    return lines;
}

const vqhost::menu_record* host_session::menu(const std::string& path)
{
    for (const vqhost::menu_record& m : host().menus)
        if (m.path_text() == path)
            return &m;
    return nullptr;
}

std::vector<std::string> host_session::menu_items(std::int16_t id)
{
    std::vector<std::string> names;
    // An unknown id gives an empty list, just like a menu without items.
    if (const vqhost::menu_record* m = menu(id))
        for (const vqhost::menu_item& item : m->items)
            names.push_back(vqhost::to_utf8(item.display_name()));
    return names;
}

std::int32_t host_session::item_flags(std::int16_t id, std::int32_t index)
{
    const vqhost::menu_item* item = host().find_item(id, index);
    return item ? item->flags : -1;
}

std::vector<std::string> host_session::undo_titles()
{
    std::vector<std::string> titles;
    for (const vqhost::undo_record& r : undo())
        titles.push_back(vqhost::to_utf8(r.title));
    return titles;
}
