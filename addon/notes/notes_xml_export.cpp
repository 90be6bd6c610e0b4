#include "addon/notes/notes_xml_export.h"

#include "DG/file_dialog.h"
#include "GS/unistring.h"
#include "IO/location.h"

#include "addon/notes/alert_texts.h"
#include "addon/notes/language_offset.h"
#include "addon/notes/notes_list.h"
#include "addon/notes/resource_strings.h"
#include "framework/app/addon_application.h"
#include "framework/core/archi_error.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"

using namespace Archi_frame;

namespace
{
const char* const line_end = "\r\n";
const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The file's last line ends the other way round; readers of the format expect exactly these bytes.
const char* const notes_end = "</Notes>\n\r";
// How many bytes the recogniser looks at: enough for the longest header it accepts.
constexpr std::int32_t recognised_prefix = 65;

// Line breaks and tabs written as they are would come back changed: a parser turns CR LF into LF
// everywhere and every break or tab in an attribute into a space. References keep them.
std::u16string keep_breaks(const std::u16string& escaped, bool in_attribute)
{
    auto needs_reference = [in_attribute](char16_t c)
    { return c == u'\r' || (in_attribute && (c == u'\n' || c == u'\t')); };
    bool any = false;
    for (const char16_t c : escaped)
        any = any || needs_reference(c);
    if (!any)
        return escaped;
    std::u16string result;
    result.reserve(escaped.size() + 8);
    for (const char16_t c : escaped)
        if (needs_reference(c))
            result += c == u'\r' ? u"&#13;" : c == u'\n' ? u"&#10;" : u"&#9;";
        else
            result.push_back(c);
    return result;
}

// ASCII text for the file: all five entities, one reference per code point from 128 up.
std::string escaped(const std::u16string& text, bool in_attribute)
{
    return to_narrow(keep_breaks(xml_escape_wide(text, true), in_attribute));
}

// A character the file holds as it is: printable ASCII that is none of the five entities.
bool plain_ascii(char16_t c)
{
    return c >= 0x20 && c <= 0x7F && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
}

// The same bytes as escaped(text), appended: runs of plain ASCII are copied straight, the rest (which
// never splits a surrogate pair, as neither half is ASCII) goes through escaped.
void append_escaped(std::string& out, std::u16string_view text, bool in_attribute)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        // Room for the rest of the text as plain ASCII, given back behind the run.
        const std::size_t at = out.size();
        out.resize(at + (text.size() - i));
        char* const run = &out[at];
        char* to = run;
        while (i < text.size() && plain_ascii(text[i]))
            *to++ = static_cast<char>(text[i++]);
        out.resize(at + static_cast<std::size_t>(to - run));
        const std::size_t other = i;
        while (i < text.size() && !plain_ascii(text[i]))
            ++i;
        if (i > other)
            out += escaped(std::u16string(text.substr(other, i - other)), in_attribute);
    }
}

void append_line(std::string& text, const char* start, const std::string& middle, const char* end)
{
    text += start;
    text += middle;
    text += end;
    text += line_end;
}

void append_escaped_line(std::string& text, const char* start, std::u16string_view middle, bool in_attribute,
                         const char* end)
{
    text += start;
    append_escaped(text, middle, in_attribute);
    text += end;
    text += line_end;
}

bool take(const std::string& text, std::size_t& position, const std::string& piece)
{
    if (text.compare(position, piece.size(), piece) != 0)
        return false;
    position += piece.size();
    return true;
}

bool take_line_break(const std::string& text, std::size_t& position)
{
    return take(text, position, "\r\n") || take(text, position, "\n");
}
} // namespace

FTM::GroupID add_file_type_group(file_type_registry& registry, const std::string& group_name,
                                 FTM::GroupID parent)
{
    return registry.manager.AddGroup(group_name.c_str(), parent, nullptr);
}

FTM::TypeID add_file_type(file_type_registry& registry, FTM::TypeID& type_id, const file_type_record& record,
                          FTM::GroupID group, FTM::Recogniser recogniser)
{
    const FTM::FileType type(record.description.c_str(), record.extension.c_str(), registry.creator_code,
                             record.type_code, record.number, recogniser, nullptr, true);
    type_id = registry.manager.AddType(type, group);
    return type_id;
}

bool starts_with(const std::string& text, const std::string& prefix, bool ignore_case)
{
    if (prefix.size() > text.size())
        return false;
    const std::string head = text.substr(0, prefix.size());
    return ignore_case ? convert_to_lower(head) == convert_to_lower(prefix) : head == prefix;
}

