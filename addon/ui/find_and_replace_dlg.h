#pragma once
// Finds a key and replaces it in placed labels.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class notes_context;

class find_and_replace_dlg : public Archi_frame::Archi_dialog
{
  public:
    explicit find_and_replace_dlg(notes_context* notes)
        : Archi_dialog(static_cast<std::int16_t>(32405 + language_offset), false), notes(notes)
    {
    }
    std::string get_name() override { return "Find and Replace Dialog"; }

  private:
    [[maybe_unused]] notes_context* notes;
};
