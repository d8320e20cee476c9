/*
 * Builds the general XML document of the register: issues with their revisions and releases,
 * layouts with their links, then the lookup tables. build_document and write_document both go
 * through compose, which passes one line writer down the nested section methods; they differ in
 * whether a sink receives the text along the way. Rows are numbered from 1 by their position in a
 * list, and references to them are written as a zero-based index plus 1, so list order and
 * numbering must stay in step. The field methods take a style that decides whether column lengths
 * apply.
 */
#include "export/exporter_xml.h"

#include <vector>

#include "platform/gsroot/rs.h"

#include "host_calls/host_scopes.h"

#include "register/records/folioset.h"

#include "export/form_lookups.h"

namespace {

using export_xml::value_style;

constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The column lengths of the Access tables; the general document keeps texts whole.
std::size_t width(value_style how, std::size_t column_length) {
    // 0 stands for no limit: a length of 10 stays 10 in the columns style and becomes 0 in the
    // whole style.
    return how == value_style::columns ? column_length : 0;
}

// Runs one call on a writer without a sink, so its output collects in the returned string. The
// single-line builders below thus share the formatting of the whole document.
template <typename Write> std::string one_line(Write write) {
    std::string text;
    export_xml::xml_lines out(text);
    write(out);
    return text;
}

} // namespace

std::string pad_left(const std::string& text, UInt32 width, char fill) {
    // Longer text loses its right end, which also keeps the subtraction below from going under
    // zero: width 3 and fill '0' turn 7 into 007 and 12345 into 123.
    if (text.size() > width) return text.substr(0, width);
    return std::string(width - text.size(), fill) + text;
}

// --- Line builders ---

std::string exporter_xml::element(const std::string& name, const std::string& value, UInt32 level) {
    return one_line([&](lines& out) { out.element(name, value, level); });
}

std::string exporter_xml::open_tag(const std::string& name, UInt32 level) {
    return one_line([&](lines& out) { out.open_tag(name, level); });
}

std::string exporter_xml::close_tag(const std::string& name, UInt32 level) {
    return one_line([&](lines& out) { out.close_tag(name, level); });
}

std::string exporter_xml::int_element(const std::string& name, Int32 value, UInt32 level) {
    return one_line([&](lines& out) { out.int_element(name, value, level); });
}

std::string exporter_xml::bool_element(const std::string& name, UInt8 flag, UInt32 level) {
    return one_line([&](lines& out) { out.bool_element(name, flag, level); });
}

std::string exporter_xml::char_element(const std::string& name, UInt8 key, UInt32 level) {
    return one_line([&](lines& out) { out.char_element(name, key, level); });
}

std::string exporter_xml::text_element(const std::string& name, const char* text, UInt32 level) {
    // A null pointer is written as an empty value, since a std::string cannot be made from null.
    return element(name, text ? text : "", level);
}

std::string exporter_xml::date_element(const std::string& name, const GSTimeRecord& record, UInt32 level) {
    return element(name, date_text(record), level);
}

std::string exporter_xml::escape(const std::string& text, bool markup) {
    std::string out;
    export_xml::append_escaped(out, text, markup);
    return out;
}

GSTimeRecord exporter_xml::time_record(UInt32 stored) {
    return export_xml::time_record(stored);
}

std::string exporter_xml::date_text(const GSTimeRecord& record) {
    return export_xml::date_text(record);
}

std::string exporter_xml::date_time_text(const GSTimeRecord& record) {
    return export_xml::date_time_text(record);
}

std::string exporter_xml::now_text() {
    return date_time_text(time_record(UInt32(TIGetTime())));
}

std::string exporter_xml::load_text_resource(const std::string& type, UInt32, Int16 id) {
    // The scope object lives until the method returns, so it spans both the lookup and the copying
    // of the blob's text. A missing blob gives an empty string; the second argument is ignored.
    const own_resources own;
    const RS_blob* blob = RSGetBlob(CurrentResModule, type, id);
    return blob ? blob->text : std::string();
}

// --- The general document ---

folioset& exporter_xml::source() const {
    // An exporter with its own source_ uses that; otherwise the shared folioset is asked for anew
    // on each call.
    return source_ ? *source_ : *folioset::instance();
}

void exporter_base::write_document(export_xml::document_sink& sink) {
    // The fallback for exporters that do not override it: the whole content is held in memory and
    // handed on in a single take, even when it is empty.
    const std::string text = build_document();
    sink.take(text);
}

