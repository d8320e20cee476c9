/*
 * Wraps a label that is either a symbol with library parameters or a text, and lets the part's
 * kind decide which of the two its memo carries. Every store and create passes through store_plain
 * or create_plain, which first bring the header's memo flag in line with has_memo. A symbol label
 * is then written twice: once to place it, and again after refresh_parameters has fetched the
 * values that hold for the placed label. The loaded flag tells whether the parameters or text in
 * hand can be used without asking the host.
 */
#include "elements/lines/archi_label.h"

#include <cstring>
#include <memory>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/attribute_record.h"
#include "platform/acapi/records/parameter_records.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "geometry/point.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {
namespace {

// Copies the leading bytes of the general record into a label part, so callers work on a copy and
// have to write it back if they change it.
API_LabelType label_part_of(const API_Element& record) {
    API_LabelType part;
    std::memcpy(&part, &record, sizeof part);
    return part;
}

// The label tool defaults with their memo, which the caller disposes; false when the host has none.
bool label_defaults(API_Element& record, API_ElementMemo& memo) {
    record = API_Element{};
    memo = API_ElementMemo{};
    // Set after the zeroing, which would wipe it; the type code tells the host whose defaults are
    // wanted.
    record.header.type_code = api_label_element;
    return host_element_get_defaults(&record, &memo) == NoError;
}

} // namespace

Archi_label::Archi_label() : Archi_kind_element(type, tool_defaults) {}

Archi_label::Archi_label(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

// The parameters and text are copied, but the virtual Archi_memo is not named, so the copy starts
// with a default-built loaded flag.
Archi_label::Archi_label(const Archi_label& other)
    : Archi_kind_element(other), Archi_parameter_memo(other), Archi_text_memo(other) {}

Archi_label::~Archi_label() = default;

Archi_element* Archi_label::new_from_record(const API_Element& record, Archi_drawing* database,
                                            const API_Neig* selection) {
    return new Archi_label(record, database, selection);
}

// Any kind other than symbol keeps the default record just as the host gave it, and library_index
// is then ignored. The result is a plain new with no database, or null when there are no defaults.
Archi_label* Archi_label::new_default(UInt32 kind, Int32 library_index) {
    API_Element record;
    host_calls::element_memo memo;
    if (!label_defaults(record, *memo)) return nullptr;
    bool same_part = false;
    if (kind == api_label_symbol) {
        API_LabelType part = label_part_of(record);
        part.header.has_memo = 1;
        part.kind = api_label_symbol;
        part.text_flag = 0;
        // Has to be compared before the next line overwrites the index. If the defaults use part
        // 12 and 12 is asked for, their parameters are kept; if 15 is asked for, none are, and the
        // first load fetches the defaults of part 15.
        same_part = part.library_index == library_index;
        part.library_index = library_index;
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    }
    auto* label = new Archi_label(record, nullptr, nullptr);
    // Left unloaded: a new symbol label with parameters counts as loaded on its first load.
    if (same_part) label->read_parameters(*memo, 0);
    return label;
}

// Null for an element of another kind as well as for a null pointer; the result is the same
// object, not a copy.
Archi_label* Archi_label::from_element(Archi_element* element) {
    return dynamic_cast<Archi_label*>(element);
}

bool Archi_label::store(const API_Element* change_record, API_ElementMemo* memo) {
    return store_refreshed(change_record, memo, true);
}

bool Archi_label::create(Archi_drawing* database) {
    return create_refreshed(database, true);
}

bool Archi_label::load() {
    if (!load_part()) return false;
    loaded = false;
    return true;
}

// Clears before the host is asked, so a failure leaves the label with no parameters rather than
// with those of an earlier library part.
bool Archi_label::load_library_defaults() {
    clear_parameters();
    if (!is_symbol()) return false;
    loaded = false;
    double a = 0.0, b = 0.0;
    Int32 count = 0;
    char** list = nullptr;
    if (host_library_part_get_params(part.library_index, &a, &b, &count, &list) != NoError) return false;
    // This memo only carries the list to read_parameters. The list itself is freed below, after it
    // has been read.
    API_ElementMemo memo{};
    memo.params = list;
    loaded = read_parameters(memo, count);
    host_dispose_parameter_list(&list);
    return loaded;
}

// Prefers the values the host holds for the stored label. A label with no index or database, or
// one the host gives no values for, falls back to the library defaults, which replace the
// parameters in hand.
bool Archi_label::refresh_parameters() {
    API_GetParams values{};
    if (get_index() != 0 && database != nullptr && database->get_element_parameters(header, values)) {
        API_ElementMemo memo{};
        memo.params = values.params;
        loaded = read_parameters(memo, 0);
        // The records' arrays have value handles of their own, freed with the list.
        host_dispose_parameter_list(&values.params);
        return loaded;
    }
    loaded = load_library_defaults();
    return loaded;
}

void Archi_label::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}

