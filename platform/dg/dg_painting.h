// The painting calls of the Windows stand-in that the dialogs use. Nothing is drawn: every call is
// recorded with what it was asked to paint, so that tests see sizes and places.
//
// GDI objects are handles of the stand-in's own: stock objects and the dialog manager's fonts live for
// the whole run, brushes made with CreateSolidBrush live until DeleteObject. Each device context keeps
// its selected pen, brush, font and background colour; a context first seen holds the black pen, the
// white brush, the system font and a white background. Texts measure 6 pixels per character and 13
// pixels per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/rs.h"

using HDC = void*;
using HGDIOBJ = void*;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HICON = void*;
using HRSRC = void*;
using HANDLE = void*;
using COLORREF = UInt32; // 0x00BBGGRR
using LPARAM = std::intptr_t;

struct RECT {
    Int32 left = 0;
    Int32 top = 0;
    Int32 right = 0;
    Int32 bottom = 0;
};

struct POINT {
    Int32 x = 0;
    Int32 y = 0;
};

struct BITMAPINFOHEADER {
    UInt32 biSize;
    Int32 biWidth;
    Int32 biHeight;
    UInt16 biPlanes;
    UInt16 biBitCount;
    UInt32 biCompression;
    UInt32 biSizeImage;
    Int32 biXPelsPerMeter;
    Int32 biYPelsPerMeter;
    UInt32 biClrUsed;
    UInt32 biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the bitmap info header is 40 bytes");

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    UInt32 bmiColors[1];
};

constexpr UInt32 DIB_RGB_COLORS = 0;
constexpr UInt32 SRCCOPY = 0xCC0020;

// Stock objects of GetStockObject.
constexpr Int32 WHITE_BRUSH = 0;
constexpr Int32 LTGRAY_BRUSH = 1;
constexpr Int32 GRAY_BRUSH = 2;
constexpr Int32 DKGRAY_BRUSH = 3;
constexpr Int32 BLACK_BRUSH = 4;
constexpr Int32 NULL_BRUSH = 5;
constexpr Int32 WHITE_PEN = 6;
constexpr Int32 BLACK_PEN = 7;
constexpr Int32 NULL_PEN = 8;
constexpr Int32 SYSTEM_FONT = 13;

constexpr UInt32 DT_CALCRECT = 0x400;
constexpr Int32 COLOR_BTNFACE = 15;
constexpr Int32 COLOR_BTNHIGHLIGHT = 20;
constexpr Int32 RT_GROUP_ICON = 14;
constexpr UInt32 IMAGE_ICON = 1;
constexpr UInt32 LR_SHARED = 0x8000;
constexpr UInt32 DI_MASK = 1;
constexpr UInt32 DI_NORMAL = 3;

// The fill of a call painted with the null brush.
constexpr COLORREF no_fill = 0xFFFFFFFF;

// Answers the number of source rows, 0 (and records nothing) for a null header or pixels.
Int32 StretchDIBits(HDC dc, Int32 x, Int32 y, Int32 width, Int32 height, Int32 source_x, Int32 source_y,
                    Int32 source_width, Int32 source_height, const void* pixels, const BITMAPINFO* info,
                    UInt32 usage, UInt32 operation);

// --- Objects. ---
// Null for an unknown kind.
HGDIOBJ GetStockObject(Int32 kind);
// Null for a colour with a high byte set.
HBRUSH CreateSolidBrush(COLORREF colour);
// False for a stock object, an unknown or already deleted one, and one still selected into a context.
bool DeleteObject(HGDIOBJ object);
// The object of the same kind selected before; null (and nothing changes) for an unknown object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The previous background colour.
COLORREF SetBkColor(HDC dc, COLORREF colour);
// The dialog manager's font of a DG font type; the same handle for every call.
HFONT DGFontTypeToFont(Int16 font_type);
// A few system colours (the button highlight is white); 0 for any other index until set_system_colour.
COLORREF GetSysColor(Int32 index);

// --- Shapes, filled with the selected brush. False (and nothing recorded) for a polygon of fewer than
// two points. ---
bool RoundRect(HDC dc, Int32 left, Int32 top, Int32 right, Int32 bottom, Int32 corner_width,
               Int32 corner_height);
bool Rectangle(HDC dc, Int32 left, Int32 top, Int32 right, Int32 bottom);
bool Polygon(HDC dc, const POINT* points, Int32 count);

// --- Texts; a length of -1 takes the text up to its terminator. ---
// The height of the text; with DT_CALCRECT the rectangle becomes the text's own and nothing is
// painted. 0 for a null text or rectangle.
Int32 DrawTextExA(HDC dc, const char* text, Int32 length, RECT* rect, UInt32 format, void* parameters);
// Without an output function `data` is the text. False for a null text.
using GRAYSTRINGPROC = Int32 (*)(HDC dc, LPARAM data, Int32 length);
bool GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, Int32 length, Int32 x, Int32 y,
                 Int32 width, Int32 height);

// --- Icons of a resource module: BLOB ICON entries of its resource text. Icons are always shared, and
// none is ever destroyed. ---
// Null when the module has no resource of that type (RT_GROUP_ICON) and id.
HRSRC FindResourceA(GSResModule module, Int16 id, Int32 type);
// Null for any type but IMAGE_ICON and for an icon the module lacks.
HANDLE LoadImageA(GSResModule module, Int16 id, UInt32 type, Int32 width, Int32 height, UInt32 flags);
// False for a null icon.
bool DrawIconEx(HDC dc, Int32 x, Int32 y, HICON icon, Int32 width, Int32 height, UInt32 step,
                HBRUSH background, UInt32 flags);

struct paint_call {
    std::string name;
    HDC dc;
    Int32 x, y, width, height;
    Int32 source_x, source_y, source_width, source_height;
    UInt32 usage, operation;
    // The calls of shapes, texts and icons: their other numbers in argument order (a rectangle's
    // corners, a polygon's points, a text's rectangle and format, an icon's flags), their text, and
    // the fill they were painted with (the selected brush, or the brush they were given).
    std::vector<Int32> values;
    std::string text;
    COLORREF fill = no_fill;
    bool null_pen = false;
    HFONT font = nullptr;
    COLORREF background = 0;
};

const std::vector<paint_call>& painting_log();
void clear_painting_log();

// What a device context holds selected.
struct device_context_state {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    COLORREF background;
};
device_context_state device_context(HDC dc);
// Brushes made and not yet deleted.
Int32 live_gdi_objects();
void set_system_colour(Int32 index, COLORREF colour);
// A fresh start for a test: no calls, no device contexts, the first system colours. Brushes not yet
// deleted stay alive, so that a leak still shows.
void reset_painting();
