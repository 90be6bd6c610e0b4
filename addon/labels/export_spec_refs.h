#pragma once
// Exports the specification references of the notes shown on the project's layouts to a text
// file: each distinct, non-empty reference once, in byte order, one per line ended by CR LF.
#include <set>
#include <string>

#include "framework/core/archi_task.h"

class notes_list;
class schedule_notes;

class export_spec_refs : public Archi_frame::Archi_task
{
  public:
    // The references as narrow (ANSI) texts, ordered by their bytes taken as unsigned values.
    struct unsigned_bytes_less
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using reference_set = std::set<std::string, unsigned_bytes_less>;

    static constexpr std::int16_t menu_item = 14;

    // The notes come from the schedule task's collection over all layouts, the drawings of other
    // project files included.
    explicit export_spec_refs(schedule_notes* schedules) : schedules(schedules) {}
    std::string get_name() override { return "Export Spec Refs"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;

    void export_references();
    // True when the file was written; false when the dialog was cancelled or the write failed
    // (the user is told, and a former file stays whole).
    bool write_references_file(const reference_set& references);

    // The references of the notes: distinct, non-empty, as narrow texts.
    static reference_set collect_references(notes_list& notes);
    // Every reference followed by CR LF.
    static std::string references_text(const reference_set& references);

  private:
    schedule_notes* schedules;
};
