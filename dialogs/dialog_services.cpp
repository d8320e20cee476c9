/*
 * Answers the register's questions by running a fresh local dialog for each call, so nothing
 * carries over between questions, and provides the one shared instance, built on first use.
 */
#include "dialogs/dialog_services.h"

#include "dialogs/teamwork_conflict_dlg.h"
#include "dialogs/unreleased_revision_dlg.h"

Int32 dialog_services::ask_unreleased_revisions() {
    unreleased_revision_dlg dialog;
    return dialog.ask();
}

void dialog_services::show_conflicts(const conflict_list& conflicts) {
    teamwork_conflict_dlg dialog;
    dialog.show_conflicts(conflicts);
}

dialog_services& the_dialog_services() {
    static dialog_services services;
    return services;
}
