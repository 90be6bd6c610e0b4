// Session commands that save the project as a file of the host's disks and open such a file, and
// that show the notes kept in the project's notes schedule.
#include <algorithm>

#include "GS/memory.h"
#include "IO/file.h"
#include "IO/file_system.h"
#include "IO/folder.h"
#include "IO/location.h"
#include "IO/sandbox.h"
#include "command_table.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "host/project_file.h"
#include "host/quillmark_parts.h"
#include "host_file.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::model;

// In bytes. Being below 2^32, it also ensures that the size fits the 32-bit count ReadBin is
// given.
constexpr std::uint64_t project_file_limit = 200'000'000;

// Reads the whole file into bytes. On false the reason has been given to the session, and bytes
// may hold a partly filled buffer that is not to be used.
bool read_host_file(session& s, const std::string& path, std::string& bytes)
{
    IO::Location location(vqhost::from_utf8(path));
    // Tested apart from opening, so that a path outside the host's disks gets its own message
    // instead of "no such file".
    if (location.GetStatus() != NoError)
        return s.fail("cannot open the project file " + shown(path) +
                      ": it is not a path of the host's disks (" +
                      vqhost::location_refusal(vqhost::from_utf8(path)) + ")");
    IO::File file(location);
    std::uint64_t size = 0;
    // The length is asked for only once the file is open; either failure gives the same message.
    if (file.Open(IO::File::ReadMode) != NoError || file.GetDataLength(&size) != NoError)
        return s.fail("cannot open the project file " + shown(path) + ": there is no such file");
    if (size > project_file_limit)
    {
        (void)file.Close();
        return s.fail("cannot open the project file " + shown(path) + ": it is larger than " +
                      std::to_string(project_file_limit) + " bytes");
    }
    // ReadBin writes into existing storage, so the string needs its full length first.
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and counts as read; whether empty text is a project is left to
    // read_project_text.
    const bool read = size == 0 || file.ReadBin(bytes.data(), static_cast<std::uint32_t>(size)) == NoError;
    (void)file.Close();
    if (!read)
        return s.fail("cannot read the project file " + shown(path));
    return true;
}

// Sends an event with parameter 0. Where fire_project_event of the project commands prints a "not
// sent" line, this one passes over an event nobody asked for in silence.
bool fire(session& s, std::uint32_t event_id)
{
    const GSErrCode result = model().fire_project_event(event_id, 0);
    if (result == HOST_ERR_BADID)
        return true;
    s.out() << "project event " << hex(event_id) << " -> " << result << "\n";
    return result == NoError ||
           s.fail("the project event handler answered " + hex(static_cast<std::uint32_t>(result)));
}

// project save PATH [TYPE]: with TYPE the project is saved in that older file format, through the
// add-on's handler for it.
bool project_save(session& s, const arguments& a)
{
    vqhost::host_model& m = model();
    if (!m.project.open)
        return s.fail("no project is open");
    std::string text;
    if (a.size() > 1)
    {
        // The table starts with the project's current module data and is handed to the handler to
        // convert. If the host answers HOST_ERR_BADID, saving goes on with the table as it stands.
        host_module_data_table table;
        m.fill_module_data_table(table);
        const GSErrCode result = m.fire_save_old_format(static_cast<std::uint32_t>(number_of(a[1])), &table);
        if (result != NoError && result != HOST_ERR_BADID)
            return s.fail("the save-in-older-format handler answered " +
                          hex(static_cast<std::uint32_t>(result)));
        // The file gets the module data of the older format; the open project keeps its own.
        std::vector<std::pair<GS::UniString, vqhost::module_data_entry>> kept;
        // Copies of the entries, not pointers, because the clearing below removes the originals
        // from the model.
        for (const GS::UniString& name : m.list_module_data())
            kept.emplace_back(name, *m.get_module_data(name));
        // write_project_text takes no arguments and works from the model, so the model has to hold
        // the converted data while it runs. Clearing first keeps names that are missing from the
        // table out of the file.
        m.clear_module_data();
        // The length comes from the handle, so zero bytes inside the data are kept. An entry
        // without a handle is stored with empty data.
        for (const host_module_data_table::entry& e : table.entries)
            m.set_module_data(
                e.name, {e.record.data_version, e.record.platform,
                         e.record.data_handle != nullptr
                             ? std::string(*e.record.data_handle,
                                           static_cast<std::size_t>(BMGetHandleSize(e.record.data_handle)))
                             : std::string()});
        text = vqhost::write_project_text();
        // Cleared again so that a name found only in the table does not stay in the open project.
        // No return may be added between the first clearing and the end of this restoring, or the
        // project would be left with the older data.
        m.clear_module_data();
        for (const auto& [name, entry] : kept)
            m.set_module_data(name, entry);
    }
    else
        text = vqhost::write_project_text();
    // Written after the project's own data is back, so a failed write leaves the open project as
    // it was.
    if (std::string message; !write_host_file(a[0], text, message))
        return s.fail(message);
    s.out() << "project saved as " << quoted(a[0]) << (a.size() > 1 ? " in the older format " + a[1] : "")
            << "\n";
    return true;
}

