#pragma once
// The modal dialog of "Create/Update Schedules...": which layouts, what to do on layouts without a
// schedule, and whether drawings of other project files are searched. It only records the answers.
#include <cstdint>
#include <string>

#include "framework/ui/archi_dialog.h"

class update_schedules_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t resource = 32418;
    // Creation modes.
    static constexpr std::int32_t always_create = 2;
    static constexpr std::int32_t create_when_notes_found = 1;
    static constexpr std::int32_t never_create = 0;

    explicit update_schedules_dlg(bool single_mode);
    std::string get_name() override { return "Update Schedules Dialog"; }
    void on_init(std::intptr_t data) override;
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    // OK and Cancel end the dialog with their own id.
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    // With OK the answers are taken from the controls as they stand: the choices made in on_init
    // reach no change message, so OK at once must still report what the dialog shows.
    void on_close(std::int16_t result) override;

    std::int32_t creation_mode = always_create;
    bool all_layouts = false;
    bool check_external_drawings = false;

  private:
    bool single_mode;
};
