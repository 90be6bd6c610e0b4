#pragma once
// Replacing one note by others in a placed notes label: whether a label lists a note, rewriting its
// notes (the find note out, the replacement notes in, every other note refreshed from the project
// notes) in either of its two forms, and giving the linked elements the label's new notes.
#include <cstdint>
#include <string>

class note_record;
class notes_context;
class notes_list;
namespace Archi_frame
{
class Archi_label;
}

namespace label_key_replacement
{
// How a key-form label shows its notes, from `viewType`; own-form labels have mode 0.
enum class view_mode : std::int32_t
{
    own_form = 0,
    single_key = 1,
    single_category = 2,
    all_keys = 3, // "All Keys", "Custom" and any other text
};
view_mode mode_of(const std::u16string& view_type);

// A label entry (key, GUID) names the note: by GUID when the entry has one, else by key; exact.
bool entry_names(const std::u16string& key, const std::u16string& guid, const note_record& note);

// True when the label is a notes label that lists the note. Own-form labels are searched only
// within their category and note counts: cells past them are stale.
bool label_has_note(Archi_frame::Archi_label* label, const note_record& note);

// Rewrites the label: `find_note` goes out, `replacements` (may be none) come in, every other note
// is refreshed from the project notes of `notes`, and the label is stored. A key-form label also
// gives its linked elements the new notes. Without project notes nothing is changed. Answers
// whether the host stored the label.
bool replace_in_label(Archi_frame::Archi_label& label, const note_record& find_note, notes_list* replacements,
                      notes_context* notes);

// Every element linked with the label gets the notes of `list` as its attached notes.
void write_notes_to_linked_elements(const Archi_frame::Archi_label& label, notes_list& list);
} // namespace label_key_replacement
