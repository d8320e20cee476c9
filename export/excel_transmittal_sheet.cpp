// The Document Transmittal sheet: one column per transmittal of every issue, with the rows of dates,
// layouts, recipients, reasons and formats that the GDL data service answers for the transmittal form,
// then the legends of the reason and format keys.
#include <algorithm>
#include <vector>

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/release_record.h"

#include "gdl_service/gdl_data_service.h"

#include "export/excel_texts.h"
#include "export/exporter_xml_excel.h"
#include "export/form_lookups.h"

namespace {

// The form keeps at least this many release columns: two transmittals still give six, nine give
// nine.
constexpr Int32 least_release_columns = 6;
// The rows of the service's date answer.
constexpr Int32 month_row = 1, year_row = 2;

// The service's answer to one release list request with an empty parameter record; false when it
// refuses the request.
bool ask(const char* request, gdx_table& answer) {
    // Each request gets a service of its own, and a result of 0 counts as answered. Callers leave
    // the answer unread when this returns false.
    gdl_data_service service;
    return service.process_request(request, gdx_parameters{}, answer) == 0;
}

} // namespace

// Counts the releases of all issues together, leaving out deleted ones. The result sizes the
// sheet's columns, headings and merges, while the data rows take their width from the service's
// answer.
Int32 exporter_xml_excel::release_column_count() const {
    Int32 count = 0;
    for (const issue_record& issue : source().issue_list())
        for (const release_record& release : issue.releases())
            if (!release.deleted()) ++count;
    return std::max(count, least_release_columns);
}

std::string exporter_xml_excel::date_part_label(Int32 part) {
    using namespace excel_texts;
    // Row 0 of the date answer is the day and has no case of its own, so any part other than month
    // or year gets the day label.
    switch (part) {
    case month_row:
        return text(month_label);
    case year_row:
        return text(year_label);
    default:
        return text(day_label);
    }
}

// Any caption other than format_key selects the reasons.
std::string exporter_xml_excel::key_parameter_name(Int16 caption) {
    return caption == excel_texts::format_key ? "format" : "reason";
}

// --- Cells and heading rows ---

void exporter_xml_excel::write_lookup_cell(sheet& out, UInt32 level, const gdx_table& answer, std::size_t row,
                                           const column_spec& spec) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. A spec
    // without a field and a row too short for its field both give a styled cell without data.
    if (spec.field_index < 0 || std::size_t(spec.field_index) >= answer.row_size(row)) {
        out.empty_cells(level, excel_texts::normal_left, 1);
        return;
    }
    out.cell(level, answer.cell(row, std::size_t(spec.field_index)), spec.data_type, "");
}

// Like the other methods here that return a string, this runs the sheet's own writer into a
// separate text without a sink, so both give the same bytes.
std::string exporter_xml_excel::lookup_cell(UInt32 level, const gdx_table& answer, std::size_t row,
                                            const column_spec& spec) {
    std::string text;
    sheet out(text);
    write_lookup_cell(out, level, answer, row, spec);
    return text;
}

void exporter_xml_excel::write_header_cell(sheet& out, UInt32 level, const column_spec& spec) {
    using namespace excel_texts;
    // A title_id of -1 means no heading: the cell keeps its place in the row but takes the plain
    // style, and no text is loaded.
    if (spec.title_id == -1) {
        out.empty_cells(level, normal_left, 1);
        return;
    }
    out.cell(level, text(spec.title_id), string_type, transmittal_header);
}

std::string exporter_xml_excel::header_cell(UInt32 level, const column_spec& spec) {
    std::string text;
    sheet out(text);
    write_header_cell(out, level, spec);
    return text;
}

void exporter_xml_excel::write_header_row(sheet& out, UInt32 level, const column_spec (&specs)[3],
                                          Int32 columns) const {
    out.begin_row(level, 0);
    for (const column_spec& spec : specs)
        write_header_cell(out, level + 1, spec);
    // The third spec's heading already stands over the first release column, so one filler fewer
    // is needed. With 6 release columns the row has 3 + 5 = 8 cells, matching the two leading
    // columns plus 6.
    out.empty_cells(level + 1, excel_texts::transmittal_header, columns - 1);
    out.end_row(level);
}

std::string exporter_xml_excel::header_row(UInt32 level, const column_spec (&specs)[3]) const {
    std::string text;
    sheet out(text);
    write_header_row(out, level, specs, release_column_count());
    return text;
}

// --- Key legends ---

