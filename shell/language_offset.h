// The offset every localised resource id of the add-on carries: 0 for English, 100 for German.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <string>

extern UInt16 language_offset;

// Reads the language file's current language: "German" exactly gives 100, anything else 0.
void set_language_offset();

// String `index` (from 1) of the add-on's string table `id`, used as a printf format for the
// arguments ("%s" an 8-bit string, "%i" a 32-bit integer). A string that cannot be loaded gives
// "Failed to load localised string resource (id = ..., index = ...)".
std::string load_localised_string(UInt16 id, Int16 index, ...);
// The same from the fixed (language-independent) tables.
std::string load_fixed_string(UInt16 id, Int16 index, ...);
// load_localised_string (flag true) or load_fixed_string (flag false), without arguments.
std::string load_resource_string(Int16 id, Int16 index, bool localised);
