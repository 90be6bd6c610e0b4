#pragma once
// Keeps the project's notes and the placed notes labels in step with the project: loads the notes
// when a project opens and drops them when it closes, rewrites the labels linked to an element when
// the element changes, and moves them when the element is dragged, rotated or mirrored without
// them.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/archi_task.h"
#include "host/api.h"

class notes_context;
class notes_list;
class attach_notes;

namespace Archi_frame
{
class Archi_label;
}

// Rewrites a placed notes label's rows from `notes` (the notes now attached to its element) by its
// view type; the label goes when no note or no shown row is left. While the project's notes could
// not be read the label is left as it is. True when the label's notes changed.
bool refresh_placed_label(notes_context& holder, Archi_frame::Archi_label* label, notes_list& notes);

class note_manager : public Archi_frame::Archi_task
{
  public:
    static constexpr const char16_t* label_part_name = u"Vantrel Quillmark Label";

    note_manager(notes_context* notes, attach_notes* attach, bool flag);
    ~note_manager() override;
    std::string get_name() override { return "Note Manager"; }
    // In a section window: records which labels belong to the selected section elements.
    bool on_selection_change(Archi_frame::selection_event& event) override;
    // A project opened: the holder is marked open and loads its notes. Closed: it drops them.
    // Another window came to the front: the labels of a section or elevation are refreshed.
    bool on_project_event(Archi_frame::project_event& event) override;
    // A batch of element notifications: changed elements get their labels rewritten, edited
    // elements take their labels along; at the end of the batch labels are placed or refreshed for
    // the changed elements. Never handled.
    bool on_element_event(Archi_frame::element_event& event) override;

    // The library index of the named part in the loaded libraries; 0 when it is not loaded.
    static std::int32_t find_lib_part_index(const std::u16string& name);

    bool update_label_from_notes(Archi_frame::Archi_label* label, notes_list& rows_from)
    {
        return refresh_placed_label(*notes_holder, label, rows_from);
    }
    // The labels of the section or elevation in front whose owner element's notes changed.
    void refresh_window_labels();

  private:
    // A changed element as the host named it; its wrapper is made when the batch ends, so that it
    // reads the element as the batch left it.
    struct pending_element
    {
        host_guid guid{};
        std::int32_t type_id = 0;
    };
    void handle_element_change(const Archi_frame::element_event& event);
    void follow_element_edit(const Archi_frame::element_event& event);
    void flush_pending_changes();
    bool update_section_element_labels(const host_guid& element, notes_list& notes);
    void clear_pending();

    notes_context* notes_holder;
    attach_notes* attach_notes_task;
    // (model element behind a selected section element, one of its labels), from the last
    // selection change in a section window.
    std::vector<std::pair<host_guid, host_guid>> section_label_pairs;
    // The elements changed in the current batch, and for each (in the same order) the notes
    // attached to it.
    std::vector<pending_element> pending_elements;
    std::vector<std::unique_ptr<notes_list>> pending_notes;
    // The selection when the current batch began.
    std::vector<host_guid> selection_snapshot;
    bool flag;
};
