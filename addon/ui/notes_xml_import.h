#pragma once
// Reading an XML notes file into a notes list for the notes manager: the document's Category and
// Note elements, what the reading found that the user must be told (keys too long for an attached
// entry, GUID attributes that are no GUID text), and the open dialog's filter that lists notes files.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "DG/file_dialog.h"
#include "IO/location.h"
#include "addon/notes/note_record.h"

namespace Archi_frame
{
class xml_node;
}
class notes_list;

// The longest key an attached-notes entry keeps whole; longer keys are cut there.
constexpr std::size_t longest_entry_key = 35;

// True for a GUID text as the add-on makes them: 36 characters, hexadecimal digits in the groups
// 8-4-4-4-12 separated by hyphens, either letter case.
bool is_guid_text(const std::u16string& text);

class notes_xml_import
{
  public:
    // The notes read from the document's root: none when there is no root or it is not named
    // exactly "Notes"; otherwise a list with sort flag 0 (empty when no note was found).
    std::unique_ptr<notes_list> read_notes_document(const Archi_frame::xml_node* root);

    // The keys of the notes read that are longer than an attached entry holds, and the keys of
    // the notes whose "guid" attribute was not a GUID text (read without it), in document order.
    const std::vector<std::u16string>& long_keys() const { return too_long; }
    const std::vector<std::u16string>& refused_guid_keys() const { return bad_guids; }

    // One element with the category path of its parent: a Category passes its own path to its
    // children, a Note is added to `list`, anything else is skipped with everything inside it.
    void read_xml_node(const Archi_frame::xml_node* node, const std::u16string& parent_path,
                       notes_list& list);
    // One child of a Note: ShortDescription, LongDescription or SpecificationRef set their field.
    static void read_note_fields(const Archi_frame::xml_node* child, note_record& note);

  private:
    std::vector<std::u16string> too_long;
    std::vector<std::u16string> bad_guids;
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
