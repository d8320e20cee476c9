// The names and user texts the workbook's sheets share: data types and style ids (the style ids are
// the template's), and the indexes of the sheets' texts in the add-on's user-text table.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace excel_texts {

// Data types.
inline constexpr const char* string_type = "String";
inline constexpr const char* date_type = "DateTime";
inline constexpr const char* number_type = "Number";

// Style ids of the template.
inline constexpr const char* string_column = "StringColumn";
inline constexpr const char* date_column = "DateColumn";
inline constexpr const char* table_title = "TableTitle";
inline constexpr const char* table_header = "TableHeader";
inline constexpr const char* table_divider = "TableDivider";
inline constexpr const char* transmittal_header = "TransmittalHeader1";
inline constexpr const char* transmittal_year = "TransmittalYear";
inline constexpr const char* normal_left = "NormalLeft";
inline constexpr const char* normal_center = "NormalCenter";

// Text indexes.
inline constexpr Int32 issue_heading = 58;
inline constexpr Int16 reason_key = 59;
inline constexpr Int16 format_key = 60;
inline constexpr Int32 issues_title = 61;
inline constexpr Int32 issues_code = 62;
inline constexpr Int32 issues_description = 63;
inline constexpr Int32 issues_creator = 64;
inline constexpr Int32 issues_date = 65;
inline constexpr Int32 revisions_title = 66;
inline constexpr Int32 revisions_first_heading = 67; // to 74
inline constexpr Int32 transmittal_title = 75;
inline constexpr Int32 day_label = 76;
inline constexpr Int32 month_label = 77;
inline constexpr Int32 year_label = 78;
inline constexpr Int16 layout_title_heading = 79;
inline constexpr Int16 layout_ref_heading = 80;
inline constexpr Int16 revision_heading = 81;
inline constexpr Int16 recipients_heading = 82;
inline constexpr Int16 recipients_blank_heading = 83;
inline constexpr Int16 copies_heading = 84;
inline constexpr Int16 reason_heading = 85;
inline constexpr Int16 format_heading = 86;

// The text of that index in the user-text table of the current language.
std::string text(Int32 index);

} // namespace excel_texts
