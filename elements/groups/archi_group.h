// Groups (type 28), hotspots (type 24) and cameras (type 26): wrappers that do little more than carry
// their host record. A group's memo holds nothing of its own; the group as a set of members is the
// element-group holder's business (database/elements/element_group.h), not this class's.
#pragma once

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "database/elements/archi_memo.h"

#include "elements/archi_frame_kind.h"

namespace Archi_frame {

class Archi_pen;

// The memo of a group: no data; it never loads anything and writes nothing.
class Archi_group_memo : public virtual Archi_memo {
public:
    bool has_data() const { return false; }
    bool read_memo(const API_ElementMemo&) { return false; }
    bool write_group_memo(API_ElementMemo&) { return true; }

protected:
    Archi_group_memo() = default;
    Archi_group_memo(const Archi_group_memo&) = default;
    ~Archi_group_memo() override = default;
};

class Archi_group_type final : public Archi_kind_element<API_GroupType>, public Archi_group_memo {
public:
    static constexpr UInt32 type = api_group_element;

    // A new element; the record stays zeroed (there are no tool defaults for groups).
    Archi_group_type();
    Archi_group_type(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_group_type(const Archi_group_type& other);
    ~Archi_group_type() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);

    // The group's memo never loads, so both write the stored group with its own host memo (or the
    // caller's); a group that is not stored has none, and both answer false without asking the host.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    bool load() override;

    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    bool write_memo(API_ElementMemo& memo) override;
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

    // The location with z = 0; always true.
    bool centre(Archi_point& out) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    // Both mark the hotspot modified.
    void replace_pen(const Archi_attribute& attribute) override;
    virtual void set_pen(const Archi_pen& pen);
};

class Archi_camera final : public Archi_frame_kind<API_CameraType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_camera_element;

    // A new element; the record stays zeroed (there are no tool defaults for cameras).
    Archi_camera();
    Archi_camera(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_camera(const Archi_camera& other);
    ~Archi_camera() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
