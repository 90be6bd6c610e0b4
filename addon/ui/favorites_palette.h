#pragma once
// The favourites palette with its one page.
#include <cstdint>
#include <string>

#include "addon/notes/language_offset.h"
#include "framework/ui/archi_dialog.h"
class select_key;
class notes_context;

class favorites_palette : public Archi_frame::Archi_dialog
{
  public:
    favorites_palette(notes_context* notes, select_key* selector, std::uint8_t* preferences)
        : Archi_dialog(static_cast<std::int16_t>(32414 + language_offset), false), notes(notes),
          selector(selector), preferences(preferences)
    {
    }
    std::string get_name() override { return "Quillmark Favorites Palette"; }

  private:
    [[maybe_unused]] notes_context* notes;
    [[maybe_unused]] select_key* selector;
    [[maybe_unused]] std::uint8_t* preferences;
};
