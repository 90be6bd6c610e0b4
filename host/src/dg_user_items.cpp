// User items of the headless dialog manager, painted by the dialog on the draw message into a
// recording device context, and picture items.
#include "GS/memory.h"
#include "dg_state.h"
#include "win/gdi.h"

using namespace vqhost::dg;

namespace vqhost::dg
{
void paint_user_item(short target, short item_number)
{
    item* it = find_item(target, item_number);
    if (it == nullptr)
        return;
    HDC dc = vqhost::gdi_create_context();
    DGUserItemDrawData data;
    data.drawContext = dc;
    data.left = it->left;
    data.top = it->top;
    data.right = static_cast<short>(it->left + it->width);
    data.bottom = static_cast<short>(it->top + it->height);
    const int live = vqhost::gdi_live_objects();
    send_message(target, DG_MSG_DRAW, item_number, reinterpret_cast<DGMessageData>(&data));
    if (item* after = find_item(target, item_number))
        after->paint = vqhost::gdi_calls(dc);
    vqhost::gdi_delete_context(dc);
    if (vqhost::gdi_live_objects() != live)
        report_error("painting item " + std::to_string(item_number) + " of dialog " + std::to_string(target) +
                     " left drawing objects behind");
}
} // namespace vqhost::dg

void DGSetItemImage(short dialog_id, short item_number, std::intptr_t picture)
{
    journal("DGSetItemImage", dialog_id, item_number, picture != 0 ? "picture" : "null");
    if (item* it = find_item(dialog_id, item_number))
        it->image = picture;
}

void* DGFontTypeToFont(short font_type)
{
    journal("DGFontTypeToFont", font_type);
    // Fonts are stock objects of the dialog manager: never deleted, told apart by their type.
    static char fonts[32];
    return &fonts[font_type & 31];
}
