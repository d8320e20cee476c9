// Groups (type 28), hotspots (type 24) and cameras (type 26): the frames. A group's memo holds nothing
// of its own; until its mixin is written its store and create hand on the caller's memo or else the
// stored one. Hotspots and cameras have no memo.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_group_type final : public Archi_frame_kind<API_GroupType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_group_element;

    // A new element; the part stays zeroed.
    Archi_group_type();
    Archi_group_type(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_group_type(const Archi_group_type& other);
    ~Archi_group_type() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_hotspot final : public Archi_frame_kind<API_HotspotType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_hotspot_element;

    // A new element with the tool defaults.
    Archi_hotspot();
    Archi_hotspot(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_hotspot(const Archi_hotspot& other);
    ~Archi_hotspot() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_camera final : public Archi_frame_kind<API_CameraType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_camera_element;

    // A new element; the part stays zeroed.
    Archi_camera();
    Archi_camera(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_camera(const Archi_camera& other);
    ~Archi_camera() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
