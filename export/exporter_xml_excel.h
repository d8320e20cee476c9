// The Excel workbook export: the register as one SpreadsheetML workbook of three worksheets, Issues,
// Revisions Per Layout and Document Transmittal, after the workbook template (the add-on's resource
// "XSDR" 2: the Workbook start tag, the workbook settings and the styles). The Document Transmittal
// sheet asks the GDL data service for the release lists, so it shows what the transmittal form part
// shows, and therefore reads the module's own register.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "export/excel_lines.h"
#include "export/exporter_xml.h"

class gdx_table;
class layout_record;
class layout_revision;
class revision_record;

// One column of a block of the Document Transmittal sheet.
struct column_spec {
    // The heading's text index; -1 for a column without heading.
    Int16 title_id = -1;
    // The data type of the column's value cells.
    std::string data_type = "String";
    // The answer cell shown; -1 (or any negative) for a column without value.
    Int16 field_index = -1;
};

// Layouts by the reference the layout book shows now (the stored one for external layouts), compared
// as unsigned bytes, a reference that begins another going first: A1, A10, A2.
struct layout_reference_less {
    bool operator()(const layout_record& first, const layout_record& second) const;
};
bool reference_less(std::string_view first, std::string_view second);

class exporter_xml_excel : public exporter_xml {
public:
    // The register of the Issues and Revisions Per Layout sheets; null: the module's own.
    explicit exporter_xml_excel(folioset* source = nullptr) : exporter_xml(source) {}

    // The declaration, the template, the three sheets and the Workbook end tag. Register exceptions
    // leave it; a missing template resource leaves the template out.
    std::string build_document() override;

    // --- SpreadsheetML lines, each answered as a new text. No failure but running out of memory. ---
    static std::string begin_worksheet(UInt32 level, std::string name);
    static std::string end_worksheet(UInt32 level);
    static std::string begin_table(UInt32 level);
    static std::string end_table(UInt32 level);
    static std::string column(UInt32 level, double width, std::string style);
    static std::string begin_row(UInt32 level, double height);
    static std::string end_row(UInt32 level);
    static std::string empty_row(UInt32 level);
    static std::string cell(UInt32 level, std::string data, std::string type, std::string style);
    static std::string empty_cells(UInt32 level, std::string style, Int32 count);
    static std::string title_row(UInt32 level, std::string title, Int32 merge);

    // --- The sheets, each from its Worksheet start line at `level` to its end line. ---
    std::string issues_sheet(UInt32 level) const;
    std::string revisions_per_layout_sheet(UInt32 level) const;
    std::string document_transmittal_sheet(UInt32 level) const;

    // One layout's rows of the Revisions Per Layout sheet at `level`, cells one deeper: its divider row
    // with the first issue's heading, a divider row for every further issue (deleted ones too), each
    // followed by the layout's revision rows of that issue, then an empty row. A link naming no record
    // raises Archi_except_badindex.
    std::string layout_block(const layout_record& layout, UInt32 level) const;
    std::string revision_row(const layout_revision& link, UInt32 level) const;

    // --- Building blocks of the Document Transmittal sheet. ---
    // The register's releases that are not rolled back, over every issue; at least 6.
    Int32 release_column_count() const;
    // The answer cell at the spec's field index, typed by the spec, without style; an empty NormalLeft
    // cell when the index is negative or beyond the answer row.
    static std::string lookup_cell(UInt32 level, const gdx_table& answer, std::size_t row,
                                   const column_spec& spec);
    // The heading text in TransmittalHeader1; an empty NormalLeft cell for title index -1.
    static std::string header_cell(UInt32 level, const column_spec& spec);
    // The three heading cells, then empty TransmittalHeader1 cells over the other release columns.
    std::string header_row(UInt32 level, const column_spec (&specs)[3]) const;
    // "Day", "Month", "Year" for 0, 1, 2; "Day" for any other part.
    static std::string date_part_label(Int32 part);
    // The caption row over `span` columns, one row per key of the transmittal form part's array and an
    // empty row; empty when no transmittal form part is loaded.
    static std::string key_list(UInt32 level, Int16 caption, Int32 span);
    // "format" for the caption 60, "reason" for every other.
    static std::string key_parameter_name(Int16 caption);

    std::string transmittal_date_rows(UInt32 level) const;
    std::string transmittal_block_rows(UInt32 level, std::string request,
                                       const column_spec (&specs)[3]) const;
    std::string transmittal_layouts_block(UInt32 level) const;
    std::string transmittal_recipients_block(UInt32 level) const;
    std::string transmittal_reasons_block(UInt32 level) const;
    std::string transmittal_formats_block(UInt32 level) const;

protected:
    void compose(std::string& text, export_xml::document_sink* sink) override;

private:
    using sheet = export_xml::excel_lines;

    // Enough for the whole workbook of the register, generously.
    std::size_t estimated_size() const;

    void write_issues_sheet(sheet& out, UInt32 level) const;
    void write_revisions_per_layout_sheet(sheet& out, UInt32 level) const;
    // The issues' divider rows at a row level, the first one without its row start and leading cells.
    struct dividers {
        std::string first;
        std::vector<std::string> further;
        std::vector<Int32> issue_indexes;
        // The divider of each issue index, -1 for none.
        std::vector<Int32> position_of;
    };
    dividers issue_dividers(UInt32 level) const;
    // What every revision row at one level starts with (the Row tag and the two empty cells) and the
    // forms of its cells, made once.
    struct revision_row_forms {
        explicit revision_row_forms(UInt32 row_level);
        UInt32 level;
        std::string start;
        export_xml::cell_form text, date;
    };
    // The lists a layout block groups its links in, kept from one layout to the next.
    struct block_scratch {
        std::vector<UInt32> group_end;
        std::vector<Int32> group_of;
        std::vector<const layout_revision*> grouped;
        // The revision of each grouped link; null where it is left to the row to read.
        std::vector<const revision_record*> revisions;
        std::vector<UInt32> next;
        // The fixed pieces of the revision rows, made for the level of the first block.
        std::optional<revision_row_forms> rows;
    };
    // `reference` and `title` are the layout's as the layout book shows them.
    void write_layout_block(sheet& out, const layout_record& layout, UInt32 level, const dividers& issues,
                            std::string_view reference, std::string_view title, block_scratch& scratch) const;
    // `revision` is the link's.
    void write_revision_row(sheet& out, const layout_revision& link, const revision_record& revision,
                            const revision_row_forms& forms) const;
    void write_document_transmittal_sheet(sheet& out, UInt32 level) const;
    void write_header_row(sheet& out, UInt32 level, const column_spec (&specs)[3], Int32 columns) const;
    void write_date_rows(sheet& out, UInt32 level) const;
    void write_block_rows(sheet& out, UInt32 level, const char* request, const column_spec (&specs)[3]) const;
    void write_block(sheet& out, UInt32 level, const char* request, const column_spec (&specs)[3],
                     Int32 columns) const;
    static void write_lookup_cell(sheet& out, UInt32 level, const gdx_table& answer, std::size_t row,
                                  const column_spec& spec);
    static void write_header_cell(sheet& out, UInt32 level, const column_spec& spec);
    static void write_key_list(sheet& out, UInt32 level, Int16 caption, Int32 span);
};
