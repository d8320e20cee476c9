// The delay, in milliseconds, after which an edit field that is being typed into sends its change
// message; 0 sends one with every keystroke. The headless manager always sends at once and only keeps
// the value for the dialogs that set and restore it.
#pragma once

#include "platform/gsroot/gs_types.h"

Int32 DGGetEditUpdateDelay();
void DGSetEditUpdateDelay(Int32 delay);
