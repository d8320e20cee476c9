// Handlers of the input selectors; each answers NoError, or APIERR_CANCEL when the user cancels.
#pragma once

#include "host/operations/requests.h"

namespace host {

GSErrCode point_input(void* record, void*, void*);
GSErrCode line_input(void* record, void*, void*);
GSErrCode arc_input(void* record, void*, void*);
GSErrCode polygon_input(void* record, void*, void*);

} // namespace host
