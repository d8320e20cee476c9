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
