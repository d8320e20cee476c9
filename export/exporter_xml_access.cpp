/*
 * Writes the register as flat rows, one table after another, where nested lists become rows that
 * name their parents by number. compose() fixes the order of the document: declaration, root
 * element, schema text, then the tables inside one Folioset element. The row writers walk the
 * register's lists and count as they go, and those counts are the identifiers that link the
 * tables. They must therefore agree on how they count: from 1, in list order, with no record
 * skipped. Field contents for whole records come from the inherited field blocks in the column
 * style.
 */
#include "export/exporter_xml_access.h"

#include "host_calls/module_codes.h"

#include "register/records/folioset.h"

namespace {

constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Both prefixes are declared on the root so that they are in scope for everything beneath it, the
// appended schema text included; xsi is declared further down, on the Folioset element.
constexpr const char* root_open =
    "<root xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:od=\"urn:schemas-microsoft-com:officedata\">";
constexpr Int16 schema_resource_id = 1;

} // namespace

// Everything goes through one line writer over `text` and `sink`, so the calls run strictly in
// document order. Levels follow the nesting: root at 0, Folioset at 1, table rows at 2 and their
// fields at 3.
void exporter_xml_access::compose(std::string& text, export_xml::document_sink* sink) {
    lines out(text, sink);
    out.line(declaration, 0);
    out.line(root_open, 0);
    // The resource goes in as it stands, without indentation or escaping, so it has to fit inside
    // the root element. If it is absent the text is empty and the document continues with its rows
    // but no schema.
    out.append(load_text_resource("XSDR", module_code::xml_resource, schema_resource_id));
    out.line("<Folioset xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" generated=\"" + now_text() +
                 "\">",
             1);
    // The inherited lookup writers also serve the nested export, so they must be told to use the
    // column style; the row writers of this class set it themselves.
    format_rows(out, 2, style::columns);
    issue_rows(out, 2);
    layout_rows(out, 2);
    layout_release_rows(out, 2);
    layout_revision_rows(out, 2);
    layout_type_rows(out, 2, style::columns);
    package_rows(out, 2);
    package_layout_rows(out, 2);
    reason_rows(out, 2, style::columns);
    recipient_rows(out, 2);
    release_rows(out, 2);
    release_copies_rows(out, 2);
    // Formats and reasons differ only in their tag names and in the list they are read from, so
    // one writer takes the accessor as a member function pointer.
    release_key_rows(out, "ReleaseFormat", "FormatID", &release_record::format_keys, 2);
    release_key_rows(out, "ReleaseReason", "ReasonID", &release_record::reason_keys, 2);
    revision_rows(out, 2);
    out.close_tag("Folioset", 1);
    out.close_tag("root", 0);
    out.finish();
}

// The row tags and column forms depend only on the level, so they are made once ahead of the loop
// and reused for each issue.
void exporter_xml_access::issue_rows(lines& out, UInt32 level) const {
    const row issue_row("Issue", level);
    const issue_columns columns(level + 1);
    Int32 id = 0;
    for (const issue_record& issue : source().issue_list()) {
        out.open_row(issue_row);
        // The count is raised before the call, so the first issue gets 1. Deleted issues must stay
        // in the loop: leaving one out would shift the numbers after it away from the IssueID that
        // the release and revision rows carry.
        issue_fields(out, columns, issue, ++id, style::columns);
        out.close_row(issue_row);
    }
}

void exporter_xml_access::layout_rows(lines& out, UInt32 level) const {
    const row layout_row("Layout", level);
    const layout_columns columns(level + 1);
    Int32 id = 0;
    // LayoutID is the place in this list plus one, and package_layout_rows refers to layouts by
    // such numbers, so the order must not change between the two tables.
    for (const layout_record& layout : source().layout_list(false)) {
        out.open_row(layout_row);
        layout_fields(out, columns, layout, ++id, style::columns);
        out.close_row(layout_row);
    }
}

void exporter_xml_access::package_rows(lines& out, UInt32 level) const {
    const row package_row("Package", level);
    const named_columns columns("PackageID", level + 1);
    Int32 id = 0;
    for (const package_record& package : source().package_list()) {
        out.open_row(package_row);
        package_fields(out, columns, package, ++id, style::columns);
        out.close_row(package_row);
    }
}

void exporter_xml_access::recipient_rows(lines& out, UInt32 level) const {
    const row recipient_row("Recipient", level);
    const named_columns columns("RecipientID", level + 1);
    Int32 id = 0;
    for (const recipient_record& recipient : source().recipient_list()) {
        out.open_row(recipient_row);
        recipient_fields(out, columns, recipient, ++id, style::columns);
        out.close_row(recipient_row);
    }
}

