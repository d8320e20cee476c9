/*
 * Answers the questions asked before the register is edited or saved and shows the alerts that go
 * with a refusal. may_change_register joins register_initialised and tell_not_initialised, so a
 * caller gets the test and the message in one call. The functions keep no state of their own; they
 * read the one folioset instance, its host services or the objects passed in.
 */
#include "dialogs/revision_page_rules.h"

#include "framework/text.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"

#include "dialogs/dialog_texts.h"

namespace revision_pages {

bool teamwork_offline() {
    // A project without teamwork gives false, so it is not taken for a disconnected one.
    const register_host_questions& services = folioset::host();
    return services.teamwork_available() && !services.teamwork_online();
}

bool same_guid(std::string_view a, std::string_view b) {
    return Archi_frame::string_to_lower(std::string(a)) == Archi_frame::string_to_lower(std::string(b));
}

layout_record* layout_at(folioset& reg, Int32 index) {
    // With three layouts the indexes 0 to 2 give a layout, while -1 and 3 give null.
    if (index < 0 || std::size_t(index) >= reg.layout_list().size()) return nullptr;
    return &reg.layouts(index);
}

bool linked_to(const layout_record& layout, const revision_record& revision) {
    // A link can still be present but marked deleted; it then counts as no link.
    const layout_revision* link = layout.link_of_revision(revision);
    return link != nullptr && !link->is_deleted();
}

bool save_register(const std::string& heading) {
    std::string failure;
    // The text of the alert comes from save itself, so it is used only after a false answer.
    if (folioset::instance()->save(failure)) return true;
    Archi_frame::Archi_error alert(heading);
    alert.show(failure);
    return false;
}

bool register_initialised() {
    return folioset::instance()->has_form_view();
}

void tell_not_initialised() {
    const std::string heading = the_application.full_name();
    Archi_frame::Archi_message alert(heading);
    alert.ask(Archi_frame::Archi_notify::information_kind, heading,
              register_alert_string(register_alert::not_initialised) + "\r\n\r\n" +
                  register_alert_string(register_alert::initialise_first),
              dialog_string(dialog_text::ok), "", "");
}

bool may_change_register() {
    if (register_initialised()) return true;
    tell_not_initialised();
    return false;
}

} // namespace revision_pages
