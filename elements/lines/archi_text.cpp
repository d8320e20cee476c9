/*
 * Joins a text's record fields with the string in its memo mixin. Storing and creating first
 * obtain a memo through memo_pattern and send the record part only if that worked, while loading
 * refreshes the part and marks the text as not loaded. Block sizes are kept in paper units, so the
 * model sizes and the box depend on the drawing scale at the time of the call.
 */
#include "elements/lines/archi_text.h"

#include <cmath>
#include <numbers>

#include "geometry/rect.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {
namespace {

// Without a drawing the scale is 0, so both block sizes become 0 and the box shrinks to a point.
double scale_of(Archi_drawing* drawing) {
    return drawing != nullptr ? drawing->drawing_scale() : 0.0;
}

// The offset from the anchor point to the block's centre, in halves of the block's width and height;
// the anchors run left to right in rows from the top. Any other code anchors the centre.
struct anchor_offset {
    double dx;
    double dy;
};
// Anchor 0, the top left, gives {0.5, -0.5}: the centre lies half a width to the right and half a
// height below. Anchor 4 gives {0, 0} and anchor 8 gives {-0.5, 0.5}.
anchor_offset centre_from_anchor(Int32 anchor) {
    if (anchor < 0 || anchor > 8) return {0.0, 0.0};
    const Int32 column = anchor % 3, row = anchor / 3;
    return {double(1 - column) * 0.5, double(row - 1) * 0.5};
}

} // namespace

Archi_text::Archi_text() : Archi_kind_element(type, tool_defaults) {}

Archi_text::Archi_text(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

Archi_text::Archi_text(const API_TextStyle& style, const std::string& content)
    : Archi_kind_element(type, tool_defaults) {
    part.font = style.font;
    part.style_106 = style.style_106;
    part.anchor = style.anchor;
    part.style_116 = style.style_116;
    part.position = style.position;
    part.block_height = style.height;
    part.style_height = style.height;
    part.block_width = style.width;
    part.angle = style.angle;
    part.style_216 = 0;
    part.style_220 = 1;
    // An empty content leaves the text without any. The load_memo reached from here is this
    // class's own, even while a derived object is being built.
    set_text(content);
}

Archi_text::Archi_text(const Archi_text& other) : Archi_kind_element(other), Archi_text_memo(other) {}

Archi_text::~Archi_text() = default;

Archi_element* Archi_text::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_text(record, database, selection);
}

bool Archi_text::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    // The holder has to stay in scope through store_part, which works with the memo it supplies.
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_text::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_text::load() {
    if (!load_part()) return false;
    // Only the flag is cleared; the old string stays until a read replaces it. A failed load_part
    // leaves the flag alone.
    loaded = false;
    return true;
}

// The rectangle is first centred on the anchor point, grown for the rotation, then moved by the
// rotated offset. A 4 by 2 block at (10, 10) with anchor 0 and angle 0 starts as (8, 9)-(12, 11)
// and moves by (2, -1) to (10, 8)-(14, 10).
bool Archi_text::box(Archi_rect& out) {
    const double w = block_width(), h = block_height();
    const anchor_offset offset = centre_from_anchor(part.anchor);
    const double dx = offset.dx * w, dy = offset.dy * h;
    const double a = std::fmod(part.angle, 2.0 * std::numbers::pi);
    const Archi_point p(part.position, 0.0);
    out = Archi_rect(Archi_point(p.x() - w / 2, p.y() - h / 2, 0.0),
                     Archi_point(p.x() + w / 2, p.y() + h / 2, 0.0));
    out.grow_for_rotation(a);
    out += Archi_point(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), 0.0);
    return true;
}

void Archi_text::set_font(const Archi_font& font) {
    replace_font(font);
}

void Archi_text::set_pen(const Archi_pen& pen) {
    replace_pen(pen);
}

// A width of 50 at scale 100 gives 50 * 100 / 1000 = 5.
double Archi_text::block_width() {
    return part.block_width * scale_of(working_database(plan_scan::scan)) / 1000.0;
}

double Archi_text::block_height() {
    return part.block_height * scale_of(working_database(plan_scan::scan)) / 1000.0;
}

// An empty stored text looks the same as none held, since only has_text() is passed on.
bool Archi_text::load_memo() {
    return memo_pattern::load(*this, *this, has_text());
}

bool Archi_text::init_memo() {
    return memo_pattern::init(*this, *this, has_text());
}

bool Archi_text::reload_memo() {
    return memo_pattern::reload(*this, *this,
                                [this](const API_ElementMemo& memo) { return read_text(memo); });
}

bool Archi_text::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) { return write_text(out); });
}

} // namespace Archi_frame
