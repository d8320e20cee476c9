/*
 * Rewrites the recognised parts of the front layout with `reloadData` set, or marks the project as
 * changed when there is nothing to rewrite. Parts are first collected as copies and rewritten
 * after the scan is over, so the scan does not run over elements being changed.
 */
#include "gdl_service/placed_parts_refresh.h"

#include <memory>

#include "platform/acapi/element_types.h"

#include "host_calls/host_scopes.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "database/attributes/layer_state_saver.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::plan_scan;

namespace {

constexpr Int32 layout_window = 5;
constexpr UInt16 user_texts = 32420;
constexpr Int32 step_name_index = 51;

bool is_refreshed_part(const std::string& lower_name) {
    return lower_name == "velmoran revisions" || lower_name == "velmoran transmittal form" ||
           lower_name == "velmoran layout info";
}

// 'STVS' 1 for the rewrite, and 0 on every way out of it.
class stvs_bracket {
public:
    stvs_bracket() { the_application.stvs_on(); }
    ~stvs_bracket() { the_application.stvs_off(); }
    // A copy would switch it off a second time, and too early.
    stvs_bracket(const stvs_bracket&) = delete;
    stvs_bracket& operator=(const stvs_bracket&) = delete;
};

} // namespace

void placed_parts_refresh::refresh_revision_parts() {
    part_list parts;
    if (front_window_is_layout() && collect_placed_parts(parts) > 0) {
        rewrite_reload_data(parts);
        return;
    }
    // Also reached when a layout is in front but holds none of the parts.
    if (Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none))
        plan->touch_project();
}

bool placed_parts_refresh::front_window_is_layout() {
    return the_application.front_window_is(layout_window);
}

// The result is the size of `out`, so the list must come in empty for it to be the number found.
Int32 placed_parts_refresh::collect_placed_parts(part_list& out) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr || !plan->set_scan(0, api_object_element, nullptr, 0)) return 0;
    do {
        std::unique_ptr<Archi_element> element(plan->current_element());
        // In a do-while loop `continue` goes to the condition, so `next()` still advances the
        // scan. A name that matched proves the element is an object, which makes the cast below
        // valid.
        if (element == nullptr || !is_refreshed_part(placed_part_name(*element))) continue;
        out.push_back(std::make_unique<Archi_object>(*Archi_object::cast(element.get())));
    } while (plan->next());
    return Int32(out.size());
}

void placed_parts_refresh::rewrite_reload_data(part_list& parts) {
    const std::string title = load_localised_string(UInt16(user_texts + language_offset), step_name_index);
    undo_session step(title);
    // The user's hidden and locked layers come back as they were, whatever ends the rewrite.
    Archi_frame::layer_state_saver layers(true);
    // Scopes end in reverse order: first this one, then the layer states come back, and the undo
    // step goes last, so it still spans the restoring of the layers.
    stvs_bracket stvs;
    Archi_frame::Archi_specification* specification = Archi_environment::current_specification();
    for (auto& part : parts) {
        API_Elem_Head header;
        part->get_header(header);
        if (specification != nullptr) specification->show_and_unlock_layer_at(UInt16(header.layer_index));
        // Read before `unlock`, so that only parts that were locked are locked again.
        const bool was_locked = header.lock_state != 0;
        part->unlock();
        part->refresh_index();
        part->set_boolean("reloadData", true, 0, 0, false);
        part->store_refreshed(nullptr, nullptr, true);
        if (was_locked) part->lock();
    }
}