void exporter_xml_excel::write_key_list(sheet& out, UInt32 level, Int16 caption, Int32 span) {
    using namespace excel_texts;
    const std::string parameter = key_parameter_name(caption);
    const std::string caption_text = text(caption);
    form_part_lookups* part = form_part_lookups_seam().installed();
    std::vector<lookup_row> rows;
    // Without an installed part, or when it gives no rows, nothing at all is written, not even the
    // closing empty row. An answer that succeeds with an empty list still gets its caption and
    // that empty row.
    if (part == nullptr || !part->rows(parameter, rows)) return;
    out.begin_row(level, 0);
    out.cell(level + 1, caption_text, string_type, transmittal_header);
    // The caption is the first of the span's cells, so a span of 8 takes 7 more in the same style.
    out.empty_cells(level + 1, transmittal_header, span - 1);
    out.end_row(level);
    for (const lookup_row& row : rows) {
        out.begin_row(level, 0);
        out.cell(level + 1, row.key + " - " + row.description, string_type, normal_left);
        out.end_row(level);
    }
    out.empty_row(level);
}

std::string exporter_xml_excel::key_list(UInt32 level, Int16 caption, Int32 span) {
    std::string text;
    sheet out(text);
    write_key_list(out, level, caption, span);
    return text;
}

// --- Rows from the service's answers ---

void exporter_xml_excel::write_date_rows(sheet& out, UInt32 level) const {
    using namespace excel_texts;
    gdx_table answer;
    if (!ask("RELEASE_DATES_ALL", answer)) return;
    // Day, month and year are told apart by position alone, so rows past the third are dropped and
    // a shorter answer just gives fewer rows.
    const std::size_t rows = std::min<std::size_t>(answer.size(), 3);
    for (std::size_t r = 0; r < rows; ++r) {
        out.begin_row(level, 0);
        // An empty cell fills the first column, which puts the label in the second and the first
        // release's value in the third, in line with the blocks below.
        out.cell(level + 1, "", "", "");
        out.cell(level + 1, date_part_label(Int32(r)), string_type, "");
        const gdx_row row = answer.row(r);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string_view value = row[c];
            // The last two digits of the four-digit year, shown with a leading zero by the style.
            if (r == year_row)
                out.cell(level + 1, value.size() > 2 ? value.substr(2, 2) : std::string_view(), number_type,
                         transmittal_year);
            else
                out.cell(level + 1, value, number_type, "");
        }
        out.end_row(level);
    }
}

std::string exporter_xml_excel::transmittal_date_rows(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_date_rows(out, level);
    return text;
}

void exporter_xml_excel::write_block_rows(sheet& out, UInt32 level, const char* request,
                                          const column_spec (&specs)[3]) const {
    gdx_table answer;
    if (ask(request, answer)) {
        const column_spec& releases = specs[2];
        // Releases run from this field to the end of the row. For the layouts that is field 7, so
        // fields 2 to 6 of the answer are never written. The clamp keeps a negative index from
        // becoming a huge size_t; -1 is excluded again before the loop.
        const std::size_t first_release = std::size_t(std::max<Int16>(releases.field_index, 0));
        // The cells' fixed pieces are made once for the block: most release cells are blank, and every
        // blank cell is the same line.
        const export_xml::cell_form first(level + 1, specs[0].data_type, ""),
            second(level + 1, specs[1].data_type, ""), release(level + 1, releases.data_type, "");
        // The string is copied because the form it comes from is gone at the end of the statement.
        const std::string no_value =
            export_xml::cell_form(level + 1, excel_texts::string_type, excel_texts::normal_left).blank();
        // Follows the same rule as write_lookup_cell and gives the same bytes, but from lines
        // prepared once for the block.
        const auto lookup = [&](const gdx_row& row, const column_spec& spec,
                                const export_xml::cell_form& form) {
            if (spec.field_index < 0 || std::size_t(spec.field_index) >= row.size())
                out.append(no_value);
            else
                out.cell(form, row[std::size_t(spec.field_index)]);
        };
        for (std::size_t r = 0; r < answer.size(); ++r) {
            const gdx_row row = answer.row(r);
            const std::size_t width = row.size();
            out.begin_row(level, 0);
            lookup(row, specs[0], first);
            lookup(row, specs[1], second);
            // The loop has no step of its own; each pass moves c past what it wrote. From field 7,
            // the values "", "", "A", "" become a run of two blank cells, one cell with data and a
            // run of one. A value of blanks only is not empty() and ends a run, yet the form
            // writes it as the same blank line.
            if (releases.field_index != -1)
                for (std::size_t c = first_release; c < width;) {
                    // A run of empty cells is written at once.
                    std::size_t empty = 0;
                    while (c + empty < width && row[c + empty].empty())
                        ++empty;
                    if (empty > 0) {
                        out.blank_cells(release, empty);
                        c += empty;
                    } else {
                        out.cell(release, row[c++]);
                    }
                }
            out.end_row(level);
        }
    }
    // Also after a refused request, so the next block stands apart.
    out.empty_row(level);
}

