// The user texts of the register's records: entries of the module's string table 32420, read in the
// user's language (plus the language offset: German in 32520).
#pragma once

#include <initializer_list>
#include <string>

#include "platform/gsroot/gs_types.h"

namespace register_text {

constexpr Int16 string_table = 32420;

constexpr Int32 external_layouts = 30;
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
constexpr Int32 initial_issue_code = 141;
constexpr Int32 initial_issue_description = 142;
constexpr Int32 initial_issue_creator = 143;
constexpr Int32 update_form_step = 156;
constexpr Int32 damaged_data = 170;
constexpr Int32 form_write_error = 171;
constexpr Int32 form_unread = 172;
constexpr Int32 held_data_replaced = 175;
constexpr Int32 form_view_missing = 176;

} // namespace register_text

// The entry as it is stored, its placeholders left for format_text; an entry that cannot be loaded
// gives "Failed to load localised string resource (id = ..., index = ...)".
std::string register_string(Int32 index);

// Replaces the placeholders "%s" and "%i" of `format` by `values` in order ("%%" gives "%"); a
// placeholder without a value becomes empty. No failure.
std::string format_text(const std::string& format, std::initializer_list<std::string> values);
