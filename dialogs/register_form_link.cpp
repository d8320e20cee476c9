/*
 * Gives the dialogs one replaceable access point to the form object, answering from the register
 * and its services until another link is installed.
 */
#include "dialogs/register_form_link.h"

#include "dialog_base/archi_teamwork_status.h"
#include "register/folioset.h"
#include "register/register_services.h"

namespace {
register_form_link* installed_link = nullptr;
}

// The order matters: the reservation is looked at only once teamwork is both available and online.
// The member name is always returned empty here.
UInt32 register_form_link::teamwork_state(const folioset& reg, std::string& member) const {
    member.clear();
    const register_services& services = folioset::services();
    if (!services.teamwork_available()) return Archi_frame::teamwork_not_in_use;
    if (!services.teamwork_online()) return Archi_frame::teamwork_offline;
    return reg.form_view().is_reserved_by_user(services) ? Archi_frame::teamwork_editable
                                                        : Archi_frame::teamwork_free;
}

void register_form_link::request_release(folioset& reg) {
    reg.form_view().request_release();
}

bool register_form_link::save(folioset& reg, std::string& failure) {
    // Both halves, the form object's first, so that they never disagree.
    return reg.save(failure);
}

register_form_link& register_form_link::installed() {
    static register_form_link built_in;
    return installed_link != nullptr ? *installed_link : built_in;
}

// Only the pointer is kept, so the caller owns the link and must install null or another one
// before destroying it.
void register_form_link::install(register_form_link* link) {
    installed_link = link;
}
