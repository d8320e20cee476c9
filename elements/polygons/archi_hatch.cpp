#include "elements/polygons/archi_hatch.h"

#include "elements/groups/archi_elem_cutter.h"
#include "elements/memo_pattern.h"

namespace Archi_frame {

Archi_hatch::Archi_hatch() : Archi_kind_element(type, tool_defaults) {}
Archi_hatch::Archi_hatch(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
Archi_hatch::Archi_hatch(const Archi_hatch& other)
    : Archi_memo(other), Archi_kind_element(other), Archi_polygon_memo(other) {}
Archi_hatch::~Archi_hatch() = default;

Archi_element* Archi_hatch::new_from_record(const API_Element& record, Archi_drawing* database,
                                            const API_Neig* selection) {
    return new Archi_hatch(record, database, selection);
}

Archi_hatch* Archi_hatch::cast(Archi_element* element) {
    return dynamic_cast<Archi_hatch*>(element);
}

bool Archi_hatch::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_hatch::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_hatch::load() {
    if (!load_part()) return false;
    loaded = false;
    return true;
}

bool Archi_hatch::load_memo() {
    return memo_pattern::load(*this, *this, has_polygon());
}

bool Archi_hatch::init_memo() {
    return memo_pattern::init(*this, *this, has_polygon());
}

bool Archi_hatch::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_polygon(part.polygon, memo); });
}

bool Archi_hatch::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(
        *this, memo, [this](API_ElementMemo& out) { return write_polygon(part.polygon, out, false, false); });
}

Archi_elem_cutter* Archi_hatch::new_cutter() {
    return new Archi_hatch_cutter;
}

} // namespace Archi_frame