std::string exporter_xml_excel::transmittal_block_rows(UInt32 level, std::string request,
                                                       const column_spec (&specs)[3]) const {
    std::string text;
    sheet out(text);
    write_block_rows(out, level, request.c_str(), specs);
    return text;
}

// The heading row is written before the service is asked, so a refused request leaves the heading
// and an empty row. The columns argument shapes the heading only.
void exporter_xml_excel::write_block(sheet& out, UInt32 level, const char* request,
                                     const column_spec (&specs)[3], Int32 columns) const {
    write_header_row(out, level, specs, columns);
    write_block_rows(out, level, request, specs);
}

namespace {

using namespace excel_texts;

// Each spec gives a heading text, a data type and a field of the answer's row. The third one
// stands for all the release columns: its field is where they start, and its type applies to every
// one of them.
const column_spec layout_specs[3] = {{layout_title_heading, string_type, 0},
                                     {layout_ref_heading, string_type, 1},
                                     {revision_heading, string_type, 7}};
// The second column has a heading text but no field, so its data cells stay empty, and the copies
// start right after the name in field 1.
const column_spec recipient_specs[3] = {{recipients_heading, string_type, 0},
                                        {recipients_blank_heading, string_type, -1},
                                        {copies_heading, number_type, 1}};
// The answer holds nothing but release values, so both leading columns are left empty and the
// releases start at field 0.
const column_spec reason_specs[3] = {
    {-1, string_type, -1}, {-1, string_type, -1}, {reason_heading, string_type, 0}};
const column_spec format_specs[3] = {
    {-1, string_type, -1}, {-1, string_type, -1}, {format_heading, string_type, 0}};

} // namespace

std::string exporter_xml_excel::transmittal_layouts_block(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_block(out, level, "RELEASE_LAYOUTS_ALL", layout_specs, release_column_count());
    return text;
}

std::string exporter_xml_excel::transmittal_recipients_block(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_block(out, level, "RELEASE_RECIPIENTS_ALL", recipient_specs, release_column_count());
    return text;
}

std::string exporter_xml_excel::transmittal_reasons_block(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_block(out, level, "RELEASE_REASONS_ALL", reason_specs, release_column_count());
    return text;
}

std::string exporter_xml_excel::transmittal_formats_block(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_block(out, level, "RELEASE_FORMATS_ALL", format_specs, release_column_count());
    return text;
}

// --- The sheet ---

std::string exporter_xml_excel::document_transmittal_sheet(UInt32 level) const {
    std::string text;
    sheet out(text);
    write_document_transmittal_sheet(out, level);
    return text;
}

void exporter_xml_excel::write_document_transmittal_sheet(sheet& out, UInt32 level) const {
    // Counted once and handed to every part, so that the columns, the title's merge, the block
    // headings and the legend spans agree on one width.
    const Int32 releases = release_column_count();
    const std::string title = excel_texts::text(transmittal_title);
    // A row per layout and recipient, a cell per release in each: the text grows once.
    const std::size_t rows = source().layout_list().size() + source().recipient_list().size() + 20;
    // With a sink the text leaves in chunks, so reserving the whole sheet would be wasted. The
    // estimate need not be exact: 40 layouts, 10 recipients and 10 releases give 70 rows of 800
    // bytes, 56,000 in all.
    if (out.sink() == nullptr)
        out.text().reserve(out.text().size() + rows * (std::size_t(releases) * 50 + 300));
    out.begin_worksheet(level, title);
    out.begin_table(level + 1);
    // SpreadsheetML wants a table's columns ahead of its rows. Cells written without a style take
    // the one given for their column here.
    out.column(level + 2, 200, string_column);
    out.column(level + 2, 60, normal_center);
    for (Int32 i = 0; i < releases; ++i)
        out.column(level + 2, 20, normal_center);
    // MergeAcross counts the columns beyond the cell's own, so releases + 1 makes the title cover
    // the two leading columns and every release.
    out.title_row(level + 2, title, releases + 1);
    out.empty_row(level + 2);
    write_date_rows(out, level + 2);
    write_block(out, level + 2, "RELEASE_LAYOUTS_ALL", layout_specs, releases);
    write_block(out, level + 2, "RELEASE_RECIPIENTS_ALL", recipient_specs, releases);
    write_block(out, level + 2, "RELEASE_REASONS_ALL", reason_specs, releases);
    write_block(out, level + 2, "RELEASE_FORMATS_ALL", format_specs, releases);
    // The legends span the full releases + 2 columns and explain the keys shown in the reason and
    // format blocks above.
    write_key_list(out, level + 2, reason_key, releases + 2);
    write_key_list(out, level + 2, format_key, releases + 2);
    out.end_table(level + 1);
    out.end_worksheet(level);
}