void Archi_label::set_font(const Archi_font& font) {
    set_field(part.font, font);
}

void Archi_label::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}

// Writes the same field as set_pen_3.
void Archi_label::set_pen_3_alt(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}

bool Archi_label::new_label_loaded() {
    if (is_symbol()) {
        // Parameters already in hand are tested first, because load_library_defaults would clear
        // them.
        const bool has = has_parameters() || load_library_defaults();
        loaded = has;
    } else {
        loaded = has_text();
    }
    return loaded;
}

bool Archi_label::read_label_memo(const API_ElementMemo& memo) {
    return is_symbol() ? read_parameters(memo, 0) : read_text(memo);
}

// The order of the tests matters: a label without a memo answers false even if the flag is set,
// and a new label never reaches reload_memo, as the host has no memo stored for it.
bool Archi_label::load_memo() {
    if (!has_memo()) return false;
    if (loaded) return true;
    if (get_index() == 0) return new_label_loaded();
    return reload_memo();
}

// Does not look at the loaded flag, so a stored label is read again even when its data is already
// in hand.
bool Archi_label::init_memo() {
    if (get_index() == 0) return new_label_loaded();
    return reload_memo();
}

bool Archi_label::reload_memo() {
    if (!has_memo()) return false;
    return memo_pattern::reload(*this, *this,
                                [this](const API_ElementMemo& memo) { return read_label_memo(memo); });
}

bool Archi_label::write_memo(API_ElementMemo& memo) {
    if (!has_memo()) return false;
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        return is_symbol() ? write_parameters(out) : write_text(out);
    });
}

// A text label with a text_flag of 1 has no memo; a symbol label has one whatever the flag says.
bool Archi_label::has_memo() const {
    return part.kind == api_label_symbol || (part.kind == api_label_text && part.text_flag == 0);
}

bool Archi_label::create_plain(Archi_drawing* database_to) {
    const bool uses_memo = has_memo();
    // Set before the part is sent, so that the record and the memo passed with it agree.
    header.has_memo = uses_memo ? 1 : 0;
    if (!uses_memo) return create_part(nullptr, database_to);
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database_to);
}

bool Archi_label::store_plain(const API_Element* change_record, API_ElementMemo* memo) {
    const bool uses_memo = has_memo();
    header.has_memo = uses_memo ? 1 : 0;
    // A memo from the caller is ignored here, since the record has just been marked as having
    // none.
    if (!uses_memo) return store_part(change_record, nullptr);
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

// The label has to be created first, as the host can only give values for one that is stored.
// False can therefore also mean that the label was created but the refresh or the second store
// failed.
bool Archi_label::create_refreshed(Archi_drawing* database_to, bool refresh) {
    if (!create_plain(database_to)) return false;
    // Only a symbol label has values the host computes for the placed label.
    if (!refresh || !is_symbol()) return true;
    return refresh_parameters() && store_plain(nullptr, nullptr);
}

bool Archi_label::store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh) {
    if (!store_plain(change_record, memo)) return false;
    if (!refresh || !is_symbol()) return true;
    // With an index of 0, refresh_parameters would skip the host's values and take the library
    // defaults instead.
    if (get_index() == 0 && !refresh_index()) return false;
    return refresh_parameters() && store_plain(change_record, memo);
}

