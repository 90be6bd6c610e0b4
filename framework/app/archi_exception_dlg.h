#pragma once
// The internal-error dialog: a fixed explanation, "Close", and "Details" opening a lower section
// with the failure's message. It has no resource of its own: its items are appended at init.
#include <cstdint>
#include <string>

#include "framework/ui/archi_dialog.h"

namespace Archi_frame
{
class Archi_exception_dlg : public Archi_dialog
{
  public:
    Archi_exception_dlg() : Archi_exception_dlg(std::string()) {}
    explicit Archi_exception_dlg(std::string message);
    ~Archi_exception_dlg() override = default;

    std::string get_name() override { return "Exception Dialog"; }
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_init(std::intptr_t data) override;

    void toggle_details();
    bool are_details_shown() const { return details_shown; }

    static constexpr const char* explanation_text =
        "An internal error has occurred in the current tool.  Please record this error including information "
        "shown by the details button, and forward this fault to Vantrel Solutions Ltd.";

  private:
    bool details_shown = false;
    std::string message;
    std::int32_t icon_item = 0;
    std::int32_t close_button = 0;
    std::int32_t details_button = 0;
    std::int32_t explanation_item = 0;
    std::int32_t details_item = 0;
};
} // namespace Archi_frame
