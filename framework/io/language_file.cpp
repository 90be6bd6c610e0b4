/*
 * Holds the interface language settings in fields and moves them to and from an XML file. The
 * constructor calls load, which works out both paths and has read parse one of them; read_element
 * then fills the fields from the tree. save goes the other way: the write_ methods append the
 * whole document to one text, in file order, before user_path is written. load must have set
 * user_path before a save, and both set_defaults and change_language save.
 */
#include "framework/io/language_file.h"

#include <memory>

#include "IO/location.h"
#include "framework/core/application_services.h"
#include "framework/core/archi_error.h"
#include "framework/core/host_binding.h"
#include "framework/core/string_utils.h"
#include "framework/io/archi_file.h"
#include "framework/io/settings_location.h"
#include "framework/io/xml_document.h"

namespace Archi_frame
{
const char* const language_file_name = "Vantrel_Language.xml";

namespace
{
// The four-character type code " XML", the space in the most significant byte.
constexpr std::uint32_t xml_type_code = 0x20584D4Cu;

const char16_t* const line_end = u"\r\n";

bool is_trim_char(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// Moves both ends inward past trim characters; text made of nothing else ends with first equal to
// last and gives the empty text. For "\t English " first stops at 2 and last at 9, which keeps 7
// characters.
std::u16string trimmed(const std::u16string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_trim_char(text[first]))
        ++first;
    while (last > first && is_trim_char(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// One element on a line of its own: indent, tag, escaped text, closing tag, line end.
void append_element(std::u16string& out, const char16_t* indent, const char16_t* name,
                    const std::u16string& text)
{
    out += indent;
    out += u"<";
    out += name;
    out += u">";
    // Only the text is escaped; indent and name go in as they are, so a caller must pass a valid
    // element name.
    out += xml_escape_wide(text, true);
    out += u"</";
    out += name;
    out += u">";
    out += line_end;
}
} // namespace

language_file::language_file()
{
    load();
}

std::u16string language_file::user_folder_path() const
{
    return to_wide(user_settings_file_path(language_file_name));
}

std::u16string language_file::addon_folder_path() const
{
    IO::Location location;
    if (host().host_get_own_location(&location) != NoError)
        return std::u16string();
    // The location names the add-on itself, so its last name has to go before the file name is
    // appended, or the path would lie below the add-on.
    location.DeleteLastLocalName();
    location.AppendToLocal(IO::Name(language_file_name));
    return to_wide(location_path(location));
}

bool language_file::load()
{
    // Only a successful read sets loaded, so after a failure the next call tries again.
    if (loaded)
        return true;
    addon_path = addon_folder_path();
    user_path = user_folder_path();
    if (addon_path.empty())
        return false;
    loaded = read();
    return loaded;
}

bool language_file::read()
{
    const std::u16string& path = file_exists(to_narrow(user_path)) ? user_path : addon_path;
    xml_parser parser;
    const std::unique_ptr<xml_node> root(load_xml_document(parser, path));
    if (root == nullptr)
    {
        show_error("Error Parsing Language File. Language will Default to English.");
        // The defaults fill the fields and are saved, yet the result is false, so loaded stays
        // unset until a later load reads a file.
        set_defaults();
        return false;
    }
    if (root->get_name() != u"Language_File")
    {
        show_error("Invalid Language File. Language will Default to English.");
        return false;
    }
    read_element(*root);
    return true;
}

// An element of another name, the root included, is only a way down to its children; a known one
// is not searched further.
bool language_file::read_element(const xml_node& node)
{
    const std::u16string name = node.get_name();
    if (name == u"Avaliable_Languages")
    {
        // Cleared first, so a second list replaces the earlier one. Each child counts as an entry,
        // whatever its name.
        available_languages.clear();
        for (std::int32_t i = 0; i < node.child_count(); ++i)
            available_languages.push_back(to_wide(to_narrow(node.get_child(i)->get_value())));
    }
    else if (name == u"Default_Language")
        default_language = node.get_value();
    else if (name == u"Current_Language")
        current_language = node.get_value();
    else if (name == u"Show_on_Startup")
        show_on_startup = node.get_value() == u"true";
    else
        for (std::int32_t i = 0; i < node.child_count(); ++i)
            read_element(*node.get_child(i));
    return true;
}

bool language_file::save()
{
    std::u16string text;
    write_header(text);
    write_available_languages(text);
    write_default_language(text);
    write_current_language(text);
    write_show_on_startup(text);
    write_footer(text);
    // Through a file beside it: a failed write, on a full disk say, leaves no damaged file behind.
    return Archi_file(user_path).save_whole(xml_type_code, ".xml", to_narrow(text));
}

void language_file::set_defaults()
{
    show_on_startup = true;
    current_language = u"English";
    default_language = u"English";
    available_languages.push_back(u"English");
    (void)save(); // unsaved, the next start is a first start again
}

bool language_file::change_language(const std::u16string& language)
{
    // The entries are held untrimmed, so both sides are trimmed for the comparison: " German"
    // finds an entry "German ".
    const std::u16string wanted = trimmed(language);
    bool offered = false;
    for (const std::u16string& entry : available_languages)
        if (trimmed(entry) == wanted)
        {
            offered = true;
            break;
        }
    if (!offered)
    {
        show_error("The Given language is not avaliable, the language could not be changed.");
        return false;
    }
    current_language = language;
    if (!save())
    {
        show_error("Failed to update the language file, the language could not be changed.");
        return false;
    }
    return true;
}

void language_file::show_error(const std::string& message) const
{
    Archi_error("Error").show(message);
}

// read accepts this root name only, so the two must change together.
void language_file::write_header(std::u16string& out) const
{
    out += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    out += line_end;
    out += u"<Language_File>";
    out += line_end;
}

// The list's element name must stay spelt as in read_element; changed here alone, the list would
// not be read back.
void language_file::write_available_languages(std::u16string& out) const
{
    out += u"  <Avaliable_Languages>";
    out += line_end;
    for (const std::u16string& language : available_languages)
        write_available_language(out, language);
    out += u"  </Avaliable_Languages>";
    out += line_end;
}

void language_file::write_available_language(std::u16string& out, const std::u16string& language) const
{
    append_element(out, u"    ", u"Avaliable_Language", language);
}

void language_file::write_default_language(std::u16string& out) const
{
    append_element(out, u"  ", u"Default_Language", default_language);
}

void language_file::write_current_language(std::u16string& out) const
{
    append_element(out, u"  ", u"Current_Language", current_language);
}

// read_element takes the exact text "true" as true and anything else as false.
void language_file::write_show_on_startup(std::u16string& out) const
{
    append_element(out, u"  ", u"Show_on_Startup", show_on_startup ? u"true" : u"false");
}

void language_file::write_footer(std::u16string& out) const
{
    out += u"</Language_File>";
    out += line_end;
}
} // namespace Archi_frame