bool Archi_label::change_all(Archi_drawing* database_to) {
    bool changed = false;
    {
        // The inner block ends the life of this memo before store_plain builds its own.
        const memo_pattern::store_memo send(*this, *this, nullptr);
        if (!send) return false;
        API_Element record = part_record();
        changed = change(record, send.get(), database_to);
        // Takes over what change left in the record, whether or not it reported a change.
        take_part(record);
    }
    if (!changed) return false;
    return store_plain(nullptr, nullptr);
}

bool Archi_label::make_default(Archi_drawing* database_to) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    API_Element record = part_record();
    return set_default_record(record, send.get(), database_to);
}

// If the default label is not a symbol or has no memo, nothing is read and the answer is the
// loaded flag as it stood.
bool Archi_label::load_default_parameters() {
    API_Element record;
    host_calls::element_memo memo;
    if (!label_defaults(record, *memo)) return false;
    const API_LabelType defaults = label_part_of(record);
    if (defaults.kind == api_label_symbol && defaults.header.has_memo != 0)
        loaded = read_parameters(*memo, 0);
    return loaded;
}

// Leaves kind, library part, points and parent alone, so a label keeps its content and place. A
// record of another type is ignored.
void Archi_label::copy_style(const API_Element& record) {
    if (record.header.type_code != api_label_element) return;
    const API_LabelType from = label_part_of(record);
    part.style_336 = from.style_336;
    part.font_2 = from.font_2;
    part.style_364 = from.style_364;
    part.style_368 = from.style_368;
    part.pen_2 = from.pen_2;
    part.style_386 = from.style_386;
    part.style_388 = from.style_388;
    part.style_389 = from.style_389;
    part.style_390 = from.style_390;
    part.style_392 = from.style_392;
    part.pen_3 = from.pen_3;
    part.style_400 = from.style_400;
}

std::string Archi_label::font_name() {
    Archi_specification* attributes = Archi_environment::current_specification();
    if (attributes == nullptr) return {};
    // The attribute is owned here and freed on return, so the name is handed back as a string of
    // its own.
    const std::unique_ptr<Archi_attribute> font(attributes->attribute_at(part.font_2, api_font_attribute));
    return font != nullptr ? font->name() : std::string();
}

// An unknown name leaves the present font in place, without telling the caller.
void Archi_label::set_font_name(const std::string& name) {
    Archi_specification* attributes = Archi_environment::current_specification();
    API_Attribute record{};
    if (attributes == nullptr || !attributes->find_by_name_into(name, api_font_attribute, record)) return;
    part.font_2 = record.header.index;
}

void Archi_label::set_text_flag(Int32 flag) {
    part.text_flag = flag;
}

void Archi_label::set_symbol_value(double value) {
    if (is_symbol()) part.symbol_value = value;
}

void Archi_label::set_symbol_flag(UInt8 flag) {
    if (is_symbol()) part.symbol_flag = flag;
}

// The second and third points are offsets from the first: (10, 5), (2, 3) and (6, 3) are stored as
// (10, 5), (12, 8) and (16, 8).
void Archi_label::set_points(const Archi_point& first, const Archi_point& second, const Archi_point& third) {
    part.point_1 = first.get_coord();
    part.point_2 = (first + second).get_coord();
    part.point_3 = (first + third).get_coord();
}

// Measured from point_2 towards point_3; for the points in the example above the segment is (4,
// 0).
double Archi_label::last_segment_angle() const {
    const API_Coord2D segment{part.point_3.x - part.point_2.x, part.point_3.y - part.point_2.y};
    return Archi_polar(segment).get_component(1);
}

void Archi_label::set_parent(UInt32 type_code, const API_Guid& guid) {
    part.parent_type = type_code;
    part.parent_guid = guid;
}

// An element with an index of 0 is ignored, and the label keeps the parent it had.
void Archi_label::attach_to(const Archi_element& element) {
    if (element.get_index() == 0) return;
    set_parent(element.get_type(), element.get_guid());
}

void Archi_label::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

} // namespace Archi_frame
