#pragma once
// One page of a tab control inside another dialog (its parent). The host makes the page panel
// when it opens the parent; the parent's dispatch gives the page its id and routes its messages.
#include <cstdint>

#include "framework/ui/archi_dialog.h"

namespace Archi_frame
{
class Archi_tabpage : public Archi_dialog
{
  public:
    // The page's own resource, the parent's tab control item and the page's index in it
    // (0xFFFF for either: the page gets no id from its parent).
    Archi_tabpage(std::int16_t resource_id, std::uint16_t tab_control_item, std::uint16_t page_index);
    ~Archi_tabpage() override = default;

    std::uint16_t get_tab_control_item() const { return tab_control_item; }
    std::uint16_t get_page_index() const { return page_index; }
};
} // namespace Archi_frame
