/*
 * Wraps the host's layer and layer combination records. Each wrapper keeps the base's header,
 * which the setters edit, beside a copy of the record's first bytes; storing widens that copy to a
 * full record and lets store_in lay the current header over it. Flag changes on a layer go through
 * one helper that stores at once, while a combination fetches its layer states from the host on
 * first use and keeps them.
 */
#include "database/attributes/archi_layer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

namespace Archi_frame {
namespace {

// The first bytes of a 968-byte record as one of the 304-byte own-part records, and back.
template <typename Part> Part part_of(const API_Attribute& record) {
    // Guards the copy below: a part larger than the record would be read past the record's end.
    static_assert(sizeof(Part) <= sizeof(API_Attribute));
    Part part;
    std::memcpy(&part, &record, sizeof part);
    return part;
}

template <typename Part> API_Attribute full_record(const Part& part) {
    // The zeroing matters because the part covers only the start: with 304 of 968 bytes copied,
    // the other 664 are stored as zeros.
    API_Attribute record{};
    std::memcpy(&record, &part, sizeof part);
    return record;
}

} // namespace

// --- Archi_layer ---

Archi_layer::Archi_layer() : Archi_attribute(api_layer_attribute) {
    layer_record.layer_value = 1;
}

Archi_layer::Archi_layer(const API_Attribute& record, Archi_specification* database)
    : Archi_attribute(record, database), layer_record(part_of<API_LayerRecord>(record)) {}

Archi_attribute* Archi_layer::creator(const API_Attribute& record, Archi_specification* database) {
    return new (std::nothrow) Archi_layer(record, database);
}

Archi_layer* Archi_layer::create(API_Attribute& record, Archi_specification& database) {
    // This zeroes the record's own part before asking the host, so values the caller put there are
    // lost.
    if (!create_in_host(record)) return nullptr;
    return new (std::nothrow) Archi_layer(record, &database);
}

bool Archi_layer::store(Archi_specification& database) {
    API_Attribute record = full_record(layer_record);
    return store_in(record, database);
}

Archi_attribute* Archi_layer::clone() const {
    return new (std::nothrow) Archi_layer(*this);
}

bool Archi_layer::change_flag(Archi_specification& database, Int16 bit, bool set) {
    const UInt16 old_flags = UInt16(flags());
    // With flags 3 (hidden and locked), clearing the hidden bit gives 2, so the lock survives.
    // Clearing it again gives 2 once more, and nothing is stored.
    const UInt16 new_flags = set ? UInt16(old_flags | UInt16(bit)) : UInt16(old_flags & ~UInt16(bit));
    if (new_flags == old_flags) return false;
    set_flags(new_flags);
    return store(database);
}

bool Archi_layer::show(Archi_specification& database) {
    return change_flag(database, api_layer_hidden, false);
}

bool Archi_layer::hide(Archi_specification& database) {
    return change_flag(database, api_layer_hidden, true);
}

bool Archi_layer::lock(Archi_specification& database) {
    return change_flag(database, api_layer_locked, true);
}

bool Archi_layer::unlock(Archi_specification& database) {
    return change_flag(database, api_layer_locked, false);
}

// --- Archi_layer_combo ---

Archi_layer_combo::Archi_layer_combo() : Archi_attribute(api_layer_comb_attribute) {}

Archi_layer_combo::Archi_layer_combo(const API_Attribute& record, Archi_specification* database)
    : Archi_attribute(record, database), combo_record(part_of<API_LayerCombRecord>(record)) {}

Archi_layer_combo::~Archi_layer_combo() = default;

Archi_attribute* Archi_layer_combo::creator(const API_Attribute& record, Archi_specification* database) {
    return new (std::nothrow) Archi_layer_combo(record, database);
}

bool Archi_layer_combo::store(Archi_specification& database) {
    API_Attribute record = full_record(combo_record);
    return store_in(record, database);
}

Archi_attribute* Archi_layer_combo::clone() const {
    return new (std::nothrow) Archi_layer_combo(*this);
}

bool Archi_layer_combo::load_states() {
    // The flag is tested rather than the list's size, so a combination with no states is not read
    // again.
    if (memo_loaded) return true;
    layer_states.clear();
    // Its handles are freed whatever happens while the entries are copied.
    API_OwnedAttributeMemo memo;
    const bool delivered =
        host_attribute_get_memo(api_layer_comb_attribute, get_index(), &memo.record) == NoError &&
        memo.record.layer_states != nullptr;
    if (!delivered) throw Archi_exception("", "Error retrieving layer combination memo data.");
    // The count comes from the record read earlier; the handle may hold fewer entries by now, and no
    // entry past its end is read.
    const GSSize held = BMGetHandleSize(memo.record.layer_states) / GSSize(sizeof(API_LayerStateEntry));
    // A negative count becomes 0. With a count of 5 and a 24-byte handle of 8-byte entries, held
    // is 3 and three states are read.
    const GSSize count = std::min<GSSize>(std::max<GSSize>(layer_count(), 0), held);
    std::vector<Archi_layer_state> states;
    states.reserve(std::size_t(count));
    for (GSSize i = 0; i < count; ++i) {
        API_LayerStateEntry entry;
        std::memcpy(&entry, *memo.record.layer_states + i * GSSize(sizeof entry), sizeof entry);
        states.emplace_back(entry);
    }
    // The finished list is put in place before the flag is set, so a failure while copying leaves
    // the combination unread and the next call starts over.
    layer_states = std::move(states);
    memo_loaded = true;
    return true;
}

Archi_layer_state& Archi_layer_combo::layer(Int32 i) {
    load_states();
    // Checked against the states really read, which can be fewer than layer_count, and so only
    // after load_states.
    if (i < 0 || i >= Int32(layer_states.size())) throw Archi_except_badindex("Archi_layer_combo::layer");
    return layer_states[std::size_t(i)];
}

} // namespace Archi_frame
