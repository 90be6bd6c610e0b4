#pragma once
// Places label objects next to selected elements for the notes attached to them.
#include <cstdint>
#include <string>

#include "framework/core/archi_task.h"

class notes_context;

class attach_notes : public Archi_frame::Archi_task
{
  public:
    attach_notes(notes_context* notes, std::int32_t label_mode, bool ask_existing)
        : notes(notes), label_mode(label_mode), ask_existing(ask_existing)
    {
    }
    std::string get_name() override { return "Attach Notes"; }
    std::int32_t get_label_mode() const { return label_mode; }
    bool get_ask_existing() const { return ask_existing; }

  private:
    notes_context* notes;
    std::int32_t label_mode; // 1 one label per note, 2 one per category, 3 one for all
    bool ask_existing;       // ask once per run whether to keep existing labels
};