bool is_notes_xml_file(GS::IChannel& channel, std::intptr_t)
{
    char bytes[recognised_prefix] = {};
    std::int32_t count = 0;
    if (channel.ReadBin(bytes, recognised_prefix, &count) != NoError)
        return false;
    if (count < 0 || count > recognised_prefix)
        count = recognised_prefix;
    std::string text(bytes, static_cast<std::size_t>(count));
    text = convert_to_lower(text.substr(0, text.find('\0')));

    // What follows "<Notes>" in the export: the first category, a note without category, or the end
    // of an empty list.
    static const char* const first_lines[] = {"<Category name=", "<Note guid=", "</Notes>"};
    std::size_t position = 0;
    if (!take(text, position, convert_to_lower(declaration)) || !take_line_break(text, position) ||
        !take(text, position, "<notes>") || !take_line_break(text, position))
        return false;
    for (const char* first : first_lines)
    {
        std::size_t at = position;
        if (take(text, at, convert_to_lower(first)))
            return true;
    }
    return false;
}

void notes_xml_exporter::write_notes_xml_body(std::string& text)
{
    if (notes == nullptr)
        return;
    // The notes in the order of a sorted copy, seen where the list keeps them.
    const std::vector<notes_list::note_view> sorted = notes->sorted_views();
    std::u16string_view current;
    // The notes lie wherever the list keeps them: each one's texts are asked for a few notes ahead.
    constexpr std::size_t ahead = 6;
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        if (i + ahead < sorted.size())
        {
            const notes_list::note_view& next = sorted[i + ahead];
            const char16_t* first = next.guid.data();
            const char16_t* last = next.specification_ref.data() + next.specification_ref.size();
            for (const char16_t* line = first; line < last && line < first + 256; line += 32)
                __builtin_prefetch(line);
        }
        const notes_list::note_view& note = sorted[i];
        if (note.category != current)
        {
            if (!current.empty())
                append_line(text, "</Category>", std::string(), "");
            current = note.category;
            // Notes without category stand directly inside Notes; they sort first, so this only
            // guards against a category that compares equal to the empty one (a leading NUL).
            if (!current.empty())
                append_escaped_line(text, "<Category name=\"", current, true, "\">");
        }
        text += "<Note guid=\"";
        // A GUID text is hexadecimal digits and hyphens, which escaping leaves alone; one read from a
        // foreign file may hold anything.
        append_escaped(text, note.guid, true);
        append_escaped_line(text, "\" key=\"", note.key, true, "\">");
        append_escaped_line(text, "<ShortDescription>", note.short_description, false, "</ShortDescription>");
        append_escaped_line(text, "<LongDescription>", note.long_description, false, "</LongDescription>");
        append_escaped_line(text, "<SpecificationRef>", note.specification_ref, false, "</SpecificationRef>");
        append_line(text, "</Note>", std::string(), "");
    }
    if (!current.empty())
        append_line(text, "</Category>", std::string(), "");
}

void notes_xml_exporter::export_notes_xml(notes_list& list)
{
    notes = &list;

    DG::FileDialog dialog(DG::FileDialog::Save);
    file_type_registry registry(notes_file_creator_code, notes_file_manager_name);
    const FTM::GroupID group = add_file_type_group(registry, notes_file_group_name, FTM::RootGroup);
    const file_type_record record{notes_file_description, notes_file_extension, notes_export_type_code,
                                  notes_file_type_number};
    FTM::TypeID type = 0;
    add_file_type(registry, type, record, group);
    dialog.AddFilter(type, 0);
    if (!dialog.Invoke())
        return;

    GS::UniString path;
    dialog.GetSelectedFile(0).ToPath(&path);
    Archi_file file(path.ToU16());

    // The tags of a note and its texts as plain ASCII, with a little room for references: the text
    // is then made once, not grown and copied on the way.
    std::string text;
    text.reserve(64 + static_cast<std::size_t>(list.count()) * 160 + list.text_units() +
                 list.text_units() / 4);
    append_line(text, declaration, std::string(), "");
    append_line(text, "<Notes>", std::string(), "");
    write_notes_xml_body(text);
    text += notes_end;

    // Through a file beside it: a failed write leaves the former file, or none, never a cut one.
    if (!file.save_whole(notes_export_type_code, ".xml", text))
        Archi_error(the_application().get_addon_name())
            .show(load_localised_string(static_cast<std::int16_t>(alert_texts::list_id + language_offset),
                                        alert_texts::export_not_written, to_narrow(path.ToU16())));
}
