/*
 * Stands in for the Windows painting calls by logging them instead of drawing. One painting_state,
 * shared by all functions, holds the log, the known objects, the device contexts and the system
 * colours. SelectObject and SetBkColor change a context, and each paint function then calls
 * record, which copies the context's current look into a new log entry, and adds its own
 * arguments. A brush must therefore be selected before the shape it is to fill, and another one
 * selected in its place before DeleteObject accepts it.
 */
#include "platform/dg/dg_painting.h"

#include <cstring>
#include <map>

namespace {

enum class object_kind { pen, brush, font };

struct gdi_object {
    object_kind kind;
    COLORREF colour; // no_fill for the null pen and brush
    // Also set for the fonts of DGFontTypeToFont, so that DeleteObject refuses them like the real
    // stock objects.
    bool stock;
};

// Handles are plain numbers in separate ranges: stock objects from 0x100, fonts from 0x1000 to
// 0x10FFF, brushes counting up from 0x100000, icons with bit 30 set. Icons are not entered in the
// object map, so SelectObject and DeleteObject treat them as unknown.
constexpr std::uintptr_t stock_base = 0x100;
constexpr std::uintptr_t font_base = 0x1000;
constexpr std::uintptr_t brush_base = 0x100000;
constexpr std::uintptr_t icon_tag = 0x40000000;
constexpr Int32 char_width = 6;
constexpr Int32 line_height = 13;

const std::map<Int32, COLORREF> first_system_colours = {
    {5, 0xFFFFFF}, {8, 0x000000}, {COLOR_BTNFACE, 0xF0F0F0}, {COLOR_BTNHIGHLIGHT, 0xFFFFFF}};

struct painting_state {
    std::vector<paint_call> calls;
    std::map<std::uintptr_t, gdi_object> objects;
    std::map<HDC, device_context_state> contexts;
    std::map<Int32, COLORREF> system_colours = first_system_colours;
    // Only ever counts up, even across reset_painting, so the handle of a deleted brush is not
    // given out again and stays unknown.
    std::uintptr_t next_brush = brush_base;
    Int32 live = 0;

    painting_state() {
        const struct {
            Int32 kind;
            object_kind object;
            COLORREF colour;
        } stock[] = {
            {WHITE_BRUSH, object_kind::brush, 0xFFFFFF}, {LTGRAY_BRUSH, object_kind::brush, 0xC0C0C0},
            {GRAY_BRUSH, object_kind::brush, 0x808080},  {DKGRAY_BRUSH, object_kind::brush, 0x404040},
            {BLACK_BRUSH, object_kind::brush, 0x000000}, {NULL_BRUSH, object_kind::brush, no_fill},
            {WHITE_PEN, object_kind::pen, 0xFFFFFF},     {BLACK_PEN, object_kind::pen, 0x000000},
            {NULL_PEN, object_kind::pen, no_fill},       {SYSTEM_FONT, object_kind::font, 0}};
        for (const auto& s : stock)
            objects[stock_base + std::uintptr_t(s.kind)] = gdi_object{s.object, s.colour, true};
    }
};

painting_state& state() {
    static painting_state all;
    return all;
}

HGDIOBJ handle(std::uintptr_t value) {
    return reinterpret_cast<HGDIOBJ>(value);
}

const gdi_object* find(HGDIOBJ object) {
    auto it = state().objects.find(reinterpret_cast<std::uintptr_t>(object));
    return it == state().objects.end() ? nullptr : &it->second;
}

// Any handle value is accepted, null included; the first use creates the entry with its defaults.
// The reference stays valid while other contexts are added, as map entries do not move.
device_context_state& context(HDC dc) {
    auto [it, added] = state().contexts.try_emplace(dc);
    if (added)
        it->second = device_context_state{handle(stock_base + BLACK_PEN), handle(stock_base + WHITE_BRUSH),
                                          handle(stock_base + SYSTEM_FONT), 0xFFFFFF};
    return it->second;
}

COLORREF colour_of(HGDIOBJ object) {
    const gdi_object* o = find(object);
    return o == nullptr ? no_fill : o->colour;
}

// A call as the context paints it now.
paint_call& record(const char* name, HDC dc) {
    const device_context_state& c = context(dc);
    // The braces zero the numeric members that have no default of their own, so a call that sets
    // only `values` logs 0 for x, width, usage and the like.
    paint_call call{};
    call.name = name;
    call.dc = dc;
    // The colour is stored rather than the brush handle, so the entry stays readable after the
    // brush is deleted.
    call.fill = colour_of(c.brush);
    call.null_pen = colour_of(c.pen) == no_fill;
    call.font = c.font;
    call.background = c.background;
    state().calls.push_back(std::move(call));
    // This reference holds only until the next call is recorded or the log is cleared; callers
    // fill in their arguments at once.
    return state().calls.back();
}

// A length of 0 or more is an upper limit, and a terminator ends the text earlier: "abc" with
// length 10 gives "abc", with length 2 "ab".
std::string text_of(const char* text, Int32 length) {
    return length < 0 ? std::string(text) : std::string(text, strnlen(text, std::size_t(length)));
}

} // namespace

