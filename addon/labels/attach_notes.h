#pragma once
// Places label objects next to selected elements for the notes attached to them: one label per
// note, one per category or one for all, by the label mode that the submenu's check marks show.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/archi_task.h"

class notes_context;
class notes_list;
namespace Archi_frame
{
class Archi_element;
class Archi_label;
} // namespace Archi_frame

class attach_notes : public Archi_frame::Archi_task
{
  public:
    static constexpr const char16_t* label_part_name = u"Vantrel Quillmark Label";
    // Items of the add-on's submenu.
    static constexpr std::int16_t label_per_note_item = 3;
    static constexpr std::int16_t label_per_category_item = 4;
    static constexpr std::int16_t single_label_item = 5;
    static constexpr std::int16_t attach_notes_item = 6;

    attach_notes(notes_context* notes, std::int32_t label_mode, bool ask_existing)
        : notes(notes), label_mode(label_mode), ask_existing(ask_existing)
    {
    }
    std::string get_name() override { return "Attach Notes"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;

    std::int32_t get_label_mode() const { return label_mode; }
    bool get_ask_existing() const { return ask_existing; }
    // 1 a label per note, 2 a label per category, 3 a single label; marks the mode's menu item.
    void set_label_mode(std::int32_t mode);

    // "Attach Notes" over the host's selection (the menu item without its undoable operation).
    void attach_selected();
    // Labels one element, with the notes given or, without them, those attached to it. Callers from
    // outside a run (the note manager) are asked about existing labels each time.
    void attach_notes_for_element(Archi_frame::Archi_element& element, notes_list* given);
    // The labels of the element: those the host links to it, or, for a section element, those that
    // name its model element as their owner. Answers their number.
    static std::int32_t collect_element_labels(Archi_frame::Archi_element& element,
                                               std::vector<std::unique_ptr<Archi_frame::Archi_label>>& out);
    // How many labels the notes give in the current mode. Categories count as the sort groups them
    // (`same_category`), so one category spelled two ways gives one label.
    std::int32_t label_count(notes_list& notes) const;
    void place_labels(Archi_frame::Archi_element& element, notes_list& notes);
    // The label tool's layer must be shown and unlocked: asks the user otherwise. False: place nothing.
    bool check_label_layer();

  private:
    void attach_in_run(Archi_frame::Archi_element& element, notes_list* given);

    notes_context* notes;
    std::int32_t label_mode; // 1 one label per note, 2 one per category, 3 one for all
    bool ask_existing;       // ask once per run whether to keep existing labels
    bool leave_existing = false;
};
