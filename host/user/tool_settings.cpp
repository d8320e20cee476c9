/*
 * Runs a modeless dialog whose single tab control hosts a settings page made by the add-on, and
 * serves that page the tool's element data. Opening creates the dialog, wraps its tab control and
 * passes both control and data object to the create callback; closing undoes this in reverse. The
 * page may register observers on the data object, which are told of each change.
 */
#include "host/user/tool_settings.h"

#include <algorithm>
#include <cstring>

#include "platform/acapi/host_table.h"
#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_item_observer.h"
#include "platform/gsroot/rs.h"

#include "host/loader/registrations.h"

namespace host {
namespace {

constexpr Int16 settings_dialog = 32760;
constexpr char settings_resources[] = "DIALOG 32760 modeless 440 320 \"Tool Settings\"\n"
                                      "1 tab 10 10 430 280 \"\"\n"
                                      "2 button 340 288 430 310 \"OK\"\n"
                                      "END\n";

// The host's own resources, registered once.
GSResModule host_resources() {
    // The length leaves out the literal's terminating zero.
    static const GSResModule module = RSRegisterModule(settings_resources, sizeof settings_resources - 1);
    return module;
}

// The add-on's page answers through its own objects: item changes go to the page's observers; the
// host's dialog takes no message itself.
Int16 settings_callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData, DGMessageData) {
    if (message == DG_MSG_CHANGE) DG::NotifyCheckItemChanged(dialog_id, item);
    return 0;
}

} // namespace

bool tool_data::GetCurrentElement(void* element2768, void* memo344) const {
    if (element2768 == nullptr) return false;
    // Copies no more than the caller's 2768 bytes; a shorter element leaves the rest of the
    // caller's record untouched.
    std::memcpy(element2768, element.data(), std::min<std::size_t>(element.size(), 2768));
    if (memo344 != nullptr) {
        std::memset(memo344, 0, 344);
        if (fill_memo) fill_memo(memo344);
    }
    return true;
}

void tool_data::AttachObserver(TBUI::IAPIToolUIDataObserver* observer) {
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void tool_data::DetachObserver(TBUI::IAPIToolUIDataObserver* observer) {
    std::erase(observers_, observer);
}

void tool_data::notify(const TBUI::APIToolUIDataChange& change) {
    // Observers may attach or detach while being told, which would invalidate iteration over the
    // member itself. The loop walks a copy and looks each one up again, so a detached observer is
    // skipped and a newly attached one waits for the next change.
    const std::vector<TBUI::IAPIToolUIDataObserver*> told = observers_;
    for (TBUI::IAPIToolUIDataObserver* observer : told)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->on_tool_data_changed(change);
}

// The data object is still alive here, so the page can detach its observers while it is destroyed.
tool_settings_dialog::~tool_settings_dialog() {
    close();
}

GSErrCode tool_settings_dialog::open(Int32 refcon) {
    if (id_ != 0) return APIERR_GENERAL;
    // The host's resources are active only while the dialog is made; the previous module is
    // restored before the failure check, so both outcomes leave it as it was.
    const GSResModule previous = RSSetActiveModule(host_resources());
    id_ = DGModelessInit(settings_dialog, &settings_callback, 0, 1);
    RSSetActiveModule(previous);
    if (id_ == 0) return APIERR_GENERAL;
    refcon_ = refcon;
    control_ = std::make_unique<DG::TabControl>(id_, tab_item);
    const GSErrCode answer =
        create_settings_page(refcon, control_.get(), static_cast<TBUI::IAPIToolUIData*>(&data_), &page_);
    // Drops whatever the failed callback stored, so that close() does not pass it to the destroy
    // callback.
    if (answer != NoError) page_ = nullptr;
    return answer;
}

void tool_settings_dialog::close() {
    if (id_ == 0) return;
    // The page goes first, while the dialog and tab control it was built on still exist.
    if (page_ != nullptr) destroy_settings_page(refcon_, page_);
    page_ = nullptr;
    DGModelessClose(id_);
    id_ = 0;
    control_.reset();
}

} // namespace host
