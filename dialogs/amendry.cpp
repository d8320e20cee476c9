/*
 * Rebuilds the current drawing and touches the project so that changed register data shows, but
 * does nothing unless a layout window is in front.
 */
#include "dialogs/amendry.h"

#include "addon/archi_application.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "register/records/issue_record.h"

namespace {
constexpr Int32 layout_window = 5;
}

void amendry::refresh_layout_window() {
    if (!the_application.front_window_is(layout_window)) return;
    Archi_frame::Archi_drawing drawing(Archi_frame::Archi_environment::current(), true);
    drawing.rebuild();
    drawing.touch_project();
}