std::string exporter_xml::build_document() {
    std::string text;
    compose(text, nullptr);
    return text;
}

void exporter_xml::write_document(export_xml::document_sink& sink) {
    std::string text;
    compose(text, &sink);
    // Earlier pieces reached the sink during compose; text holds what is left at the end, and
    // without this call that tail would be missing from the file.
    if (!text.empty()) sink.take_all(text);
}

// The root stands at level 0 and its three sections at level 1, in the order they have in the
// file. The caller owns text and reads it only after finish has run.
void exporter_xml::compose(std::string& text, export_xml::document_sink* sink) {
    lines out(text, sink);
    out.line(declaration, 0);
    out.open_tag("Folioset", 0);
    issues(out, 1);
    layouts(out, 1);
    lookups(out, 1);
    out.close_tag("Folioset", 0);
    out.finish();
}

// The column sets fix each tag's name and level once, so a loop over many records reuses them. The
// level given is that of the cells, one deeper than the row around them.
exporter_xml::issue_columns::issue_columns(UInt32 level)
    : issue_id("IssueID", level), code("Code", level), description("Description", level),
      creator("Creator", level), date("Date", level), deleted("Deleted", level) {}

exporter_xml::revision_columns::revision_columns(UInt32 level)
    : issue_id("IssueID", level), revision_id("RevisionID", level), description("Description", level),
      notes("Notes", level), drawn("Drawn", level), approved("Approved", level), date("Date", level),
      guid("GUID", level), locked("Locked", level), deleted("Deleted", level) {}

exporter_xml::release_columns::release_columns(UInt32 level)
    : issue_id("IssueID", level), release_id("ReleaseID", level), date("Date", level),
      deleted("Deleted", level) {}

exporter_xml::layout_columns::layout_columns(UInt32 level)
    : layout_id("LayoutID", level), guid("GUID", level), layout_type_id("LayoutTypeID", level),
      reference("Reference", level), title("Title", level), base_code("BaseCode", level),
      deleted("Deleted", level) {}

exporter_xml::layout_revision_columns::layout_revision_columns(UInt32 level)
    : layout_id("LayoutID", level), issue_id("IssueID", level), revision_id("RevisionID", level),
      release_id("ReleaseID", level), revision_code("RevisionCode", level), deleted("Deleted", level) {}

exporter_xml::layout_release_columns::layout_release_columns(UInt32 level)
    : layout_id("LayoutID", level), issue_id("IssueID", level), release_id("ReleaseID", level),
      release_code("ReleaseCode", level), deleted("Deleted", level) {}

// Packages and recipients share this set; only the name of the ID tag differs, PackageID or
// RecipientID.
exporter_xml::named_columns::named_columns(const char* id_name, UInt32 level)
    : id(id_name, level), name("Name", level), deleted("Deleted", level) {}

void exporter_xml::issues(lines& out, UInt32 level) const {
    // Called with level 1, this puts Issue rows at level 2 and their fields at 3. The Revisions
    // and Releases groups are also at 3, their rows at 4 and the cells at 5. The nested rows and
    // cells are made here so that they are not built again for every issue.
    const row issue_row("Issue", level + 1);
    const issue_columns columns(level + 2);
    const row revision_row("Revision", level + 3);
    const revision_columns revision_cells(level + 4);
    const row release_row("Release", level + 3);
    const release_columns release_cells(level + 4);
    out.open_tag("Issues", level);
    Int32 id = 0;
    for (const issue_record& issue : source().issue_list()) {
        // Deleted issues are counted too, since deletion is only a field of the row: skipping one
        // would shift the IDs after it, while references written from stored indexes would stay as
        // they are.
        ++id;
        out.open_row(issue_row);
        issue_fields(out, columns, issue, id, style::whole);
        revisions(out, issue, id, revision_row, revision_cells, level + 2);
        releases(out, issue, id, release_row, release_cells, level + 2);
        out.close_row(issue_row);
    }
    out.close_tag("Issues", level);
}

