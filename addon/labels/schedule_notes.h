#pragma once
// Places and updates schedule objects that list the notes of a view or layout; answers the
// module command other add-ons call.
#include <string>

#include "framework/core/archi_task.h"

class notes_context;

class schedule_notes : public Archi_frame::Archi_task
{
  public:
    explicit schedule_notes(notes_context* notes) : notes(notes) {}
    std::string get_name() override { return "Schedule Notes"; }
    // The module command 'GTNT': the notes the labels of a view show.
    bool on_module_command(Archi_frame::command_event& event) override;

  private:
    notes_context* notes;
};
