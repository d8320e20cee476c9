// Zones (type 17): placed from a zone stamp, with an outline polygon with holes. One loaded flag covers
// the outline, the parameters and the gables.
#pragma once

#include <string>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/opening_zone_kinds.h"

#include "database/library/archi_lib_part.h"

#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {

class Archi_pen;
class Archi_zone_cat;

class Archi_zone final : public Archi_lib_part, public Archi_polygon_memo {
public:
    static constexpr UInt32 type = api_zone_element;

    // A new zone of the part; only the record's library index is set.
    explicit Archi_zone(const API_LibPart& library_part);
    // Outline, parameters and gables are read from the host on first use.
    Archi_zone(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The same host element, its outline, parameters and gables; keeps the loaded flag.
    Archi_zone(const Archi_zone& other);
    ~Archi_zone() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // A new, unstored zone over the tool defaults; it can be stored once it has an outline.
    static Archi_lib_part* new_from_library_part(const API_LibPart& library_part, UInt32 variation);
    static Archi_zone* cast(Archi_element* element);

    // Store (create) with refresh: the store, the host's index when still new, the placed parameters
    // and the store again.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    // The memo's loaded flag stays.
    bool load() override;
    bool store_refreshed(const API_Element* change_record, API_ElementMemo* memo, bool refresh);
    bool create_refreshed(Archi_drawing* database, bool refresh);
    // Without a memo from the caller the zone's own (else the stored one); false when none can be had.
    bool store_record(const API_Element* change_record, API_ElementMemo* memo);
    bool create_record(Archi_drawing* database);

    // A copy of the outline; true also without one.
    bool collect_polygons(Archi_poly_collection& collection) override;
    // Extents and centre of the outline's bounding rectangle; false without an outline.
    bool length(double& out) override;
    bool width(double& out) override;
    bool centre(Archi_point& out) override;
    std::string record_text() override;
    void set_record_text(const std::string& text) override;

    bool uses_zone_category(const Archi_attribute& attribute) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void replace_zone_category(const Archi_attribute& attribute) override;
    void replace_pen(const Archi_attribute& attribute) override;

    Int32* library_index_field() override { return &part.library_index; }

    // Slots 54, 55; each marks the zone modified.
    virtual void set_pen(const Archi_pen& pen);
    virtual void set_zone_category(const Archi_zone_cat& category);

    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // The outline (no vertex ids or z values), the parameters and the gables.
    bool write_memo(API_ElementMemo& memo) override;

    const API_ZoneType& kind_part() const { return part; }

private:
    bool outline_box(Archi_rect& out);

    API_ZoneType part{};
};

} // namespace Archi_frame
