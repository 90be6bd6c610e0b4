#pragma once
// The "Edit Quillmark" window: edits one note of the notes manager's working copy and updates it
// or adds the edited fields as a further note (under a variation key when the key is taken).
#include <cstdint>
#include <string>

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

    bool add_note();
    bool update_note();
    void fill_categories();

  private:
    notes_list* notes;
    note_record note;
    std::u16string guid_text;
    bool changed = false;
};
