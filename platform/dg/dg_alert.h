// The dialog manager's alert box.
#pragma once

#include "platform/gsroot/gs_types.h"

// Shows a modal alert of `kind` (-1 error, -2 a question about a tool's layer, -3 information) and
// answers the number of the button pressed, 1 to 3. Every text is zero-terminated code-page text or
// null for none; a button that is none is not shown. Without a user driver the first button is pressed
// and the alert is written to the standard error stream. No failure.
Int16 DGAlert(Int16 kind, const char* heading, const char* text, const char* help, const char* button1,
              const char* button2, const char* button3);
