#pragma once
// Updates placed labels from the notes, with progress shown.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class notes_context;

class update_labels_dlg : public Archi_frame::Archi_dialog
{
  public:
    explicit update_labels_dlg(notes_context* notes)
        : Archi_dialog(static_cast<std::int16_t>(32417 + language_offset), false), notes(notes)
    {
    }
    std::string get_name() override { return "Update Labels Dialog"; }

  private:
    [[maybe_unused]] notes_context* notes;
};
