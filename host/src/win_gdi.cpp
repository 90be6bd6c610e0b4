// Windows drawing services over recording device contexts (win/gdi.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "GS/resources.h"
#include "win/gdi.h"

namespace
{
// Stock objects: fixed tokens, never deleted.
char stock[16];
} // namespace

// A new context holds the default objects: the black pen (7), the white brush (0), the system font (13).
struct vq_device_context
{
    // One text per recorded call, in the order of the calls.
    std::vector<std::string> calls;
    HGDIOBJ pen = stock + 7, brush = stock + 0, font = stock + 13;
};

namespace
{
struct brush_object
{
    COLORREF colour;
};
// Addresses of brushes made and not yet deleted. Membership is what tells a brush from other
// handles, so it is tested before a handle is cast to brush_object.
std::set<const void*>& live_brushes()
{
    static std::set<const void*> live;
    return live;
}

// A stock handle is an address inside the token array, so a range check is enough and the bytes
// there are not read.
bool is_stock(const void* object)
{
    return object >= static_cast<const void*>(stock) && object < static_cast<const void*>(stock + 16);
}

// Turns a handle into text that is the same from run to run, which an address would not be. stock
// + 7 becomes "stock 7", and a live brush of red 255, green 128, blue 0 becomes "brush 255 128 0".
std::string name_of(const void* object)
{
    if (object == nullptr)
        return "null";
    if (is_stock(object))
        return "stock " + std::to_string(static_cast<const char*>(object) - stock);
    if (live_brushes().count(object) != 0)
    {
        const COLORREF c = static_cast<const brush_object*>(object)->colour;
        return "brush " + std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " " +
               std::to_string((c >> 16) & 0xFF);
    }
    return "font";
}

// Appends a call as its name and comma-separated arguments: a Rectangle from 1, 2 to 30, 40 is
// kept as "Rectangle(1, 2, 30, 40)". A null context records nothing, so callers need no check of
// their own first.
template <typename... Args> void record(HDC dc, const char* name, const Args&... args)
{
    if (dc == nullptr)
        return;
    std::ostringstream out;
    out << name << '(';
    bool first = true;
    ((out << (first ? "" : ", ") << args, first = false), ...);
    out << ')';
    dc->calls.push_back(out.str());
}

// Red sits in the lowest byte: 0x000000FF gives "RGB 255 0 0".
std::string colour_text(COLORREF c)
{
    return "RGB " + std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " " +
           std::to_string((c >> 16) & 0xFF);
}
} // namespace

HGDIOBJ GetStockObject(int object)
{
    return object >= 0 && object < 16 ? static_cast<HGDIOBJ>(stock + object) : nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (dc == nullptr || object == nullptr)
        return nullptr;
    record(dc, "SelectObject", name_of(object));
    // The slot follows from the handle alone. The brush slot is the starting choice; the two pen
    // tokens, stock font 13 and non-stock handles that are not live brushes move it elsewhere.
    HGDIOBJ* slot = &dc->brush;
    if (object == stock + NULL_PEN || object == stock + 7)
        slot = &dc->pen;
    else if (object == stock + 13)
        slot = &dc->font;
    else if (!is_stock(object) && live_brushes().count(object) == 0)
        slot = &dc->font;
    // The replaced object goes back to the caller, who can select it again to restore the context.
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

// The caller owns the brush, which counts as live until DeleteObject takes it.
HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto* brush = new brush_object{colour};
    live_brushes().insert(brush);
    return brush;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Erasing doubles as the ownership test: a handle not in the set, such as a font or a brush
    // already deleted, gives 0 and is not freed.
    if (object == nullptr || is_stock(object) || live_brushes().erase(object) == 0)
        return 0;
    delete static_cast<brush_object*>(object);
    return 1;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    record(dc, "RoundRect", left, top, right, bottom, width, height);
    return dc != nullptr;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    record(dc, "Rectangle", left, top, right, bottom);
    return dc != nullptr;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    // Points are joined into one argument, such as "0,0 10,0 10,5"; a null array gives an empty
    // one.
    std::ostringstream list;
    for (int i = 0; points != nullptr && i < count; ++i)
        list << (i == 0 ? "" : " ") << points[i].x << ',' << points[i].y;
    record(dc, "Polygon", list.str());
    return dc != nullptr;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    record(dc, "SetBkColor", colour_text(colour));
    return 0;
}

