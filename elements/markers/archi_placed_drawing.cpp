/*
 * Answers questions about a drawing placed on a layout from two sources: the wrapper's own record
 * and boundary, and a link record requested from the host. Each link question builds a short-lived
 * link_request, copies or takes what it needs and lets the destructor free the rest, so several
 * questions in a row cost several host requests. Placement comes from the part alone, while
 * source_boundary also needs the polygon memo. Titles use the part or the link, depending on their
 * mode.
 */
#include "elements/markers/archi_placed_drawing.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "platform/acapi/records/drawing_link.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_string.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

#include "geometry/matrix.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {
namespace {

// The host's link record for one drawing. Whatever the host put into it (its memory pointer, its
// location object) is freed with the request unless the location was taken.
class link_request {
public:
    explicit link_request(const API_Guid& drawing) {
        // A local copy, because the parameter is const and the request is given a plain pointer to
        // the GUID.
        API_Guid guid = drawing;
        ok_ = host_database_request(api_database::get_drawing_link, &guid, &info_, nullptr) == NoError;
    }
    ~link_request() {
        // Runs after a failed request too; info_ starts zeroed, so pointers the host never filled
        // are null here.
        BMKillPtr(&info_.host_pointer);
        delete info_.location;
    }
    // A copy would hold the same two pointers and free them a second time.
    link_request(const link_request&) = delete;
    link_request& operator=(const link_request&) = delete;

    bool ok() const { return ok_; }
    const API_DrawingLinkInfo& info() const { return info_; }
    std::unique_ptr<IO::Location> take_location() {
        // Leaves null behind, so the destructor's delete does nothing and the caller is the sole
        // owner. A second call returns null.
        return std::unique_ptr<IO::Location>(std::exchange(info_.location, nullptr));
    }

private:
    API_DrawingLinkInfo info_{};
    bool ok_ = false;
};

// Reads a fixed-size text field that may be full to the last byte without a NUL: a field of 4
// holding abcd gives 4 characters, one holding ab and a NUL gives 2.
template <std::size_t N> std::string text_of(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

} // namespace

Archi_placed_drawing::Archi_placed_drawing() : Archi_kind_element(type) {}

Archi_placed_drawing::Archi_placed_drawing(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

// The polygon memo starts out new; the other drawing's loaded boundary is not carried over.
Archi_placed_drawing::Archi_placed_drawing(const Archi_placed_drawing& other)
    : Archi_memo(), Archi_kind_element(other), Archi_polygon_memo() {}

Archi_placed_drawing::~Archi_placed_drawing() = default;

Archi_element* Archi_placed_drawing::new_from_record(const API_Element& record, Archi_drawing* database,
                                                     const API_Neig* selection) {
    return new Archi_placed_drawing(record, database, selection);
}

Archi_placed_drawing* Archi_placed_drawing::cast(Archi_element* element) {
    return dynamic_cast<Archi_placed_drawing*>(element);
}

bool Archi_placed_drawing::store(const API_Element* change_record, API_ElementMemo* memo) {
    return store_part(change_record, memo);
}

bool Archi_placed_drawing::create(Archi_drawing* database) {
    return create_part(nullptr, database);
}

bool Archi_placed_drawing::load() {
    return load_part();
}

void Archi_placed_drawing::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_placed_drawing::set_pen(const Archi_pen& pen) {
    set_field(part.pen, pen);
}

void Archi_placed_drawing::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_placed_drawing::load_memo() {
    return memo_pattern::load(*this, *this, has_polygon());
}

bool Archi_placed_drawing::init_memo() {
    return memo_pattern::init(*this, *this, has_polygon());
}

bool Archi_placed_drawing::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_polygon(part.boundary, memo); });
}

bool Archi_placed_drawing::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        return write_polygon(part.boundary, out, false, false);
    });
}

