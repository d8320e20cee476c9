// The collapsible section headers of Archi_dialog: painted with GDI on the user-item drawing message,
// opened and closed by hiding the section's items and moving the items above it.
#include <algorithm>
#include <cstring>

#include "platform/dg/dg_painting.h"
#include "platform/gsroot/ch.h"
#include "platform/gsroot/rs.h"

#include "host_calls/host_scopes.h"

#include "dialog_base/archi_dialog.h"

namespace Archi_frame {
namespace {

constexpr COLORREF section_highlight = 0xF4F5F6;
constexpr COLORREF section_plain = 0xE3E7E9;
constexpr COLORREF palette_darker = 0x10;
constexpr Int16 section_font = 16;
constexpr Int16 palette_font = 0;
constexpr std::size_t title_size = 260;
constexpr Int16 closed_header_height = 16;
constexpr Int16 open_header_height = 28;

// Where a header's title goes, and where the two layers of a disabled title's emboss lie.
struct title_place {
    RECT rect;
    POINT light;
    POINT shade;
};

// The previous pen and brush come back, and the fill brush goes, on every way out.
class header_brushes {
public:
    header_brushes(HDC dc, COLORREF fill)
        : dc_(dc), pen_(SelectObject(dc, GetStockObject(NULL_PEN))), fill_(CreateSolidBrush(fill)),
          brush_(SelectObject(dc, fill_)) {}
    ~header_brushes() {
        SelectObject(dc_, pen_);
        SelectObject(dc_, brush_);
        DeleteObject(fill_);
    }
    header_brushes(const header_brushes&) = delete;
    header_brushes& operator=(const header_brushes&) = delete;
    HBRUSH fill() const { return fill_; }

private:
    HDC dc_;
    HGDIOBJ pen_;
    HBRUSH fill_;
    HGDIOBJ brush_;
};

// The title in the painters' fixed buffer: a longer title is cut to fit.
void copy_title(const std::string& title, char (&buffer)[title_size]) {
    const std::string fitting = title.substr(0, title_size - 1);
    CHCopyC(fitting.c_str(), buffer);
}

void draw_title(HDC dc, char* title, title_place place, bool disabled) {
    if (!disabled) {
        DrawTextExA(dc, title, -1, &place.rect, 0, nullptr);
        return;
    }
    // An embossed grey title: a white layer one pixel down and right under a grey one.
    const Int32 height = DrawTextExA(dc, title, -1, &place.rect, DT_CALCRECT, nullptr);
    const auto length = Int32(std::strlen(title));
    const Int32 width = place.rect.right - place.rect.left;
    const auto text = reinterpret_cast<LPARAM>(title);
    GrayStringA(dc, GetStockObject(WHITE_BRUSH), nullptr, text, length, place.light.x, place.light.y, width,
                height);
    GrayStringA(dc, GetStockObject(GRAY_BRUSH), nullptr, text, length, place.shade.x, place.shade.y, width,
                height);
}

// The resource module holding the icon: the active one, else the add-on's own; InvalidResModule
// when neither does.
GSResModule icon_module(Int16 icon) {
    const GSResModule active = RSGetActiveModule();
    if (FindResourceA(active, icon, RT_GROUP_ICON) != nullptr) return active;
    GSResModule own = InvalidResModule;
    {
        const own_resources switched;
        if (!switched.switched()) return InvalidResModule;
        own = RSGetActiveModule();
    }
    return FindResourceA(own, icon, RT_GROUP_ICON) != nullptr ? own : InvalidResModule;
}

void draw_icon(HDC dc, Int16 icon, HBRUSH background, bool disabled) {
    const GSResModule module = icon_module(icon);
    if (module == InvalidResModule) return;
    HANDLE image = LoadImageA(module, icon, IMAGE_ICON, 0, 0, LR_SHARED);
    if (image == nullptr) return;
    DrawIconEx(dc, 38, 2, image, 22, 20, 0, background, disabled ? DI_MASK : DI_NORMAL);
}

void select_triangle_brush(HDC dc, bool disabled) {
    SelectObject(dc, GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH));
}

void draw_triangle(HDC dc, const POINT (&points)[3]) {
    Polygon(dc, points, 3);
}

// The button highlight, a shade darker in each colour component (none below 0) unless highlighted.
COLORREF palette_fill(bool highlighted, bool disabled) {
    const COLORREF colour = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (highlighted && !disabled) return colour;
    COLORREF darker = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const COLORREF component = (colour >> shift) & 0xFF;
        darker |= (component > palette_darker ? component - palette_darker : 0) << shift;
    }
    return darker;
}

} // namespace

