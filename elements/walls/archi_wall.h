// Walls (type 1) in their three geometry kinds: straight (Archi_wall), trapezoid and polygon walls,
// which the creator chooses by the record's geometry kind. The frames: records, gables, and a polygon
// wall's outline in the polygon memo beside them.
#pragma once

#include "elements/polygons/archi_polygon_memo.h"
#include "elements/walls/archi_gable_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_wall : public Archi_gable_kind<API_WallType, true> {
public:
    static constexpr UInt32 type = api_wall_element;

    // A new straight wall with the tool defaults.
    Archi_wall();
    Archi_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_wall(const Archi_wall& other);
    ~Archi_wall() override;

    // By the record's geometry kind a straight, trapezoid or polygon wall; null for another kind or
    // another element type.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // Null for an element that is no wall.
    static Archi_wall* cast(Archi_element* element);

protected:
    // A wall of that type: no tool defaults, the part left zeroed for the caller.
    explicit Archi_wall(UInt32 type_code);
};

class Archi_trapezoid_wall final : public Archi_wall {
public:
    // A new wall; the part stays zeroed.
    Archi_trapezoid_wall();
    Archi_trapezoid_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_trapezoid_wall(const Archi_trapezoid_wall& other);
    ~Archi_trapezoid_wall() override;
};

// One loaded flag covers the gables and the outline.
class Archi_polygon_wall final : public Archi_wall, public Archi_polygon_memo {
public:
    // A new wall; the part stays zeroed, no outline.
    Archi_polygon_wall();
    Archi_polygon_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; gables and outline are read from the host again.
    Archi_polygon_wall(const Archi_polygon_wall& other);
    ~Archi_polygon_wall() override;

    // A new wall is loaded once its outline has points; a stored one reads gables and outline
    // together, loaded when both were read.
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The gables, then the outline without vertex ids or z values.
    bool write_memo(API_ElementMemo& memo) override;
};

} // namespace Archi_frame
