// The item operations of Archi_dialog: most forward one call of the dialog manager with the dialog's
// id first.
#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_item.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_image.h"
#include "dialog_base/dg_text.h"

namespace Archi_frame {

namespace {

// Keeps the low 16 bits and reads them as signed, so an oversized difference wraps instead of
// being clamped: 65535 gives -1 and 40000 gives -25536.
Int16 low16(Int32 value) {
    return Int16(UInt16(UInt32(value) & 0xFFFF));
}

} // namespace

bool Archi_dialog::enable_item(Int16 item) {
    return DGEnableItem(Int16(id), item);
}
bool Archi_dialog::disable_item(Int16 item) {
    return DGDisableItem(Int16(id), item);
}
Int16 Archi_dialog::is_item_enabled(Int16 item) const {
    return DGIsItemEnabled(Int16(id), item);
}
bool Archi_dialog::enable_message(Int16 item, Int16 message) {
    return DGEnableMessage(Int16(id), item, message, 0);
}
void Archi_dialog::set_focus(Int16 item) {
    DGSetFocus(Int16(id), item);
}
bool Archi_dialog::redraw_item(Int16 item) {
    return DGRedrawItem(Int16(id), item);
}
bool Archi_dialog::show_item(Int16 item) {
    return DGShowItem(Int16(id), item);
}
void Archi_dialog::hide_item(Int16 item) {
    DGHideItem(Int16(id), item);
}
// Exactly 1 counts as visible; another result of the query reads as false.
bool Archi_dialog::is_item_visible(Int16 item) const {
    return DGIsItemVisible(Int16(id), item) == 1;
}

void Archi_dialog::move_item(Int16 item, Int16 dx, Int16 dy) {
    DGMoveItem(Int16(id), item, dx, dy);
}
void Archi_dialog::grow_item(Int16 item, Int16 dw, Int16 dh) {
    DGGrowItem(Int16(id), item, dw, dh);
}
void Archi_dialog::move_grow_item(Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh) {
    DGMoveGrowItem(Int16(id), item, dx, dy, dw, dh);
}
// Opens the bracket that end_move_grow closes. The two calls share nothing but the dialog id, so
// the caller has to pair them.
void Archi_dialog::begin_move_grow() {
    DGBeginMoveGrowItems(Int16(id));
}
bool Archi_dialog::end_move_grow() {
    return DGEndMoveGrowItems(Int16(id));
}

// Lets one flag choose the half of the bracket: false opens it, true closes it. The answer of the
// closing call is dropped here, while end_move_grow returns it.
void Archi_dialog::move_grow_bracket(bool end) {
    if (end)
        DGEndMoveGrowItems(Int16(id));
    else
        DGBeginMoveGrowItems(Int16(id));
}

// The host fills signed values and the caller gets unsigned ones, so a negative edge wraps: a left
// of -5 arrives as 65531. The outputs are written whatever the answer is, so test the answer
// before using them.
bool Archi_dialog::get_item_rect(Int16 item, UInt16& left, UInt16& top, UInt16& right, UInt16& bottom) const {
    Int16 l = 0, t = 0, r = 0, b = 0;
    bool answer = DGGetItemRect(Int16(id), item, &l, &t, &r, &b);
    left = UInt16(l);
    top = UInt16(t);
    right = UInt16(r);
    bottom = UInt16(b);
    return answer;
}

// The host's answer is not passed on. The edges start at 0, so a query that writes nothing yields
// a rectangle at the origin.
Archi_rect Archi_dialog::item_rect(Int16 item) const {
    Int16 l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(Int16(id), item, &l, &t, &r, &b);
    return Archi_rect(Archi_point(l, t, 0.0), Archi_point(r, b, 0.0));
}

void Archi_dialog::item_size(Int16 item, UInt16& width, UInt16& height) const {
    Archi_rect r = item_rect(item);
    // The step through Int32 makes a negative extent wrap modulo 65536, so -1 would come out as
    // 65535.
    width = UInt16(Int32(r.size(Archi_axis::x)));
    height = UInt16(Int32(r.size(Archi_axis::y)));
}

// The host moves by an offset, so the absolute target is turned into a distance from the present
// corner: an item whose smallest x is 30, sent to x 100, moves by 70.
void Archi_dialog::move_item_to(Int16 item, Int16 x, Int16 y) {
    Archi_rect r = item_rect(item);
    const auto dy = Int32(y - r.get_min(Archi_axis::y));
    const auto dx = Int32(x - r.get_min(Archi_axis::x));
    DGMoveItem(Int16(id), item, low16(dx), low16(dy));
}

// Works like move_item_to, but on the extents: the host is given the growth, so an item 80 wide
// that should become 120 grows by 40, and a smaller target gives a negative growth.
void Archi_dialog::size_item_to(Int16 item, Int16 width, Int16 height) {
    Archi_rect r = item_rect(item);
    DGGrowItem(Int16(id), item, low16(Int32(width - r.size(Archi_axis::x))),
               low16(Int32(height - r.size(Archi_axis::y))));
}

// Reads the rectangle once and hands position and size over in a single call. An item from 10 to
// 60 is 50 wide; with x 20 and width 80 it moves by 10 and grows by 30.
void Archi_dialog::set_item_rect(Int16 item, Int16 x, Int16 y, Int16 width, Int16 height) {
    Int16 l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(Int16(id), item, &l, &t, &r, &b);
    move_grow_item(item, low16(x - l), low16(y - t), low16(width - (r - l)), low16(height - (b - t)));
}

void Archi_dialog::get_size(Int16& width, Int16& height, Int16 size_kind) const {
    DGGetDialogSize(Int16(id), size_kind, &width, &height);
}

void Archi_dialog::set_size(Int16 width, Int16 height, Int16 size_kind) {
    DGSetDialogSize(Int16(id), size_kind, width, height, 1, true);
}

bool Archi_dialog::set_min_size(Int16 width, Int16 height, Int16 size_kind) {
    return DGSetDialogMinSize(Int16(id), size_kind, width, height);
}

void Archi_dialog::disable_grow_box() {
    DGGrowBoxDisable(Int16(id));
}

void Archi_dialog::get_position(Int16& x, Int16& y, Int16 position_kind, Int16 second_kind) const {
    DGGetDialogPosition(Int16(id), position_kind, second_kind, &x, &y);
}

void Archi_dialog::set_position(Int16 x, Int16 y, Int16 position_kind, Int16 second_kind) {
    DGSetDialogPosition(Int16(id), position_kind, second_kind, x, y);
}

bool Archi_dialog::move_dialog(Int16 dx, Int16 dy) {
    return DGMoveDialog(Int16(id), dx, dy);
}

void Archi_dialog::screen_size(Int16& width, Int16& height) const {
    // The screen the dialog stands on: the monitor query gets the dialog's own frame.
    Int16 x = 0, y = 0, w = 0, h = 0;
    // The kinds used here, 1 and 0 for the position and 1 for the size, are the same ones
    // keep_on_screen reads, so both methods work from the same frame.
    get_position(x, y, 1, 0);
    get_size(w, h, 1);
    DGRect frame{x, y, x + w, y + h};
    DGRect monitor;
    DGGetMonitorRectFromRect(&frame, &monitor);
    // Differences of the edges, so a monitor that spans 1920 to 3840 still reports a width of
    // 1920.
    width = Int16(monitor.right - monitor.left);
    height = Int16(monitor.bottom - monitor.top);
}

// Checks the vertical extent only and returns true when the dialog fits or has been moved up to
// fit. It returns false when it is too tall, or when a move is needed and may_move is false.
bool Archi_dialog::keep_on_screen(bool may_move) {
    Int16 x = 0, top = 0, width = 0, height = 0, screen_width = 0, screen_height = 0;
    get_position(x, top, 1, 0);
    get_size(width, height, 1);
    screen_size(screen_width, screen_height);
    // The 70 counts as part of the height in the tests below and in the new position. With a
    // height of 500 and a screen of 1080, h is 570: a top of 400 ends at 970 and stays, a top of
    // 600 ends at 1170 and moves to 510.
    const auto h = Int16(height + 70);
    if (top + h < screen_height) return true;
    // Must come before the move, because for a larger h the new top would be negative.
    if (h > screen_height) return false;
    if (!may_move) return false;
    set_position(x, Int16(screen_height - h), 1, 0);
    return true;
}

// The flags select variants of the host's kinds: size adds 2 to the size kind, so 1 becomes 3, and
// position sets the second position kind to 1.
Archi_rect Archi_dialog::dialog_rect(Int16 kind, bool position, bool size) const {
    Int16 width = 0, height = 0, x = 0, y = 0;
    DGGetDialogSize(Int16(id), Int16(size ? kind + 2 : kind), &width, &height);
    DGGetDialogPosition(Int16(id), kind, position ? 1 : 0, &x, &y);
    // The far corner is inclusive, hence the -1: x 100 with width 300 ends at 399. The frame in
    // screen_size is built without it.
    return Archi_rect(Archi_point(x, y, 0.0), Archi_point(x + width - 1, y + height - 1, 0.0));
}

// The edges start at 0, so a query that writes nothing gives a height of 0; tab_page_width behaves
// the same way.
Int16 Archi_dialog::tab_page_height() const {
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    DGGetTabPageRect(Int16(id), &left, &top, &right, &bottom);
    return Int16(bottom - top);
}

Int16 Archi_dialog::tab_page_width() const {
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    DGGetTabPageRect(Int16(id), &left, &top, &right, &bottom);
    return Int16(right - left);
}

// The query takes no id, so the answer is not tied to this dialog.
DGUnitData Archi_dialog::dialog_unit() const {
    return DGGetUnit();
}

bool Archi_dialog::set_item_text(Int16 item, const std::string& text) {
    return DGSetItemText(Int16(id), item, text.c_str());
}

std::string Archi_dialog::item_text(Int16 item) const {
    // The lambda binds the dialog and the item, which leaves read_dg_text to deal with nothing but
    // a buffer and its size.
    return read_dg_text(
        [&](char* buffer, Int32 size) { return DGGetItemText(Int16(id), item, buffer, size); });
}

bool Archi_dialog::set_item_font(Int16 item, Int16 font) {
    return DGSetItemFont(Int16(id), item, font);
}

void Archi_dialog::set_title(const std::string& text) {
    DGSetDialogTitle(Int16(id), text.c_str());
}

std::string Archi_dialog::title() const {
    char buffer[1024];
    Int32 copied = DGGetDialogTitle(Int16(id), buffer, sizeof buffer);
    // The returned count sets the length of the string, not a search for the terminator. Zero or a
    // negative count gives an empty title.
    if (copied <= 0) return {};
    return std::string(buffer, std::size_t(copied));
}

Int32 Archi_dialog::item_long(Int16 item) const {
    return DGGetItemValLong(Int16(id), item);
}
void Archi_dialog::set_item_long(Int16 item, Int32 value) {
    DGSetItemValLong(Int16(id), item, value);
}
bool Archi_dialog::set_item_min_long(Int16 item, Int32 value) {
    return DGSetItemMinLong(Int16(id), item, value);
}
bool Archi_dialog::set_item_max_long(Int16 item, Int32 value) {
    return DGSetItemMaxLong(Int16(id), item, value);
}

// Sets the minimum first, then the maximum; the returned answer is that of the maximum call alone.
bool Archi_dialog::set_item_long_range(Int16 item, Int32 min, Int32 max) {
    DGSetItemMinLong(Int16(id), item, min);
    return DGSetItemMaxLong(Int16(id), item, max);
}

double Archi_dialog::item_double(Int16 item) const {
    return DGGetItemValDouble(Int16(id), item);
}
bool Archi_dialog::set_item_double(Int16 item, double value) {
    return DGSetItemValDouble(Int16(id), item, value);
}
bool Archi_dialog::set_item_min_double(Int16 item, double value) {
    return DGSetItemMinDouble(Int16(id), item, value);
}
bool Archi_dialog::set_item_max_double(Int16 item, double value) {
    return DGSetItemMaxDouble(Int16(id), item, value);
}

Int32 Archi_dialog::checked_radio(Int16 group) const {
    return DGGetCheckedRadio(Int16(id), group);
}
bool Archi_dialog::select_radio(Int16 item) {
    return DGSelectRadio(Int16(id), item);
}

void Archi_dialog::set_item_image_id(Int16 item, Int16 image_id) {
    DGSetItemImageId(Int16(id), item, image_id);
}

bool Archi_dialog::set_item_image(Int16 item, Int32 value) {
    return DGSetItemImage(Int16(id), item, DGImageValue(value));
}

// A null image is refused before the host is reached. Otherwise the address of the picture data
// itself travels as the image value; this method makes no copy of the data.
bool Archi_dialog::set_item_picture(Int16 item, const Archi_image* image) {
    if (image == nullptr) return false;
    return DGSetItemImage(Int16(id), item, reinterpret_cast<DGImageValue>(image->picture_data()));
}

DGImageValue Archi_dialog::item_image(Int16 item) const {
    return DGGetItemImage(Int16(id), item);
}

Int16 Archi_dialog::append_item(Int16 type, Int16 subtype, Int16 value, Int16 left, Int16 top, Int16 width,
                                Int16 height) {
    return DGAppendDialogItem(Int16(id), type, subtype, value, left, top, width, height);
}

Int16 Archi_dialog::mouse_position(DGMousePosData& position) const {
    return DGGetMousePosition(Int16(id), &position);
}

} // namespace Archi_frame
