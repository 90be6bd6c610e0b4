#pragma once
// Attaches notes to attributes.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class notes_manager_dlg;
class notes_context;

class attribute_notes_dlg : public Archi_frame::Archi_dialog
{
  public:
    attribute_notes_dlg(notes_context* notes, notes_manager_dlg* manager)
        : Archi_dialog(static_cast<std::int16_t>(32421 + language_offset), false), notes(notes),
          manager(manager)
    {
    }
    std::string get_name() override { return "Attribute Notes Dialog"; }

  private:
    [[maybe_unused]] notes_context* notes;
    [[maybe_unused]] notes_manager_dlg* manager;
};
