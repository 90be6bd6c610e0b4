#pragma once
// Answers the GDL requests of label and schedule objects from the notes database.
#include <cstdint>

#include "addon/labels/gdl_request.h"

class notes_context;

class gdl_request_handler
{
  public:
    explicit gdl_request_handler(notes_context* notes) : notes(notes) {}
    ~gdl_request_handler() = default;

    // Upper-cases the name and runs the matching request; -7003 for an unknown name.
    std::int16_t dispatch(const char* name, gdl_request request, gdl_result_table* result);

    static constexpr std::int16_t unknown_request = -7003;

  private:
    notes_context* notes;
};
