#pragma once
// The notes palette: full list, recently used and element notes pages.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class select_key;
class notes_manager_dlg;
class notes_context;

class insert_notes_dlg : public Archi_frame::Archi_dialog
{
  public:
    insert_notes_dlg(notes_context* notes, select_key* selector, std::uint8_t* preferences)
        : Archi_dialog(static_cast<std::int16_t>(32410 + language_offset), false), notes(notes),
          selector(selector), preferences(preferences)
    {
    }
    void set_notes_manager(notes_manager_dlg* manager_) { manager = manager_; }
    notes_manager_dlg* get_notes_manager() const { return manager; }
    std::string get_name() override { return "Quillmarks Palette"; }
    // The pages rebuild from the project notes (the notes manager changed or released them).
    void refresh() {}

  private:
    [[maybe_unused]] notes_context* notes;
    [[maybe_unused]] select_key* selector;
    [[maybe_unused]] std::uint8_t* preferences;
    notes_manager_dlg* manager = nullptr;
};
