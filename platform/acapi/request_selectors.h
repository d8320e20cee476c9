// The selectors of the request families as enumerations, one per family, expanded from
// request_selectors.def: api_database::get_current_database is the selector 'GDAT' that
// host_database_request takes. They convert to the UInt32 the request operations take.
#pragma once

#include "platform/gsroot/gs_types.h"

// clang-format off
#define REQUEST_FAMILY_BEGIN(family) namespace api_##family { enum selector : UInt32 {
#define REQUEST_SELECTOR(family, code, name) name = four_char_code(code),
#define REQUEST_FAMILY_END(family) }; }
#include "platform/acapi/request_selectors.def"
// clang-format on