void exporter_xml::revisions(lines& out, const issue_record& issue, Int32 issue_id, const row& revision_row,
                             const revision_columns& columns, UInt32 level) const {
    out.open_tag("Revisions", level);
    // Starts again for each issue, so a RevisionID is unique only together with its IssueID, which
    // is why each row carries both.
    Int32 id = 0;
    for (const revision_record& revision : issue.revisions()) {
        out.open_row(revision_row);
        revision_fields(out, columns, revision, issue_id, ++id, style::whole);
        out.close_row(revision_row);
    }
    out.close_tag("Revisions", level);
}

void exporter_xml::releases(lines& out, const issue_record& issue, Int32 issue_id, const row& release_row,
                            const release_columns& columns, UInt32 level) const {
    out.open_tag("Releases", level);
    Int32 id = 0;
    for (const release_record& release : issue.releases()) {
        out.open_row(release_row);
        release_fields(out, columns, release, issue_id, ++id, style::whole);
        // The three lists sit inside the release's row, beside its own fields: level is 3 here, so
        // level + 2 is 5, the level that issues gave to the release cells.
        release_reasons(out, release, level + 2);
        release_formats(out, release, level + 2);
        release_copies(out, release, level + 2);
        out.close_row(release_row);
    }
    out.close_tag("Releases", level);
}

void exporter_xml::release_reasons(lines& out, const release_record& release, UInt32 level) const {
    out.open_tag("ReleaseReasons", level);
    // The keys go out through char_element, not as counted numbers. A release without reasons
    // still gets its empty ReleaseReasons group.
    for (UInt8 key : release.reason_keys())
        out.char_element("ReasonID", key, level + 1);
    out.close_tag("ReleaseReasons", level);
}

void exporter_xml::release_formats(lines& out, const release_record& release, UInt32 level) const {
    out.open_tag("ReleaseFormats", level);
    for (UInt8 key : release.format_keys())
        out.char_element("FormatID", key, level + 1);
    out.close_tag("ReleaseFormats", level);
}

void exporter_xml::release_copies(lines& out, const release_record& release, UInt32 level) const {
    out.open_tag("ReleaseCopies", level);
    for (const recipient_copies& entry : release.copies()) {
        out.open_tag("ReleaseCopy", level + 1);
        // The index is zero-based, so index 0 names the first row of Recipients, whose RecipientID
        // is 1.
        out.int_element("RecipientID", entry.recipient_index() + 1, level + 2);
        out.int_element("Copies", Int32(entry.copies()), level + 2);
        out.close_tag("ReleaseCopy", level + 1);
    }
    out.close_tag("ReleaseCopies", level);
}

void exporter_xml::layouts(lines& out, UInt32 level) const {
    const row layout_row("Layout", level + 1);
    const layout_columns columns(level + 2);
    const row link_row("LayoutRevision", level + 3);
    const layout_revision_columns link_cells(level + 4);
    const row entry_row("LayoutRelease", level + 3);
    const layout_release_columns entry_cells(level + 4);
    out.open_tag("Layouts", level);
    Int32 id = 0;
    // Taken by non-const reference because layout_releases asks for one.
    for (layout_record& layout : source().layout_list(false)) {
        out.open_row(layout_row);
        layout_fields(out, columns, layout, ++id, style::whole);
        layout_revisions(out, layout, link_row, link_cells, level + 2);
        layout_releases(out, layout, entry_row, entry_cells, level + 2);
        out.close_row(layout_row);
    }
    out.close_tag("Layouts", level);
}

void exporter_xml::layout_revisions(lines& out, const layout_record& layout, const row& link_row,
                                    const layout_revision_columns& columns, UInt32 level) const {
    out.open_tag("LayoutRevisions", level);
    for (const layout_revision& link : layout.link_map()) {
        out.open_row(link_row);
        layout_revision_fields(out, columns, link, style::whole);
        out.close_row(link_row);
    }
    out.close_tag("LayoutRevisions", level);
}

void exporter_xml::layout_releases(lines& out, layout_record& layout, const row& entry_row,
                                   const layout_release_columns& columns, UInt32 level) const {
    out.open_tag("LayoutReleases", level);
    // The list holds pointers, unlike link_map, and each is dereferenced without a test, so it
    // must not contain null.
    for (const layout_release* entry : layout.layout_releases()) {
        out.open_row(entry_row);
        layout_release_fields(out, columns, *entry, style::whole);
        out.close_row(entry_row);
    }
    out.close_tag("LayoutReleases", level);
}

