#pragma once
// The notes kept in the parameters of a schedule object in a database of their own. Owned by the
// notes holder; registered with the application as the task asked first.
#include "framework/core/archi_task.h"

class notes_context;

class notes_object_manager : public Archi_frame::Archi_task
{
  public:
    explicit notes_object_manager(notes_context* notes) : notes(notes) {}
    std::string get_name() override { return "Project Notes Manager"; }

  private:
    [[maybe_unused]] notes_context* notes;
};
