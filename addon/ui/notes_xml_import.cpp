#include "addon/ui/notes_xml_import.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/xml_stream.h"
#include "framework/io/xml_text.h"

namespace
{
// How many bytes of a file the listing test looks at.
constexpr std::uint32_t listing_prefix = 65;

bool is_hex_digit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace

bool is_guid_text(const std::u16string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen_place ? text[i] != u'-' : !is_hex_digit(text[i]))
            return false;
    }
    return true;
}

// The parser's events turned into notes: a stack of what each open element is, the category path
// of the innermost Category, and the note and field being read.
class notes_xml_import::reader : public Archi_frame::xml_stream_handler
{
  public:
    explicit reader(notes_xml_import& owner) : owner(owner) {}

    void start_element(const char* name, const char** attributes) override
    {
        if (open.empty())
        {
            if (std::strcmp(name, "Notes") == 0)
                open.push_back({kind::notes, 0});
            else
            {
                owner.root = Archi_frame::utf8_to_wide(name);
                wrong_root = true;
                open.push_back({kind::skipped, 0});
            }
            return;
        }
        const kind within = open.back().what;
        if (within == kind::notes || within == kind::category)
            read_xml_node(name, attributes);
        else if (within == kind::note)
            read_note_fields(name);
        else
            open.push_back({kind::skipped, 0});
    }

    void end_element() override
    {
        const element ended = open.back();
        open.pop_back();
        switch (ended.what)
        {
        case kind::category:
            path.resize(ended.path_length);
            break;
        case kind::note:
            add_note();
            break;
        case kind::short_description:
            note.short_description = field_text;
            break;
        case kind::long_description:
            note.long_description = field_text;
            break;
        case kind::specification_ref:
            note.specification_ref = field_text;
            break;
        default:
            break;
        }
    }

    void text(const char* bytes, std::size_t length) override
    {
        const kind within = open.back().what;
        if (within == kind::short_description || within == kind::long_description ||
            within == kind::specification_ref)
            Archi_frame::append_utf8_as_wide(field_text, bytes, length);
    }

    // The notes read, in a list with sort flag 0: the same as adding them one by one in document
    // order, the list's order worked out once for all of them.
    std::unique_ptr<notes_list> take_list()
    {
        owner.file_order = list->add_staged();
        return std::move(list);
    }
    bool had_wrong_root() const { return wrong_root; }

  private:
    enum class kind : std::uint8_t
    {
        skipped,
        notes,
        category,
        note,
        short_description,
        long_description,
        specification_ref,
    };
    struct element
    {
        kind what;
        std::size_t path_length; // of a Category: its parent's path, restored at its end
    };

    // An element below the root or a Category: a Category opens its path, a Note starts a note
    // (it is added at its end); anything else is skipped with everything inside it.
    void read_xml_node(const char* name, const char** attributes)
    {
        if (std::strcmp(name, "Category") == 0)
        {
            open.push_back({kind::category, path.size()});
            if (const char* part = attribute(attributes, u"name"))
            {
                if (!path.empty())
                    path += u'\\';
                Archi_frame::append_utf8_as_wide(path, part, std::strlen(part));
            }
        }
        else if (std::strcmp(name, "Note") == 0)
        {
            open.push_back({kind::note, 0});
            // The texts are emptied, not dropped: their room serves the next note.
            for (std::u16string* text : {&note.guid, &note.key, &note.short_description,
                                         &note.long_description, &note.specification_ref})
                text->clear();
            if (const char* guid = attribute(attributes, u"guid"))
                Archi_frame::append_utf8_as_wide(note.guid, guid, std::strlen(guid));
            if (const char* key = attribute(attributes, u"key"))
                Archi_frame::append_utf8_as_wide(note.key, key, std::strlen(key));
        }
        else
            open.push_back({kind::skipped, 0});
    }

    // A child element of a Note: the three fields take their element's text (the last of a name
    // counts); other children are skipped.
    void read_note_fields(const char* name)
    {
        kind field = kind::skipped;
        if (std::strcmp(name, "ShortDescription") == 0)
            field = kind::short_description;
        else if (std::strcmp(name, "LongDescription") == 0)
            field = kind::long_description;
        else if (std::strcmp(name, "SpecificationRef") == 0)
            field = kind::specification_ref;
        if (field != kind::skipped)
            field_text.clear();
        open.push_back({field, 0});
    }

