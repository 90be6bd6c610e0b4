// Owner-drawn twirl-down section headers and the dialog's picture items.
#include <algorithm>
#include <cstring>

#include "DG/dg.h"
#include "GS/resources.h"
#include "framework/core/own_resources.h"
#include "framework/ui/archi_dialog.h"
#include "framework/ui/archi_image.h"
#include "win/gdi.h"

namespace Archi_frame
{
namespace
{
constexpr COLORREF header_light = RGB(246, 245, 244);
constexpr COLORREF header_normal = RGB(233, 231, 227);
// Subtracted from a whole COLORREF, this lowers red, green and blue by 16 each: 0xFFFFFF becomes
// 0xEFEFEF. It needs channels of at least 16, so that none borrows from its neighbour.
constexpr COLORREF darker = 0x101010;

// The painting state of one header: the pen and brush it replaced and the brush it made.
struct header_painter
{
    HDC dc;
    std::int32_t width;
    HGDIOBJ old_pen = nullptr;
    HGDIOBJ old_brush = nullptr;
    HBRUSH background = nullptr;
    char text[256] = {};
    int length = 0;

    // Selects a null pen and a solid brush of the given colour, so the shapes drawn next are
    // filled without an outline. The objects they replace are kept for the destructor.
    header_painter(std::intptr_t draw_data, COLORREF colour, const std::string& header_text)
    {
        const auto* data = reinterpret_cast<const DGUserItemDrawData*>(draw_data);
        dc = data != nullptr ? static_cast<HDC>(data->drawContext) : nullptr;
        // The headers are drawn from x = 0, so only the width of the item's rectangle matters
        // here.
        width = data != nullptr ? data->right - data->left : 0;
        old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
        background = CreateSolidBrush(colour);
        old_brush = SelectObject(dc, background);
        // At most 255 characters fit the header's buffer with its zero.
        const std::size_t count = std::min<std::size_t>(header_text.size(), sizeof(text) - 1);
        std::memcpy(text, header_text.data(), count);
        text[count] = '\0';
        // Measured again after the copy: a text with a zero byte inside ends at that byte.
        length = static_cast<int>(std::strlen(text));
    }
    // GDI does not delete a brush that is still selected, so the old one goes back into the
    // context before the header's own brush is deleted.
    ~header_painter()
    {
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(background);
    }
    header_painter(const header_painter&) = delete;
    header_painter& operator=(const header_painter&) = delete;

