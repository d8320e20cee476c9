// The user texts of the register's records: entries of the register's string table (32420 plus the
// language offset). Until the module's string tables are read through a source installed here, the
// English texts are built in.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <initializer_list>
#include <string>

namespace register_text {

constexpr Int32 new_revision = 40;
constexpr Int32 approved_locked = 41;
constexpr Int32 revision_heading = 42;
constexpr Int32 date_locked = 43;
constexpr Int32 deletion_locked = 44;
constexpr Int32 description_new_issue = 45;
constexpr Int32 drawn_locked = 46;
constexpr Int32 notes_new_issue = 47;
constexpr Int32 read_error = 48;
constexpr Int32 newer_version = 49;
constexpr Int32 save_error = 50;
// Not yet in the string tables: needs an entry there.
constexpr Int32 damaged_data = 170;

} // namespace register_text

// The text of a string-table entry; an empty text for an entry without one.
std::string register_string(Int32 index);

// Where register_string finds its texts (for example the module's string tables with the language
// offset); null goes back to the built-in English texts.
using register_string_source = std::string (*)(Int32 index);
void set_register_string_source(register_string_source source);

// Replaces the placeholders "%s" and "%i" of `format` by `values` in order ("%%" gives "%"); a
// placeholder without a value becomes empty. No failure.
std::string format_text(const std::string& format, std::initializer_list<std::string> values);