COLORREF GetSysColor(int)
{
    return RGB(240, 240, 240);
}

int DrawTextExA(HDC dc, char* text, int length, RECT* rect, UINT format, void*)
{
    if (text == nullptr || rect == nullptr)
        return 0;
    // A negative length means the whole text; a longer one than the text is cut at its terminator.
    const std::size_t count =
        length < 0 ? std::strlen(text)
                   : std::min<std::size_t>(static_cast<std::size_t>(length), std::strlen(text));
    const std::string shown(text, count);
    if ((format & DT_CALCRECT) != 0)
    {
        // Measuring assumes 7 units a character and a height of 14, and records no call: four
        // characters from left 10 give right 38.
        rect->right = rect->left + static_cast<std::int32_t>(7 * count);
        rect->bottom = rect->top + 14;
        return 14;
    }
    record(dc, "DrawTextExA", '"' + shown + '"', rect->left, rect->top, rect->right, rect->bottom, format);
    return 14;
}

BOOL GrayStringA(HDC dc, HBRUSH brush, void*, LPARAM data, int count, int x, int y, int width, int height)
{
    // The text's address arrives in the LPARAM; a negative count is taken as 0.
    const char* text = reinterpret_cast<const char*>(data);
    const std::string shown =
        text != nullptr ? std::string(text, static_cast<std::size_t>(std::max(count, 0))) : "";
    record(dc, "GrayStringA", name_of(brush), '"' + shown + '"', x, y, width, height);
    return dc != nullptr;
}

HMODULE vq_resource_module_handle(GSResModule module)
{
    // Adding one keeps module 0 from becoming a null handle; module_of takes it off again.
    return reinterpret_cast<HMODULE>(static_cast<std::intptr_t>(module) + 1);
}

namespace
{
GSResModule module_of(HMODULE handle)
{
    return static_cast<GSResModule>(reinterpret_cast<std::intptr_t>(handle) - 1);
}
// Icons are known by module and id; the handle carries both.
struct icon_object
{
    GSResModule module;
    std::intptr_t id;
};
} // namespace

HRSRC FindResourceA(HMODULE module, std::intptr_t name, int type)
{
    if (type != RT_GROUP_ICON || RSGetIcon(static_cast<std::int16_t>(name), module_of(module)) == nullptr)
        return nullptr;
    // A mere non-null token for "found"; it does not say which resource was asked for.
    return stock + 15;
}

HANDLE LoadImageA(HINSTANCE module, std::intptr_t name, UINT type, int, int, UINT flags)
{
    if (type != IMAGE_ICON || (flags & LR_SHARED) == 0 ||
        RSGetIcon(static_cast<std::int16_t>(name), module_of(module)) == nullptr)
        return nullptr;
    // Shared icons live as long as the process, as the system's shared icons do.
    static std::vector<std::unique_ptr<icon_object>> shared;
    // A repeated request for the same module and id gets the same handle. The unique_ptr keeps
    // each icon's address fixed when the vector grows.
    for (const auto& icon : shared)
        if (icon->module == module_of(module) && icon->id == name)
            return icon.get();
    shared.push_back(std::make_unique<icon_object>(icon_object{module_of(module), name}));
    return shared.back().get();
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH brush, UINT flags)
{
    if (icon == nullptr)
        return 0;
    record(dc, "DrawIconEx", x, y, "icon " + std::to_string(static_cast<icon_object*>(icon)->id), width,
           height, name_of(brush), flags);
    return dc != nullptr;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD operation)
{
    if (bits == nullptr || info == nullptr)
        return 0;
    // Geometry and modes are recorded, not the pixels.
    record(dc, "StretchDIBits", x, y, width, height, source_x, source_y, source_width, source_height, usage,
           operation);
    return source_height;
}

namespace vqhost
{
HDC gdi_create_context()
{
    return new vq_device_context();
}

void gdi_delete_context(HDC dc)
{
    delete dc;
}

// The reference is to the context's own list: it grows with later calls and ends with
// gdi_delete_context. A null context gets a shared empty list.
const std::vector<std::string>& gdi_calls(HDC dc)
{
    static const std::vector<std::string> none;
    return dc != nullptr ? dc->calls : none;
}

// Counts brushes alone; fonts and icons are not in the set.
int gdi_live_objects()
{
    return static_cast<int>(live_brushes().size());
}
} // namespace vqhost
