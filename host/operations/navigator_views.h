// Handlers of the navigator selectors over the project's view map.
#pragma once

#include "host/operations/requests.h"

namespace host {

// 'GNIT' for a view: the view item with the GUID (p1, API_Guid) into p2 (API_NavigatorItem), with its
// database and story; APIERR_GENERAL when the map has no such view.
GSErrCode view_navigator_item(void* guid, void* item);
// 'GNVI': the settings of the view that the item (p1, API_NavigatorItem) names into p2
// (API_NavigatorView), its own layer states in a new handle that the caller frees; APIERR_GENERAL for a
// null record, a view the map does not hold or one whose settings are refused, ErrMemoryFull when no
// handle can be had.
GSErrCode navigator_view(void* item, void* view, void*);

} // namespace host
