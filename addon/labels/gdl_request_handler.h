#pragma once
// Answers the GDL requests of label and schedule objects from the notes database: the categories,
// the notes of a category (short or full), and one note by GUID or by key.
#include <cstdint>
#include <memory>
#include <string>

#include "addon/labels/gdl_request.h"

class notes_context;
struct gdl_notes_snapshot;

class gdl_request_handler
{
  public:
    explicit gdl_request_handler(notes_context* notes) : notes(notes) {}
    ~gdl_request_handler() = default;

    // Upper-cases the name and runs the matching request; -7003 for an unknown name (the table is
    // then left as it is).
    std::int16_t dispatch(const char* name, const gdl_request& request, gdl_result_table* result);

    // One row with a cell per category (in the sort's grouping, each group once under its first
    // spelling); the row is there, empty, also when no note has a category.
    std::int16_t list_categories(gdl_result_table* result);
    // A row per note of the category (compared upper-cased), in key order: GUID, key, short
    // description; with `full` also the four pieces of the long description and the reference.
    std::int16_t list_category_notes(const gdl_request& request, bool full, gdl_result_table* result);
    // One row of 9 cells (GUID, key, short description, four long pieces, reference, category)
    // for the note with that GUID text or that exact key; nothing when there is none.
    std::int16_t describe_note(const gdl_request& request, bool by_guid, gdl_result_table* result);

    static constexpr std::int16_t unknown_request = gdl_protocol::unknown_request;

  private:
    // The notes as the requests see them; none when the project has no notes database.
    std::shared_ptr<const gdl_notes_snapshot> snapshot();

    notes_context* notes;
};
