/*
 * Keeps a zone as a library part with its own record, outline, parameters and gables, and moves
 * these between memory and the host. Storing and creating run in two passes by default: the record
 * goes out, the placed parameters are refreshed, and the record is stored again. The record part
 * is copied to and from a full host record around those calls, so it takes over what the host call
 * left there. The memo functions bring in the outline, parameters and gables under one loaded
 * flag, taking them from the host for a stored zone and from memory or library defaults for a new
 * one.
 */
#include "elements/polygons/archi_zone.h"

#include <cstring>
#include <new>

#include "platform/acapi/records/element_kind_records.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/memo_pattern.h"
#include "elements/walls/lib_part_creation.h"

namespace Archi_frame {

Archi_zone::Archi_zone(const API_LibPart& library_part) : Archi_lib_part(type, library_part.index) {
    part.library_index = library_part.index;
}

// The base needs the library index before `part` exists, so it is taken directly from the host
// record.
Archi_zone::Archi_zone(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_lib_part(record, api_kind_part<API_ZoneType>(record).library_index, database, selection) {
    // Relies on the zone's part lying at the start of the host record; load() and the store and
    // create functions use the same layout.
    std::memcpy(&part, &record, sizeof part);
}

Archi_zone::Archi_zone(const Archi_zone& other)
    : Archi_memo(other), Archi_lib_part(other), Archi_polygon_memo(other), part(other.part) {}

Archi_zone::~Archi_zone() = default;

Archi_element* Archi_zone::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    // Gives null when memory runs out instead of throwing, so the caller has to test the result.
    return new (std::nothrow) Archi_zone(record, database, selection);
}

Archi_lib_part* Archi_zone::new_from_library_part(const API_LibPart& library_part, UInt32 variation) {
    return new_placed_part<Archi_zone>(library_part, variation, &API_ZoneType::library_index);
}

// Null for a null pointer or an element of another kind.
Archi_zone* Archi_zone::cast(Archi_element* element) {
    return dynamic_cast<Archi_zone*>(element);
}

bool Archi_zone::store(const API_Element* change_record, API_ElementMemo* memo) {
    return store_refreshed(change_record, memo, true);
}

bool Archi_zone::create(Archi_drawing* database) {
    return create_refreshed(database, true);
}

bool Archi_zone::load() {
    // Part and header are replaced together, after the host has delivered the record; a failed
    // read leaves both as they were.
    API_Element record;
    if (!get_record(record)) return false;
    std::memcpy(&part, &record, sizeof part);
    set_header(record.header);
    return true;
}

bool Archi_zone::store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh) {
    if (!refresh) return store_record(change_record, memo);
    // The first store comes before the index and parameter steps, and the last one sends what they
    // changed. A false result can therefore come after the first store has already succeeded.
    if (!store_record(change_record, memo)) return false;
    if (get_index() == 0 && !refresh_index()) return false;
    if (!refresh_parameters()) return false;
    return store_record(change_record, memo);
}

bool Archi_zone::create_refreshed(Archi_drawing* database, bool refresh) {
    if (!refresh) return create_record(database);
    if (!create_record(database)) return false;
    if (!refresh_parameters()) return false;
    // store_record() refuses a zone without a database, so this has to follow the creation. The
    // null memo makes it use the zone's own.
    return store_record(nullptr, nullptr);
}

bool Archi_zone::store_record(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    if (!send) return false;
    // Zeroed first because the part covers just the front of the record; the rest then holds no
    // stray values.
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    // The flag is raised for the store because a memo goes with it, and put back on failure so
    // that the header does not claim one that was not stored.
    const UInt8 had_memo = header.has_memo;
    header.has_memo = 1;
    if (!Archi_element::store(record, change_record, send.get())) {
        header.has_memo = had_memo;
        return false;
    }
    std::memcpy(&part, &record, sizeof part);
    return true;
}

bool Archi_zone::create_record(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    if (!Archi_element::create(record, send.get(), database)) return false;
    std::memcpy(&part, &record, sizeof part);
    return true;
}

bool Archi_zone::collect_polygons(Archi_poly_collection& collection) {
    if (const Archi_polygon* outline_polygon = polygon()) collection.add(*outline_polygon, -1);
    return true;
}

bool Archi_zone::outline_box(Archi_rect& out) {
    const Archi_polygon* outline_polygon = polygon();
    if (outline_polygon == nullptr) return false;
    out = outline_polygon->bounding_rect();
    return true;
}

bool Archi_zone::length(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::x);
    return true;
}

bool Archi_zone::width(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::y);
    return true;
}

bool Archi_zone::centre(Archi_point& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.centre();
    return true;
}

std::string Archi_zone::record_text() {
    return record_text_of(part.record_text);
}

void Archi_zone::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_zone::set_pen(const Archi_pen& pen) {
    // Marking the zone modified is left to replace_pen(), as nothing here does it.
    replace_pen(pen);
}

void Archi_zone::set_zone_category(const Archi_zone_cat& category) {
    replace_zone_category(category);
}

bool Archi_zone::load_memo() {
    if (loaded) return true;
    if (!is_new()) return reload_memo();
    // Worked out before the outline is tested, so a new zone without an outline still gets its
    // default parameters. The zone counts as loaded once it has both.
    const bool parameters = has_parameters() || load_default_parameters();
    loaded = has_polygon() && parameters;
    return loaded;
}

bool Archi_zone::init_memo() {
    if (!is_new()) return reload_memo();
    // Unlike load_memo(), this asks a new zone for an outline alone and loads no default
    // parameters.
    loaded = has_polygon();
    return loaded;
}

bool Archi_zone::reload_memo() {
    // This and load_memo() call each other, but on opposite answers of is_new(), so the exchange
    // ends after one step.
    if (is_new()) return load_memo();
    // Cleared first, so a failure on the way leaves the zone unloaded and the next load_memo()
    // tries again. The reads stop at the first that fails.
    loaded = false;
    host_calls::element_memo memo;
    if (!get_memo(*memo)) return false;
    loaded = read_polygon(part.polygon, *memo) && read_parameters(*memo, 0) && read_gables(*memo);
    return loaded;
}

bool Archi_zone::write_memo(API_ElementMemo& memo) {
    if (!load_memo()) return false;
    // When loading fails, the caller's memo is untouched; when writing fails later, it is left
    // zeroed.
    std::memset(&memo, 0, sizeof memo);
    // Handed on only when whole: a partly written memo goes back to the host.
    host_calls::element_memo written;
    if (write_polygon(part.polygon, *written, false, false) && write_parameters(*written) &&
        write_gables(*written)) {
        // release() hands the finished contents to the caller, so `written` no longer holds them
        // when it goes out of scope.
        memo = written.release();
        return true;
    }
    return false;
}

} // namespace Archi_frame
