/*
 * Keeps one delay for the whole program, 300 until it is set.
 */
#include "platform/dg/dg_edit_delay.h"

namespace {
Int32 edit_update_delay = 300;
}

Int32 DGGetEditUpdateDelay() {
    return edit_update_delay;
}

void DGSetEditUpdateDelay(Int32 delay) {
    edit_update_delay = delay;
}
