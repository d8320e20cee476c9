// Makes the add-on's twenty tasks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/seam.h"

#include "addon/archi_task.h"

namespace Archi_frame {

enum class task_kind {
    amendry_dlg,
    amendry_pal,
    document_transmittal_dlg,
    annotate_layout_name,
    export_data,
    master_layout,
    trap_save_event,
    trap_close_event,
    trap_comm_event,
    trap_open_event,
    trap_receive_event,
    trap_send_event,
    update_layout_info,
    revision_history_dlg,
    revision_cloud_link_dlg,
    revision_cloud_palette_dlg,
    cloud_maint_delete_dlg,
    cloud_maint_rebuild_dlg,
    doc_trans_manager,
    select_view_dlg,
};

// The order initialize_addon creates and registers them in.
const std::vector<task_kind>& registration_order();

// Another maker for a kind (tests make a task's construction fail this way); while none is installed
// the module's own maker makes it.
using task_maker = Archi_task*();
seam<task_maker>& task_maker_seam(task_kind kind);

// The task; never null (throws on no memory).
Archi_task* make_task(task_kind kind);

} // namespace Archi_frame