// The pixels and header are only checked for null; their contents are neither read nor copied into
// the log.
Int32 StretchDIBits(HDC dc, Int32 x, Int32 y, Int32 width, Int32 height, Int32 source_x, Int32 source_y,
                    Int32 source_width, Int32 source_height, const void* pixels, const BITMAPINFO* info,
                    UInt32 usage, UInt32 operation) {
    if (pixels == nullptr || info == nullptr) return 0;
    paint_call& call = record("StretchDIBits", dc);
    call.x = x;
    call.y = y;
    call.width = width;
    call.height = height;
    call.source_x = source_x;
    call.source_y = source_y;
    call.source_width = source_width;
    call.source_height = source_height;
    call.usage = usage;
    call.operation = operation;
    return source_height;
}

HGDIOBJ GetStockObject(Int32 kind) {
    HGDIOBJ object = handle(stock_base + std::uintptr_t(kind));
    return kind >= 0 && find(object) != nullptr ? object : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    // no_fill has its high byte set, so this check also keeps a solid brush from being logged as
    // the null brush.
    if ((colour & 0xFF000000) != 0) return nullptr;
    const std::uintptr_t value = state().next_brush++;
    state().objects[value] = gdi_object{object_kind::brush, colour, false};
    ++state().live;
    return handle(value);
}

bool DeleteObject(HGDIOBJ object) {
    const gdi_object* o = find(object);
    if (o == nullptr || o->stock) return false;
    // Every context used since the last reset counts, not just the one painted last.
    for (const auto& [dc, c] : state().contexts)
        if (c.pen == object || c.brush == object || c.font == object) return false;
    state().objects.erase(reinterpret_cast<std::uintptr_t>(object));
    --state().live;
    return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    const gdi_object* o = find(object);
    if (o == nullptr) return nullptr;
    device_context_state& c = context(dc);
    // The object's own kind picks the slot, so selecting a brush leaves pen and font alone. The
    // caller passes the returned handle back to restore the slot.
    HGDIOBJ& slot = o->kind == object_kind::pen ? c.pen : o->kind == object_kind::brush ? c.brush : c.font;
    HGDIOBJ previous = slot;
    slot = object;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    device_context_state& c = context(dc);
    const COLORREF previous = c.background;
    c.background = colour;
    return previous;
}

HFONT DGFontTypeToFont(Int16 font_type) {
    // The cast to UInt16 keeps negative types inside the font range: -1 gives 0x1000 + 0xFFFF =
    // 0x10FFF, still below the brushes.
    const std::uintptr_t value = font_base + UInt16(font_type);
    state().objects.try_emplace(value, gdi_object{object_kind::font, 0, true});
    return handle(value);
}

COLORREF GetSysColor(Int32 index) {
    auto it = state().system_colours.find(index);
    return it == state().system_colours.end() ? 0 : it->second;
}

bool RoundRect(HDC dc, Int32 left, Int32 top, Int32 right, Int32 bottom, Int32 corner_width,
               Int32 corner_height) {
    record("RoundRect", dc).values = {left, top, right, bottom, corner_width, corner_height};
    return true;
}

