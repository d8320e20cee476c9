/*
 * Passes one menu command and the events of placed drawings on to the single cloud manager. Other
 * events return before the manager is asked for.
 */
#include "clouds/cloud_rebuild_task.h"

#include "clouds/cloud_manager.h"
#include "framework/resource_strings.h"
#include "platform/acapi/element_types.h"

namespace {
constexpr UInt16 main_menu = 32401;
constexpr Int16 rebuild_item = 8;
} // namespace

bool cloud_rebuild_task::on_menu_command(Archi_frame::menu_event& event) {
    // The menu id shifts with the language: an offset of 100 would make it 32501.
    if (event.menu_id() != main_menu + language_offset || event.item_index() != rebuild_item) return false;
    guid_paged_array reserved;
    bool reservation_failed = false;
    cloud_manager::instance().rebuild_clouds(all_layouts, true, reserved, reservation_failed);
    return true;
}

bool cloud_rebuild_task::on_element_event(Archi_frame::element_event& event) {
    if (event.element_type() != Int32(api_placed_drawing_element)) return false;
    cloud_manager::instance().on_drawing_event(event);
    return false;
}
