#pragma once
// The notes palette's "Recently Used" page: the notes used last from the palette, newest first; a
// double-click uses one again.
#include <cstdint>
#include <string>

#include "framework/ui/archi_tabpage.h"

class notes_context;
class select_key;

class recent_tabpage_dlg : public Archi_frame::Archi_tabpage
{
  public:
    static constexpr std::int16_t resource = 32412;
    static constexpr std::int16_t list_item = 1;
    static constexpr std::int16_t row_image = 32415;

    recent_tabpage_dlg(notes_context* notes, select_key* selector);
    std::string get_name() override { return "Recently Used TabPage"; }
    void on_item_double_click(std::int16_t item, std::intptr_t data) override;
    void on_resize(std::int16_t dx, std::int16_t dy) override;
    void on_init(std::intptr_t data) override;

    // Rebuilds the rows from the recent list.
    void fill_list();
    // Drops the entries whose notes are gone; stores and shows the shorter list when any went.
    void refresh();
    void clear_list();

  private:
    select_key* selector;
    notes_context* notes;
};
