/*
 * Moves a cursor over the elements of the current host database, or over a cached copy of the host
 * selection, and turns the records it reads into wrappers. The four moves all end in step, which
 * reads candidates by index, puts them through the filters, and stores record, type and index only
 * for one that passes. Lookups by GUID or index skip those filters and leave the cursor alone,
 * while the go_to calls move it and narrow the walk to one type. A cached selection changes what
 * count and step run over until it is cleared. Creating an element settles its memo first and
 * deletes a replaced element last.
 */
#include "database/elements/archi_drawing.h"

#include <cstring>
#include <memory>
#include <optional>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/database_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "geometry/path.h"
#include "geometry/rect.h"

#include "database/attributes/archi_attribute.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_creators.h"
#include "database/elements/view_marker.h"
#include "database/library/archi_specification.h"
#include "database/selection/archi_select.h"

namespace Archi_frame {
namespace {

constexpr UInt32 last_walk_type = api_last_element_type;

// A refused count is taken as 0, so a walk passes such a type over as if it were empty.
Int32 host_count(UInt32 type_code) {
    Int32 n = 0;
    if (host_element_get_count(type_code, &n) != NoError) return 0;
    return n;
}

// Copies the records into a new host handle, which the caller must kill. Null when the host has no
// memory for it, so test it before use.
template <typename Record> GSHandle handle_of(const Record* records, std::size_t count) {
    GSHandle handle = BMAllocateHandle(GSSize(count * sizeof(Record)), ALLOCATE_CLEAR, 0);
    if (handle != nullptr && count != 0) std::memcpy(*handle, records, count * sizeof(Record));
    return handle;
}

// A failed host call counts as not passing, whatever was written to the flag.
bool passes_filter(const API_Guid& guid, UInt32 bits1, UInt32 bits2) {
    bool passes = false;
    return host_element_filter(&guid, bits1, bits2, &passes) == NoError && passes;
}

GSErrCode ask_database(api_database::selector selector, void* p1 = nullptr, void* p2 = nullptr) {
    return host_database_request(selector, p1, p2, nullptr);
}

GSErrCode ask_automation(api_automation::selector selector, void* p1 = nullptr) {
    return host_automation_request(selector, p1, nullptr, nullptr);
}

// Picks without an element are skipped, so the result can be shorter than the set. False means no
// GUID was found, and callers then leave the host alone.
bool collect_guids(const Archi_select& set, guid_paged_array& guids) {
    for (Int32 i = 0; i < set.count(); ++i)
        if (const Archi_element* element = set.pick_at(i)->element()) guids.Push(element->get_guid());
    return !guids.IsEmpty();
}

bool id_list(api_database::selector selector, std::vector<API_DatabaseUnId>& ids) {
    BM::owned_handle block;
    if (ask_database(selector, block.out()) != NoError) return false;
    // The handle carries no count; it follows from the block size. Bytes of an incomplete last
    // record would be dropped by the division.
    const GSSize n = block.size() / GSSize(sizeof(API_DatabaseUnId));
    for (GSSize i = 0; i < n; ++i) {
        API_DatabaseUnId id;
        std::memcpy(&id, block.data() + i * GSSize(sizeof id), sizeof id);
        ids.push_back(id);
    }
    return true;
}

} // namespace

UInt32 next_element_type(UInt32 type_code) {
    return type_code >= last_walk_type ? 0 : type_code + 1;
}
// Going back from 0 wraps to the last type, the mirror of going forward from 0 to 1.
UInt32 previous_element_type(UInt32 type_code) {
    return type_code == 0 ? last_walk_type : type_code - 1;
}

Archi_drawing::Archi_drawing(Archi_environment* environment, bool no_scan) : Archi_database(environment) {
    // The registry must be filled before the scan below, because step passes over element types
    // that have no creator in it.
    element_creators::fill();
    if (no_scan) {
        current_record_ = API_Element{};
        // Takes the type from the zeroed record, so the current type becomes 0 as well. Index 0
        // means that nothing is current yet, and current_element then starts a walk by itself.
        set_current_index(0);
    } else {
        set_scan(0, 0, nullptr, 0);
    }
}

Archi_drawing::~Archi_drawing() {
    clear_selection_cache();
}

bool Archi_drawing::first() {
    if (type_filter_ == 0) {
        current_type_ = 1;
        // No walk type is 0, so with the count cache on the next count asks the host again instead
        // of using an older number.
        cached_type = 0;
    }
    return step(0, true);
}

bool Archi_drawing::last() {
    // Without a type filter the walk starts at the last type of all, so that the types above 27
    // (groups, section segments, placed drawings, details, elevations, worksheets) are seen too.
    if (type_filter_ == 0) {
        current_type_ = last_walk_type;
        cached_type = 0;
    }
    // step subtracts one before it reads, so the start is one past the end: with 5 elements it
    // gets 6 and tries 5 first.
    return step(count() + 1, false);
}

bool Archi_drawing::next() {
    return step(current_index_, true);
}
bool Archi_drawing::previous() {
    return step(current_index_, false);
}

UInt32 Archi_drawing::resolve_type(UInt32 type_code) const {
    if (type_code != 0) return type_code;
    return type_filter_ != 0 ? type_filter_ : current_type_;
}

bool Archi_drawing::go_to_index(Int32 index, UInt32 type_code) {
    // Still 0 when neither the argument, the filter nor the cursor has a type, as after
    // construction without a scan; there is then nothing to look up.
    const UInt32 type = resolve_type(type_code);
    if (type == 0) return false;
    API_Element record{};
    record.header.type_code = type;
    record.header.index = index;
    return go_to_record(record);
}

bool Archi_drawing::go_to_record(API_Element& record) {
    // The host fills the caller's record, so the caller sees the element too. The cursor is
    // touched only after the read has succeeded.
    if (host_element_get(&record) != NoError) return false;
    current_record_ = record;
    // Index and type come from what the host answered, not from what was asked, which is how a
    // lookup by GUID gets its position. The type filter set next stays until another set_scan or
    // go_to call.
    set_current_index(record.header.index);
    type_filter_ = current_type_;
    return true;
}

// Reads the type from current_record_, so the new record must be stored before this is called;
// otherwise the index would be paired with the type of the old one.
void Archi_drawing::set_current_index(Int32 index) {
    current_type_ = current_record_.header.type_code;
    current_index_ = index;
}

// Works on local copies of type, index and count, and writes the members only when an element is
// accepted, so a walk that runs out leaves record and index as they were. Example without a
// filter: at element 2 of 2 of type 1, a forward step makes index 3, which is past the count, and
// goes on with element 1 of type 2.
bool Archi_drawing::step(Int32 index, bool forward) {
    UInt32 type = current_type_;
    Int32 n = count();
    for (;;) {
        if (forward) {
            ++index;
            if (index > n) {
                // A cached selection is one list and a type filter allows one type, so in both
                // cases the end of the list is the end of the walk.
                if (selection_cached || type_filter_ != 0) return false;
                index = 1;
                type = next_element_type(type);
                // For an empty type n is 0 and index 1 cannot be read; the loop then comes back
                // with index 2, past the count, and moves on to the following type.
                n = host_count(type);
            }
        } else {
            --index;
            if (index < 1) {
                if (selection_cached || type_filter_ != 0) return false;
                type = previous_element_type(type);
                n = host_count(type);
                // Backwards a type is entered at its last element. An empty type gives index 0,
                // and the next turn goes below 1 again and on to the type before.
                index = n;
            }
        }
        // Both directions give type 0 after their last type, so this one test ends the walk either
        // way.
        if (type == 0) return false;
        API_Element record;
        // The checks are on here, and a cached selection is used when there is one; in that case
        // the local type is ignored and each entry brings its own.
        if (!read_record_by_index(record, index, type, false, true)) continue;
        // Elements that could not be wrapped are passed over, so that the cursor does not stop on
        // them. accept comes last because it may build a wrapper for the test.
        if (element_creators::find(record.header.type_code) == nullptr || !accept(record)) continue;
        current_record_ = record;
        set_current_index(index);
        return true;
    }
}

bool Archi_drawing::accept(const API_Element& record) {
    if (!filter) return true;
    // The wrapper exists only for this test and is deleted on return. An element for which none
    // can be made is refused.
    const auto wrapper = auto_element_hold(make_element(record, nullptr));
    return wrapper && filter->accepts(*wrapper);
}

bool Archi_drawing::read_record_by_guid(API_Element& out, const API_Guid& guid, UInt32 type_code,
                                        bool no_check, bool) {
    out = API_Element{};
    out.header.type_code = type_code;
    out.header.guid = guid;
    // With the GUID already known, the filters can be asked before the element is read; reading by
    // index has to do it the other way round. The type filter is compared with the type passed in,
    // not with the one the host answers.
    if (!no_check) {
        if (type_filter_ != 0 && type_filter_ != type_code) return false;
        if (!passes_filter(guid, filter_bits1, filter_bits2)) return false;
    }
    return host_element_get(&out) == NoError;
}

bool Archi_drawing::read_record_by_index(API_Element& out, Int32 index, UInt32 type_code, bool no_check,
                                         bool from_selection) {
    // Clears whatever the caller left in the record, so the host sees only the keys set below.
    // After a failed read the old contents are gone.
    out = API_Element{};
    if (from_selection && selection_cached) {
        // Walk indexes start at 1 and the list at 0: index 3 is entry 2, and index 0 or one past
        // the size is refused.
        if (index < 1 || std::size_t(index) > selection_list.size()) return false;
        const API_Neig& entry = selection_list[std::size_t(index) - 1];
        out.header.type_code = pick_kind_to_element_type(entry.kind);
        out.header.guid = entry.guid;
    } else {
        out.header.type_code = type_code;
        out.header.index = index;
    }
    // The element is read in any case; no_check only skips the tests of the walk.
    if (!no_check && type_filter_ != 0 && type_filter_ != out.header.type_code) return false;
    // Must come before the bit filter when the element was named by index, since its GUID is known
    // only after this read.
    if (host_element_get(&out) != NoError) return false;
    // No bits ask nothing more of an element the host has just read.
    if (no_check || (filter_bits1 == 0 && filter_bits2 == 0)) return true;
    return passes_filter(out.header.guid, filter_bits1, filter_bits2);
}

Int32 Archi_drawing::count() {
    // count_cache is both the switch and the stored number: 0 means the cache is off. The number
    // is used only while the current type is the one it was taken for.
    if (count_cache != 0 && current_type_ == cached_type) return count_cache;
    // A cached selection is counted as a whole, with mixed types and before any filter, so the
    // walk may keep fewer elements than this.
    const Int32 n = selection_cached ? Int32(selection_list.size()) : host_count(current_type_);
    if (count_cache != 0) {
        count_cache = n;
        cached_type = current_type_;
    }
    return n;
}

const API_Neig* Archi_drawing::current_selection_record() const {
    if (!selection_cached || current_index_ < 1 || std::size_t(current_index_) > selection_list.size())
        return nullptr;
    return &selection_list[std::size_t(current_index_) - 1];
}

// The wrapper is given this drawing and, if there is one, the selection record it was picked by.
// It is new on each call and belongs to the caller.
Archi_element* Archi_drawing::make_element(const API_Element& record, const API_Neig* selection) {
    element_creator creator = element_creators::find(record.header.type_code);
    return creator ? creator(record, this, selection) : nullptr;
}

namespace {

// The selection record of the current position, when it names the element just read.
const API_Neig* matching(const API_Neig* selection, const API_Element& record) {
    return selection != nullptr && selection->guid == record.header.guid ? selection : nullptr;
}

} // namespace

Archi_element* Archi_drawing::element_by_guid(const API_Guid& guid, UInt32 type_code) {
    // A GUID names the element alone: with no type at all, the host answers it whatever its type is.
    const UInt32 type = resolve_type(type_code);
    API_Element record;
    // Unchecked, so an element can be fetched by GUID even when the current scan would filter it
    // out. The cursor does not move.
    if (!read_record_by_guid(record, guid, type, true, false)) return nullptr;
    return make_element(record, matching(current_selection_record(), record));
}

Archi_element* Archi_drawing::element_by_index(Int32 index, UInt32 type_code) {
    const UInt32 type = resolve_type(type_code);
    API_Element record;
    // The index counts within the type, not within a cached selection, as from_selection is false.
    if (type == 0 || !read_record_by_index(record, index, type, true, false)) return nullptr;
    return make_element(record, matching(current_selection_record(), record));
}

Archi_element* Archi_drawing::current_element() {
    // Index 0 means no move has succeeded yet, so the walk is started here. Otherwise the record
    // of the last move is wrapped without reading it from the host again.
    if (current_index_ == 0 && !first()) return nullptr;
    return make_element(current_record_, current_selection_record());
}

auto_element_hold Archi_drawing::hold_element_by_guid(const API_Guid& guid, UInt32 type_code) {
    return auto_element_hold(element_by_guid(guid, type_code));
}

auto_element_hold Archi_drawing::hold_element_by_index(Int32 index, UInt32 type_code) {
    return auto_element_hold(element_by_index(index, type_code));
}

namespace {

// The memo a write sends: the caller's, or for a stored element whose record says it has one, the
// stored memo, held by `stored` once read. False when the memo is needed and cannot be had.
bool memo_to_send(const API_Element& record, API_ElementMemo* memo,
                  std::optional<host_calls::element_memo>& stored, API_ElementMemo*& send) {
    send = memo;
    if (!record.header.has_memo || memo != nullptr) return true;
    // Index 0 marks a record that was never stored, so there is no memo to fetch and the caller
    // had to give one.
    if (record.header.index == 0) return false;
    API_ElementMemo read{};
    if (!Archi_drawing::get_memo(record.header, read, api_memo_all_parts)) return false;
    // The pointer sent leads into `stored`, so the caller's variable must live until the host call
    // is done.
    send = stored.emplace(read).get();
    return true;
}

} // namespace

bool Archi_drawing::create_element_with_subelements(API_Element& record, API_ElementMemo* memo,
                                                    API_Element* sub_record, API_ElementMemo* sub_memo,
                                                    API_Element* second_sub_record,
                                                    API_ElementMemo* second_sub_memo) {
    std::optional<host_calls::element_memo> stored;
    API_ElementMemo* send = nullptr;
    if (!memo_to_send(record, memo, stored, send)) return false;
    std::vector<API_SubElement> subs;
    const API_Element full = api_full_element_mask();
    for (auto [sub, sub_memo_of] :
         {std::pair{sub_record, sub_memo}, std::pair{second_sub_record, second_sub_memo}}) {
        // Missing sub-elements get no entry, so positions in subs need not match the argument
        // order.
        if (sub == nullptr) continue;
        API_SubElement& entry = subs.emplace_back();
        entry.element = *sub;
        entry.mask = full;
        entry.memo = sub_memo_of ? *sub_memo_of : API_ElementMemo{};
    }
    // The host writes the new element's identity into the header, so the old one is kept for
    // deleting the replaced element and for putting back on failure.
    const API_Elem_Head old = record.header;
    bool created = host_element_create_with_subelements(&record, record.header.has_memo ? send : nullptr,
                                                        subs.empty() ? nullptr : subs.data(),
                                                        Int32(subs.size())) == NoError;
    if (created && old.index != 0 && !delete_element(old)) {
        // The old element could not be deleted, so the new one is taken out again to avoid having
        // both.
        delete_element(record.header);
        created = false;
    }
    if (created) {
        // Walks subs in the order it was filled. With only the second sub-record given, i stays 0
        // and its header comes from subs[0]; with both, the second takes subs[1].
        std::size_t i = 0;
        if (sub_record != nullptr) sub_record->header = subs[i++].element.header;
        if (second_sub_record != nullptr) second_sub_record->header = subs[i].element.header;
    } else {
        // The caller's record names the element it named before the call, which after a refused
        // create is still there.
        record.header = old;
    }
    return created;
}

bool Archi_drawing::create_element(API_Element& record, API_ElementMemo* memo) {
    std::optional<host_calls::element_memo> stored;
    API_ElementMemo* send = nullptr;
    if (!memo_to_send(record, memo, stored, send)) return false;
    // A stored element is replaced: the new one first, and the old one is deleted only once the new
    // one exists; when the old one cannot be deleted the new one goes again, so nothing is doubled.
    const API_Elem_Head old = record.header;
    bool created = host_element_create(&record, record.header.has_memo ? send : nullptr) == NoError;
    if (created && old.index != 0 && !delete_element(old)) {
        delete_element(record.header);
        created = false;
    }
    // Undoes the header change of a create that was refused or taken back, so the record does not
    // point at an element that is gone.
    if (!created) record.header = old;
    return created;
}

// The header of `record` names the element to change, while the fields come from `values` when
// given. The stored memo is fetched when the record has one and the caller gave none; if that
// fails, nothing is changed.
bool Archi_drawing::modify_element(API_Element& record, const API_Element* values, API_ElementMemo* memo,
                                   const API_Element* mask) {
    std::optional<host_calls::element_memo> stored;
    API_ElementMemo* send = memo;
    if (record.header.has_memo && memo == nullptr) {
        API_ElementMemo read{};
        if (!get_memo(record.header, read, api_memo_all_parts)) return false;
        send = stored.emplace(read).get();
    }
    // The full mask is built only when the caller gave none; otherwise this stays empty and is not
    // sent.
    const API_Element full = mask ? API_Element{} : api_full_element_mask();
    const bool changed =
        host_element_change_list(&record.header, 1, values ? values : &record,
                                 record.header.has_memo ? send : nullptr, mask ? mask : &full) == NoError;
    return changed;
}

// Unlike modify_element, this sends the caller's memo as it is and does not fetch the stored one
// when it is null.
bool Archi_drawing::change_element(API_Element& record, API_ElementMemo* memo) {
    const API_Element full = api_full_element_mask();
    return host_element_change(&record, &full, memo, api_memo_all_parts, true) == NoError;
}

bool Archi_drawing::reread_record(API_Element& record) {
    const Int32 index = record.header.index;
    const UInt32 type = record.header.type_code;
    // Index and type are passed by value and so survive the clearing of the record at the start of
    // the read. A cached selection is left out, since the index belongs to the type.
    return read_record_by_index(record, index, type, true, false);
}

// The new settings stay in force even when the result is false. A type code of 0 clears the type
// filter and starts the walk at type 1.
bool Archi_drawing::set_scan(UInt32 bits1, UInt32 type_code, Screen_elem* filter_object, UInt32 bits2) {
    type_filter_ = type_code;
    current_type_ = type_code != 0 ? type_code : 1;
    filter_bits1 = bits1;
    filter_bits2 = bits2;
    // Deletes the filter object of the previous scan, so the one passed in must not be the one
    // already held.
    filter.reset(filter_object);
    if (type_code != 0 && count() < 1) return false;
    return first();
}

Int32 Archi_drawing::begin_count_cache() {
    // The 1 only switches the cache on and is no count. Type 0 matches no walk type, so the count
    // call below asks for the real number and stores it.
    count_cache = 1;
    cached_type = 0;
    return count();
}

void Archi_drawing::end_count_cache() {
    count_cache = 0;
}

// True means the host has a selection, not that the cache is on: when the selection holds no
// elements the list stays empty, selection_cached stays false and walks still cover the database.
bool Archi_drawing::cache_selection() {
    if (selection_cached) return true;
    selection_list.clear();
    API_SelectionInfo info{};
    BM::owned_handle neigs;
    const GSErrCode answer = host_selection_get(&info, neigs.out());
    // APIERR_NOSEL alone is no failure here; the kind of selection reported in info decides.
    const bool read = (answer == NoError || answer == APIERR_NOSEL) && info.type_id != api_selection_empty;
    if (read && neigs) {
        const GSSize n = neigs.size() / GSSize(sizeof(API_Neig));
        for (GSSize i = 0; i < n; ++i) {
            API_Neig neig;
            std::memcpy(&neig, neigs.data() + i * GSSize(sizeof neig), sizeof neig);
            selection_list.push_back(neig);
        }
    }
    if (!read) return false;
    selection_cached = !selection_list.empty();
    return true;
}

void Archi_drawing::clear_selection_cache() {
    if (!selection_cached) return;
    selection_list.clear();
    selection_cached = false;
}

bool Archi_drawing::select_set(Archi_select* set) {
    // A set that belongs to another drawing is refused before any selection is cleared.
    if (set == nullptr || set->database() != this) return false;
    if (selection_cached)
        clear_selection_cache();
    else
        clear_host_selection();
    return set->select_all_in_host();
}

// Empties the list but leaves the cache on, so walks then find nothing instead of going back to
// the whole database, and added elements start a fresh list. clear_selection_cache is the call
// that ends the cache.
void Archi_drawing::clear_selection_list() {
    if (selection_cached) selection_list.clear();
}

bool Archi_drawing::add_to_selection(Archi_element& element) {
    if (!selection_cached) cache_selection();
    selection_list.push_back(element.get_pick_record());
    // The list is the cached selection now, also when the host had nothing selected: a second call
    // must not read the host again and drop what was added.
    selection_cached = true;
    return true;
}

bool Archi_drawing::selection_noop(void*) {
    return true;
}

// Asking for the count can switch the cache on as a side effect; later walks then run over the
// selection until clear_selection_cache.
Int32 Archi_drawing::selection_count() {
    if (!selection_cached) cache_selection();
    return selection_cached ? Int32(selection_list.size()) : 0;
}

// The walk continues from the cursor after each element, so a functor must not move this drawing's
// cursor while it runs.
bool Archi_drawing::for_each(Archi_element_functor& functor) {
    if (!first()) return false;
    do {
        Archi_element* element = current_element();
        // An element the functor keeps is not deleted here; ownership has passed to it.
        if (element != nullptr && !functor.take(element, 0)) delete element;
    } while (next());
    return true;
}

void Archi_drawing::clear_host_selection() {
    host_element_select(nullptr, 0, false);
}

bool Archi_drawing::go_to_guid(const API_Guid& guid, UInt32 type_code) {
    const UInt32 type = resolve_type(type_code);
    // Stricter than element_by_guid, which lets a type of 0 through to the host.
    if (type == 0) return false;
    API_Element record{};
    record.header.type_code = type;
    record.header.guid = guid;
    return go_to_record(record);
}

double Archi_drawing::drawing_scale() {
    double scale = 0.0;
    if (ask_database(api_database::get_drawing_scale, &scale) != NoError) return 0.0;
    return scale;
}

bool Archi_drawing::set_drawing_scale(double scale) {
    return ask_database(api_database::change_drawing_scale, &scale) == NoError;
}

bool Archi_drawing::get_memo(const API_Elem_Head& header, API_ElementMemo& memo, UInt32 part_mask) {
    // Overwrites the memo without disposing it, so the caller must have released any earlier
    // contents.
    memo = API_ElementMemo{};
    // Tested before the identity, so a new record without a memo succeeds even though it has no
    // index yet.
    if (!header.has_memo) return true;
    if (header.type_code == 0 || header.index == 0) return false;
    return host_element_get_memo(&header.guid, &memo, part_mask) == NoError;
}

// The host needs the parameters opened for an owner, read, and closed again, in that order. Close
// runs even when the read fails, so the session is not left open; when opening fails there is
// nothing to close.
bool Archi_drawing::get_element_parameters(const API_Elem_Head& header, API_GetParams& out) {
    out = API_GetParams{};
    API_ParamOwner owner{};
    owner.type_code = header.type_code;
    owner.index = header.index;
    if (host_utility_request(api_utility::open_parameters, &owner, nullptr, nullptr) != NoError) return false;
    const bool read = host_utility_request(api_utility::get_parameters, &out, nullptr, nullptr) == NoError;
    host_utility_request(api_utility::close_parameters, nullptr, nullptr, nullptr);
    return read;
}

bool Archi_drawing::delete_element(const API_Elem_Head& header) {
    return delete_elements({header});
}

bool Archi_drawing::delete_elements(const std::vector<API_Elem_Head>& headers) {
    GSHandle handle = handle_of(headers.data(), headers.size());
    if (handle == nullptr) return false;
    const bool deleted = host_element_delete(handle, Int32(headers.size())) == NoError;
    // The handle is ours whether or not the host deleted the elements, so it is killed in both
    // cases.
    BMKillHandle(&handle);
    return deleted;
}

bool Archi_drawing::release_elements(const Archi_select& set) {
    guid_paged_array guids;
    // The host is not asked at all when the set yields no GUID.
    return collect_guids(set, guids) && host_teamwork_release_elements(&guids) == NoError;
}

bool Archi_drawing::reserve_elements(const Archi_select& set, guid_member_table& conflicts) {
    guid_paged_array guids;
    return collect_guids(set, guids) && host_teamwork_reserve_elements(&guids, &conflicts) == NoError;
}

bool Archi_drawing::change_defaults(API_Element& record, API_ElementMemo* memo) {
    const API_Element full = api_full_element_mask();
    return host_element_change_defaults(&record, memo, &full) == NoError;
}

Archi_path* Archi_drawing::find_view_cut_plane() {
    // Only the switch to the floor plan is undone: the questions before it change nothing.
    database_switch current(database_switch::changed);
    API_DatabaseInfo window{};
    if (!current.is_remembered() || !get_current_window(window)) return nullptr;
    // The kind of window decides which markers to look for: section markers for a section,
    // elevation markers for an elevation. Any other window gives 0 and ends the search.
    const UInt32 marker_type = window.type_code == API_SectionDatabase     ? UInt32(api_cut_plane_element)
                               : window.type_code == API_ElevationDatabase ? UInt32(api_elevation_element)
                                                                           : 0;
    if (marker_type == 0) return nullptr;
    // The markers are listed from the floor plan, so the switch must come before the GUID list and
    // the element reads.
    current.change_to(API_FloorPlanDatabase, API_DatabaseUnId{});
    guid_paged_array guids;
    host_element_get_guid_list(marker_type, &guids);
    Archi_path* path = nullptr;
    for (const API_Guid& guid : guids) {
        const auto element = auto_element_hold(element_by_guid(guid, marker_type));
        auto* marker = dynamic_cast<view_marker*>(element.get());
        // Of all markers of this type, the wanted one is the marker whose view database is the one
        // shown in the front window.
        if (marker == nullptr || !same_database_id(marker->view_database_id(), database_unid(window)))
            continue;
        path = marker->new_marker_path();
        // The path is turned round when the marker's flag is not set, so its direction depends on
        // that flag.
        if (path != nullptr && !marker->marker_flag()) path->reverse();
        // The first matching marker decides, even when it has no path to give.
        break;
    }
    return path;
}

bool Archi_drawing::get_current_database(API_DatabaseInfo& out) {
    out = API_DatabaseInfo{};
    return ask_database(api_database::get_current_database, &out) == NoError;
}

bool Archi_drawing::get_current_window(API_DatabaseInfo& out) {
    out = API_DatabaseInfo{};
    return ask_database(api_database::get_front_window, &out) == NoError;
}

bool Archi_drawing::change_database(const API_DatabaseInfo& record) {
    // The request takes a pointer to non-const data, so it gets a copy and the caller's record
    // stays untouched.
    API_DatabaseInfo copy = record;
    return ask_database(api_database::change_database, &copy) == NoError;
}

bool Archi_drawing::change_database_to(Int32 type_code, const API_DatabaseUnId& id) {
    // Only type and id name the database; the other fields go to the host as zero.
    API_DatabaseInfo record{};
    record.type_code = type_code;
    set_database_unid(record, id);
    return change_database(record);
}

bool Archi_drawing::switch_to_database(const API_DatabaseInfo& record) {
    API_DatabaseInfo copy = record;
    return ask_automation(api_automation::change_window, &copy) == NoError;
}

bool Archi_drawing::switch_to_database_of(Int32 type_code, const API_DatabaseUnId& id) {
    API_DatabaseInfo record{};
    record.type_code = type_code;
    set_database_unid(record, id);
    return switch_to_database(record);
}

bool Archi_drawing::get_layout_databases(std::vector<API_DatabaseUnId>& ids) {
    return id_list(api_database::get_layout_databases, ids);
}
bool Archi_drawing::get_master_databases(std::vector<API_DatabaseUnId>& ids) {
    return id_list(api_database::get_master_databases, ids);
}

void Archi_drawing::rebuild() {
    API_RebuildPars parameters{1};
    ask_automation(api_automation::rebuild_window, &parameters);
}

void Archi_drawing::rebuild_database() {
    ask_database(api_database::rebuild_database);
}

void Archi_drawing::touch_project() {
    constexpr UInt32 line_type_attribute = 3;
    Archi_specification* attributes = environment() != nullptr ? environment()->specification() : nullptr;
    if (attributes == nullptr || !attributes->restrict_to_type(line_type_attribute)) return;
    // The attribute object is owned here and deleted after it has been stored.
    std::unique_ptr<Archi_attribute> line_type(attributes->current_attribute());
    if (line_type) line_type->store(*attributes);
}

Archi_rect Archi_drawing::zoom_box() {
    API_Box box{};
    if (ask_database(api_database::get_zoom, &box) != NoError) return Archi_rect();
    // The host's box is flat, so both corners get z 0.
    return Archi_rect(Archi_point(box.x_min, box.y_min, 0.0), Archi_point(box.x_max, box.y_max, 0.0));
}

bool Archi_drawing::set_zoom_box(const Archi_rect& rect) {
    // The values are placed by position and must follow the field order of API_Box: both minimums
    // first, then both maximums.
    API_Box box{rect.get_min(Archi_axis::x), rect.get_min(Archi_axis::y), rect.get_max(Archi_axis::x),
                rect.get_max(Archi_axis::y)};
    return ask_database(api_database::set_zoom, &box) == NoError;
}

bool Archi_drawing::reset_zoom() {
    // The same request as in set_zoom_box, but without a box.
    return ask_database(api_database::set_zoom) == NoError;
}

bool Archi_drawing::request_doom() {
    return ask_automation(api_automation::doom) == NoError;
}

} // namespace Archi_frame
