// Registers for tests, benchmarks and the module copies that are given a register: records appended
// as the register's lists hold them, and whole registers of numbered records.
//
// Header only and free of the test framework, so that a module copy or a benchmark builds it in; only
// code that may reach the register includes it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "register/records/folioset.h"

namespace test_support {

// An issue appended as the register's newest, numbered by its position.
inline issue_record& append_issue(folioset& reg, const std::string& code, const std::string& description,
                                  const std::string& creator, UInt32 date, bool grouped) {
    reg.issue_list().push_back(issue_record(code, description, creator, date, grouped));
    issue_record& issue = reg.issue_list().back();
    issue.set_index(reg.issue_count() - 1);
    return issue;
}

// An internal layout appended, numbered by its position.
inline layout_record& append_layout(folioset& reg, const std::string& guid) {
    reg.layout_list(false).push_back(layout_record(&reg, guid));
    layout_record& layout = reg.layout_list(false).back();
    layout.set_index(Int32(reg.layout_list(false).size() - 1));
    return layout;
}

// A recipient appended, numbered by its position.
inline recipient_record& append_recipient(folioset& reg, const std::string& name) {
    reg.recipient_list().push_back(recipient_record(name));
    recipient_record& recipient = reg.recipient_list().back();
    recipient.set_index(Int32(reg.recipient_list().size() - 1));
    return recipient;
}

// A revision of the issue, drawn by JS and approved by AB.
inline revision_record& append_revision(issue_record& issue, const std::string& guid,
                                        const std::string& description, UInt32 date) {
    revision_record& revision = issue.add_revision_for_guid(guid);
    revision.set_description(description);
    revision.set_drawn("JS");
    revision.set_approved("AB");
    revision.set_date(date);
    return revision;
}

// The GUID text of record number `n` of a numbered register.
inline std::string numbered_guid(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "6f1c2b9a-1d2e-4f00-8a0b-%012d", n);
    return text;
}

// The counts of a register of numbered records. Issue i ("DI-i", grouped by release when i is even) holds
// its revisions and transmittals; every transmittal sends two copies each to `copies_per_release`
// recipients, the next ones after the previous transmittal's. The links of all layouts are numbered on
// from layout to layout, and link n names revision n / issues of issue n % issues, round again when the
// revisions run out; they are plain stored links, as a load hands them out. The transmittals of the
// oldest `sent_issues` issues each send every layout, releasing the next share of that issue's links of
// each layout; the others' send none.
struct register_seed {
    int recipients = 0;
    int issues = 0;
    int revisions_per_issue = 0;
    int releases_per_issue = 0;
    int layouts = 0;
    int links_per_layout = 0;
    int copies_per_release = 0;
    int packages = 0;
    int sent_issues = 0;
    // The layouts' GUIDs (those of a layout book); numbered ones for the layouts beyond them.
    std::vector<std::string> layout_guids = {};
};

inline constexpr UInt32 seed_date = 1262304000; // 2010-01-01 00:00:00

// Replaces the register's content with the numbered records; the lists are as a store leaves them.
inline void seed_register(folioset& reg, const register_seed& seed) {
    reg = folioset();
    const auto text = [](const char* prefix, int n) { return prefix + std::to_string(n); };
    for (int r = 0; r < seed.recipients; ++r)
        append_recipient(reg, text("Recipient ", r));
    for (int i = 0; i < seed.issues; ++i) {
        const UInt32 date = seed_date + UInt32(i);
        issue_record& issue = append_issue(reg, text("DI-", i), text("Issue for construction ", i), "Planner",
                                           date, i % 2 == 0);
        issue.set_numbering_start("A");
        for (int j = 0; j < seed.revisions_per_issue; ++j) {
            revision_record& revision =
                append_revision(issue, numbered_guid(i * seed.revisions_per_issue + j),
                                text("Revised door schedule ", j), date + UInt32(j) * 3600);
            revision.set_notes("See sheet notes");
            revision.commit_baseline();
        }
        for (int k = 0; k < seed.releases_per_issue; ++k) {
            release_record& release = issue.add_release();
            release.set_date(date);
            release.format_keys() = {1, 3};
            release.reason_keys() = {2};
            for (int c = 0; c < seed.copies_per_release && seed.recipients > 0; ++c)
                release.set_copies_by_index((k * seed.copies_per_release + c) % seed.recipients, 2);
        }
    }
    const int layouts = std::max(seed.layouts, int(seed.layout_guids.size()));
    std::vector<Int32> every_layout;
    for (int l = 0; l < layouts; ++l) {
        const std::size_t known = std::size_t(l);
        append_layout(reg, known < seed.layout_guids.size() ? seed.layout_guids[known]
                                                            : numbered_guid(900000 + l));
        every_layout.push_back(l);
    }
    if (seed.revisions_per_issue > 0) {
        // Issue by issue, a sent issue's links in as many shares as it has transmittals.
        const int per_issue = (seed.links_per_layout + seed.issues - 1) / seed.issues;
        for (int i = 0; i < seed.issues; ++i) {
            const bool sent = i < seed.sent_issues && seed.releases_per_issue > 0;
            const int shares = sent ? seed.releases_per_issue : 1;
            for (int share = 0; share < shares; ++share) {
                for (int l = 0; l < layouts; ++l) {
                    for (int k = 0, of_issue = 0; k < seed.links_per_layout; ++k) {
                        const int n = l * seed.links_per_layout + k;
                        if (n % seed.issues != i) continue;
                        if (of_issue++ * shares / per_issue != share) continue;
                        reg.layouts(l).add_link(
                            layout_revision(l, i, (n / seed.issues) % seed.revisions_per_issue));
                    }
                }
                if (sent) reg.phases(i).releases()[std::size_t(share)].add_layouts(every_layout);
            }
        }
    }
    for (int p = 0; p < seed.packages; ++p)
        reg.package_list().push_back(package_record(text("Package ", p), {0, 1, 2}));
}

} // namespace test_support
