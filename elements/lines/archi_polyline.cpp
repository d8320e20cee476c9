/*
 * Stores, creates and reloads polylines and splines, whose shape lives in a host memo beside the
 * fixed record. Both kinds follow one path: store and create first obtain a memo through
 * memo_pattern::store_memo and write the record only if that succeeds. The four memo operations
 * hand the work to memo_pattern, supplying the step that reads or writes a path or spline data. A
 * polyline's path and its loaded flag belong together, so rereading the record drops the flag.
 */
#include "elements/lines/archi_polyline.h"

#include "platform/acapi/attribute_types.h"

#include "geometry/rect.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {

// --- Polylines. ---

Archi_polyline::Archi_polyline() : Archi_kind_element(type, tool_defaults) {}
Archi_polyline::Archi_polyline(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
// Both bases are named because a handwritten copy constructor default-constructs any base it
// leaves out, and the copy would then lose its path.
Archi_polyline::Archi_polyline(const Archi_polyline& other)
    : Archi_kind_element(other), Archi_polyline_memo(other) {}
Archi_polyline::~Archi_polyline() = default;

Archi_element* Archi_polyline::new_from_record(const API_Element& record, Archi_drawing* database,
                                               const API_Neig* selection) {
    return new Archi_polyline(record, database, selection);
}

Archi_polyline* Archi_polyline::cast(Archi_element* element) {
    return dynamic_cast<Archi_polyline*>(element);
}

// An element without a database is refused before any memo is prepared. A null `memo` is passed on
// to store_memo as it is.
bool Archi_polyline::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    // A named local, so that it outlives the write that uses its memo.
    const memo_pattern::store_memo send(*this, *this, memo);
    // The short circuit keeps the record from being written when no memo could be had.
    return send && store_part(change_record, send.get());
}

// Has no caller's memo to offer, hence the null, and needs no database check of its own because
// the target comes as an argument.
bool Archi_polyline::create(Archi_drawing* database_to) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database_to);
}

// The flag is cleared only after the record was reread; when that fails it stays as it was, and so
// does the path that goes with it.
bool Archi_polyline::load() {
    if (!load_part()) return false;
    loaded = false;
    return true;
}

Int32 Archi_polyline::line_type_index() {
    return part.line_type;
}

// The middle of the bounding rectangle, not the mean of the vertices: straight segments through
// (0, 0), (10, 0) and (10, 2) give (5, 1). Without a path `out` is left untouched.
bool Archi_polyline::centre(Archi_point& out) {
    const Archi_path* vertices = path();
    if (vertices == nullptr) return false;
    out = vertices->bounding_rect().centre();
    return true;
}

std::string Archi_polyline::record_text() {
    return record_text_of(part.record_text);
}

void Archi_polyline::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

Archi_attribute* Archi_polyline::line_type() {
    return cached_attribute(part.line_type, api_line_type_attribute);
}

std::string Archi_polyline::line_type_name() {
    const Archi_attribute* attribute = line_type();
    return attribute != nullptr ? attribute->name() : std::string();
}

// has_path() is evaluated before the call, so memo_pattern::load is told the state on entry.
bool Archi_polyline::load_memo() {
    return memo_pattern::load(*this, *this, has_path());
}

bool Archi_polyline::init_memo() {
    return memo_pattern::init(*this, *this, has_path());
}

// read_path takes the record's polygon part together with the memo, so both must describe the same
// polyline.
bool Archi_polyline::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_path(part.polygon, memo); });
}

bool Archi_polyline::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(
        *this, memo, [this](API_ElementMemo& out) { return write_path(part.polygon, out, false, false); });
}

// --- Splines. ---

Archi_spline::Archi_spline() : Archi_kind_element(type) {}
Archi_spline::Archi_spline(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
// As with polylines, the memo base must be named here or the copy would start without the spline
// data.
Archi_spline::Archi_spline(const Archi_spline& other) : Archi_kind_element(other), Archi_spline_memo(other) {}
Archi_spline::~Archi_spline() = default;

Archi_element* Archi_spline::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_spline(record, database, selection);
}

// The same order as for a polyline: database check, then memo, then record, each step reached only
// when the one before it succeeded.
bool Archi_spline::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_spline::create(Archi_drawing* database_to) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database_to);
}

// Rereads the record only; unlike the polyline's load, it does not touch the loaded flag here.
bool Archi_spline::load() {
    return load_part();
}

Int32 Archi_spline::line_type_index() {
    return part.line_type;
}

std::string Archi_spline::record_text() {
    return record_text_of(part.record_text);
}

void Archi_spline::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_spline::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}

void Archi_spline::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}

void Archi_spline::set_pen(const Archi_pen& pen) {
    set_field(part.pen, pen);
}

// Shared by the line type and pen setters: it takes the field by reference and the attribute by
// its base class, so one body serves both kinds and none of them can skip the modified mark.
void Archi_spline::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_spline::load_memo() {
    return memo_pattern::load(*this, *this, has_spline_data());
}

bool Archi_spline::init_memo() {
    return memo_pattern::init(*this, *this, has_spline_data());
}

// read_spline works from the memo alone, where the polyline's reader also needs part of the
// record.
bool Archi_spline::reload_memo() {
    return memo_pattern::reload(*this, *this,
                                [this](const API_ElementMemo& memo) { return read_spline(memo); });
}

// The counterpart of reload_memo: write_spline fills the memo that memo_pattern::write passes to
// it, and no record field is handed over.
bool Archi_spline::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) { return write_spline(out); });
}

} // namespace Archi_frame
