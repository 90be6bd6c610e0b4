#pragma once
// The "Duplicate Keys" window: settles incoming notes whose key the notes manager's working copy
// already holds with other contents (keep, overwrite, add as variation, keep as variation).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"

class note_record;
class notes_list;

// The key of a note that has to move aside for another with the same key: `key` followed by one
// lower-case letter that no note of `notes` has as its key. The search starts after the key's last
// character when that is a lower-case letter, else at "a"; past "z" there is none. Keys of any
// length have one: only the writers of attached-notes entries bound what they store.
std::optional<std::u16string> variation_key(notes_list& notes, const std::u16string& key);

// Adds `note` to `notes` so that it is kept: a note whose GUID another note of the list already
// carries (an incoming note may bring the GUID of the note it collides with, or two incoming notes
// one GUID) gets a new GUID first, as the list keeps one note per GUID. Without a new GUID the
// note goes in without one.
void add_keeping_note(notes_list& notes, note_record note);

class duplicate_key_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32402;

    // Items of the window.
    static constexpr std::int16_t keep_all_as_variations_button = 1;
    static constexpr std::int16_t keep_all_button = 2;
    static constexpr std::int16_t add_all_as_variations_button = 3;
    static constexpr std::int16_t overwrite_all_button = 4;
    static constexpr std::int16_t keep_as_variation_button = 6;
    static constexpr std::int16_t keep_button = 7;
    static constexpr std::int16_t add_as_variation_button = 8;
    static constexpr std::int16_t overwrite_button = 9;
    static constexpr std::int16_t keys_list = 21;

    // None of the lists is owned: they belong to the notes manager's operation that opens the
    // window. `new_duplicates` and `existing_duplicates` hold one note per listed key each.
    duplicate_key_dlg(notes_list* project_notes, notes_list* new_duplicates, notes_list* existing_duplicates);
    ~duplicate_key_dlg() override;

    std::string get_name() override { return "Edit Quillmark Dialog"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t item) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Runs the window modally; pairs left open at the end stay as under "Keep".
    void run();

    // The four ways to settle the pair of `key`; with `for_all` the pair stays listed (the whole
    // list is settled while the window closes).
    void keep(const std::u16string& key);
    void overwrite(const std::u16string& key, bool for_all);
    void add_as_variation(const std::u16string& key, bool for_all);
    void keep_as_variation(const std::u16string& key, bool for_all);

    void refresh_list();

  private:
    void take_pair_out(const std::u16string& key);
    // Fills the detail texts from the pair of `key` and enables the per-key buttons; clears and
    // disables them when there is no such pair.
    void show_pair(const std::u16string& key);
    bool find_existing(const std::u16string& key, note_record& existing);
    // The key of the selected row; empty without one.
    std::u16string selected_key() const;

    notes_list* project_notes;
    notes_list* new_duplicates;
    notes_list* existing_duplicates;
    // The keys of the rows of the list, in row order: the rows show them in the host's code page,
    // which cannot hold every character of a key.
    std::vector<std::u16string> row_keys;
};
