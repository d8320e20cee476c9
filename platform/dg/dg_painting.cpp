#include "platform/dg/dg_painting.h"

namespace {

std::vector<paint_call>& calls() {
    static std::vector<paint_call> all;
    return all;
}

} // namespace

Int32 StretchDIBits(HDC dc, Int32 x, Int32 y, Int32 width, Int32 height, Int32 source_x, Int32 source_y,
                    Int32 source_width, Int32 source_height, const void* pixels, const BITMAPINFO* info,
                    UInt32 usage, UInt32 operation) {
    if (pixels == nullptr || info == nullptr) return 0;
    calls().push_back(paint_call{"StretchDIBits", dc, x, y, width, height, source_x, source_y, source_width,
                                 source_height, usage, operation});
    return source_height;
}

const std::vector<paint_call>& painting_log() {
    return calls();
}
void clear_painting_log() {
    calls().clear();
}