    // Plain, or embossed when disabled: white one pixel right and down of grey.
    void write(RECT rect, bool disabled)
    {
        if (!disabled)
        {
            DrawTextExA(dc, text, length, &rect, 0, nullptr);
            return;
        }
        // DT_CALCRECT draws nothing and only adjusts the rectangle it is given, hence the copy:
        // rect still holds the position for the two passes below.
        RECT measured = rect;
        const int height = DrawTextExA(dc, text, length, &measured, DT_CALCRECT, nullptr);
        const int text_width = measured.right - measured.left;
        const auto data = reinterpret_cast<LPARAM>(text);
        // Without an output function GrayStringA takes data as the text itself. The white pass
        // comes first, so the grey one covers it and leaves a light edge at the lower right.
        GrayStringA(dc, GetStockObject(WHITE_BRUSH), nullptr, data, length, rect.left + 1, rect.top + 1,
                    text_width, height);
        GrayStringA(dc, GetStockObject(GRAY_BRUSH), nullptr, data, length, rect.left, rect.top, text_width,
                    height);
    }
    // The stock brush stays selected afterwards, so anything to be filled with the header's colour
    // has to be drawn before this.
    void triangle(bool disabled, const POINT (&points)[3])
    {
        SelectObject(dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
        Polygon(dc, points, 3);
    }
};
} // namespace

void Archi_dialog::draw_twirl_header(std::intptr_t draw_data, bool expanded, bool highlighted, bool disabled,
                                     const std::string& text, std::int16_t icon_id, bool no_triangle)
{
    const COLORREF colour = highlighted && !disabled ? header_light : header_normal;
    header_painter paint(draw_data, colour, text);
    RoundRect(paint.dc, 0, 0, paint.width, 24, 24, 24);
    // The text's background has to match the header's fill, or the letters would stand in boxes of
    // another colour.
    SetBkColor(paint.dc, colour);
    SelectObject(paint.dc, DGFontTypeToFont(16));
    paint.write(RECT{72, 0, 300, 14}, disabled);
    const GSResModule module = get_own_resource_module();
    if (RSSearchResource(RS_GROUP_ICON, icon_id, module))
    {
        const HMODULE handle = vq_resource_module_handle(module);
        // LR_SHARED leaves the icon to the system, so it is not destroyed here. The size 0, 0
        // loads it as stored, and DrawIconEx scales it to 22 x 20. A disabled header gets only the
        // icon's mask.
        if (FindResourceA(handle, icon_id, RT_GROUP_ICON) != nullptr)
            if (HANDLE icon = LoadImageA(handle, icon_id, IMAGE_ICON, 0, 0, LR_SHARED))
                DrawIconEx(paint.dc, 38, 2, icon, 22, 20, 0, paint.background,
                           disabled ? DI_MASK : DI_NORMAL);
    }
    if (no_triangle)
        SelectObject(paint.dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
    else if (expanded)
        paint.triangle(disabled, {{16, 4}, {25, 4}, {21, 9}});
    else
        paint.triangle(disabled, {{18, 2}, {23, 7}, {18, 12}});
}

void Archi_dialog::draw_twirl_subheader(std::intptr_t draw_data, bool expanded, bool highlighted,
                                        bool disabled, const std::string& text)
{
    COLORREF colour = GetSysColor(20);
    if (!highlighted || disabled)
        colour -= darker;
    header_painter paint(draw_data, colour, text);
    RoundRect(paint.dc, 0, 0, paint.width, 18, 18, 18);
    // A collapsed subheader gets its lower half filled square, which hides the lower round
    // corners; an expanded one keeps all four round.
    if (!expanded)
        Rectangle(paint.dc, 0, 9, paint.width, 18);
    SetBkColor(paint.dc, colour);
    SelectObject(paint.dc, DGFontTypeToFont(0));
    paint.write(RECT{30, 0, 150, 14}, disabled);
    if (expanded)
        paint.triangle(disabled, {{16, 4}, {26, 4}, {21, 9}});
    else
        paint.triangle(disabled, {{18, 2}, {23, 7}, {18, 12}});
}

// Opens or closes the section of a header and returns the signed change in height. The section's
// items have the numbers just below the header's, and count includes the header: header 10 with
// count 4 owns items 7 to 9.
std::int16_t Archi_dialog::toggle_twirl_section(std::int16_t header, std::int16_t height, std::int16_t count,
                                                bool keep_size)
{
    std::int16_t width = 0, dialog_height = 0;
    get_size(width, dialog_height, 1);
    std::int16_t change = 0;
    std::int16_t item_width = 0, item_height = 0;
    get_item_size(header, item_width, item_height);
    // The item just below the header's number tells the state of the whole section, so the
    // section's items must be shown and hidden together.
    if (is_item_visible(static_cast<std::int16_t>(header - 1)))
    {
        if (!keep_size)
            set_item_size(header, item_width, 16);
        for (std::int16_t i = static_cast<std::int16_t>(header - 1); i >= header - count + 1; --i)
            hide_item(i);
        // All lower-numbered items move, the section's own included, so opening later brings them
        // back to the same place. With height 100, a dialog 400 high shrinks to 300 and -100 is
        // returned.
        for (std::int16_t i = static_cast<std::int16_t>(header - 1); i >= 1; --i)
            move_item(i, 0, static_cast<std::int16_t>(-height));
        dialog_height = static_cast<std::int16_t>(dialog_height - height);
        change = static_cast<std::int16_t>(-height);
    }
    else
    {
        // Moved before they are shown, the reverse of closing, so the section's items shift only
        // while hidden.
        for (std::int16_t i = 1; i <= header - 1; ++i)
            move_item(i, 0, height);
        for (std::int16_t i = static_cast<std::int16_t>(header - 1); i >= header - count + 1; --i)
            show_item(i);
        dialog_height = static_cast<std::int16_t>(dialog_height + height);
        change = height;
        if (!keep_size)
            set_item_size(header, item_width, 28);
    }
    redraw_item(header);
    // With keep_size neither the header nor the dialog is resized; the caller still gets the
    // change and can apply it itself.
    if (!keep_size)
        set_size(width, dialog_height, 1);
    return change;
}

void Archi_dialog::set_item_picture(std::int16_t item, Archi_image* image)
{
    if (image == nullptr)
        return;
    // The pointer leads into the picture that the image keeps loaded, so it holds only until that
    // image loads again or is assigned. It is 0 when the picture could not be loaded.
    DGSetItemImage(dialog_id, item, reinterpret_cast<std::intptr_t>(image->get_picture_data()));
}

void Archi_dialog::set_item_image(std::int16_t item, std::int32_t value)
{
    DGSetItemImage(dialog_id, item, static_cast<std::intptr_t>(value));
}
} // namespace Archi_frame
