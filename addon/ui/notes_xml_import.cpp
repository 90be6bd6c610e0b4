#include "addon/ui/notes_xml_import.h"

#include <algorithm>

#include "GS/memory.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/notes_xml_export.h"
#include "framework/io/archi_file.h"
#include "framework/io/xml_node.h"

using Archi_frame::xml_node;

namespace
{
// How many bytes of a file the listing test looks at.
constexpr std::uint32_t listing_prefix = 65;

bool is_hex_digit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::u16string attribute_value(const xml_node& node, const char16_t* name, bool& present)
{
    const Archi_frame::xml_attribute* attribute = node.find_attribute(name);
    present = attribute != nullptr;
    return present ? attribute->get_value() : std::u16string();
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

std::unique_ptr<notes_list> notes_xml_import::read_notes_document(const xml_node* root)
{
    too_long.clear();
    bad_guids.clear();
    if (root == nullptr || root->get_name() != u"Notes")
        return nullptr;
    auto list = std::make_unique<notes_list>(0);
    for (std::int32_t i = 0; i < root->child_count(); ++i)
        read_xml_node(root->get_child(i), std::u16string(), *list);
    return list;
}

void notes_xml_import::read_xml_node(const xml_node* node, const std::u16string& parent_path,
                                     notes_list& list)
{
    if (node == nullptr)
        return;
    const std::u16string name = node->get_name();
    if (name == u"Category")
    {
        bool named = false;
        const std::u16string part = attribute_value(*node, u"name", named);
        std::u16string path = parent_path;
        if (named)
        {
            if (!path.empty())
                path += u'\\';
            path += part;
        }
        for (std::int32_t i = 0; i < node->child_count(); ++i)
            read_xml_node(node->get_child(i), path, list);
        return;
    }
    if (name != u"Note")
        return;
    note_record note;
    bool present = false;
    note.guid = attribute_value(*node, u"guid", present);
    note.key = attribute_value(*node, u"key", present);
    note.category = parent_path;
    for (std::int32_t i = 0; i < node->child_count(); ++i)
        read_note_fields(node->get_child(i), note);
    // A GUID text of another form would be taken for a key where the add-on tells the two apart
    // by length, and could never be matched with the notes' own GUIDs: the note comes in without it.
    if (!note.guid.empty() && !is_guid_text(note.guid))
    {
        bad_guids.push_back(note.key);
        note.guid.clear();
    }
    if (note.key.size() > longest_entry_key)
        too_long.push_back(note.key);
    list.add(note);
}

void notes_xml_import::read_note_fields(const xml_node* child, note_record& note)
{
    if (child == nullptr)
        return;
    const std::u16string name = child->get_name();
    if (name == u"ShortDescription")
        note.short_description = child->get_value();
    else if (name == u"LongDescription")
        note.long_description = child->get_value();
    else if (name == u"SpecificationRef")
        note.specification_ref = child->get_value();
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
