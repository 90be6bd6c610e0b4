#pragma once
// Keeps placed labels in step with the notes on project events.
#include <list>
#include <string>

#include "framework/core/archi_task.h"

class notes_context;
class attach_notes;

class note_manager : public Archi_frame::Archi_task
{
  public:
    note_manager(notes_context* notes, attach_notes* attach, bool flag)
        : notes(notes), attach(attach), flag(flag)
    {
    }
    ~note_manager() override;
    std::string get_name() override { return "Note Manager"; }
    // A project opened: the holder is marked open and loads its notes. Closed: it drops them.
    bool on_project_event(Archi_frame::project_event& event) override;

  private:
    notes_context* notes;
    attach_notes* attach;
    // The three lists the manager keeps between events; filled by the label handling.
    std::list<std::string> first_list, second_list, third_list;
    bool flag;
};
