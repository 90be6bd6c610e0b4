#pragma once
// Windows drawing services (GDI, window texts, icons, bitmaps) over a recording device context:
// nothing is rasterised; every drawing call is written to the context's list of calls, which the
// dialog manager keeps as the painting of a user item ("RoundRect(0, 0, 300, 24, 24, 24)").
#include <cstdint>
#include <string>
#include <vector>

#include "GS/types.h"
#include "host/export.h"
#include "win/windows.h"

struct vq_device_context;
using HDC = vq_device_context*;
using HGDIOBJ = void*;
using HBRUSH = void*;
using HPEN = void*;
using HFONT = void*;
using HICON = void*;
using HANDLE = void*;
using HRSRC = void*;
using HINSTANCE = HMODULE;
using COLORREF = DWORD; // 0x00BBGGRR
using UINT = unsigned;
using LPARAM = std::intptr_t;

constexpr COLORREF RGB(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

struct RECT
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT
{
    std::int32_t x = 0, y = 0;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER
{
    std::uint16_t bfType;
    std::uint32_t bfSize;
    std::uint16_t bfReserved1, bfReserved2;
    std::uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);
struct BITMAPINFOHEADER
{
    std::uint32_t biSize;
    std::int32_t biWidth, biHeight;
    std::uint16_t biPlanes, biBitCount;
    std::uint32_t biCompression, biSizeImage;
    std::int32_t biXPelsPerMeter, biYPelsPerMeter;
    std::uint32_t biClrUsed, biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    std::uint32_t bmiColors[1];
};

// Stock objects of GetStockObject.
constexpr int WHITE_BRUSH = 0;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_PEN = 8;
constexpr UINT DT_CALCRECT = 1024;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_SHARED = 32768;
constexpr UINT DI_MASK = 1;
constexpr UINT DI_NORMAL = 3;
constexpr DWORD SRCCOPY = 0xCC0020;
constexpr int COLOR_BTNFACE = 15;
constexpr int RT_GROUP_ICON = 14;

VQHOST_API HGDIOBJ GetStockObject(int object);
VQHOST_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object); // answers the previous object of its kind
VQHOST_API HBRUSH CreateSolidBrush(COLORREF colour);
VQHOST_API BOOL DeleteObject(HGDIOBJ object);
VQHOST_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
VQHOST_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
VQHOST_API BOOL Polygon(HDC dc, const POINT* points, int count);
VQHOST_API COLORREF SetBkColor(HDC dc, COLORREF colour);
VQHOST_API COLORREF GetSysColor(int index); // COLOR_BTNFACE and the rest: RGB 240, 240, 240
// Measures 7 pixels per character and 14 per line; DT_CALCRECT only measures into `rect`.
VQHOST_API int DrawTextExA(HDC dc, char* text, int length, RECT* rect, UINT format, void* params);
VQHOST_API BOOL GrayStringA(HDC dc, HBRUSH brush, void* output, LPARAM data, int count, int x, int y,
                            int width, int height);
// Icons of a resource module: the module handle is vq_resource_module_handle's.
VQHOST_API HMODULE vq_resource_module_handle(GSResModule module);
VQHOST_API HRSRC FindResourceA(HMODULE module, std::intptr_t name, int type);
VQHOST_API HANDLE LoadImageA(HINSTANCE module, std::intptr_t name, UINT type, int width, int height,
                             UINT flags);
VQHOST_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                           UINT flags);
VQHOST_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                             int source_width, int source_height, const void* bits, const BITMAPINFO* info,
                             UINT usage, DWORD operation);

namespace vqhost
{
// A recording device context of its own (for tests), and the calls drawn on it.
VQHOST_API HDC gdi_create_context();
VQHOST_API void gdi_delete_context(HDC dc);
VQHOST_API const std::vector<std::string>& gdi_calls(HDC dc);
// Brushes created and not yet deleted, in the whole process.
VQHOST_API int gdi_live_objects();
} // namespace vqhost
