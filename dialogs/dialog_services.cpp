#include "dialogs/dialog_services.h"

#include "dialogs/unreleased_revision_dlg.h"

Int32 dialog_services::ask_unreleased_revisions() {
    unreleased_revision_dlg dialog;
    return dialog.ask();
}

dialog_services& the_dialog_services() {
    static dialog_services services;
    return services;
}

namespace {
placed_parts_refresh* installed_refresh = nullptr;
}

placed_parts_refresh* placed_parts_refresh::installed() { return installed_refresh; }
void placed_parts_refresh::install(placed_parts_refresh* refresh) { installed_refresh = refresh; }
