#pragma once
// The "Edit Quillmark" window: edits one note of the notes manager's working copy and updates it
// or adds the edited fields as a further note (under a variation key when the key is taken).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addon/notes/language_offset.h"
#include "addon/notes/note_record.h"
#include "framework/ui/archi_dialog.h"

class notes_list;

class edit_note_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32401;

    // Items of the window.
    static constexpr std::int16_t cancel_button = 1;
    static constexpr std::int16_t add_button = 2;
    static constexpr std::int16_t update_button = 3;
    static constexpr std::int16_t category_icon = 4;
    static constexpr std::int16_t category_popup = 5;
    static constexpr std::int16_t category_button = 6;
    static constexpr std::int16_t long_description_field = 8;
    static constexpr std::int16_t key_field = 9;
    static constexpr std::int16_t short_description_field = 10;
    static constexpr std::int16_t specification_ref_field = 11;

    // `notes` (the working copy) is not owned; `note` is copied and never changed by the window.
    edit_note_dlg(notes_list* notes, const note_record& note);
    ~edit_note_dlg() override;

    std::string get_name() override { return "Edit Quillmark Dialog"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_close(std::int16_t item) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Runs the window modally; true when "Add" or "Update" changed the working copy.
    bool run();

    // The closing work of "Add" and "Update" (both answer true). "Add" makes a further note with a
    // new GUID, under a variation key when the key is taken; "Update" replaces the edited note and
    // keeps its GUID (a note without one receives one). A key without any free variation changes
    // nothing: the click handler has already refused it.
    bool add_note();
    bool update_note();
    // Fills the pop-up with each category in use once, sorted, and selects the note's.
    void fill_categories();

    // Texts of the window's own string list (English id; add language_offset).
    static constexpr std::int16_t texts_list = 32441;
    static constexpr std::int16_t text_key_in_use_title = 1;
    static constexpr std::int16_t text_key_in_use = 2; // %s: the key
    static constexpr std::int16_t text_ok = 3;

  private:
    // The key of the key field as it is stored: trimmed and without blanks, of any length (only
    // the writers of attached-notes entries bound what they store).
    std::u16string typed_key() const;
    // The text of an edit field; the note's own text when the field still shows it unchanged, so
    // characters the host's code page cannot show survive.
    std::u16string field_text(std::int16_t item, const std::u16string& original) const;
    // The key the built note will get: the typed key when free, else its variation key; none when
    // the key is taken without a free variation. While updating, the edited note's own key counts
    // as free.
    std::optional<std::u16string> key_to_use(bool updating);
    // Builds the note from the fields and adds it under `key`.
    void add_built_note(const std::u16string& key);

    notes_list* notes;
    note_record note;
    std::u16string guid_text;
    bool changed = false;
    // The categories of the pop-up, in entry order.
    std::vector<std::u16string> categories;
};
