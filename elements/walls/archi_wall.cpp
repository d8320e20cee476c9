#include "elements/walls/archi_wall.h"

#include <cstring>

namespace Archi_frame {

Archi_wall::Archi_wall() : Archi_gable_kind(type, tool_defaults) {}
Archi_wall::Archi_wall(UInt32 type_code) : Archi_gable_kind(type_code) {}
Archi_wall::Archi_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
Archi_wall::Archi_wall(const Archi_wall& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_wall::~Archi_wall() = default;

Archi_element* Archi_wall::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    if (record.header.type_code != type) return nullptr;
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    switch (part.geometry_kind) {
    case api_straight_wall:
        return new Archi_wall(record, database, selection);
    case api_trapezoid_wall:
        return new Archi_trapezoid_wall(record, database, selection);
    case api_polygon_wall:
        return new Archi_polygon_wall(record, database, selection);
    }
    return nullptr;
}

Archi_wall* Archi_wall::cast(Archi_element* element) {
    return dynamic_cast<Archi_wall*>(element);
}

Archi_trapezoid_wall::Archi_trapezoid_wall() : Archi_wall(type) {}
Archi_trapezoid_wall::Archi_trapezoid_wall(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection)
    : Archi_wall(record, database, selection) {}
Archi_trapezoid_wall::Archi_trapezoid_wall(const Archi_trapezoid_wall& other)
    : Archi_memo(), Archi_wall(other) {}
Archi_trapezoid_wall::~Archi_trapezoid_wall() = default;

Archi_polygon_wall::Archi_polygon_wall() : Archi_wall(type) {}
Archi_polygon_wall::Archi_polygon_wall(const API_Element& record, Archi_drawing* database,
                                       const API_Neig* selection)
    : Archi_wall(record, database, selection) {}
Archi_polygon_wall::Archi_polygon_wall(const Archi_polygon_wall& other)
    : Archi_memo(), Archi_wall(other), Archi_polygon_memo() {}
Archi_polygon_wall::~Archi_polygon_wall() = default;

bool Archi_polygon_wall::load_memo() {
    return memo_pattern::load(*this, *this, is_valid() && has_polygon());
}

bool Archi_polygon_wall::init_memo() {
    return memo_pattern::init(*this, *this, is_valid() && has_polygon());
}

bool Archi_polygon_wall::reload_memo() {
    return memo_pattern::reload(*this, *this, [this](const API_ElementMemo& memo) {
        return read_gables(memo) && read_polygon(part.polygon, memo);
    });
}

bool Archi_polygon_wall::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        return write_gables(out) && write_polygon(part.polygon, out, false, false);
    });
}

} // namespace Archi_frame
