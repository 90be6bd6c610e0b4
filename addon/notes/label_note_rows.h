#pragma once
// The notes rows of a placed notes label (its parameters `Keys`, `Guids` and `key_on`) and how a
// refresh rewrites them from the notes now attached to the label's element: which rows stay
// switched on depends on the label's view type.
#include <cstdint>
#include <string>
#include <vector>

class notes_list;

struct label_note_rows
{
    std::vector<std::u16string> keys;
    std::vector<std::u16string> guids;
    std::vector<bool> key_on;
};

// How a refresh chooses the switched-on rows.
enum class label_refresh_mode : std::int32_t
{
    single_key = 0,      // the rows with the reference note's key
    single_category = 1, // the rows in the reference note's category
    all_keys = 2,        // old rows keep their switch, new rows are on
    custom = 3,          // as all_keys
};

// "Single Key", "Single Category" (only while the project has notes), "All Keys", anything else.
label_refresh_mode refresh_mode(const std::u16string& view_type, bool project_has_notes);

struct label_refresh
{
    label_note_rows rows; // one row per note, at least one row
    bool changed = false; // the notes differ from the old rows (false for a label that goes)
    bool remove = false;  // no note, or no row switched on: the label goes
};

// The label's rows rewritten from `notes` (in their order). `project_notes` (sort flag 0; may be
// none) resolves the reference note of a "Single Category" label. The cursors of both lists move.
label_refresh refresh_label_rows(const std::u16string& view_type, const label_note_rows& old_rows,
                                 notes_list* project_notes, notes_list& notes);
