/*
 * Comparisons for sorting the register's records, and a test for links to the newest issue. Each
 * comparison is strict: equal records give false both ways, as the standard sorting functions
 * require.
 */
#include "gdl_service/record_order.h"

#include <string>

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/records/recipient_record.h"
#include "register/records/revision_record.h"

bool revision_link_less(const layout_revision& a, const layout_revision& b) {
    if (a.issue_index() != b.issue_index()) return a.issue_index() < b.issue_index();
    const bool a_released = a.is_released();
    const bool b_released = b.is_released();
    if (a_released && b_released) {
        // Two released links with the same release index fall through to the dates, as do two
        // unreleased ones.
        if (a.release_index() != b.release_index()) return a.release_index() < b.release_index();
    } else if (a_released != b_released) {
        return a_released;
    }
    const revision_record& first = a.revision();
    const revision_record& second = b.revision();
    // A date with its top bit set turns negative here and so comes before 0.
    const Int32 first_date = Int32(first.date());
    const Int32 second_date = Int32(second.date());
    if (first_date != second_date) return first_date < second_date;
    return first.revision_index() < second.revision_index();
}

// std::string compares through char_traits<char>, which orders bytes as unsigned char.
bool layout_title_less(const layout_record& a, const layout_record& b) {
    return a.lookup_title() < b.lookup_title();
}

bool recipient_name_less(const recipient_record& a, const recipient_record& b) {
    // Case counts: "Z" (90) comes before "a" (97).
    return a.name() < b.name();
}

bool is_latest_issue_link(const layout_revision* link) {
    return link != nullptr && link->issue().is_latest();
}
