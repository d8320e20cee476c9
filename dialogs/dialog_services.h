// The register's questions to the user, answered by the register's dialogs. The shell installs it at
// start-up; everything else keeps the built-in answers.
#pragma once

#include "register/host/register_services.h"

class dialog_services : public register_user_questions {
public:
    Int32 ask_unreleased_revisions() override;
    void show_conflicts(const conflict_list& conflicts) override;
};

// The one instance the shell installs.
dialog_services& the_dialog_services();