void exporter_xml::lookups(lines& out, UInt32 level) const {
    out.open_tag("Lookups", level);
    // Formats, LayoutTypes and Reasons get their group tags here, since their row methods write
    // rows alone. The packages and recipients methods write their own group tags and so are given
    // level + 1.
    out.open_tag("Formats", level + 1);
    format_rows(out, level + 2, style::whole);
    out.close_tag("Formats", level + 1);
    out.open_tag("LayoutTypes", level + 1);
    layout_type_rows(out, level + 2, style::whole);
    out.close_tag("LayoutTypes", level + 1);
    packages(out, level + 1);
    out.open_tag("Reasons", level + 1);
    reason_rows(out, level + 2, style::whole);
    out.close_tag("Reasons", level + 1);
    recipients(out, level + 1);
    out.close_tag("Lookups", level);
}

void exporter_xml::packages(lines& out, UInt32 level) const {
    // Cells are two levels below the group: with level 2 from lookups, Package rows are at 3 and
    // their fields at 4, the level also passed to package_layouts.
    const named_columns columns("PackageID", level + 2);
    out.open_tag("Packages", level);
    Int32 id = 0;
    for (const package_record& package : source().package_list()) {
        out.open_tag("Package", level + 1);
        package_fields(out, columns, package, ++id, style::whole);
        package_layouts(out, package, level + 2);
        out.close_tag("Package", level + 1);
    }
    out.close_tag("Packages", level);
}

void exporter_xml::package_layouts(lines& out, const package_record& package, UInt32 level) const {
    out.open_tag("PackageLayouts", level);
    // Refers to the LayoutID that the layouts section gave to the same position: a stored index of
    // 4 becomes 5.
    for (Int32 layout_index : package.layout_indexes())
        out.int_element("LayoutID", layout_index + 1, level + 1);
    out.close_tag("PackageLayouts", level);
}

void exporter_xml::recipients(lines& out, UInt32 level) const {
    const named_columns columns("RecipientID", level + 2);
    out.open_tag("Recipients", level);
    // The count must follow the list order, because release_copies refers to recipients by index
    // plus 1.
    Int32 id = 0;
    for (const recipient_record& recipient : source().recipient_list()) {
        out.open_tag("Recipient", level + 1);
        recipient_fields(out, columns, recipient, ++id, style::whole);
        out.close_tag("Recipient", level + 1);
    }
    out.close_tag("Recipients", level);
}

// --- Field blocks ---

void exporter_xml::issue_fields(lines& out, const issue_columns& c, const issue_record& issue, Int32 issue_id,
                                style how) const {
    out.int_element(c.issue_id, issue_id);
    // The lengths take effect only in the columns style; passing them here lets both styles share
    // one list of fields in one order.
    out.element(c.code, issue.code(), width(how, 10));
    out.element(c.description, issue.description(), width(how, 100));
    out.element(c.creator, issue.creator(), width(how, 50));
    out.date_element(c.date, issue.date(), how);
    out.bool_element(c.deleted, issue.deleted());
}

void exporter_xml::revision_fields(lines& out, const revision_columns& c, const revision_record& revision,
                                   Int32 issue_id, Int32 revision_id, style how) const {
    out.int_element(c.issue_id, issue_id);
    out.int_element(c.revision_id, revision_id);
    out.element(c.description, revision.description(), width(how, 536870910));
    out.element(c.notes, revision.notes(), width(how, 536870910));
    out.element(c.drawn, revision.drawn(), width(how, 50));
    out.element(c.approved, revision.approved(), width(how, 50));
    out.date_element(c.date, revision.date(), how);
    out.upper_element(c.guid, revision.guid(), width(how, 50));
    out.bool_element(c.locked, revision.locked());
    // The Deleted column carries the abandoned state of a revision, where the other records use
    // their deleted state.
    out.bool_element(c.deleted, revision.abandoned());
}

void exporter_xml::release_fields(lines& out, const release_columns& c, const release_record& release,
                                  Int32 issue_id, Int32 release_id, style how) const {
    out.int_element(c.issue_id, issue_id);
    out.int_element(c.release_id, release_id);
    out.date_element(c.date, release.date(), how);
    out.bool_element(c.deleted, release.deleted());
}

