/*
 * Assembles the workbook text from a template resource followed by three worksheets, and fills the
 * first of them, the issues list. The sheet writers append to a shared line writer, so the order
 * of calls in compose() is the order of the sheets. The functions that answer strings run the same
 * writers over a text of their own, so both routes share one implementation. build_document()
 * estimates the size first and then composes in memory without a sink.
 */
#include "export/exporter_xml_excel.h"

#include <algorithm>

#include "host_calls/module_codes.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/layout_record.h"

#include "export/excel_texts.h"

namespace {

constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr Int16 template_resource_id = 2;

// Runs `write` on a line writer over a fresh text and answers what it wrote. There is no sink, so
// the whole result stays in the text.
template <typename Write> std::string lines_of(Write write) {
    std::string text;
    export_xml::excel_lines out(text);
    write(out);
    return text;
}

} // namespace

// --- SpreadsheetML lines ---

std::string exporter_xml_excel::begin_worksheet(UInt32 level, std::string name) {
    return lines_of([&](sheet& out) { out.begin_worksheet(level, name); });
}

std::string exporter_xml_excel::end_worksheet(UInt32 level) {
    return lines_of([&](sheet& out) { out.end_worksheet(level); });
}

std::string exporter_xml_excel::begin_table(UInt32 level) {
    return lines_of([&](sheet& out) { out.begin_table(level); });
}

std::string exporter_xml_excel::end_table(UInt32 level) {
    return lines_of([&](sheet& out) { out.end_table(level); });
}

std::string exporter_xml_excel::column(UInt32 level, double width, std::string style) {
    return lines_of([&](sheet& out) { out.column(level, width, style); });
}

std::string exporter_xml_excel::begin_row(UInt32 level, double height) {
    return lines_of([&](sheet& out) { out.begin_row(level, height); });
}

std::string exporter_xml_excel::end_row(UInt32 level) {
    return lines_of([&](sheet& out) { out.end_row(level); });
}

std::string exporter_xml_excel::empty_row(UInt32 level) {
    return lines_of([&](sheet& out) { out.empty_row(level); });
}

std::string exporter_xml_excel::cell(UInt32 level, std::string data, std::string type, std::string style) {
    return lines_of([&](sheet& out) { out.cell(level, data, type, style); });
}

std::string exporter_xml_excel::empty_cells(UInt32 level, std::string style, Int32 count) {
    return lines_of([&](sheet& out) { out.empty_cells(level, style, count); });
}

std::string exporter_xml_excel::title_row(UInt32 level, std::string title, Int32 merge) {
    return lines_of([&](sheet& out) { out.title_row(level, title, merge); });
}

// --- The workbook ---

std::string exporter_xml_excel::build_document() {
    std::string text;
    // Room for the whole workbook at once: a large register's text would otherwise be copied as it
    // grows, and pages that are reserved but never written cost nothing.
    text.reserve(estimated_size());
    // A null sink keeps the whole workbook in `text`, which is what the reservation above is made
    // for.
    compose(text, nullptr);
    return text;
}

void exporter_xml_excel::compose(std::string& text, export_xml::document_sink* sink) {
    sheet out(text, sink);
    // append() adds no line end of its own, hence the separate CR LF. The declaration has to come
    // first, since XML allows nothing before it.
    out.append(declaration);
    out.append("\r\n");
    out.append(load_text_resource("XSDR", module_code::xml_resource, template_resource_id));
    write_issues_sheet(out, 1);
    write_revisions_per_layout_sheet(out, 1);
    write_document_transmittal_sheet(out, 1);
    // Closes the start tag that the template text brings along, so it must follow the last sheet.
    out.append("</Workbook>\r\n");
    out.finish();
}

// The result is only a reservation: too low a figure costs further growth, not correctness. With
// 10 issues, 20 layouts, 4 releases, 50 links and 5 recipients it is 16384 + 4000 + 132000 + 40000
// + 31500 = 223884 bytes.
std::size_t exporter_xml_excel::estimated_size() const {
    folioset& reg = source();
    std::size_t releases = 0, links = 0;
    for (const issue_record& issue : reg.issue_list())
        releases += issue.releases().size();
    for (const layout_record& layout : reg.layout_list())
        links += layout.link_map().size();
    const std::size_t issues = reg.issue_list().size(), layouts = reg.layout_list().size();
    // The transmittal sheet has at least 6 release columns, so a register with fewer releases is
    // reckoned with 6.
    const std::size_t columns = std::max<std::size_t>(releases, 6);
    // Layouts are multiplied by issues because each layout block carries a divider row for every
    // issue, even where the layout has no revision in it.
    return 16384 + issues * 400 + layouts * (issues * 600 + 600) + links * 800 +
           (layouts + reg.recipient_list().size() + 20) * (columns * 50 + 400);
}

// --- Issues ---

std::string exporter_xml_excel::issues_sheet(UInt32 level) const {
    // Uses the writer that compose() calls, so at level 1 this is the sheet as it stands in the
    // workbook.
    return lines_of([&](sheet& out) { write_issues_sheet(out, level); });
}

void exporter_xml_excel::write_issues_sheet(sheet& out, UInt32 level) const {
    using namespace excel_texts;
    const std::string title = text(issues_title);
    // The order here must match the column widths and the cells of each issue row below, as
    // nothing else ties a heading to its values.
    const std::string headings[] = {text(issues_code), text(issues_description), text(issues_creator),
                                    text(issues_date)};
    out.begin_worksheet(level, title);
    out.begin_table(level + 1);
    out.column(level + 2, 60, string_column);
    out.column(level + 2, 260, string_column);
    out.column(level + 2, 76, string_column);
    out.column(level + 2, 76, date_column);
    // The 3 is one less than the four columns declared above and has to change along with them.
    out.title_row(level + 2, title, 3);
    out.empty_row(level + 2);
    out.begin_row(level + 2, 0);
    for (const std::string& heading : headings)
        out.cell(level + 3, heading, string_type, table_header);
    out.end_row(level + 2);
    for (const issue_record& issue : source().issue_list()) {
        // Deleted issues get no row here, although the layout blocks of the second sheet keep a
        // divider for them. No number is written, so skipping shifts nothing.
        if (issue.deleted()) continue;
        const std::string date = export_xml::date_text(export_xml::time_record(issue.date()));
        out.begin_row(level + 2, 0);
        out.cell(level + 3, issue.code(), string_type, "");
        out.cell(level + 3, issue.description(), string_type, "");
        out.cell(level + 3, issue.creator(), string_type, "");
        out.cell(level + 3, date, date_type, "");
        out.end_row(level + 2);
    }
    out.end_table(level + 1);
    out.end_worksheet(level);
}
