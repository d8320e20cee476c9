// The codes of the host's project events, view events and element notifications as enumerations,
// with the masks the module installs its handlers with, expanded from notification_codes.def.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace api_project_event {
enum code : UInt32 {
#define PROJECT_EVENT(code, name, script_name, installed) name = code,
#include "platform/acapi/notification_codes.def"
};

// The events the module's project-event handler asks for.
constexpr UInt32 installed_mask = 0
#define PROJECT_EVENT(code, name, script_name, installed) | (installed ? UInt32(code) : 0u)
#include "platform/acapi/notification_codes.def"
    ;
} // namespace api_project_event

namespace api_view_event {
enum kind : UInt32 {
#define VIEW_EVENT(kind, name, installed) name = kind,
#include "platform/acapi/notification_codes.def"
};

// The view events the module's view-event handler asks for.
constexpr UInt32 installed_mask = 0
#define VIEW_EVENT(kind, name, installed) | (installed ? UInt32(kind) : 0u)
#include "platform/acapi/notification_codes.def"
    ;
} // namespace api_view_event

namespace api_element_notification {
enum code : Int32 {
#define ELEMENT_NOTIFICATION(code, name) name = code,
#include "platform/acapi/notification_codes.def"
};
} // namespace api_element_notification
