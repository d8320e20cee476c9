// The painting calls of the Windows stand-in that the dialogs use. Nothing is drawn: every call is
// recorded with what it was asked to paint, so that tests see sizes and places.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <string>
#include <vector>

using HDC = void*;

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

// Answers the number of source rows, 0 (and records nothing) for a null header or pixels.
Int32 StretchDIBits(HDC dc, Int32 x, Int32 y, Int32 width, Int32 height, Int32 source_x, Int32 source_y,
                    Int32 source_width, Int32 source_height, const void* pixels, const BITMAPINFO* info,
                    UInt32 usage, UInt32 operation);

struct paint_call {
    std::string name;
    HDC dc;
    Int32 x, y, width, height;
    Int32 source_x, source_y, source_width, source_height;
    UInt32 usage, operation;
};

const std::vector<paint_call>& painting_log();
void clear_painting_log();
