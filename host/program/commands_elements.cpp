// Session commands on the element database: placing elements and labels as a user would with the
// host's tools, selecting them, and printing what an element holds (record fields, memo sizes,
// parameters and user data), so a session shows what the add-on wrote.
#include <cstring>
#include <sstream>
#include <string>

#include "GS/guid.h"
#include "GS/memory.h"
#include "command_table.h"
#include "host/elements.h"
#include "host/library_parts.h"
#include "host/project.h"
#include "polygon_text.h"
#include "session.h"
#include "transcript_text.h"

namespace hostprog
{
// Returns an empty string for a well-formed reference, else the message to show. Only the form is
// judged: "6:12" passes whether or not such an element exists, which find_ref settles when the
// command runs. A caller that accepts a further form passes its description in also, and the
// message then names it. It stands outside the unnamed namespace, so other source files can link
// to it.
std::string check_element_ref(const std::string& word, const char* also)
{
    const std::size_t colon = word.find(':');
    std::int64_t type = 0;
    std::int64_t index = 0;
    // Both numbers must be above 0. A word such as "6:0" is not refused here but falls through to
    // the GUID test, where it fails.
    if (colon != std::string::npos && parse_number(word.substr(0, colon), type) &&
        parse_number(word.substr(colon + 1), index) && type > 0 && index > 0)
        return "";
    GS::Guid guid;
    // The null GUID is well formed but names no element, so it is refused as well.
    if (guid.ConvertFromString(word.c_str()) == NoError && !guid.IsNull())
        return "";
    return (also != nullptr ? "an element is TYPE:INDEX, a GUID or " + std::string(also)
                            : std::string("an element is TYPE:INDEX or a GUID")) +
           ", not " + shown(word);
}

namespace
{
using vqhost::elements;
using vqhost::model;

// Stops at the first malformed word, so the message concerns that word alone. It serves both
// select with its many words and show element with one.
std::string check_refs(const arguments& a)
{
    for (const std::string& word : a)
        if (std::string message = check_element_ref(word); !message.empty())
            return message;
    return "";
}

// Looks up a reference whose form check_refs has already accepted. TYPE:INDEX is searched in the
// current database only, so the same word can mean another element after a change of database; a
// GUID is put to elements() itself. Callers must test the result for null before they use it.
vqhost::element_entry* find_ref(const std::string& word)
{
    const std::size_t colon = word.find(':');
    std::int64_t type = 0;
    std::int64_t index = 0;
    if (colon != std::string::npos && parse_number(word.substr(0, colon), type) &&
        parse_number(word.substr(colon + 1), index))
        return elements().current().find(static_cast<std::int32_t>(type), static_cast<std::int32_t>(index));
    GS::Guid guid;
    (void)guid.ConvertFromString(word.c_str()); // checked with the script
    // The two GUID types are distinct, so the fields are carried over one by one and the last
    // eight bytes are copied as a block.
    host_guid g{guid.data1, guid.data2, guid.data3, {}};
    std::memcpy(g.data4, guid.data4, sizeof g.data4);
    return elements().find(g);
}

// Gives the form that find_ref reads, so a reference printed in the transcript can be typed into a
// later command.
std::string ref_text(const host_element_head& head)
{
    return std::to_string(head.type_id) + ":" + std::to_string(head.index);
}

// Zero is shown as a digit because four zero bytes would make no readable four-character code.
std::string code_text(std::int32_t code)
{
    return code == 0 ? "0" : vqhost::fourcc_text(static_cast<std::uint32_t>(code));
}

bool project_is_open(session& s)
{
    // fail runs only when no project is open, and its result then becomes the function's own, so
    // callers just return false without reporting again.
    return model().project.open || s.fail("no project is open");
}

// Call this after elements().place: the commands set neither index nor GUID in the record, and
// both are printed here.
void report_placed(session& s, const host_element& record)
{
    s.out() << "placed " << ref_text(record.head) << " " << vqhost::guid_text(record.head.guid) << "\n";
}

bool place_element(session& s, const arguments& a)
{
    if (!project_is_open(s))
        return false;
    const auto type = static_cast<std::int32_t>(number_of(a[0]));
    if (type < 1 || type > HOST_TYPE_LAST)
        return s.fail("element types are 1 to " + std::to_string(HOST_TYPE_LAST));
    // Kept in 64 bits until the range test below has passed. Cut to 16 bits first, 65537 would
    // turn into 1 and the element would land on a layer nobody asked for.
    const std::int64_t layer = a.size() > 1 ? number_of(a[1]) : 1;
    // As the tool: an element goes on one of the project's layers, never on one that is not there.
    const vqhost::attribute_entry* entry =
        layer >= 1 && layer <= 32767
            ? model().attributes.find(HOST_ATTR_LAYER, static_cast<std::int16_t>(layer))
            : nullptr;
    if (entry == nullptr || entry->deleted)
        return s.fail("the project has no layer " + a[1] + " (show attributes lists its layers)");
    host_element record{};
    record.head.type_id = type;
    record.head.layer = static_cast<std::int16_t>(layer);
    // The entry is taken by reference because the add-on's user data is attached to it after it
    // has been placed.
    vqhost::element_entry& placed = elements().place(record);
    // The tool hands its defaults' add-on user data on to the element it places.
    const auto defaults = elements().defaults.find({type, 0});
    // With no defaults stored for the type, or defaults without user data, the entry stays as
    // place made it.
    if (defaults != elements().defaults.end() && defaults->second.user_data)
        placed.user_data = defaults->second.user_data;
    report_placed(s, record);
    return true;
}

// The library index of the loaded part of that document name; 0 when none.
std::int32_t part_named(const std::string& name)
{
    // Part names are compared in UTF-16, so the UTF-8 word is converted once before the loop. The
    // match is exact, upper and lower case included, and the first part of that name wins.
    const std::u16string wanted = vqhost::from_utf8(name).ToUStr();
    const auto& parts = model().library.parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == wanted)
            return static_cast<std::int32_t>(i + 1);
    return 0;
}

// A memo holding the part's default parameters.
vqhost::stored_memo defaults_memo(std::int32_t part)
{
    host_element_memo handles{};
    handles.handles[HOST_MEMO_PARAMS] = vqhost::make_parameter_handle(model().library.at(part)->parameters);
    // The handles serve only as a passage: the parameters go into a new handle, store_memo turns
    // the memo into its stored form, and then the handles are disposed of. Disposing has to come
    // last, as store_memo reads from them.
    vqhost::stored_memo memo = vqhost::store_memo(handles);
    vqhost::dispose_memo(handles);
    return memo;
}

bool place_object(session& s, const arguments& a)
{
    if (!project_is_open(s))
        return false;
    const std::int32_t part = part_named(a[0]);
    if (part == 0)
        return s.fail("no library part " + quoted(a[0]) + " is loaded");
    // Starts zeroed, so fields not set below, the angle among them, are 0; without X and Y the
    // object lies at the origin.
    host_object_record object{};
    object.head.type_id = HOST_TYPE_OBJECT;
    object.head.layer = 1;
    object.head.has_memo = 1;
    object.library_index = part;
    // The part's own a and b become the object's size, which is how it gets the default size. The
    // index is known to be valid here, since part 0 was turned away above.
    object.x_scale = model().library.at(part)->a;
    object.y_scale = model().library.at(part)->b;
    if (a.size() > 1)
    {
        object.position[0] = static_cast<double>(number_of(a[1]));
        object.position[1] = static_cast<double>(number_of(a[2]));
    }
    host_element record{};
    // The store takes the general host_element, so the object's record is copied into its first
    // bytes. This relies on both beginning with the same head, which report_placed reads back from
    // the general record, and on the object record being no larger.
    std::memcpy(&record, &object, sizeof object);
    elements().place(record, defaults_memo(part));
    report_placed(s, record);
    return true;
}

// Follows the same path as place_object, but marks the label as a symbol and takes no position.
// The pointer stays at zero and so does the parent type, so show element prints no "labels" line
// for it unless something sets a parent later.
bool place_label(session& s, const arguments& a)
{
    if (!project_is_open(s))
        return false;
    const std::int32_t part = part_named(a[0]);
    if (part == 0)
        return s.fail("no library part " + quoted(a[0]) + " is loaded");
    host_label_record label{};
    label.head.type_id = HOST_TYPE_LABEL;
    label.head.layer = 1;
    label.head.has_memo = 1;
    label.kind = HOST_LABEL_SYMBOL;
    label.library_index = part;
    host_element record{};
    std::memcpy(&record, &label, sizeof label);
    elements().place(record, defaults_memo(part));
    report_placed(s, record);
    return true;
}

// Needs no library part: its text lies in the memo rather than in the record, so has_memo must be
// set along with the text slot.
bool place_text_label(session& s, const arguments& a)
{
    if (!project_is_open(s))
        return false;
    host_label_record label{};
    label.head.type_id = HOST_TYPE_LABEL;
    label.head.layer = 1;
    label.head.has_memo = 1;
    label.kind = HOST_LABEL_TEXT;
    host_element record{};
    std::memcpy(&record, &label, sizeof label);
    vqhost::stored_memo memo;
    // The text is stored with a closing zero byte that counts in the memo's size: "abc" takes 4
    // bytes. print_memo looks for that byte to find where the text ends.
    memo.slots[HOST_MEMO_TEXT] = a[0] + std::string(1, '\0');
    elements().place(record, memo);
    report_placed(s, record);
    return true;
}

bool select_elements(session& s, const arguments& a)
{
    if (!project_is_open(s))
        return false;
    // Words are handled one at a time, so when one is not found, those before it remain selected
    // although the command fails. The list is added to, not replaced, and an element named twice
    // is pushed twice.
    for (const std::string& word : a)
    {
        const vqhost::element_entry* entry = find_ref(word);
        if (entry == nullptr)
            return s.fail("no element " + shown(word));
        elements().selection.push_back(vqhost::neig_of(entry->record.head));
    }
    // Counts the whole selection, including what earlier commands left there: two elements
    // selected before and one now give 3.
    s.out() << "selected " << elements().selection.size() << " element(s)\n";
    return true;
}

bool select_none(session& s, const arguments&)
{
    elements().selection.clear();
    s.out() << "selection cleared\n";
    return true;
}

std::string value_text(const vqhost::stored_parameter& p)
{
    std::ostringstream text;
    const bool array = p.modifier == HOST_PARAM_ARRAY;
    // A parameter keeps its cells in one of two lists, strings or numbers, and is_string decides
    // which one is counted and read. A plain value is printed from the same list as an array, only
    // without the dimensions in front.
    const std::size_t cells = p.is_string() ? p.strings.size() : p.numbers.size();
    if (array)
        text << "[" << p.dim1 << "x" << p.dim2 << "] ";
    for (std::size_t i = 0; i < cells; ++i)
    {
        // The separator goes before each cell but the first, so a single value stands alone and a
        // 1x3 array reads "[1x3] 1, 2, 3".
        if (i > 0)
            text << ", ";
        if (p.is_string())
            text << quoted(vqhost::to_utf8(GS::UniString(p.strings[i])));
        else
            text << p.numbers[i];
    }
    return text.str();
}

void print_memo(session& s, const vqhost::element_entry& entry)
{
    // The position in this table is the slot number, so the order must stay in step with the
    // HOST_MEMO_ constants.
    static const char* const slot_names[HOST_MEMO_SLOTS] = {
        "coordinates",      "contour ends",    "arcs", "vertex ids",  "parameters",
        "gables",           "roof edges",      "z",    "mesh levels", "mesh level ends",
        "dimension points", "cut coordinates", "text", "text styles", "beam holes",
        "side materials"};
    bool any = false;
    for (int slot = 0; slot < HOST_MEMO_SLOTS; ++slot)
    {
        const std::int64_t size = entry.memo.slot_size(slot);
        // A negative size means that the slot is absent. A size of 0 is a slot that exists but is
        // empty; it is listed as 0 bytes and keeps "memo: none" from being printed.
        if (size < 0)
            continue;
        // The table has 16 names; a slot beyond them gets no name and is shown by its number, as
        // in "slot 16".
        const char* name = slot < 16 ? slot_names[slot] : nullptr;
        // The temporary string behind c_str lives until the end of this whole output statement,
        // which is why the pointer may be used here but must not be kept in a variable.
        s.out() << "  memo " << (name != nullptr ? name : ("slot " + std::to_string(slot)).c_str()) << ": "
                << size << " bytes\n";
        any = true;
    }
    if (!any)
        s.out() << "  memo: none\n";
    // Above 0 rules out both the absent and the empty slot, so the slot can be dereferenced.
    if (entry.memo.slot_size(HOST_MEMO_TEXT) > 0)
    {
        const std::string& bytes = *entry.memo.slots[HOST_MEMO_TEXT];
        s.out() << "  text " << quoted(bytes.substr(0, bytes.find('\0'))) << "\n";
    }
    if (entry.memo.slot_size(HOST_MEMO_PARAMS) > 0)
    {
        host_element_memo handles{};
        // Parameters can be read only from a handle, so the stored memo is turned back into
        // handles first, the reverse of defaults_memo. They belong to this function and are
        // disposed of after the loop has printed from them.
        if (vqhost::fill_memo(entry.memo, handles) != NoError)
            return;
        for (const vqhost::stored_parameter& p :
             vqhost::read_parameter_handle(handles.handles[HOST_MEMO_PARAMS]))
            s.out() << "  parameter " << p.name << " = " << value_text(p) << "\n";
        vqhost::dispose_memo(handles);
    }
}

bool show_element(session& s, const arguments& a)
{
    const vqhost::element_entry* entry = find_ref(a[0]);
    // The word's form was checked beforehand, so null here means that no such element was found.
    if (entry == nullptr)
        return s.fail("no element " + shown(a[0]));
    const host_element_head& h = entry->record.head;
    s.out() << "element " << ref_text(h) << " " << vqhost::guid_text(h.guid) << "\n";
    s.out() << "  variation " << code_text(h.variation_id) << ", story " << h.story << ", layer " << h.layer
            << ", has memo " << int(h.has_memo) << ", Teamwork owner " << h.owner_user
            << (entry->locked ? ", locked" : "") << (entry->observed ? ", observed" : "") << "\n";
    // The group line appears only for an element that has a group.
    if (!vqhost::is_null(h.group_guid))
        s.out() << "  group " << vqhost::guid_text(h.group_guid) << "\n";
    if (h.type_id == HOST_TYPE_LABEL)
    {
        host_label_record label{};
        // The reverse of the copy made when placing: the first bytes of the general record are
        // read as a label. Copying avoids a pointer cast between unrelated types, and the type
        // test above must come first, as the bytes mean something else for other types.
        std::memcpy(&label, &entry->record, sizeof label);
        s.out() << "  label " << code_text(static_cast<std::int32_t>(label.kind)) << ", library part "
                << label.library_index << ", text source " << label.text_source << ", pens " << label.pen_1
                << " " << label.pen_2 << " " << label.pen_3 << "\n";
        s.out() << "  pointer (" << label.pointer_begin[0] << ", " << label.pointer_begin[1] << ") ("
                << label.pointer_middle[0] << ", " << label.pointer_middle[1] << ") (" << label.pointer_end[0]
                << ", " << label.pointer_end[1] << ")\n";
        // A parent type of 0 means that the label belongs to no element, so its parent GUID is not
        // printed.
        if (label.parent_type != 0)
            s.out() << "  labels " << label.parent_type << " " << vqhost::guid_text(label.parent_guid)
                    << "\n";
    }
    if (h.type_id == HOST_TYPE_OBJECT)
    {
        host_object_record object{};
        std::memcpy(&object, &entry->record, sizeof object);
        s.out() << "  object of library part " << object.library_index << " at (" << object.position[0]
                << ", " << object.position[1] << "), angle " << object.angle << ", size " << object.x_scale
                << " x " << object.y_scale << "\n";
    }
    print_memo(s, *entry);
    print_polygon(s, *entry);
    // Gives only the version and size; the contents are not printed.
    if (entry->user_data)
        s.out() << "  user data version " << entry->user_data->version << ", "
                << entry->user_data->bytes.size() << " bytes\n";
    else
        s.out() << "  user data: none\n";
    for (const host_guid& link : entry->links)
        s.out() << "  linked " << vqhost::guid_text(link) << "\n";
    return true;
}

bool show_elements(session& s, const arguments&)
{
    const auto live = elements().current().live();
    // An empty database still prints a line, so the transcript shows that the command ran and
    // found nothing.
    if (live.empty())
    {
        s.out() << "  (none)\n";
        return true;
    }
    for (const vqhost::element_entry* entry : live)
        s.out() << "  " << ref_text(entry->record.head) << " " << vqhost::guid_text(entry->record.head.guid)
                << " layer " << entry->record.head.layer << (entry->user_data ? " (user data)" : "") << "\n";
    return true;
}

// The second list of an entry holds the optional arguments, which is why place_element and
// place_object look at a.size() before using the default layer or position. check_refs stands
// after the handler wherever ELEMENT is taken, and find_ref relies on it.
const command_registration commands({
    {"place element",
     {{"TYPE", arg_kind::number}},
     {{"LAYER", arg_kind::number}},
     repeat::once,
     "places an element of the type (on layer 1, or LAYER, one the project has) in the current database, as "
     "its tool would",
     &place_element},
    {"place label",
     {{"PART"}},
     {},
     repeat::once,
     "places a symbol label of the loaded library part of that name, with the part's default parameters",
     &place_label},
    {"place object",
     {{"PART"}},
     {{"X", arg_kind::number}, {"Y", arg_kind::number}},
     repeat::once,
     "places an object of the loaded library part of that name (at X Y), with the part's default size and "
     "parameters",
     &place_object},
    {"place text-label", {{"TEXT"}}, {}, repeat::once, "places a text label holding TEXT", &place_text_label},
    {"select",
     {{"ELEMENT"}},
     {},
     repeat::one_or_more,
     "adds elements (TYPE:INDEX or GUID) to the host's selection",
     &select_elements,
     &check_refs},
    {"deselect", {}, {}, repeat::once, "empties the host's selection", &select_none},
    {"show element",
     {{"ELEMENT"}},
     {},
     repeat::once,
     "an element's record fields, memo sizes, parameters, user data and links",
     &show_element,
     &check_refs},
    {"show elements", {}, {}, repeat::once, "every element of the current database", &show_elements},
});
} // namespace
} // namespace hostprog