API_Guid Archi_placed_drawing::link_guid() {
    const link_request link(get_guid());
    // The GUID is returned by value, so it stays valid when the request frees its record.
    return link.ok() ? link.info().item : API_Guid{};
}

std::unique_ptr<IO::Location> Archi_placed_drawing::link_location() {
    link_request link(get_guid());
    if (!link.ok()) return nullptr;
    // The location has to be taken before `link` goes out of scope, or its destructor would delete
    // it.
    return link.take_location();
}

std::string Archi_placed_drawing::link_path() {
    const std::unique_ptr<IO::Location> location = link_location();
    if (location == nullptr) return {};
    GS::UniString path;
    if (location->ToPath(&path) != NoError) return {};
    // The host's path buffer holds 255 characters and a NUL.
    return path.ToCStr().substr(0, 255);
}

Int32 Archi_placed_drawing::link_type() {
    const link_request link(get_guid());
    return link.ok() ? link.info().link_kind : 0;
}

bool Archi_placed_drawing::link_flag() {
    const link_request link(get_guid());
    return link.ok() && link.info().flag != 0;
}

Int32 Archi_placed_drawing::link_value() {
    const link_request link(get_guid());
    return link.ok() ? link.info().value : 0;
}

Archi_point Archi_placed_drawing::get_position() const {
    return Archi_point(part.position_x, part.position_y, 0.0);
}

// Shifts, turns and scales a copy of the boundary, so the one in the memo stays as it is. With
// position (1, 0), angle 0 and both factors 0.5, s is 2 x 2 = 4 and the layout point (3, 2)
// becomes (2, 2), then (8, 8).
bool Archi_placed_drawing::source_boundary(Archi_polygon& out) {
    out = Archi_polygon(false, 5);
    const double f1 = part.scale_factor_1, f2 = part.scale_factor_2;
    if (f1 == 0.0 || f2 == 0.0) return false;
    const double s = (1.0 / f1) * (1.0 / f2);
    // Factors that are not zero can still overflow: 1e-200 twice gives 1e200 x 1e200, which is
    // infinite.
    if (!std::isfinite(s)) return false;
    const Archi_polygon* boundary = polygon();
    if (boundary == nullptr) return false;
    Archi_polygon mapped = *boundary;
    // The shift comes first: it puts the placement point at the origin, which the turn and the
    // scaling then leave in place.
    mapped -= get_position();
    mapped *= Archi_matrix(part.angle);
    mapped *= Archi_matrix(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 0.0);
    out = mapped;
    return true;
}

std::string Archi_placed_drawing::title_text_1() {
    // With its own title the drawing answers without a host request.
    if (part.title_1_mode == api_drawing_own_title) return text_of(part.title_1);
    const link_request link(get_guid());
    return link.ok() ? text_of(link.info().title_1) : text_of(part.title_1);
}

std::string Archi_placed_drawing::title_text_2() {
    if (part.title_2_mode == api_drawing_own_title) return text_of(part.title_2);
    const link_request link(get_guid());
    return link.ok() ? text_of(link.info().title_2) : text_of(part.title_2);
}

Archi_object* Archi_placed_drawing::linked_object() {
    if (part.linked_object < 1) return nullptr;
    Archi_drawing* drawing = working_database(plan_scan::scan);
    if (drawing == nullptr) return nullptr;
    // The hold deletes the element on every path that does not reach release below.
    auto_element_hold object(drawing->element_by_index(part.linked_object, api_object_element));
    // A wrapper of another class is deleted with the hold.
    if (Archi_object::cast(object.get()) == nullptr) return nullptr;
    // The cast above has proved the class, so the static cast is enough; release passes ownership
    // to the caller.
    return static_cast<Archi_object*>(object.release());
}

bool Archi_placed_drawing::change_all(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    // Changed as a copy and taken back only on success, so a refusal leaves the part untouched.
    API_Element record = part_record();
    if (!change(record, send.get(), database)) return false;
    take_part(record);
    return true;
}

} // namespace Archi_frame
