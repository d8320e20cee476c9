// The language offset and the resource-string loaders live in the framework core; the shell sets the
// offset from the application's language file at each entry.
#pragma once

#include "framework/resource_strings.h"

// set_language_offset on the application's language file.
void set_language_offset();
