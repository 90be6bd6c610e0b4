// Session commands of the notes library parts and the GDL extension: drawing the notes labels and
// schedules of the current database (their scripts ask the extension for the current note data),
// typing note keys into a placed notes label as its settings dialog would, and listing the notes
// the project's labels show through the add-on's module command 'GTNT', in this project or in a
// project file.
#include <algorithm>
#include <cstring>
#include <string>

#include "DG/dg_control.h"
#include "GS/memory.h"
#include "IO/file.h"
#include "IO/location.h"
#include "command_table.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/navigator.h"
#include "host/project.h"
#include "host/quillmark_drawing.h"
#include "host/second_project.h"
#include "local_file.h"
#include "plan_picture.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
namespace
{
using vqhost::elements;
using vqhost::model;

// The four characters of 'GTNT' in one number, the first in the highest byte: 0x47 G, 0x54 T, 0x4E
// N, 0x54 T.
constexpr std::uint32_t gtnt = 0x47544E54;
constexpr std::size_t listed_text_limit = 30;
constexpr std::int16_t layout_family = 5;
// The largest size in bytes that show_text_file reads into memory. It also keeps the size well
// within the 32 bits that ReadBin is given.
constexpr std::uint64_t text_file_limit = 1'000'000;

// TYPE:INDEX
std::string check_index_ref(const arguments& a)
{
    // Splits at the first colon and wants a number above zero on both sides: "3:2" passes, "3" and
    // "0:2" do not. An empty answer means the word is accepted, any other text is the complaint.
    const std::size_t colon = a[0].find(':');
    std::int64_t type = 0, index = 0;
    if (colon != std::string::npos && parse_number(a[0].substr(0, colon), type) &&
        parse_number(a[0].substr(colon + 1), index) && type > 0 && index > 0)
        return "";
    return "a label is TYPE:INDEX, not " + shown(a[0]);
}

// Parses the word as check_index_ref does but drops the results of parse_number, because that
// check is registered with the one command that calls this. The search covers the current database
// only, so a label placed in another one gives null until that database is brought to the front.
vqhost::element_entry* find_index_ref(const std::string& word)
{
    const std::size_t colon = word.find(':');
    std::int64_t type = 0, index = 0;
    (void)parse_number(word.substr(0, colon), type);
    (void)parse_number(word.substr(colon + 1), index);
    return elements().current().find(static_cast<std::int32_t>(type), static_cast<std::int32_t>(index));
}

// draw svg PATH: the picture of the current database, its labels and schedules drawn as `draw`
// draws them, written to the local file PATH whole or not at all.
bool draw_svg(session& s, const std::string& name)
{
    // One drawing serves both the picture and the counts: plan_picture returns the text of the
    // picture and fills the summary that is printed below.
    const std::vector<vqhost::drawn_object> drawn = vqhost::draw_quillmark_objects();
    picture_summary summary;
    const std::string picture = plan_picture(drawn, summary);
    std::string message;
    // The message either completes the sentence "it ..." by itself, when it starts with "is " or
    // "cannot ", or is a bare reason that goes in brackets. "disk full" thus becomes "it cannot be
    // written (disk full)". A call of rfind with position 0 tests only the start of the text.
    if (!write_local_file(s.picture_path(name), picture, message))
        return s.fail("cannot write the picture " + shown(name) + ": it " +
                      (message.rfind("is ", 0) == 0 || message.rfind("cannot ", 0) == 0
                           ? message
                           : "cannot be written (" + message + ")"));
    const auto count = [](std::size_t n, const char* one, const char* many)
    { return std::to_string(n) + " " + (n == 1 ? one : many); };
    s.out() << "picture " << quoted(name) << ": " << count(summary.elements, "element", "elements") << ", "
            << count(summary.labels, "notes label", "notes labels") << ", "
            << count(summary.schedules, "schedule", "schedules");
    // The part about missing places is left out of the line when it would be zero.
    if (summary.unplaced > 0)
        s.out() << ", " << summary.unplaced << " without a place";
    s.out() << ", " << picture.size() << " bytes\n";
    return true;
}

bool draw(session& s, const arguments& a)
{
    if (!model().project.open)
        return s.fail("no project is open");
    // The first argument is the word svg, so the path is the second.
    if (!a.empty())
        return draw_svg(s, a[1]);
    const std::vector<vqhost::drawn_object> drawn = vqhost::draw_quillmark_objects();
    // An empty view is a normal result: the line is printed, the loop below has nothing to do and
    // the command succeeds.
    if (drawn.empty())
        s.out() << "nothing to draw: no notes label or schedule in this view\n";
    for (const vqhost::drawn_object& object : drawn)
    {
        s.out() << object.title << "\n";
        for (const std::string& line : object.lines)
            s.out() << "  " << line << "\n";
    }
    return true;
}

// Gives the first parameter of that exact name, or null. The pointer leads into the caller's
// vector, so writing through it changes the list in place, and it must not be kept once the vector
// grows.
vqhost::stored_parameter* find(std::vector<vqhost::stored_parameter>& params, const std::string& name)
{
    for (vqhost::stored_parameter& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

// label keys LABEL VIEWTYPE KEYS: the rows a user types into the label's settings (KEYS: comma-separated).
bool label_keys(session& s, const arguments& a)
{
    // An element that exists but is no notes label is refused with the same words as a missing
    // one, because the steps below rewrite parameters that belong to such a label.
    vqhost::element_entry* entry = find_index_ref(a[0]);
    if (entry == nullptr || !vqhost::is_quillmark_label(*entry))
        return s.fail(shown(a[0]) + " is no notes label of this view");
    // The mask has only the parameter bit set, so this reads the label's parameters and no other
    // part of its memo. The slots start as null.
    host_element_memo handles{};
    if (vqhost::fill_memo(entry->memo, handles, 1u << HOST_MEMO_PARAMS) != NoError)
        return s.fail("the label's parameters cannot be read");
    std::vector<vqhost::stored_parameter> params =
        vqhost::read_parameter_handle(handles.handles[HOST_MEMO_PARAMS]);
    // The parameters now live in the vector, so the handles can go before the edit. The same
    // structure carries the rebuilt parameter handle further down.
    vqhost::dispose_memo(handles);
    std::vector<std::u16string> keys;
    // Splits at the commas and keeps empty pieces, since the loop also runs when from equals the
    // length. "K1,K2" gives K1 from 0 to 2, then K2 from 3 to 5, and from becomes 6, which ends
    // it. "K1," gives K1 and an empty key, and an empty word gives one empty key, so there is at
    // least one row.
    for (std::size_t from = 0; from <= a[2].size();)
    {
        const std::size_t comma = std::min(a[2].find(',', from), a[2].size());
        keys.push_back(vqhost::from_utf8(a[2].substr(from, comma - from)).ToU16());
        from = comma + 1;
    }
    const auto rows = static_cast<std::int32_t>(keys.size());
    // The four arrays must agree on the row count, one row per key. Descriptions has seven
    // columns, so two keys need 14 empty texts. GUIDs and descriptions from earlier keys are
    // blanked rather than left beside keys they do not belong to, and each row is switched on with
    // 1.0.
    const vqhost::stored_parameter made[] = {
        vqhost::stored_parameter::text("viewType", vqhost::from_utf8(a[1]).ToU16()),
        vqhost::stored_parameter::text_array("Keys", rows, 1, keys),
        vqhost::stored_parameter::text_array("Guids", rows, 1, std::vector<std::u16string>(keys.size())),
        vqhost::stored_parameter::text_array("Descriptions", rows, 7,
                                             std::vector<std::u16string>(keys.size() * 7)),
        vqhost::stored_parameter::number_array("key_on", HOST_PARAM_TYPE_BOOLEAN, rows, 1,
                                               std::vector<double>(keys.size(), 1.0)),
    };
    // Only parameters the label already has are replaced. One that its library part lacks is not
    // added, and the others keep their values and their place in the list.
    for (const vqhost::stored_parameter& p : made)
        if (vqhost::stored_parameter* target = find(params, p.name))
            *target = p;
    handles.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(params);
    // The edited list goes back the way it came: into a handle, then into the stored form the
    // element keeps. The temporary handle is disposed of once the stored form exists.
    vqhost::stored_memo stored = vqhost::store_memo(handles, 1u << HOST_MEMO_PARAMS);
    vqhost::dispose_memo(handles);
    // Only the parameter slot and its arrays are moved over. Assigning the whole stored memo would
    // wipe the label's other slots, which were not read above.
    entry->memo.slots[HOST_MEMO_PARAMS] = std::move(stored.slots[HOST_MEMO_PARAMS]);
    entry->memo.param_arrays = std::move(stored.param_arrays);
    s.out() << "label " << a[0] << " shows " << rows << (rows == 1 ? " key" : " keys") << "\n";
    return true;
}

// query notes [FILE]: the add-on's 'GTNT' asked, as another add-on would, for the notes the labels of
// the floor plan show (on its current story and shown layers), in this project or in FILE.
bool query_notes(session& s, const arguments& a)
{
    vqhost::host_model& m = model();
    if (!m.project.open)
        return s.fail("no project is open");
    // In this function the handle serves as the key under which the model keeps the parameter
    // list. The request and the answer are entries of m.parameter_lists, not bytes written into
    // the handle here.
    GSHandle list = BMAllocateHandle(8, ALLOCATE_CLEAR, 0);
    if (list == nullptr)
        return s.fail("out of memory");
    // The question is a callable so that it can be asked directly or from within
    // run_in_project_file. The floor plan's GUID is looked up when it runs, not when it is
    // defined, so it comes from the element store that elements() gives at that moment.
    auto ask = [&]
    {
        vqhost::command_parameter_entry request;
        request.name = "Drawing Guid";
        request.type = HOST_PARAM_TEXT;
        request.text = vqhost::guid_text(vqhost::view_guid_of(elements().databases.front()));
        // The list starts with the request as its single entry. The answer is read back from the
        // list under the same handle.
        m.parameter_lists[list] = {request};
        return m.fire_module_command(gtnt, 2, list, nullptr, true);
    };
    const GSErrCode answer = a.empty() ? ask() : vqhost::run_in_project_file(vqhost::from_utf8(a[0]), ask);
    // The answer is copied out before the list is erased, since kept points into the model's own
    // entry. The copy and the clean-up come before the error test, so a refused request leaves
    // neither the list nor the handle behind.
    std::vector<vqhost::command_parameter_entry> parameters;
    if (const auto* kept = m.parameter_list(list); kept != nullptr)
        parameters = *kept;
    m.parameter_lists.erase(list);
    BMKillHandle(&list);
    if (answer != NoError)
        return s.fail("'GTNT' answered " + hex(static_cast<std::uint32_t>(answer)) +
                      (a.empty() ? "" : " for " + shown(a[0])));
    // One leading entry is followed by six for each note: 13 entries mean (13 - 1) / 6 = 2 notes,
    // and an incomplete last group is dropped. The size test keeps the unsigned subtraction from
    // wrapping when the list is empty.
    const std::size_t notes = parameters.size() > 1 ? (parameters.size() - 1) / 6 : 0;
    s.out() << "'GTNT' " << (a.empty() ? "in this project" : "in " + quoted(a[0])) << ": " << notes
            << (notes == 1 ? " note" : " notes") << "\n";
    for (std::size_t i = 0; i < notes; ++i)
    {
        // Field numbers count from 0 within a note, after the leading entry: field 2 of the second
        // note is entry 1 + 6 + 2 = 9.
        auto text = [&](std::size_t field)
        {
            // Narrow texts of the ANSI code page.
            return GS::UniString(parameters[1 + i * 6 + field].text.c_str()).ToU16();
        };
        const std::u16string guid = text(0);
        // The order printed is not the order stored: field 5 comes first as the category, then
        // fields 1, 0 and 2. Fields 3 and 4 are not shown. Only the last text is shortened.
        s.out() << "  " << (text(5).empty() ? "(no category)" : vqhost::to_utf8(GS::UniString(text(5))))
                << " / " << vqhost::to_utf8(GS::UniString(text(1))) << "  "
                << (guid.empty() ? "(no GUID)" : vqhost::to_utf8(GS::UniString(guid))) << "  "
                << quoted(vqhost::shortened(text(2), listed_text_limit)) << "\n";
    }
    return true;
}

// go layout NAME / go plan: the layout of that name (made when there is none) or the floor plan
// comes to the front and becomes the current database.
bool go_layout(session& s, const arguments& a)
{
    if (!model().project.open)
        return s.fail("no project is open");
    vqhost::element_store& store = elements();
    const vqhost::element_database* found = nullptr;
    // A new layout gets the highest number in use plus one: with layouts 1 and 4 it is 5, and with
    // none it is 1. The scan therefore runs through the whole list even after the name is found,
    // and if two layouts share the name the later one is taken.
    std::int32_t next = 1;
    for (const vqhost::element_database& db : store.databases)
        if (db.info.type_id == HOST_DB_LAYOUT)
        {
            next = std::max(next, db.info.database_id.number + 1);
            if (db.name == a[0])
                found = &db;
        }
    if (found == nullptr)
    {
        // No pointer into the database list is held at this point, as found is null. It is set
        // from what add_database returns, so growth of the list cannot leave it dangling.
        found = &store.add_database(HOST_DB_LAYOUT, layout_family, next, a[0]);
        s.out() << "layout " << quoted(a[0]) << " made\n";
    }
    vqhost::go_to_database(*found);
    s.out() << "layout " << quoted(a[0]) << " in front\n";
    return true;
}

bool go_plan(session& s, const arguments&)
{
    if (!model().project.open)
        return s.fail("no project is open");
    // The floor plan is taken to be the first database of the store. query_notes relies on the
    // same order.
    vqhost::go_to_database(elements().databases.front());
    s.out() << "floor plan in front\n";
    return true;
}

// file-dialog answer PATH / file-dialog cancel: the user's choice in the next file dialog.
bool file_dialog_answer(session& s, const arguments& a)
{
    // The answer has to be queued before the command that opens the dialog. The session is told as
    // well that an answer of this kind is waiting.
    vqhost::dg_push_file_dialog_answer(a[0]);
    s.queued_answer(session::answers::file_dialog);
    return true;
}

bool file_dialog_cancel(session& s, const arguments&)
{
    vqhost::dg_push_file_dialog_cancel();
    s.queued_answer(session::answers::file_dialog);
    return true;
}

// show text-file PATH: a text file of the host's disks, line by line, its line ends shown.
bool show_text_file(session& s, const arguments& a)
{
    IO::Location location(vqhost::from_utf8(a[0]));
    IO::File file(location);
    std::uint64_t size = 0;
    // The order matters: the file is opened only when the location is good, and its length is
    // asked for only when it is open. A bad location, a missing file and one above the limit all
    // print the same line, and the command still succeeds, so a script can show that a file is
    // absent.
    if (location.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError ||
        file.GetDataLength(&size) != NoError || size > text_file_limit)
    {
        s.out() << "no file " << quoted(a[0]) << "\n";
        return true;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // An empty file counts as read without calling ReadBin. Only a failure at this step, after the
    // file was opened and measured, makes the command fail.
    const bool read = size == 0 || file.ReadBin(bytes.data(), static_cast<std::uint32_t>(size)) == NoError;
    (void)file.Close();
    if (!read)
        return s.fail("cannot read " + shown(a[0]));
    s.out() << "file " << quoted(a[0]) << ", " << size << " bytes:\n";
    std::size_t from = 0;
    while (from < bytes.size())
    {
        // The piece includes its line feed, so the next one starts right after it. A last line
        // without a line feed runs to the end of the bytes.
        std::size_t end = bytes.find('\n', from);
        end = end == std::string::npos ? bytes.size() : end + 1;
        std::string line = bytes.substr(from, end - from);
        std::string ends;
        // Takes the line-end characters off from the back and names them from the front. For
        // "a\r\n" the line feed gives "LF", then the carriage return puts "CR " before it, which
        // prints as "CR LF". A carriage return in the middle of a line stays in the text, and a
        // last line without an end has no name after it.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        {
            ends.insert(0, line.back() == '\n' ? "LF" : "CR ");
            line.pop_back();
        }
        s.out() << "  " << quoted(line) << (ends.empty() ? "" : " " + ends) << "\n";
        from = end;
    }
    return true;
}

// Constructed during static initialisation, which hands over the pointers to the handlers above.
// The unnamed namespace hides those functions from other files, so a handler without an entry here
// could not be reached.
const command_registration commands({
    {"draw",
     {},
     {{"svg", arg_kind::choice}, {"PATH"}},
     repeat::once,
     "draws the notes labels and schedules of the current database and prints what each shows; with svg "
     "PATH writes a picture of the database to the local file PATH instead",
     &draw},
    {"label keys",
     {{"LABEL"}, {"VIEWTYPE"}, {"KEYS"}},
     {},
     repeat::once,
     "types note keys into a placed notes label (TYPE:INDEX) as its settings dialog would: VIEWTYPE and "
     "one shown row per key of KEYS (comma-separated)",
     &label_keys,
     &check_index_ref},
    {"query notes",
     {},
     {{"FILE"}},
     repeat::once,
     "lists the notes the floor plan's labels show, through the add-on's 'GTNT', in this project or in "
     "the project file FILE",
     &query_notes},
    {"go layout",
     {{"NAME"}},
     {},
     repeat::once,
     "brings the layout NAME (made when there is none) to the front as the current database",
     &go_layout},
    {"go plan", {}, {}, repeat::once, "brings the floor plan to the front as the current database", &go_plan},
    {"file-dialog answer",
     {{"PATH"}},
     {},
     repeat::once,
     "the next file dialog chooses the host path PATH",
     &file_dialog_answer},
    {"file-dialog cancel", {}, {}, repeat::once, "the next file dialog is cancelled", &file_dialog_cancel},
    {"show text-file",
     {{"PATH"}},
     {},
     repeat::once,
     "a text file of the host's disks, line by line with its line ends (CR, LF)",
     &show_text_file},
});
} // namespace
} // namespace hostprog
