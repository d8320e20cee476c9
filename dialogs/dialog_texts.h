// The user texts the dialogs read from string table 32420 (plus the language offset), by index.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace dialog_text {

constexpr Int32 ok = 3;
constexpr Int32 cancel = 4;
constexpr Int32 confirm_revision_delete = 5;
constexpr Int32 package_title_heading = 16;
constexpr Int32 edit_revision = 25;
constexpr Int32 view_revision = 26;
constexpr Int32 edit_external_layout = 27;
constexpr Int32 update_layout = 28;
constexpr Int32 new_external_layout = 29;
constexpr Int32 external_layouts = 30;
constexpr Int32 layout_name = 32;
constexpr Int32 revision_code = 33;
constexpr Int32 revision_section = 34;
constexpr Int32 existing_revisions_section = 35;
constexpr Int32 layouts_section = 36;
constexpr Int32 linked_revisions_section = 37;
constexpr Int32 drawing_issue = 117;
constexpr Int32 update_issue = 118;
constexpr Int32 annotate_heading = 120;
constexpr Int32 annotate_failures = 121;
constexpr Int32 annotate_unreadable = 174;
constexpr Int32 new_drawing_issue = 127;
constexpr Int32 create_issue = 128;
constexpr Int32 renumber_question = 129;
constexpr Int32 view_drawing_issue = 132;
constexpr Int32 close = 133;
constexpr Int32 first_code = 141;

} // namespace dialog_text

// The alerts of the dialogs and palettes that change the register, string table 32427 (plus the
// language offset).
namespace register_alert {

constexpr Int32 not_initialised = 1;
constexpr Int32 initialise_first = 2;

} // namespace register_alert

// Entry `index` of the user texts in the user's language.
std::string dialog_string(Int32 index);
// Entry `index` of the register dialogs' alerts in the user's language.
std::string register_alert_string(Int32 index);