void exporter_xml::layout_fields(lines& out, const layout_columns& c, const layout_record& layout,
                                 Int32 layout_id, style how) const {
    out.int_element(c.layout_id, layout_id);
    out.upper_element(c.guid, layout.guid(), width(how, 50));
    // The type's value is zero-based: 0 is written as 1, the ID that layout_type_rows gives to
    // Internal, and 1 as 2 for External.
    out.int_element(c.layout_type_id, Int32(layout.type()) + 1);
    out.element(c.reference, layout.lookup_reference(), width(how, 10));
    out.element(c.title, layout.lookup_title(), width(how, 50));
    out.element(c.base_code, layout.base_code(), width(how, 10));
    out.bool_element(c.deleted, layout.is_deleted());
}

void exporter_xml::layout_revision_fields(lines& out, const layout_revision_columns& c,
                                          const layout_revision& link, style how) const {
    // Indexes become the IDs of the rows they refer to: layout 0, issue 2 and revision 1 are
    // written as 1, 3 and 2. The revision can be found only with the issue, as revisions are
    // numbered per issue.
    out.int_element(c.layout_id, link.layout_index() + 1);
    out.int_element(c.issue_id, link.issue_index() + 1);
    out.int_element(c.revision_id, link.revision_index() + 1);
    // An unreleased link's release index is -1, so it is written as 0.
    out.int_element(c.release_id, link.release_index() + 1);
    out.element(c.revision_code, link.code(), width(how, 10));
    out.bool_element(c.deleted, link.is_deleted());
}

void exporter_xml::layout_release_fields(lines& out, const layout_release_columns& c,
                                         const layout_release& entry, style how) const {
    // As with revisions, IssueID and ReleaseID together identify the release, because releases are
    // numbered afresh in each issue.
    out.int_element(c.layout_id, entry.layout_index() + 1);
    out.int_element(c.issue_id, entry.issue_index() + 1);
    out.int_element(c.release_id, entry.release_index() + 1);
    out.element(c.release_code, entry.code(), width(how, 10));
    out.bool_element(c.deleted, entry.deleted());
}

void exporter_xml::package_fields(lines& out, const named_columns& c, const package_record& package,
                                  Int32 package_id, style how) const {
    out.int_element(c.id, package_id);
    out.element(c.name, package.name(), width(how, 35));
    out.bool_element(c.deleted, package.deleted());
}

void exporter_xml::recipient_fields(lines& out, const named_columns& c, const recipient_record& recipient,
                                    Int32 recipient_id, style how) const {
    out.int_element(c.id, recipient_id);
    out.element(c.name, recipient.name(), width(how, 35));
    out.bool_element(c.deleted, recipient.deleted());
}

// --- Lookup rows ---

void exporter_xml::form_part_rows(lines& out, const char* array_name, const char* row_name,
                                  const char* key_name, UInt32 level, style how) const {
    form_part_lookups* part = form_part_lookups_seam().installed();
    std::vector<lookup_row> rows;
    // With no lookups installed, or when they answer false for this array, no rows are written and
    // no error is raised; the group tags from lookups then stand with nothing between them.
    if (part == nullptr || !part->rows(array_name, rows)) return;
    for (const lookup_row& row : rows) {
        out.open_tag(row_name, level);
        // The key comes from the row itself, so these IDs do not depend on the order of the rows.
        out.element(key_name, row.key, level + 1, width(how, 50));
        out.element("Description", row.description, level + 1, width(how, 255));
        out.close_tag(row_name, level);
    }
}

void exporter_xml::format_rows(lines& out, UInt32 level, style how) const {
    // The first name selects the array to read; the other two become the tags of the row and its
    // key.
    form_part_rows(out, "format", "Format", "FormatID", level, how);
}

void exporter_xml::reason_rows(lines& out, UInt32 level, style how) const {
    form_part_rows(out, "reason", "Reason", "ReasonID", level, how);
}

void exporter_xml::layout_type_rows(lines& out, UInt32 level, style how) const {
    static constexpr const char* descriptions[] = {"Internal", "External"};
    // IDs follow the order of the descriptions, so a new one belongs at the end: inserting it
    // earlier would renumber the later ones and break the match with the LayoutTypeID written by
    // layout_fields.
    Int32 id = 0;
    for (const char* description : descriptions) {
        out.open_tag("LayoutType", level);
        out.int_element("LayoutTypeID", ++id, level + 1);
        out.element("Description", description, level + 1, width(how, 50));
        out.close_tag("LayoutType", level);
    }
}