void exporter_xml_access::layout_release_rows(lines& out, UInt32 level) const {
    const row entry_row("LayoutRelease", level);
    const layout_release_columns columns(level + 1);
    for (layout_record& layout : source().layout_list(false)) {
        // The entries come as pointers and are dereferenced unchecked, so the list must hold no
        // null. A layout without entries adds no row.
        for (const layout_release* entry : layout.layout_releases()) {
            out.open_row(entry_row);
            layout_release_fields(out, columns, *entry, style::columns);
            out.close_row(entry_row);
        }
    }
}

void exporter_xml_access::layout_revision_rows(lines& out, UInt32 level) const {
    const row link_row("LayoutRevision", level);
    const layout_revision_columns columns(level + 1);
    for (const layout_record& layout : source().layout_list(false)) {
        for (const layout_revision& link : layout.link_map()) {
            out.open_row(link_row);
            // No counter is passed here, unlike in the record tables: the identifiers of the row
            // have to come from the link itself.
            layout_revision_fields(out, columns, link, style::columns);
            out.close_row(link_row);
        }
    }
}

void exporter_xml_access::package_layout_rows(lines& out, UInt32 level) const {
    const row entry_row("PackageLayout", level);
    const column package_id("PackageID", level + 1);
    const column layout_id("LayoutID", level + 1);
    Int32 id = 0;
    for (const package_record& package : source().package_list()) {
        // Counted before the inner loop, so a package without layouts still uses up its number. If
        // the first package is empty and the second holds index 0, the only row is PackageID 1 + 1
        // = 2 with LayoutID 0 + 1 = 1.
        ++id;
        for (Int32 layout_index : package.layout_indexes()) {
            out.open_row(entry_row);
            out.int_element(package_id, id);
            out.int_element(layout_id, layout_index + 1);
            out.close_row(entry_row);
        }
    }
}

void exporter_xml_access::release_rows(lines& out, UInt32 level) const {
    const row release_row("Release", level);
    const release_columns columns(level + 1);
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        // Release numbers restart with each issue, so a release is identified only by IssueID and
        // ReleaseID together. Two issues with two and one releases give the pairs 1/1, 1/2 and
        // 2/1.
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            out.open_row(release_row);
            release_fields(out, columns, release, issue_id, ++release_id, style::columns);
            out.close_row(release_row);
        }
    }
}

void exporter_xml_access::release_copies_rows(lines& out, UInt32 level) const {
    const row copies_row("ReleaseCopies", level);
    const column issue_column("IssueID", level + 1), release_column("ReleaseID", level + 1),
        recipient_column("RecipientID", level + 1), copies_column("Copies", level + 1);
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            // Raised outside the copies loop, so all rows of one release share its number and a
            // release without copies still counts, which keeps the pair equal to the one in
            // release_rows.
            ++release_id;
            for (const recipient_copies& entry : release.copies()) {
                out.open_row(copies_row);
                out.int_element(issue_column, issue_id);
                out.int_element(release_column, release_id);
                // The stored recipient index starts at 0 while RecipientID starts at 1, so index 2
                // is written as 3.
                out.int_element(recipient_column, entry.recipient_index() + 1);
                out.int_element(copies_column, Int32(entry.copies()));
                out.close_row(copies_row);
            }
        }
    }
}

// `keys` selects the list of each release to write out. Keys are written in stored order and
// without filtering, so a key held twice gives two equal rows.
void exporter_xml_access::release_key_rows(lines& out, const char* row_name, const char* key_name,
                                           const std::vector<UInt8>& (release_record::*keys)() const,
                                           UInt32 level) const {
    const row key_row(row_name, level);
    const column issue_column("IssueID", level + 1), release_column("ReleaseID", level + 1),
        key_column(key_name, level + 1);
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        Int32 release_id = 0;
        for (const release_record& release : issue.releases()) {
            ++release_id;
            // The parentheses around release.*keys are required, because a call binds tighter than
            // the member pointer operator.
            for (UInt8 key : (release.*keys)()) {
                out.open_row(key_row);
                out.int_element(issue_column, issue_id);
                out.int_element(release_column, release_id);
                out.char_element(key_column, key);
                out.close_row(key_row);
            }
        }
    }
}

void exporter_xml_access::revision_rows(lines& out, UInt32 level) const {
    const row revision_row("Revision", level);
    const revision_columns columns(level + 1);
    Int32 issue_id = 0;
    for (const issue_record& issue : source().issue_list()) {
        ++issue_id;
        // Restarts for each issue as the release numbers do, so a RevisionID means something only
        // beside its IssueID.
        Int32 revision_id = 0;
        for (const revision_record& revision : issue.revisions()) {
            out.open_row(revision_row);
            revision_fields(out, columns, revision, issue_id, ++revision_id, style::columns);
            out.close_row(revision_row);
        }
    }
}