    void add_note()
    {
        // A GUID text of another form would be taken for a key where the add-on tells the two apart
        // by length, and could never be matched with the notes' own GUIDs: the note comes in without it.
        if (!note.guid.empty() && !is_guid_text(note.guid))
        {
            owner.bad_guids.push_back(note.key);
            note.guid.clear();
        }
        if (note.key.size() > longest_entry_key)
            owner.too_long.push_back(note.key);
        else if (note.key.size() == longest_entry_key)
            owner.full_length.push_back(note.key);
        note.category = path;
        list->stage(note);
    }

    // The value of the first attribute whose name is `lowered` when letter case is ignored (as the
    // document model's look-up ignores it); null when there is none.
    static const char* attribute(const char** attributes, const char16_t* lowered)
    {
        const std::u16string_view wanted(lowered);
        for (std::size_t i = 0; attributes[i] != nullptr; i += 2)
            if (names_match(attributes[i], wanted))
                return attributes[i + 1];
        return nullptr;
    }
    static bool names_match(const char* utf8, std::u16string_view lowered)
    {
        std::size_t length = 0;
        bool ascii = true;
        for (; utf8[length] != '\0'; ++length)
            ascii = ascii && static_cast<unsigned char>(utf8[length]) < 0x80;
        if (!ascii) // a letter beyond ASCII may lower to an ASCII one
            return Archi_frame::wide_to_lower(Archi_frame::utf8_to_wide(utf8)) == lowered;
        if (length != lowered.size())
            return false;
        for (std::size_t i = 0; i < length; ++i)
        {
            const char c = utf8[i];
            if (static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != lowered[i])
                return false;
        }
        return true;
    }

    notes_xml_import& owner;
    // The notes read, staged in document order in the list they go to; a file that is no notes
    // file takes them along when the reader goes.
    std::unique_ptr<notes_list> list = std::make_unique<notes_list>(0);
    std::vector<element> open;
    std::u16string path;
    note_record note;
    std::u16string field_text;
    bool wrong_root = false;
};

void notes_xml_import::start()
{
    file_order.clear();
    result = outcome::not_read;
    rejected.clear();
    root.clear();
    too_long.clear();
    full_length.clear();
    bad_guids.clear();
}

std::unique_ptr<notes_list> notes_xml_import::finish(reader& events, bool parsed, const std::string& why)
{
    if (!parsed)
    {
        result = outcome::not_well_formed;
        rejected = why;
    }
    else if (events.had_wrong_root())
        result = outcome::wrong_root;
    else
    {
        result = outcome::read;
        return events.take_list();
    }
    // Nothing of a file that is no notes file is kept, nor told about.
    root = result == outcome::wrong_root ? root : std::u16string();
    too_long.clear();
    full_length.clear();
    bad_guids.clear();
    return nullptr;
}

std::unique_ptr<notes_list> notes_xml_import::read_notes_file(const std::u16string& path)
{
    start();
    reader events(*this);
    Archi_frame::xml_stream_parser parser;
    const Archi_frame::xml_stream_parser::outcome parsed = parser.parse_file(events, path);
    if (parsed == Archi_frame::xml_stream_parser::outcome::not_read)
    {
        start();
        return nullptr;
    }
    return finish(events, parsed == Archi_frame::xml_stream_parser::outcome::read, parser.get_rejection());
}

std::unique_ptr<notes_list> notes_xml_import::read_notes_text(const char* bytes, std::size_t length)
{
    start();
    reader events(*this);
    Archi_frame::xml_stream_parser parser;
    const bool parsed = parser.parse_buffer(events, bytes, length);
    return finish(events, parsed, parser.get_rejection());
}

bool file_dialog_observer::include_file(const IO::Location& location)
{
    Archi_frame::Archi_file file(location);
    std::uint32_t size = 0;
    if (!file.open(Archi_frame::Archi_file::read_mode) || !file.get_size(size))
        return false;
    const std::uint32_t count = std::min(size, listing_prefix);
    GSHandle bytes = BMAllocateHandle(static_cast<std::int64_t>(count) + 1, 0, 0);
    if (bytes == nullptr)
        return false;
    const bool read = count == 0 || file.read(bytes, count);
    std::string text = read ? std::string(*bytes, count) : std::string();
    BMKillHandle(&bytes);
    file.close();
    if (!read)
        return false;
    // The first "<" opens the declaration, the second the root element.
    for (int step = 0; step < 2; ++step)
    {
        const std::size_t at = text.find('<');
        text = at == std::string::npos ? std::string() : text.substr(at + 1);
    }
    return starts_with(text, "Notes", true);
}

void file_dialog_observer::IncludeFile(const DG::FileDialogIncludeFileEvent& event, bool* include)
{
    if (include == nullptr || !*include)
        return;
    *include = include_file(event.GetFileLocation());
}
