#pragma once
// The notes manager: edit, import, export, reserve and release the project's notes.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class insert_notes_dlg;
class update_labels_dlg;
class notes_context;

class notes_manager_dlg : public Archi_frame::Archi_dialog
{
  public:
    notes_manager_dlg(notes_context* notes, insert_notes_dlg* palette, update_labels_dlg* update_labels)
        : Archi_dialog(static_cast<std::int16_t>(32400 + language_offset), false), notes(notes),
          palette(palette), update_labels(update_labels)
    {
    }
    std::string get_name() override { return "Brenmoor Manager Dialog"; }

  private:
    [[maybe_unused]] notes_context* notes;
    [[maybe_unused]] insert_notes_dlg* palette;
    [[maybe_unused]] update_labels_dlg* update_labels;
};
