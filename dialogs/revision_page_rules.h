// Small rules the revision pages, the main revision dialog and the palette share.
#pragma once

#include <string>
#include <string_view>

#include "platform/gsroot/gs_types.h"

class folioset;
class layout_record;
class revision_record;

namespace revision_pages {

// A teamwork project whose user is not connected: nothing may be edited.
bool teamwork_offline();
// GUID texts compared without regard to letter case.
bool same_guid(std::string_view a, std::string_view b);
// The register's layout at the index; null outside its list.
layout_record* layout_at(folioset& reg, Int32 index);
// The layout holds a link to the revision that is not removed.
bool linked_to(const layout_record& layout, const revision_record& revision);
// Stores the register; a failure is shown in an error alert headed `heading`, kind -1.
bool save_register(const std::string& heading);
// Whether the register is stored with the project: only once it is initialised, with a transmittal
// form view recorded. Version-3 data (or a project saved in the older format) bring none.
bool register_initialised();
// Tells the user that the register is not initialised and what to choose (an information alert).
void tell_not_initialised();
// register_initialised(), the user told when it is not: nothing may change a register that would
// not be stored.
bool may_change_register();

} // namespace revision_pages
