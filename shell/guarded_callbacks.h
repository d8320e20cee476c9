// The callbacks the add-on installs with the host. The guarded ones translate faults, pass the call on
// and answer what the task answered; an exception is shown in the internal-error dialog and answered
// with an error code (0x81060002; 0x81060195 for the merge and the older-format save).
#pragma once

#include "platform/acapi/callbacks.h"

namespace Archi_frame {

GSErrCode menu_command_callback(const API_MenuParams* params);
GSErrCode project_event_callback(UInt32 notification, UInt32 parameter);
GSErrCode element_event_callback(const API_NotifyElementType* notify);
GSErrCode view_event_callback(const API_NotifyViewEventType* notify);
GSErrCode addon_command_callback(UInt64 parameter_handle, void* result, UInt8 silent);
GSErrCode module_data_merge_callback(UInt32 mode, UInt64 unused, const void* first, const void* second,
                                     void* result);
// 0 when the register wrote the older format, 0x81060195 when it writes nothing for the file type.
GSErrCode save_old_format_callback(Int32 file_type, void* module_data_table);

// The revision-cloud tool's settings panel: no entry hook or fault translation, but an exception is
// shown and answered with an error code. 0x81060001 for any refcon but 2, or without a panel object.
GSErrCode settings_panel_create_callback(Int32 refcon, void* tab_control, void* data, void** page);
GSErrCode settings_panel_destroy_callback(Int32 refcon, void* page);

// The settings-panel object of the revision-cloud tool; made once, never released.
class settings_panel {
public:
    virtual ~settings_panel() = default;
    virtual bool create_page(void* tab_control, void* data, void** page) = 0;
    virtual void destroy_page(void* page) = 0;
};
extern settings_panel* cloud_settings_panel;

} // namespace Archi_frame
