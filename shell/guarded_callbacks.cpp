#include "shell/guarded_callbacks.h"

#include <utility>

#include "host_calls/host_calls.h"
#include "host_calls/module_codes.h"

#include "addon/archi_application.h"
#include "addon/fault_translator.h"
#include "addon/module_entry_count.h"

#include "dialog_base/archi_exception_dlg.h"

#include "database/elements/layout_book.h"

#include "shell/project_events.h"

namespace Archi_frame {

settings_panel* cloud_settings_panel = nullptr;

namespace {

constexpr Int32 cloud_panel_refcon = 2;

// No exception may cross into the host: it is shown to the user and the call answers `failure`, so
// the host never takes it for a good one. The settings-panel callbacks run only this.
template <typename Call> GSErrCode contained(Call&& call, GSErrCode failure) {
    count_module_entry();
    try {
        return call();
    } catch (...) {
        Archi_exception_dlg::show_current_exception();
        return failure;
    }
}

// Every guarded callback: entry hook and fault translation around the contained call.
template <typename Call> GSErrCode guarded(Call&& call, GSErrCode failure = APIERR_GENERAL) {
    host_entry_hook(true);
    scoped_fault_translator translator;
    return contained(std::forward<Call>(call), failure);
}

} // namespace

GSErrCode menu_command_callback(const API_MenuParams* params) {
    return guarded([&] { return GSErrCode(the_application.menu_command(params)); });
}

GSErrCode project_event_callback(UInt32 notification, UInt32 parameter) {
    return guarded([&] {
        // The tasks that read the layout book on an open read it once between them.
        const Archi_frame::Archi_layout_items::shared_walk walk;
        return GSErrCode(the_application.project_notification(notification, parameter));
    });
}

GSErrCode element_event_callback(const API_NotifyElementType* notify) {
    return guarded([&] { return GSErrCode(the_application.element_notification(notify)); });
}

GSErrCode view_event_callback(const API_NotifyViewEventType* notify) {
    return guarded([&] { return GSErrCode(the_application.view_notification(notify)); });
}

GSErrCode addon_command_callback(UInt64 parameter_handle, void*, UInt8 silent) {
    // Installed for 'CLUD' version 1 alone.
    return guarded([&] {
        return GSErrCode(
            the_application.addon_command(module_code::cloud_command, 1, parameter_handle, silent, 0));
    });
}

GSErrCode module_data_merge_callback(UInt32 mode, UInt64, const void* first, const void* second,
                                     void* result) {
    return guarded(
        [&] {
            const bool merged = installed_project_events().merge_module_data(mode, first, second, result);
            return merged ? NoError : APIERR_NOMODULEDATA;
        },
        APIERR_NOMODULEDATA);
}

GSErrCode save_old_format_callback(Int32 file_type, void* module_data_table) {
    return guarded(
        [&] {
            const bool written = installed_project_events().save_old_format(file_type, module_data_table);
            return written ? NoError : APIERR_NOMODULEDATA;
        },
        APIERR_NOMODULEDATA);
}

GSErrCode settings_panel_create_callback(Int32 refcon, void* tab_control, void* data, void** page) {
    return contained(
        [&] {
            if (refcon != cloud_panel_refcon || cloud_settings_panel == nullptr) return APIERR_REFUSEDENTRY;
            return cloud_settings_panel->create_page(tab_control, data, page) ? NoError : APIERR_REFUSEDENTRY;
        },
        APIERR_REFUSEDENTRY);
}

GSErrCode settings_panel_destroy_callback(Int32 refcon, void* page) {
    return contained(
        [&] {
            if (refcon == cloud_panel_refcon && cloud_settings_panel != nullptr)
                cloud_settings_panel->destroy_page(page);
            return NoError;
        },
        APIERR_GENERAL);
}

} // namespace Archi_frame
