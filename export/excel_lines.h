// The line writer of the workbook's worksheets: appends SpreadsheetML lines (worksheet, table, column,
// row and cell lines, three blanks a level, CR LF at the end) to one growing document text. Texts in
// cells and sheet names are escaped as in every XML export; style ids and data types are written as
// they are.
#pragma once

#include "export/xml_lines.h"
#include "platform/gsroot/gs_types.h"

#include <string>
#include <string_view>

namespace export_xml {

// True when nothing is left of the text once blanks, tabs, carriage returns and NUL characters are
// taken from both ends; a line feed is not blank.
bool is_blank(std::string_view text);

class excel_lines {
public:
    // With a sink, the text is handed on in chunks after closing tags.
    explicit excel_lines(std::string& out, document_sink* sink = nullptr) : buffer_(out, sink) {}

    void begin_worksheet(UInt32 level, std::string_view name);
    void end_worksheet(UInt32 level) { close_tag("Worksheet", level); }
    void begin_table(UInt32 level);
    void end_table(UInt32 level) { close_tag("Table", level); }
    // Automatic fitting is always off; the style id is written even when blank.
    void column(UInt32 level, double width, std::string_view style);
    // A height of 0 or less (or not a number) gives a row without one.
    void begin_row(UInt32 level, double height);
    void end_row(UInt32 level) { close_tag("Row", level); }
    void empty_row(UInt32 level);
    // A blank style gives no style attribute, blank data no Data element.
    void cell(UInt32 level, std::string_view data, std::string_view type, std::string_view style);
    // `count` cells with the style and no data; none for a count below 1.
    void empty_cells(UInt32 level, std::string_view style, Int32 count);
    // The title over `merge` further columns, in a row of height 18; its Data is written even when blank.
    void title_row(UInt32 level, std::string_view title, Int32 merge);

    // Bytes written as they are, `count` times.
    void append(std::string_view bytes, Int32 count = 1);
    // With a sink, hands it what is left; call once the document is written.
    void finish() { buffer_.finish(); }

    // date_text of the stored date; it stays until the next one is asked for.
    std::string_view date_text(UInt32 stored) { return dates_.of(stored, false); }

    std::string& text() { return buffer_.text(); }
    document_sink* sink() const { return buffer_.sink(); }

private:
    void close_tag(std::string_view name, UInt32 level);
    line_buffer buffer_;
    date_texts dates_;
};

} // namespace export_xml
