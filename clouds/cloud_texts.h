// The user texts and failure notes of the revision clouds.
#pragma once

#include <string>
#include <string_view>

#include "platform/gsroot/gs_types.h"

namespace cloud_text {

// Entries of the user-text table 32420 (plus the language offset).
constexpr Int32 ok = 3;
constexpr Int32 no_issue = 138;
constexpr Int32 create_issue_first = 139;

// Failure notes go to the report window at level 0 as the class prefix, the method with what it was
// doing, and the host call that failed.
inline constexpr std::string_view note_prefix = "Amendry: Failed in method cloud_drawing::";
inline constexpr std::string_view switch_navigator_item =
    "switch_to_source_view() during a call to 'APIEnv_GetNavigatorItemID'.";
inline constexpr std::string_view filter_database_info =
    "cloud_filter::record_database_setting() while retrieving information on the active database.";
inline constexpr std::string_view filter_navigator_item =
    "cloud_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorItemID'.";
inline constexpr std::string_view filter_navigator_view =
    "cloud_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorViewID'.";

} // namespace cloud_text

// Writes the prefix and the note as one report line at level 0.
void report_cloud_failure(std::string_view note);

// Tells the user that revisions need an issue first (an information alert with the add-on's name).
void tell_no_issue_for_cloud();
