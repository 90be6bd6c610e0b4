#pragma once
// Reading an XML notes file into a notes list for the notes manager: the document's Category and
// Note elements, what the reading found that the user must be told (keys too long for an attached
// entry, GUID attributes that are no GUID text, why a file is no notes file), and the open
// dialog's filter that lists notes files.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "DG/file_dialog.h"
#include "IO/location.h"
#include "addon/notes/note_record.h"
#include "addon/notes/notes_list.h"

// The longest key an attached-notes entry keeps whole; longer keys are cut there.
constexpr std::size_t longest_entry_key = 35;

// True for a GUID text as the add-on makes them: 36 characters, hexadecimal digits in the groups
// 8-4-4-4-12 separated by hyphens, either letter case.
bool is_guid_text(const std::u16string& text);

// Reads the notes of an XML notes file straight from the parser's events, without a document tree
// (the reader's steps: `read_xml_node` for an element below the root or a Category,
// `read_note_fields` for a child of a Note).
// The root must be named exactly "Notes". Below it, a Category element passes its path (its parent's
// path, a backslash and its "name" attribute, when it has one) to its children; a Note element
// becomes a note of that category with its "guid" and "key" attributes and the texts of its
// ShortDescription, LongDescription and SpecificationRef children (the last of each counts).
// Element names are compared exactly, attribute names ignoring letter case (the first match
// counts); any other element is skipped with everything inside it.
class notes_xml_import
{
  public:
    enum class outcome
    {
        read,
        not_read,        // the file could not be opened or read
        not_well_formed, // the parser refused the text: see rejection()
        wrong_root,      // a document of another root element: see root_name()
    };

    // The notes of the file: a list with sort flag 0 (empty when no note was found), or none when
    // the file is no notes file (outcome() says why; nothing read is kept).
    std::unique_ptr<notes_list> read_notes_file(const std::u16string& path);
    // The same for a document's bytes in memory (its declaration decides their encoding).
    std::unique_ptr<notes_list> read_notes_text(const char* bytes, std::size_t length);

    outcome get_outcome() const { return result; }
    const std::string& rejection() const { return rejected; }
    const std::u16string& root_name() const { return root; }

    // The keys of the notes read that are longer than an attached entry holds, and the keys of
    // the notes whose "guid" attribute was not a GUID text (read without it), in document order.
    const std::vector<std::u16string>& long_keys() const { return too_long; }
    // The keys of the notes read that have just the length an attached entry holds, whose
    // variation (one letter more) would be cut, in document order.
    const std::vector<std::u16string>& full_length_keys() const { return full_length; }
    const std::vector<std::u16string>& refused_guid_keys() const { return bad_guids; }
    // The notes of the list read last, seen in place in the file's order (each note the list kept
    // where it came in the file); valid while that list is unchanged. Taken once: empty afterwards.
    std::vector<notes_list::note_view> take_file_order() { return std::move(file_order); }

  private:
    class reader;
    void start();
    std::unique_ptr<notes_list> finish(reader& events, bool parsed, const std::string& why);

    outcome result = outcome::not_read;
    std::string rejected;
    std::u16string root;
    std::vector<std::u16string> too_long;
    std::vector<std::u16string> full_length;
    std::vector<std::u16string> bad_guids;
    std::vector<notes_list::note_view> file_order;
};

// Lists in the open dialog only files whose root element follows the declaration directly and is
// named "Notes" (letter case ignored).
class file_dialog_observer : public DG::FileDialogObserver
{
  public:
    void IncludeFile(const DG::FileDialogIncludeFileEvent& event, bool* include) override;
    // The test itself on one file: true when its first 65 bytes announce a notes file.
    static bool include_file(const IO::Location& location);
};
