// Handlers of the project selectors, one per selector; each answers NoError or APIERR_GENERAL.
#pragma once

#include "host/operations/requests.h"

namespace host {

GSErrCode project_info(void* record, void*, void*);
GSErrCode sharing_info(void* record, void*, void*);
GSErrCode suspend_groups_state(void* out, void*, void*);
GSErrCode get_view_options(void* options, void* attribute, void*);
GSErrCode change_view_options(void* options, void* attribute, void*);
GSErrCode stvs(void* value, void*, void*);
GSErrCode print(void* record, void*, void*);

} // namespace host
