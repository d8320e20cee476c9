// The user texts of the transmittal dialogs, the form set-up and the history, by their index in string
// table 32420 (plus the language offset).
#pragma once

#include "platform/gsroot/gs_types.h"

namespace transmittal_text {

// Each value must equal the position of its text in the table. A wrong number still compiles and
// shows itself only as a wrong text at run time.
constexpr Int32 document_transmittal = 1;
// The numbers have gaps, as here from 2 to 6 and later from 15 to 31, so a new constant takes its
// index from the table, not from counting on.
constexpr Int32 part_required = 2;
constexpr Int32 overwrite = 6;
constexpr Int32 package_exists = 7;
constexpr Int32 no_layouts = 8;
constexpr Int32 recipient_exists = 9;
constexpr Int32 restore_recipient = 10;
constexpr Int32 no_recipients = 11;
constexpr Int32 no_copies = 12;
constexpr Int32 release_section = 13;
constexpr Int32 layouts_section = 14;
constexpr Int32 recipients_section = 15;
constexpr Int32 no_selection = 31;
constexpr Int32 release_line = 130;
constexpr Int32 not_supplied = 131;
constexpr Int32 history_heading = 134;
constexpr Int32 confirm_issue_delete = 135;
constexpr Int32 confirm_rollback = 136;
constexpr Int32 cannot_undo = 137;
constexpr Int32 new_worksheet_note = 151;
constexpr Int32 switch_view_note = 152;
constexpr Int32 form_view_name = 153;
// From here on a heading has its message at the next index: 154 with 155, 159 with 160, 161 with
// 162.
constexpr Int32 missing_part_heading = 154;
constexpr Int32 missing_part = 155;
constexpr Int32 update_form_step = 156;
constexpr Int32 cannot_create_view_heading = 159;
constexpr Int32 cannot_create_view = 160;
constexpr Int32 no_form_heading = 161;
constexpr Int32 no_form = 162;
constexpr Int32 create = 163;
constexpr Int32 no = 164;
constexpr Int32 set_form_view_step = 165;
constexpr Int32 users_connected_heading = 166;
constexpr Int32 users_connected = 167;
constexpr Int32 old_library_heading = 168;
constexpr Int32 old_library = 169;

} // namespace transmittal_text
