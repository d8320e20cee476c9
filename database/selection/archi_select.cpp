/*
 * Collects picks in order and turns the set into one temporary handle of records when it selects
 * or deletes in the host. Those whole-set calls skip picks without an element. Whether an element
 * is deleted is decided when its pick is disposed of, from the set's ownership flag and the pick's
 * borrowed state at that moment, not when it was added. Marks change nothing in the host; they
 * only choose which picks keep_where retains.
 */
#include "database/selection/archi_select.h"

#include <cstring>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

#include "database/elements/archi_element.h"

namespace Archi_frame {
namespace {

// One host call with the records in one handle; false when the handle cannot be had.
template <typename Record>
bool with_handle(const std::vector<Record>& records, GSErrCode (*call)(char**, Int32, bool), bool flag) {
    GSHandle handle = BMAllocateHandle(GSSize(records.size() * sizeof(Record)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return false;
    if (!records.empty()) std::memcpy(*handle, records.data(), records.size() * sizeof(Record));
    // The answer is kept in a variable so that the handle is freed whether the host accepts or
    // refuses. An empty set still makes the call, with a count of 0.
    const bool done = call(handle, Int32(records.size()), flag) == NoError;
    BMKillHandle(&handle);
    return done;
}

// Gives the delete call the three-parameter shape with_handle expects; the flag has no use here.
GSErrCode delete_call(char** headers, Int32 count, bool) {
    return host_element_delete(headers, count);
}

} // namespace

Archi_pick::Archi_pick(Archi_element* element) : element_(element) {}

Archi_pick::Archi_pick(const Archi_pick& other)
    : element_(other.element_), marked(other.marked), borrowed(true) {}

Archi_pick* Archi_pick::set_element(Archi_element* element) {
    element_ = element;
    return this;
}

bool Archi_pick::select() {
    return select_in_host(true);
}
bool Archi_pick::deselect() {
    return select_in_host(false);
}

bool Archi_pick::select_in_host(bool select) {
    if (element_ == nullptr) return false;
    return with_handle(std::vector<API_Neig>{element_->get_pick_record()}, &host_element_select, select);
}

Archi_select::Archi_select(Archi_drawing* database, Int32 capacity) : database_(database) {
    if (capacity > 0) picks.reserve(std::size_t(capacity));
}

Archi_select::~Archi_select() {
    // Inside a destructor the virtual call runs this class's clear, not an override in a derived
    // class.
    clear(false);
}

void Archi_select::dispose(std::unique_ptr<Archi_pick>& pick) {
    // The element goes first, because the pick holds the pointer to it.
    if (owns_elements_ && pick && !pick->is_borrowed()) delete pick->element();
    pick.reset();
}

void Archi_select::clear(bool clear_host) {
    if (clear_host) host_element_select(nullptr, 0, false);
    for (auto& pick : picks)
        dispose(pick);
    picks.clear();
}

// The host's answer to the selection is dropped here; add_pick returns it. A null element is
// accepted and gives a pick that host calls pass over.
bool Archi_select::add_element(Archi_element* element, bool select) {
    add_pick(new Archi_pick(element), select);
    return true;
}

bool Archi_select::add_pick(Archi_pick* pick, bool select) {
    if (pick == nullptr) return false;
    if (picks.capacity() == 0) picks.reserve(picks.size() + 20);
    picks.emplace_back(pick);
    return select ? pick->select() : false;
}

bool Archi_select::remove_element(const Archi_element& element, bool deselect) {
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const Archi_element* held = picks[i]->element();
        // Compares index and type rather than addresses, so another wrapper of the same element
        // matches too.
        if (held != nullptr && held->get_index() == element.get_index() &&
            held->get_type() == element.get_type())
            return remove_at(Int32(i), deselect);
    }
    return false;
}

bool Archi_select::remove_at(Int32 position, bool deselect) {
    if (position < 0 || std::size_t(position) >= picks.size()) return false;
    // Deselecting needs the pick, so it precedes the erase; a refusal does not stop the removal.
    const bool answer = deselect ? picks[std::size_t(position)]->deselect() : true;
    picks.erase(picks.begin() + position);
    return answer;
}

Int32 Archi_select::count() const {
    return Int32(picks.size());
}

bool Archi_select::select_all_in_host() {
    return select_in_host(true);
}
bool Archi_select::deselect_all_in_host() {
    return select_in_host(false);
}
void Archi_select::disown_elements() {
    owns_elements_ = false;
}
void Archi_select::own_elements() {
    owns_elements_ = true;
}

Archi_pick* Archi_select::pick_at(Int32 position) const {
    if (position < 0 || std::size_t(position) >= picks.size())
        throw Archi_except_badindex("Archi_select::pick_at");
    return picks[std::size_t(position)].get();
}

Archi_select& Archi_select::take_over(Archi_select& other) {
    // Without this test a set would disown its own elements and grow its vector while looping over
    // it.
    if (&other == this) return *this;
    // The other set keeps its picks, so both sets now point to the same elements; the new picks
    // start unmarked.
    other.disown_elements();
    for (const auto& pick : other.picks)
        add_element(pick->element(), false);
    return *this;
}

bool Archi_select::select_in_host(bool select) {
    std::vector<API_Neig> records;
    for (const auto& pick : picks)
        if (const Archi_element* element = pick->element()) records.push_back(element->get_pick_record());
    return with_handle(records, &host_element_select, select);
}

bool Archi_select::delete_elements_in_host() {
    std::vector<API_Elem_Head> headers;
    for (const auto& pick : picks)
        if (const Archi_element* element = pick->element()) {
            API_Elem_Head head{};
            head.type_code = element->get_type();
            head.index = element->get_index();
            headers.push_back(head);
        }
    const bool deleted = with_handle(headers, &delete_call, false);
    // The headers are built from the elements, so clearing comes last. It happens even when the
    // host refuses.
    clear(false);
    return deleted;
}

void Archi_select::set_marks(bool mark) {
    for (auto& pick : picks)
        pick->set_mark(mark);
}

// Order is preserved: with marks true, false, true, keep_where(true) leaves the first and third
// picks and disposes of the second.
void Archi_select::keep_where(bool marked) {
    std::vector<std::unique_ptr<Archi_pick>> kept;
    for (auto& pick : picks) {
        if (pick->is_marked() == marked)
            kept.push_back(std::move(pick));
        else
            dispose(pick);
    }
    picks = std::move(kept);
}

void Archi_select::drop_marked() {
    keep_where(false);
}
void Archi_select::keep_marked() {
    keep_where(true);
}

} // namespace Archi_frame
