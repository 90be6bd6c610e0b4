#pragma once
// Steps through the elements the notes palette has shown, so that a label placed meanwhile with the
// label tool is linked to the current one; keeps the palette's labelling mode (linked or independent
// labels) and applies a double-clicked note to the selected elements or to the label tool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/archi_task.h"

class notes_context;
class note_record;
namespace Archi_frame
{
class Archi_element;
}

class select_key : public Archi_frame::Archi_task
{
  public:
    select_key(notes_context* notes, bool independent);
    ~select_key() override;
    std::string get_name() override { return "Select Key"; }
    // A new notes label placed with the label tool: its symbol follows its pointer and, with linked
    // labels, it is linked to the current element. Never handled, so other tasks see it too.
    bool on_element_event(Archi_frame::element_event& event) override;

    std::size_t get_cursor() const { return cursor; }
    std::size_t element_count() const { return elements.size(); }
    bool get_independent_labels() const { return independent_labels; }
    notes_context* get_notes() const { return notes; }

    Archi_frame::Archi_element* current_element() const;
    // Appends the wrapper (the task owns it from now on) and makes it the current element.
    void add_element(std::unique_ptr<Archi_frame::Archi_element> element);
    // The current element becomes the host's only selected element; true when the host took it.
    bool select_current();
    bool select_next();
    bool select_previous();
    bool deselect_all();
    // Independent labels (true) or labels linked to the current element; prepares the label tool.
    void set_option(bool independent);

  private:
    notes_context* notes;
    bool independent_labels;
    std::vector<std::unique_ptr<Archi_frame::Archi_element>> elements;
    std::size_t cursor = 0; // 1-based; 0: none
};

// A note double-clicked in the notes palette: recorded as recently used, then, with linked labels,
// attached to the selected elements, or, with independent labels, prepared in the label tool so that
// its next label shows the note by itself. Answers what adding the recent entry answers.
bool apply_note_to_label_tool(select_key& task, note_record note);
// Attaches the note to every selected element that carries notes (a section element: the model
// element behind it) and rebuilds the labels linked to each.
void add_note_to_selected_elements(select_key& task, note_record note);
