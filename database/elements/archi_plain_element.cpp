/*
 * Wraps an element by keeping its whole host record next to the header held by the base class.
 * Storing and creating pass that record to the base, together with a memo read from the host when
 * the element has one. Loading refreshes both copies of the header, and record() brings the kept
 * one up to date before handing it out.
 */
#include "database/elements/archi_plain_element.h"

#include <optional>

#include "host_calls/element_memo.h"

namespace Archi_frame {
namespace {

// The stored memo of an element that has one, held by `memo` (left empty for one that has none, or is
// not stored); false when it cannot be read.
bool stored_memo(Archi_element& element, const API_Elem_Head& header,
                 std::optional<host_calls::element_memo>& memo) {
    // True here means there is nothing to fetch, so callers must test the optional before using
    // it.
    if (!header.has_memo || header.index == 0) return true;
    API_ElementMemo read{};
    if (!element.get_memo(read)) return false;
    memo.emplace(read);
    return true;
}

} // namespace

Archi_plain_element::Archi_plain_element(UInt32 type_code) : Archi_element(type_code) {
    get_default_record(record_, type_code);
}

Archi_plain_element::Archi_plain_element(const API_Element& record, Archi_drawing* database,
                                         const API_Neig* selection)
    : Archi_element(record.header, database, selection), record_(record) {}

Archi_element* Archi_plain_element::creator(const API_Element& record, Archi_drawing* database,
                                            const API_Neig* selection) {
    return new Archi_plain_element(record, database, selection);
}

bool Archi_plain_element::store(const API_Element* change_record, API_ElementMemo* memo) {
    std::optional<host_calls::element_memo> own;
    if (memo == nullptr && !stored_memo(*this, header, own)) return false;
    // A memo given by the caller wins, and none is then read. Otherwise `own` holds the one read
    // until the base call has returned; if it is empty, null is passed.
    return Archi_element::store(record_, change_record, own ? own->get() : memo);
}

bool Archi_plain_element::create(Archi_drawing* database) {
    std::optional<host_calls::element_memo> own;
    if (!stored_memo(*this, header, own)) return false;
    return Archi_element::create(record_, own ? own->get() : nullptr, database);
}

bool Archi_plain_element::load() {
    // Read into a local first, so a refused read leaves the record and header as they were.
    API_Element read{};
    if (!get_record(read)) return false;
    record_ = read;
    header = read.header;
    return true;
}

const API_Element& Archi_plain_element::record() {
    record_.header = header;
    return record_;
}

} // namespace Archi_frame
