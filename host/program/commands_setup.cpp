// Session commands that set the host up before or between loads: prepared user files, the server
// flag, the toolbox, neighbour types and the GUID seed.
#include <filesystem>

#include "GS/unistring.h"
#include "IO/file.h"
#include "IO/file_system.h"
#include "IO/folder.h"
#include "IO/sandbox.h"
#include "command_table.h"
#include "host/project.h"
#include "host_file.h"
#include "session.h"
#include "transcript_text.h"
#include "win/windows.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// The local file is read in full before anything is written, so a failed read leaves the sandbox
// untouched.
bool put_file(session& s, const arguments& a)
{
    const std::string& virtual_path = a[0];
    std::string bytes;
    if (!s.read_local_file(a[1], bytes))
        return false;
    // The message is filled by write_host_file when it returns false, and lives only as long as
    // this if.
    if (std::string message; !write_host_file(virtual_path, bytes, message))
        return s.fail(message);
    s.out() << "file " << quoted(virtual_path) << " put into the sandbox (" << bytes.size() << " bytes)\n";
    return true;
}

// The per-user language file of a user who has started the add-on before: both languages on
// offer, English the default, LANGUAGE the current one; line ends as the add-on writes them.
bool put_language_file(session& s, const arguments& a)
{
    const std::string path =
        "C:\\Users\\User\\AppData\\Roaming\\Graphisoft\\VantrelTools\\ArchiCAD 14\\Vantrel_Language.xml";
    // The language is inserted without XML escaping, which works because the command's choice
    // lists only English and German. The default language stays English either way, so "German"
    // gives a file whose current and default languages differ.
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<Language_File>\r\n"
                              "  <Avaliable_Languages>\r\n"
                              "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                              "    <Avaliable_Language>German</Avaliable_Language>\r\n"
                              "  </Avaliable_Languages>\r\n"
                              "  <Default_Language>English</Default_Language>\r\n"
                              "  <Current_Language>" +
                              a[0] +
                              "</Current_Language>\r\n"
                              "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                              "</Language_File>\r\n";
    if (std::string message; !write_host_file(path, bytes, message))
        return s.fail(message);
    // The size is that of the text with its two-byte line ends, as handed to write_host_file.
    s.out() << "language file " << quoted(path) << " put into the sandbox, naming " << a[0] << " ("
            << bytes.size() << " bytes)\n";
    return true;
}

// Any word other than "on" clears the flag; the command's choice offers just "on" and "off".
bool server(session&, const arguments& a)
{
    model().server_application = a[0] == "on";
    return true;
}

// Replaces the list instead of adding to it. As the command accepts zero repeats, calling it
// without arguments leaves the toolbox empty.
bool toolbox(session&, const arguments& a)
{
    model().toolbox.clear();
    // Arguments come in pairs of type and variation: four of them give two entries, from a[0],
    // a[1] and a[2], a[3]. The bound keeps a[i + 1] inside the list.
    for (std::size_t i = 0; i + 1 < a.size(); i += 2)
        model().toolbox.push_back(
            {static_cast<std::int32_t>(number_of(a[i])), static_cast<std::int32_t>(code_of(a[i + 1])), {}});
    return true;
}

// Giving the same neighbour id again replaces its earlier type; entries for other ids stay.
bool neig_type(session&, const arguments& a)
{
    model().neig_types[static_cast<std::int32_t>(number_of(a[0]))] =
        static_cast<std::int32_t>(number_of(a[1]));
    return true;
}

bool seed(session& s, const arguments& a)
{
    // Narrowed once, so the seed passed on and the one printed are the same 32-bit value. Zero is
    // no seed but the way back to random GUIDs.
    const std::uint32_t value = static_cast<std::uint32_t>(number_of(a[0]));
    vqhost::seed_uuids(value);
    s.out() << (value == 0 ? "GUIDs are random again\n"
                           : "GUIDs follow the seed " + std::to_string(value) + "\n");
    return true;
}

// The order of the arguments here is the order in which the functions above index them: for "file
// put", a[0] is the host path and a[1] the local file.
const command_registration commands({
    {"file put",
     {{"PATH"}, {"FILE"}},
     {},
     repeat::once,
     "copies the local FILE into the sandbox at the host path PATH, making its folders",
     &put_file},
    {"language",
     {{"English|German", arg_kind::choice}},
     {},
     repeat::once,
     "places the per-user language file of a user who started the add-on before, naming the language",
     &put_language_file},
    {"server",
     {{"on|off", arg_kind::choice}},
     {},
     repeat::once,
     "marks the host as a server application",
     &server},
    {"toolbox",
     {{"TYPE", arg_kind::number}, {"VARIATION", arg_kind::code}},
     {},
     repeat::zero_or_more,
     "replaces the toolbox list",
     &toolbox},
    {"neig-type",
     {{"NEIG", arg_kind::number}, {"TYPE", arg_kind::number}},
     {},
     repeat::once,
     "the element type the host answers for a neighbour id",
     &neig_type},
    {"seed",
     {{"N", arg_kind::number}},
     {},
     repeat::once,
     "makes the host's new GUIDs repeatable from the seed N (0: random again)",
     &seed},
});
} // namespace
} // namespace hostprog