bool Rectangle(HDC dc, Int32 left, Int32 top, Int32 right, Int32 bottom) {
    record("Rectangle", dc).values = {left, top, right, bottom};
    return true;
}

bool Polygon(HDC dc, const POINT* points, Int32 count) {
    if (points == nullptr || count < 2) return false;
    paint_call& call = record("Polygon", dc);
    // Points are flattened to x, y pairs, so a triangle logs six values.
    for (Int32 n = 0; n < count; ++n) {
        call.values.push_back(points[n].x);
        call.values.push_back(points[n].y);
    }
    return true;
}

Int32 DrawTextExA(HDC dc, const char* text, Int32 length, RECT* rect, UInt32 format, void*) {
    if (text == nullptr || rect == nullptr) return 0;
    paint_call& call = record("DrawTextExA", dc);
    call.text = text_of(text, length);
    // Must come before the measuring below, which overwrites the rectangle: the log keeps it as
    // the caller passed it. Measuring calls are logged too and can be told by the format, the last
    // value.
    call.values = {rect->left, rect->top, rect->right, rect->bottom, Int32(format)};
    // "Hello" measured at left 10, top 20 gives right 10 + 6 * 5 = 40 and bottom 20 + 13 = 33.
    if ((format & DT_CALCRECT) != 0) {
        rect->right = rect->left + char_width * Int32(call.text.size());
        rect->bottom = rect->top + line_height;
    }
    return line_height;
}

bool GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, Int32 length, Int32 x, Int32 y,
                 Int32 width, Int32 height) {
    if (output == nullptr && data == 0) return false;
    paint_call& call = record("GrayStringA", dc);
    // With an output function `data` may be anything, so it is not read as text; the function is
    // not called either, and the logged text stays empty. A length of 0 means the whole text here,
    // hence the change to -1.
    if (output == nullptr)
        call.text = text_of(reinterpret_cast<const char*>(data), length <= 0 ? -1 : length);
    call.values = {x, y, width, height};
    // Replaces the selected brush's colour that record filled in; a null brush gives no_fill.
    call.fill = colour_of(brush);
    return true;
}

HRSRC FindResourceA(GSResModule module, Int16 id, Int32 type) {
    if (type != RT_GROUP_ICON) return nullptr;
    return const_cast<RS_blob*>(RSGetBlob(module, "ICON", id));
}

HANDLE LoadImageA(GSResModule module, Int16 id, UInt32 type, Int32, Int32, UInt32) {
    if (type != IMAGE_ICON || FindResourceA(module, id, RT_GROUP_ICON) == nullptr) return nullptr;
    // Module 2 and id 300 give 0x40000000 | 0x20000 | 0x12C = 0x4002012C. The tag keeps the handle
    // from being null.
    return handle(icon_tag | (std::uintptr_t(UInt16(module)) << 16) | UInt16(id));
}

bool DrawIconEx(HDC dc, Int32 x, Int32 y, HICON icon, Int32 width, Int32 height, UInt32 step,
                HBRUSH background, UInt32 flags) {
    if (icon == nullptr) return false;
    paint_call& call = record("DrawIconEx", dc);
    call.values = {x, y, width, height, Int32(step), Int32(flags)};
    // The low 16 bits are the icon id, logged as an unsigned decimal; the module is not logged.
    call.text = std::to_string(reinterpret_cast<std::uintptr_t>(icon) & 0xFFFF);
    call.fill = colour_of(background);
    return true;
}

const std::vector<paint_call>& painting_log() {
    return state().calls;
}

void clear_painting_log() {
    state().calls.clear();
}

// Answers a copy, so changing it does not affect the context. Asking about a context not seen
// before creates it.
device_context_state device_context(HDC dc) {
    return context(dc);
}

Int32 live_gdi_objects() {
    return state().live;
}

void set_system_colour(Int32 index, COLORREF colour) {
    state().system_colours[index] = colour;
}

// Dropping the contexts also drops their selections, so a brush that was still selected can be
// deleted afterwards.
void reset_painting() {
    state().calls.clear();
    state().contexts.clear();
    state().system_colours = first_system_colours;
}
