// The user placing an element with an add-on's tool: the host makes an object of the tool's library
// part in the current database, with the drawn outline in the part's outline parameters, and tells
// the add-on of the new element (notification 1).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

namespace host {

// The tool registered with the variation; false, with the reason in `error`, when there is none, its
// part is not in the library or there is no current database. The new element's GUID in `placed`.
bool place_with_tool(UInt32 variation, const std::vector<std::pair<double, double>>& outline,
                     GS::Guid& placed, std::string& error);

} // namespace host
