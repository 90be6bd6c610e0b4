#pragma once
// Exports the specification references of the notes to a text file.
#include <string>

#include "framework/core/archi_task.h"

class schedule_notes;

class export_spec_refs : public Archi_frame::Archi_task
{
  public:
    explicit export_spec_refs(schedule_notes* schedules) : schedules(schedules) {}
    std::string get_name() override { return "Export Spec Refs"; }

  private:
    schedule_notes* schedules;
};
