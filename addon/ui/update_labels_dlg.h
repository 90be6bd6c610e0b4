#pragma once
// The "Update Labels..." command: a modal dialog asks which views to process, then every placed notes
// label in them is told to rebuild itself from the project notes, with all layers shown and unlocked
// for the run and, in Teamwork, the labels the user does not hold reserved for it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/model/archi_drawing.h"
#include "framework/ui/archi_dialog.h"
#include "host/api_views.h"

class notes_context;
namespace Archi_frame
{
class progress_window;
}

class update_labels_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32417;
    // The command's place in the add-on's submenu.
    static constexpr std::int32_t menu_item = 7;

    // Answers true for an element whose Teamwork owner is not the user. Owner ids compare by absolute
    // value, as the notes store's reservation check does: -3 and 3 are both the user 3.
    class reserve_required : public Archi_frame::Screen_elem
    {
      public:
        explicit reserve_required(std::int16_t user_id) : user_id(user_id) {}
        bool screen(Archi_frame::Archi_element* element) override;
        static bool needs_reservation(std::int16_t owner, std::int16_t user_id);

      private:
        std::int16_t user_id;
    };

    // Layer index and the flags it had before the run.
    using layer_state = std::vector<std::pair<std::int16_t, std::int16_t>>;

    explicit update_labels_dlg(notes_context* notes);
    ~update_labels_dlg() override;
    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string get_name() override { return "Update Labels Dialog"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    // OK and Cancel end the dialog with their own id.
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    // With OK: the whole run as one undoable operation.
    void on_close(std::int16_t result) override;
    void on_init(std::intptr_t data) override;

    // Runs the dialog modally (the notes manager offers it after OK); true when it ended with OK.
    bool run_modal_ok() { return run_modal() == 1; }

  private:
    void update_labels();
    void update_current_database(Archi_frame::progress_window progress);
    bool update_floor_plan(const host_database_info& saved);
    bool update_layout_and_drawings(const host_database_info& saved);
    bool update_views_of_type(std::int32_t window_type);
    layer_state save_and_clear_layer_flags();
    void restore_layer_flags(layer_state& layers);

    [[maybe_unused]] notes_context* notes;
    // The checked radio button, read when the dialog closes with OK.
    std::int16_t choice = 0;
    // Items 8 to 14 as they were at OK.
    bool views[7] = {};
};
