#pragma once
// Steps through a list of elements so that a label placed meanwhile is linked to the current one.
#include <cstdint>
#include <string>
#include <vector>

#include "GS/guid.h"
#include "framework/core/archi_task.h"

class notes_context;

class select_key : public Archi_frame::Archi_task
{
  public:
    select_key(notes_context* notes, bool option) : notes(notes), option(option) {}
    std::string get_name() override { return "Select Key"; }
    std::size_t get_cursor() const { return cursor; }

  private:
    notes_context* notes;
    bool option;
    std::vector<GS::Guid> elements;
    std::size_t cursor = 0;
};
