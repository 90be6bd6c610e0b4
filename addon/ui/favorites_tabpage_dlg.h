#pragma once
// The favourites page: the named label appearances of the project; save, rename, update and
// delete them, and give one to the label tool and the selected labels with a double-click.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/ui/archi_tabpage.h"

namespace Archi_frame
{
class Archi_label;
}
class notes_context;
class label_settings;

class favorites_tabpage_dlg : public Archi_frame::Archi_tabpage
{
  public:
    static constexpr std::int16_t resource = 32415;
    static constexpr std::int16_t list_item = 1;
    static constexpr std::int16_t row_image = 32425;

    explicit favorites_tabpage_dlg(notes_context* notes);
    std::string get_name() override { return "Favorites TabPage"; }
    void on_item_change(std::int16_t item, std::intptr_t data) override;
    std::int16_t on_item_click(std::int16_t item, std::intptr_t data) override;
    void on_item_double_click(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Rebuilds the rows from the live favourites, sorted, keeping the selected row.
    void fill_list();
    void clear_list();

  private:
    // The label whose appearance is saved: the last selected element when it is a notes label,
    // else the label tool's defaults; null (after telling the user) when that is no notes label.
    std::unique_ptr<Archi_frame::Archi_label> choose_label();
    // The name of the selected row, none without one; a favourite saved without a name has an
    // empty one, and its row is renamed, updated and deleted like any other.
    std::optional<std::string> selected_name() const;
    void save();
    void rename();
    void update();
    void remove();
    void apply();
    void enable_row_buttons(bool enable);

    notes_context* notes;
};
