/*
 * Gives the group, hotspot and camera wrappers their construction, loading and storing. Storing a
 * group first checks that there is something to send, then memo_pattern::store_memo settles on a
 * memo, which goes to the host side through store_part or create_part. The group's memo calls use
 * the same memo_pattern helpers as dimensions and labels, but the Archi_group_memo callbacks
 * behind them move no data. Hotspots and cameras add little beyond constructors.
 */
#include "elements/groups/archi_group.h"

#include "geometry/point.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {

Archi_group_type::Archi_group_type() : Archi_kind_element(type) {}
Archi_group_type::Archi_group_type(const API_Element& record, Archi_drawing* database,
                                   const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
// Archi_memo is a virtual base, so this most derived class has to build it. Left out of the list,
// it would be default-built instead of copied from the other group.
Archi_group_type::Archi_group_type(const Archi_group_type& other)
    : Archi_memo(other), Archi_kind_element(other), Archi_group_memo(other) {}
Archi_group_type::~Archi_group_type() = default;

Archi_element* Archi_group_type::new_from_record(const API_Element& record, Archi_drawing* database,
                                                 const API_Neig* selection) {
    return new Archi_group_type(record, database, selection);
}

// An index of 0 ends the call only when the caller brings no memo; with a memo the group goes on
// to store_part.
bool Archi_group_type::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr || (memo == nullptr && get_index() == 0)) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_group_type::create(Archi_drawing* database) {
    if (get_index() == 0) return false;
    // send has to outlive create_part, which is given the memo it holds.
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_group_type::load() {
    return load_part();
}

bool Archi_group_type::load_memo() {
    return memo_pattern::load(*this, *this, has_data());
}

bool Archi_group_type::init_memo() {
    return memo_pattern::init(*this, *this, has_data());
}

// The callback answers false for whatever memo it is handed, so it never reports group data as
// read.
bool Archi_group_type::reload_memo() {
    return memo_pattern::reload(*this, *this,
                                [this](const API_ElementMemo& memo) { return read_memo(memo); });
}

// write_group_memo answers true and leaves the memo as it was: having nothing to write counts as
// success, not as failure.
bool Archi_group_type::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) { return write_group_memo(out); });
}

Archi_hotspot::Archi_hotspot() : Archi_frame_kind(type, tool_defaults) {}
Archi_hotspot::Archi_hotspot(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_hotspot::Archi_hotspot(const Archi_hotspot& other) = default;
Archi_hotspot::~Archi_hotspot() = default;

Archi_element* Archi_hotspot::new_from_record(const API_Element& record, Archi_drawing* database,
                                              const API_Neig* selection) {
    return new Archi_hotspot(record, database, selection);
}

// The record holds only x and y, so a hotspot at x 3 and y 4 gives (3, 4, 0).
bool Archi_hotspot::centre(Archi_point& out) {
    out = Archi_point(part.x, part.y, 0.0);
    return true;
}

// Goes through replace_pen, so that both calls change the pen in one place.
void Archi_hotspot::set_pen(const Archi_pen& pen) {
    replace_pen(pen);
}

Archi_camera::Archi_camera() : Archi_frame_kind(type) {}
Archi_camera::Archi_camera(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_camera::Archi_camera(const Archi_camera& other) = default;
Archi_camera::~Archi_camera() = default;

Archi_element* Archi_camera::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_camera(record, database, selection);
}

} // namespace Archi_frame
