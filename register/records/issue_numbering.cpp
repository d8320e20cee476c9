#include "register/records/issue_numbering.h"

#include "register/records/folioset.h"
#include "register/records/revision_code.h"

void apply_issue_numbering(folioset& reg, issue_record& issue, bool align, const std::string& code,
                           bool group_by_release) {
    issue.set_group_by_release(group_by_release);
    if (!align) {
        issue.clear_align_flag();
        return;
    }
    // An empty or malformed code must never become a layout's base code.
    if (!revision_code::is_valid_text(code)) return;
    reg.align_revision_numbers(issue, code);
    renumber_layouts_from_issue(reg.layout_list(false), issue.index());
}
