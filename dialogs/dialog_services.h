// The register's questions to the user, answered by the register's dialogs. The shell installs it at
// start-up; everything else keeps the built-in answers.
#pragma once

#include "register/register_services.h"

class dialog_services : public register_services {
public:
    Int32 ask_unreleased_revisions() override;
};

// The one instance the shell installs.
dialog_services& the_dialog_services();

// Makes the placed revision and layout-info parts read the register again after a transmittal. The
// library-part upkeep implements it and the shell installs it; until then nothing is refreshed.
class placed_parts_refresh {
public:
    virtual ~placed_parts_refresh() = default;
    virtual void refresh_revision_parts() = 0;

    // The installed one; null while none is.
    static placed_parts_refresh* installed();
    static void install(placed_parts_refresh* refresh);
};
