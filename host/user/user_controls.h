// The host's user controls on the add-on's dialog items: the attribute controls that the interface
// request 'SUCC' sets up, and the material picker, which the scripted user opens and reads.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"
#include "platform/uc/uc.h"

namespace host {

class user_controls {
public:
    // The set-up record of 'SUCC' (`record`); APIERR_GENERAL for a null record.
    GSErrCode set_up(const void* record);
    // The control kind last set up on the item; -1 when none was.
    Int64 control_kind(Int16 dialog_id, Int16 item) const;
    // Every set-up, in order.
    const std::vector<API_UserControlSetup>& setups() const { return setups_; }
    void reset() { setups_.clear(); }

private:
    std::vector<API_UserControlSetup> setups_;
};

user_controls& controls();

// The interface request 'SUCC' as the host's selector table takes it.
GSErrCode set_up_user_control(void* record, void* unused1, void* unused2);

// One entry of a picker's material list.
struct picker_material {
    std::string name;
    std::string fill;
    std::string texture;
    UInt8 red = 0, green = 0, blue = 0;
    UInt32 flags = 0;
    UInt16 index = 0;
};

// The entries of a material list; false (entries so far kept) for a list shorter than its header or
// than the entries it counts.
bool read_material_list(const std::vector<char>& list, std::vector<picker_material>& materials);
// The scripted user opens the item's material picker and reads the list; false when the picker does
// not open or its list is malformed.
bool open_material_picker(Int16 dialog_id, Int16 item, std::vector<picker_material>& materials);

} // namespace host