// project open-file PATH: the file is read and checked whole before the open project is closed.
bool project_open_file(session& s, const arguments& a)
{
    std::string text, error;
    if (!read_host_file(s, a[0], text))
        return false;
    // The false makes this a check alone; the later call without it does the loading. A faulty
    // file is thus refused while the old project is still open.
    if (!vqhost::read_project_text(text, error, false))
        return s.fail("cannot open the project file " + shown(a[0]) + ": " + error + "; nothing was loaded");
    vqhost::project_state& project = model().project;
    if (project.open)
    {
        // A failing close handler ends the command here, with the old project open and nothing
        // loaded from the file.
        if (!fire(s, vqhost::PROJECT_EVENT_CLOSE))
            return false;
        // The reset comes before the second reading, so that it does not wipe what that reading
        // loads. That reading's result is dropped because the same text has already passed.
        project = vqhost::project_state{};
    }
    (void)vqhost::read_project_text(text, error);
    project.open = true;
    project.untitled = false;
    project.name = vqhost::from_utf8(a[0]);
    project.path = project.name;
    s.out() << "project file " << quoted(a[0]) << " opened\n";
    return fire(s, vqhost::PROJECT_EVENT_OPEN) && fire(s, vqhost::PROJECT_EVENT_ALL_INPUT_FINISHED);
}

// Gives the first parameter of that name, or null. The pointer leads into params, so that vector
// must outlive it and stay unchanged.
const vqhost::stored_parameter* find(const std::vector<vqhost::stored_parameter>& params,
                                     const std::string& name)
{
    for (const vqhost::stored_parameter& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

// show notes: the rows of the notes schedule in the notes database.
bool show_notes(session& s, const arguments&)
{
    for (const vqhost::element_database& db : vqhost::elements().databases)
    {
        if (db.info.type_id != HOST_DB_WORKSHEET)
            continue;
        for (const vqhost::element_entry* e : db.live())
        {
            std::int32_t index = 0;
            // Copied bytewise because the record is seen here as raw bytes. The type id is tested
            // only below, so for an element of another type the index means nothing and the part
            // is ignored.
            std::memcpy(&index, reinterpret_cast<const std::uint8_t*>(&e->record) + 264, sizeof index);
            const vqhost::library_part* part = model().library.at(index);
            if (e->record.head.type_id != 6 || part == nullptr ||
                part->name != vqhost::quillmark_schedule_name)
                continue;
            host_element_memo memo{};
            if (vqhost::fill_memo(e->memo, memo) != NoError)
                return s.fail("cannot read the notes schedule");
            // The parameters are taken out of the memo before it is disposed of; the rows below
            // work from params alone.
            const std::vector<vqhost::stored_parameter> params =
                vqhost::read_parameter_handle(memo.handles[HOST_MEMO_PARAMS]);
            vqhost::dispose_memo(memo);
            const vqhost::stored_parameter* desc = find(params, "all_keys_desc");
            const vqhost::stored_parameter* guids = find(params, "all_keys_guid");
            s.out() << "notes in the schedule of " << quoted(db.name) << ":\n";
            std::size_t shown_rows = 0;
            // A schedule without "all_keys_desc" runs no rows and ends in "none", like one whose
            // rows are all skipped.
            for (std::int32_t r = 0; desc != nullptr && r < desc->dim1; ++r)
            {
                // The table is stored row after row in one flat list. With dim2 = 8, row r = 2
                // starts at 16 and its cells 0 to 7 are strings 16 to 23.
                const auto row = static_cast<std::size_t>(r) * static_cast<std::size_t>(desc->dim2);
                // Cell 7 is the highest one read, so the row must reach that far. A row with an
                // empty first cell is passed over.
                if (row + 7 >= desc->strings.size() || desc->strings[row].empty())
                    continue;
                auto cell = [&](std::size_t c)
                { return vqhost::to_utf8(GS::UniString(desc->strings[row + c].c_str())); };
                // The GUID list has one string per row and is indexed by r, not by row. If it is
                // missing or too short, the note is printed without a GUID.
                const std::string guid =
                    guids != nullptr && static_cast<std::size_t>(r) < guids->strings.size()
                        ? vqhost::to_utf8(GS::UniString(guids->strings[static_cast<std::size_t>(r)].c_str()))
                        : "";
                s.out() << "  " << quoted(cell(7)) << " " << quoted(cell(0)) << " " << quoted(cell(1))
                        << (guid.empty() ? "" : " " + guid) << "\n";
                ++shown_rows;
            }
            if (shown_rows == 0)
                s.out() << "  none\n";
            // Stops at the first schedule found; later elements and databases are not looked at.
            return true;
        }
    }
    s.out() << "no notes schedule in the project\n";
    return true;
}

const command_registration commands({
    {"project save",
     {{"PATH"}},
     {{"TYPE", arg_kind::number}},
     repeat::once,
     "saves the project as a file at the host path PATH; with TYPE in that older file format",
     &project_save},
    {"project open-file",
     {{"PATH"}},
     {},
     repeat::once,
     "closes the open project and opens the project file at the host path PATH",
     &project_open_file},
    {"show notes", {}, {}, repeat::once, "the notes kept in the project's notes schedule", &show_notes},
});
} // namespace
} // namespace hostprog