void Archi_dialog::paint_twirl_header(const DGUserUpdateData* drawing, bool open, bool highlighted,
                                      bool disabled, const std::string& title, Int16 icon, bool no_triangle) {
    if (drawing == nullptr) return;
    HDC dc = drawing->draw_context;
    const Int32 width = drawing->right - drawing->left;
    char text[title_size];
    copy_title(title, text);

    const COLORREF fill = highlighted && !disabled ? section_highlight : section_plain;
    header_brushes brushes(dc, fill);
    RoundRect(dc, 0, 0, width, 24, 24, 24);
    SetBkColor(dc, fill);
    SelectObject(dc, DGFontTypeToFont(section_font));
    draw_title(dc, text, title_place{RECT{72, 0, 300, 14}, POINT{73, 1}, POINT{72, 0}}, disabled);
    draw_icon(dc, icon, brushes.fill(), disabled);
    select_triangle_brush(dc, disabled);
    if (no_triangle) return;
    if (open)
        draw_triangle(dc, {POINT{16, 4}, POINT{25, 4}, POINT{21, 9}});
    else
        draw_triangle(dc, {POINT{18, 2}, POINT{23, 7}, POINT{18, 12}});
}

void Archi_dialog::paint_palette_header(const DGUserUpdateData* drawing, bool open, bool highlighted,
                                        bool disabled, const std::string& title) {
    if (drawing == nullptr) return;
    HDC dc = drawing->draw_context;
    const Int32 width = drawing->right - drawing->left;
    char text[title_size];
    copy_title(title, text);

    const COLORREF fill = palette_fill(highlighted, disabled);
    header_brushes brushes(dc, fill);
    RoundRect(dc, 0, 0, width, 18, 18, 18);
    // A closed header sits on the palette's next header: square lower corners.
    if (!open) Rectangle(dc, 0, 9, width, 18);
    SetBkColor(dc, fill);
    SelectObject(dc, DGFontTypeToFont(palette_font));
    draw_title(dc, text, title_place{RECT{30, 0, 150, 14}, POINT{31, 1}, POINT{30, 0}}, disabled);
    select_triangle_brush(dc, disabled);
    if (open)
        draw_triangle(dc, {POINT{16, 4}, POINT{26, 4}, POINT{21, 9}});
    else
        draw_triangle(dc, {POINT{18, 2}, POINT{23, 7}, POINT{18, 12}});
}

Int16 Archi_dialog::toggle_section(Int16 header, Int16 height, Int16 count, bool keep_size) {
    Int16 width = 0, dialog_height = 0;
    get_size(width, dialog_height, DG_FRAME);
    const Int32 above = header - 1;
    const Int32 first = std::max<Int32>(header - count + 1, 1);
    UInt16 header_width = 0, header_height = 0;
    Int32 change = 0;
    if (is_item_visible(Int16(above))) {
        if (!keep_size) {
            item_size(header, header_width, header_height);
            size_item_to(header, Int16(header_width), closed_header_height);
        }
        for (Int32 item = above; item >= first; --item)
            hide_item(Int16(item));
        for (Int32 item = above; item >= 1; --item)
            move_item(Int16(item), 0, Int16(-height));
        change = -height;
    } else {
        for (Int32 item = 1; item <= above; ++item)
            move_item(Int16(item), 0, height);
        for (Int32 item = above; item >= first; --item)
            show_item(Int16(item));
        change = height;
        if (!keep_size) {
            item_size(header, header_width, header_height);
            size_item_to(header, Int16(header_width), open_header_height);
        }
    }
    redraw_item(header);
    if (!keep_size) set_size(width, Int16(dialog_height + change), DG_FRAME);
    return Int16(change);
}

} // namespace Archi_frame
