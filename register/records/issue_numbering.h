// The numbering options of an existing issue as the user edits them: "align revision numbers" with its
// start code, and "group revisions by release".
#pragma once

#include <string>

class folioset;
class issue_record;

// The grouping is stored as given. Ticking "align" with a valid code (letters and digits) realigns every
// layout from that code and renumbers them from the issue on; an invalid code changes no numbering.
// Clearing "align" only clears the issue's flag: no base code is reset.
void apply_issue_numbering(folioset& reg, issue_record& issue, bool align, const std::string& code,
                           bool group_by_release);
