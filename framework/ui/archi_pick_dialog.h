#pragma once
// The pick dialog: a modal dialog in which the user chooses among the picks of a selection list.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/archi_dialog.h"

namespace Archi_frame
{
class Archi_list_box;
class Archi_select;

class Archi_pick_dialog : public Archi_dialog
{
  public:
    // The English resource; callers add the language offset for the German one.
    static constexpr std::int16_t resource = 32419;
    enum : std::int16_t
    {
        choose_all_item = 1,
        cancel_item = 2,
        take_choice_item = 3,
        list_item = 4,
        prompt_item = 5
    };

    Archi_pick_dialog(Archi_select* selection, std::int16_t resource_id);
    ~Archi_pick_dialog() override;

    // Runs modally as the application's exclusive task; true unless the user cancelled.
    bool run();
    std::string get_name() override { return "Pick Dialog"; }
    bool on_dialog_event(dialog_item_event& event) override;
    // Marks the picks of the rows chosen in the list box selected and all others not.
    void apply_list_selection();
    Archi_list_box* get_list_box() const;
    // The prompt shown above the list; kept for the next run as well.
    void set_prompt(const std::string& text);
    bool was_cancelled() const { return cancelled; }

  protected:
    // Fill the dialog after its init message: one row per pick (chosen picks pre-selected), and the
    // prompt given with set_prompt (the resource's own text when none was given).
    virtual void fill_list();
    virtual void fill_prompt();
    // The text of a pick's row.
    virtual std::string row_text(std::int32_t position) const;

  private:
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;

    bool cancelled = false;
    Archi_select* selection;
    std::string prompt;
    std::unique_ptr<Archi_list_box> list;
};
} // namespace Archi_frame
