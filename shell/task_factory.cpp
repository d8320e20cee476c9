/*
 * Turns a task_kind into a task through a table of maker functions indexed by the enum's value.
 * make_task first looks in a parallel table of seams and calls the maker installed there, and
 * otherwise the built-in one, so a single kind can be replaced without touching the rest. Most
 * built-in makers only construct their task; the others choose a dialog mode, hand over the
 * register, publish the cloud settings panel or use an existing accessor. Registration follows a
 * separate list, so neither table decides the order.
 */
#include "shell/task_factory.h"

#include <array>

#include "register/form/doc_trans_manager.h"
#include "register/records/folioset.h"

#include "gdl_service/master_layout.h"

#include "dialogs/amendry_dlg.h"
#include "dialogs/amendry_pal.h"
#include "dialogs/annotate_layout_name.h"
#include "dialogs/cloud_maint_dlg.h"
#include "dialogs/document_transmittal_dlg.h"
#include "dialogs/revision_cloud_dlg.h"
#include "dialogs/revision_cloud_pnl.h"
#include "dialogs/revision_history_dlg.h"
#include "dialogs/select_view_dlg.h"
#include "dialogs/update_layout_info.h"
#include "export/export_data.h"

#include "shell/guarded_callbacks.h"
#include "shell/trap_tasks.h"

namespace Archi_frame {
namespace {

// Derived from the last enumerator: select_view_dlg has value 19, which gives 20 slots. A kind
// added after it would index past both tables unless this line names the new last one.
constexpr std::size_t kind_count = std::size_t(task_kind::select_view_dlg) + 1;

// Each instantiation is an ordinary function with the task_maker signature, so its address can sit
// in the table beside the hand-written makers.
template <typename Task> Archi_task* make() {
    return new Task;
}

// The cloud tool's settings page opens the cloud palette, so the panel comes with the palette's task.
class cloud_panel_adapter : public settings_panel {
public:
    // The tab control is passed on by reference, so null is refused here, before the cast is
    // dereferenced. The other two pointers are only cast and reach the panel as they came.
    bool create_page(void* tab_control, void* data, void** page) override {
        if (tab_control == nullptr) return false;
        return panel.create_page(*static_cast<const DG::TabControl*>(tab_control),
                                 static_cast<TBUI::IAPIToolUIData*>(data),
                                 reinterpret_cast<DG::TabPage**>(page));
    }
    void destroy_page(void*) override { panel.destroy_page(); }

private:
    revision_cloud_pnl panel;
};

Archi_task* make_cloud_link_dlg() {
    return new revision_cloud_dlg(revision_cloud_dlg::link_mode);
}

Archi_task* make_cloud_palette_dlg() {
    // Static because cloud_settings_panel keeps a bare pointer to it: the adapter is built when
    // the first palette task is made and outlives that task. Making the task again publishes the
    // same panel.
    static cloud_panel_adapter panel;
    cloud_settings_panel = &panel;
    return new revision_cloud_dlg(revision_cloud_dlg::palette_mode);
}

// Filled by index, so the order of the assignments is free. The array starts with null pointers,
// and make_task calls an entry without testing it, so a new kind needs an assignment here.
const std::array<task_maker*, kind_count>& default_makers() {
    static const std::array<task_maker*, kind_count> all = [] {
        std::array<task_maker*, kind_count> m{};
        m[std::size_t(task_kind::amendry_dlg)] = &make<::amendry_dlg>;
        m[std::size_t(task_kind::amendry_pal)] = &make<::amendry_pal>;
        m[std::size_t(task_kind::export_data)] = &make<::export_data>;
        m[std::size_t(task_kind::annotate_layout_name)] = &make<::annotate_layout_name>;
        m[std::size_t(task_kind::master_layout)] = &make<::master_layout>;
        m[std::size_t(task_kind::document_transmittal_dlg)] = &make<::document_transmittal_dlg>;
        m[std::size_t(task_kind::revision_history_dlg)] = &make<::revision_history_dlg>;
        m[std::size_t(task_kind::update_layout_info)] = &make<::update_layout_info>;
        // The dialog's own instance() supplies the object, so this maker constructs none itself.
        m[std::size_t(task_kind::select_view_dlg)] = []() -> Archi_task* {
            return ::select_view_dlg::instance();
        };
        m[std::size_t(task_kind::trap_save_event)] = &make<trap_save_event>;
        m[std::size_t(task_kind::trap_close_event)] = &make<trap_close_event>;
        m[std::size_t(task_kind::trap_comm_event)] = &make<trap_comm_event>;
        m[std::size_t(task_kind::trap_open_event)] = &make<trap_open_event>;
        m[std::size_t(task_kind::trap_receive_event)] = &make<trap_receive_event>;
        m[std::size_t(task_kind::trap_send_event)] = &make<trap_send_event>;
        m[std::size_t(task_kind::revision_cloud_link_dlg)] = &make_cloud_link_dlg;
        m[std::size_t(task_kind::revision_cloud_palette_dlg)] = &make_cloud_palette_dlg;
        m[std::size_t(task_kind::cloud_maint_delete_dlg)] = &make<::cloud_maint_delete_dlg>;
        m[std::size_t(task_kind::cloud_maint_rebuild_dlg)] = &make<::cloud_maint_rebuild_dlg>;
        // The register is looked up when the task is made, not when the table is built; it must
        // exist by then, because the pointer is dereferenced.
        m[std::size_t(task_kind::doc_trans_manager)] = []() -> Archi_task* {
            return new ::doc_trans_manager(*folioset::instance());
        };
        return m;
    }();
    return all;
}

// Built on first use, so a seam can be reached whatever the order of static initialisation.
std::array<seam<task_maker>, kind_count>& installed_makers() {
    static std::array<seam<task_maker>, kind_count> all;
    return all;
}

} // namespace

// Names each kind once. It matches the enum's order today, but nothing derives it from there: a
// new kind needs an entry here as well as a maker.
const std::vector<task_kind>& registration_order() {
    static const std::vector<task_kind> order = {
        task_kind::amendry_dlg,
        task_kind::amendry_pal,
        task_kind::document_transmittal_dlg,
        task_kind::annotate_layout_name,
        task_kind::export_data,
        task_kind::master_layout,
        task_kind::trap_save_event,
        task_kind::trap_close_event,
        task_kind::trap_comm_event,
        task_kind::trap_open_event,
        task_kind::trap_receive_event,
        task_kind::trap_send_event,
        task_kind::update_layout_info,
        task_kind::revision_history_dlg,
        task_kind::revision_cloud_link_dlg,
        task_kind::revision_cloud_palette_dlg,
        task_kind::cloud_maint_delete_dlg,
        task_kind::cloud_maint_rebuild_dlg,
        task_kind::doc_trans_manager,
        task_kind::select_view_dlg,
    };
    return order;
}

seam<task_maker>& task_maker_seam(task_kind kind) {
    return installed_makers()[std::size_t(kind)];
}

// The seam is read on each call, so a maker installed between two calls affects only the later
// one. The trailing parentheses call whichever maker was chosen.
Archi_task* make_task(task_kind kind) {
    task_maker* maker = task_maker_seam(kind).installed();
    return (maker != nullptr ? maker : default_makers()[std::size_t(kind)])();
}

} // namespace Archi_frame
