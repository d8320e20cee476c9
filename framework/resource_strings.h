// The add-on's own string tables: the language offset that picks the English or the German tables,
// and the loaders of their strings. Every caller adds `language_offset` to the id itself where it wants
// the localised table; the language-independent tables are used without it.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {
class Archi_language_file;
}

// 0 for English, 100 for German; 0 until set_language_offset first runs.
extern UInt16 language_offset;

// Reads the language file's current language: "German" exactly gives 100; anything else, or no file,
// gives 0.
void set_language_offset(Archi_frame::Archi_language_file* language);

// String `index` (from 1) of the add-on's string table `id`, used as a printf format for the
// arguments ("%s" an 8-bit string, "%i" a 32-bit integer). A string that cannot be loaded gives
// "Failed to load localised string resource (id = ..., index = ...)". Indexes are 16-bit; the
// parameter is 32-bit because variadic arguments must not follow a promoted parameter.
std::string load_localised_string(UInt16 id, Int32 index, ...);
// The same from the fixed (language-independent) tables.
std::string load_fixed_string(UInt16 id, Int32 index, ...);
// load_localised_string (flag true) or load_fixed_string (flag false), without arguments.
std::string load_resource_string(Int16 id, Int16 index, bool localised);
// String `index` of the localised table `id` as it is stored, for callers that fill its placeholders
// themselves; the failure text of load_localised_string when it cannot be loaded.
std::string load_localised_text(UInt16 id, Int16 index);
