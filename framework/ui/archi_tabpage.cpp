#include "framework/ui/archi_tabpage.h"

namespace Archi_frame
{
Archi_tabpage::Archi_tabpage(std::int16_t resource_id, std::uint16_t tab_control_item_,
                             std::uint16_t page_index_)
    : Archi_dialog(resource_id, false)
{
    tab_page = true;
    tab_control_item = tab_control_item_;
    page_index = page_index_;
    this->resource_id = resource_id;
    // Not known to the host until the parent's init message.
    dialog_id = -1;
}
} // namespace Archi_frame
