#pragma once
// The XML notes file: the export of a notes list into a file that the user names in a save dialog,
// the registration of its file type with the host's file-type manager (shared with the notes
// import's open dialog), and the recogniser that tells a notes file by its first bytes.
//
// The file is ASCII: every character from 128 up is written as one numeric reference per code
// point, characters XML cannot hold as U+FFFD, and each line ends with CR LF except the last, which
// ends with LF CR.
#include <cstdint>
#include <string>

#include "FTM/file_type_manager.h"
#include "GS/channel.h"

class notes_list;

// A four-character code with its first character in the most significant byte.
constexpr std::uint32_t four_char_code(const char (&text)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// What the export and the import register for the notes file.
constexpr std::uint32_t notes_file_creator_code = four_char_code("VQMG");
constexpr const char* notes_file_manager_name = "Quillmarks";
constexpr const char* notes_file_group_name = "Note Manager Files";
constexpr const char* notes_file_description = "XML Quillmark File";
constexpr const char* notes_file_extension = "xml";
constexpr std::uint32_t notes_export_type_code = four_char_code("QXML");
constexpr std::int32_t notes_file_type_number = 3;

// The host's file-type manager and the creator code its types carry; built for one file dialog.
struct file_type_registry
{
    file_type_registry(std::uint32_t creator_code, const char* manager_name)
        : creator_code(creator_code), manager(manager_name)
    {
    }
    std::uint32_t creator_code;
    FTM::FileTypeManager manager;
};

// One file type as the add-on describes it: the extension without its dot, and the number the host
// keeps with the type (its icon index).
struct file_type_record
{
    std::string description;
    std::string extension;
    std::uint32_t type_code = 0;
    std::int32_t number = 0;
};

// Adds a group of that name under `parent` to the registry's manager; the group's identifier.
FTM::GroupID add_file_type_group(file_type_registry& registry, const std::string& group_name,
                                 FTM::GroupID parent);
// True when the channel's first bytes are the start of a notes file as the export writes it: the
// declaration, "<Notes>" and then a category, a note or the end of an empty list, each line ended by
// LF or CR LF; letter case is ignored. A failed read answers false. `user_value` is not used.
bool is_notes_xml_file(GS::IChannel& channel, std::intptr_t user_value);

// Adds the record's type to `group`, recognised by `recogniser` (the notes file's own unless
// another type names its own); the identifier the host gave it, also stored in `type_id`. No
// failure of its own is reported.
FTM::TypeID add_file_type(file_type_registry& registry, FTM::TypeID& type_id, const file_type_record& record,
                          FTM::GroupID group, FTM::Recogniser recogniser = &is_notes_xml_file);

// False when the prefix is longer than the text; otherwise whether the text begins with it, both
// lower-cased first when `ignore_case`.
bool starts_with(const std::string& text, const std::string& prefix, bool ignore_case);

class notes_xml_exporter
{
  public:
    // The export command: asks for a file in a save dialog (nothing happens when the user cancels)
    // and writes the notes into it, ordered by category and key. A file that cannot be written is
    // reported to the user in an alert.
    void export_notes_xml(notes_list& notes);
    // Appends the Category and Note lines of the kept notes list to `text`.
    void write_notes_xml_body(std::string& text);

  private:
    notes_list* notes = nullptr; // not owned
};
