/*
 * Keeps one check button in step with the tool's current element and turns checking it into a
 * broadcast that opens the cloud palette. The page observes both the button and the tool data from
 * construction to destruction. A change of tool data enables or disables the button and closes the
 * palette, while checking the button gathers the revision text and the button's place into a
 * request. The panel owns the page and closes the palette before deleting it, because the palette
 * keeps the page's id.
 */
#include "dialogs/revision_cloud_pnl.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/parameter_records.h"
#include "platform/dg/dg.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"
#include "host_calls/module_codes.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"
#include "addon/module_entry_count.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "dialogs/revision_cloud_dlg.h"

namespace {

constexpr Int16 page_resource = 32430;
constexpr UInt32 cloud_signature = module_code::cloud_tool;

// The event lives only for this call, as does anything a caller points to through the value, so a
// receiver must copy what it wants to keep.
void broadcast(UInt32 code, std::uintptr_t value) {
    Archi_frame::broadcast_event event(code, value);
    the_application.broadcast(&event);
}

// The 8-bit text of a scalar text parameter named `name`; false when there is none.
bool text_parameter(const API_ElementMemo& memo, const char* name, std::string& out) {
    char** params = api_memo_handle(memo, api_memo_params_slot);
    if (params == nullptr) return false;
    const GSSize count = BMGetHandleSize(params) / GSSize(sizeof(host_parameter_record));
    for (GSSize n = 0; n < count; ++n) {
        host_parameter_record record;
        // Working on a copy avoids relying on the alignment of the handle's bytes, and it keeps
        // the terminator written below out of the memo.
        std::memcpy(&record, *params + n * GSSize(sizeof record), sizeof record);
        // The comparison is bounded by the field's size, so a name that fills the field without a
        // terminator is still compared correctly.
        if (std::strncmp(record.name, name, sizeof record.name) != 0) continue;
        if (record.type_code != Int32(API_ParameterType::text) || record.array_flag != 0) continue;
        // Ends the text inside its buffer whatever it holds, so the conversion cannot run past it.
        record.value.text[api_parameter_text_units - 1] = 0;
        out = Archi_frame::narrow_from_wide_cstr(record.value.text);
        return true;
    }
    return false;
}

} // namespace

revision_cloud_tabpage::revision_cloud_tabpage(const DG::TabControl& control, TBUI::IAPIToolUIData& data)
    : DG::TabPage(control, 1, Int16(page_resource + language_offset)), data(data) {
    DG::AttachCheckItemObserver(GetId(), this);
    data.AttachObserver(this);
    // Called by hand so that the button has its right state before any change is reported; the
    // second flag must be true or the call would return early. It also closes a palette left open
    // by an earlier page.
    on_tool_data_changed({true, true});
}

revision_cloud_tabpage::~revision_cloud_tabpage() {
    DG::DetachCheckItemObserver(GetId(), this);
    data.DetachObserver(this);
}

// The revision text is written as soon as the parameter is found, even if it then fails to parse
// as a GUID, so callers use it only when the result is true.
bool revision_cloud_tabpage::revision_info(std::string& revision, GS::Guid& element) const {
    element = GS::Guid();
    std::vector<unsigned char> record(sizeof(API_Element), 0);
    API_ElementMemo current_memo{};
    if (!data.GetCurrentElement(record.data(), &current_memo)) return false;
    const host_calls::element_memo memo(current_memo);
    API_Element current;
    std::memcpy(&current, record.data(), sizeof current);
    bool found = false;
    // Other library objects share the element type; the variation is what tells a cloud from them.
    if (current.header.type_code == api_object_element && current.header.variation == cloud_signature) {
        element = to_gs_guid(current.header.guid);
        std::string text;
        if (text_parameter(*memo, "revisionGuid", text)) {
            revision = text;
            GS::Guid parsed;
            found = parsed.ConvertFromString(text.c_str()) == NoError;
        }
    }
    return found;
}

// Counts from a freshly built cache and drops it again, so an earlier selection cannot be
// reported. Without a plan the count is 0.
Int32 revision_cloud_tabpage::selection_count() {
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::scan);
    if (plan == nullptr) return 0;
    plan->clear_selection_cache();
    plan->cache_selection();
    const Int32 count = plan->selection_count();
    plan->clear_selection_cache();
    return count;
}

void revision_cloud_tabpage::on_tool_data_changed(const TBUI::APIToolUIDataChange& change) {
    // The host's settings dialog calls the page directly.
    Archi_frame::count_module_entry();
    if (!change.second) return;
    std::string revision;
    GS::Guid element;
    // The count is tested first, so the tool's element is not read unless exactly one element is
    // selected.
    if (selection_count() == 1 && revision_info(revision, element))
        DGEnableItem(GetId(), revision_button);
    else
        DGDisableItem(GetId(), revision_button);
    // Done even when the new element is a cloud as well, because the open palette belongs to the
    // element shown before.
    broadcast(revision_cloud_dlg::close_palette_code, 0);
    DGSetItemValLong(GetId(), revision_button, 0);
}

void revision_cloud_tabpage::on_button_changed(const DG::CheckItemChangeEvent& event) {
    Archi_frame::count_module_entry();
    // Unchecking also arrives here and sends nothing.
    if (event.item != revision_button || DGGetItemValLong(GetId(), revision_button) == 0) return;
    std::string revision;
    GS::Guid element;
    if (!revision_info(revision, element)) return;
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    DGGetItemRect(GetId(), revision_button, &left, &top, &right, &bottom);
    // The button's rectangle in the settings dialog's client area, moved by that area's corner.
    Int16 x = 0, y = 0;
    DGGetDialogPosition(GetTabControl().GetPanelId(), DG_CLIENT, 0, &x, &y);
    cloud_palette_request request;
    request.cloud_revision = revision;
    // With a button from 10 to 110 across and a corner at x 300, the request holds 310 and 410.
    // place_palette compares these sums with the monitor's edges.
    request.left = Int16(left + x);
    request.top = Int16(top + y);
    request.right = Int16(right + x);
    request.bottom = Int16(bottom + y);
    request.settings_page = GetId();
    broadcast(revision_cloud_dlg::open_palette_code, reinterpret_cast<std::uintptr_t>(&request));
}

bool revision_cloud_pnl::create_page(const DG::TabControl& tab_control, TBUI::IAPIToolUIData* data,
                                     DG::TabPage** page) {
    if (data == nullptr || page == nullptr) return false;
    std::unique_ptr<revision_cloud_tabpage> made;
    {
        // The block keeps the module's own resources active just while the page is constructed
        // from its resource number.
        const own_resources active;
        made = std::make_unique<revision_cloud_tabpage>(tab_control, *data);
    }
    // An id of 0 means the page was not created: the new object is dropped, and the former page
    // and the caller's pointer stay as they were.
    if (made->GetId() == 0) return false;
    delete tab_page;
    tab_page = made.release();
    *page = tab_page;
    return true;
}

// The palette goes first because it may still write to this page's button. With the pointer null
// afterwards, a repeated call or the delete in create_page deletes nothing.
void revision_cloud_pnl::destroy_page() {
    broadcast(revision_cloud_dlg::close_palette_code, 0);
    delete tab_page;
    tab_page = nullptr;
}
