/*
 * Writes each line straight into the line buffer: a method asks for the most bytes the line can
 * take, fills them through a moving pointer and commits where that pointer stopped. The size asked
 * for must cover the fixed text, three blanks a level and, for escaped text, eight bytes for each
 * byte given. Cells that share level, type and style can go through a cell_form, which keeps the
 * bytes put_cell makes for them. Closing tags also give the buffer its chance to pass text on, so
 * rows and tables have to be ended for a sink to receive chunks.
 */
#include "export/excel_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace export_xml {
namespace {

// Widths and heights as "%.14g" writes them, so whole numbers have no decimal point; at p, which has
// room for 32 bytes.
char* put_number(char* p, double value) {
    // snprintf returns the length the full text would have, so the step is capped at the 31
    // characters that fit before the NUL. The next piece overwrites that NUL.
    const int length = std::snprintf(p, 32, "%.14g", value);
    return length > 0 ? p + std::min(length, 31) : p;
}

char* put_integer(char* p, Int32 value) {
    const int length = std::snprintf(p, 16, "%lli", static_cast<long long>(value));
    return length > 0 ? p + std::min(length, 15) : p;
}

using excel_detail::blank_text;
using excel_detail::plain_text;

constexpr std::string_view styled_open = "<Cell ss:StyleID=\"", plain_open = "<Cell>", style_end = "\">",
                           data_open = "<Data ss:Type=\"", data_close = "</Data>", cell_close = "</Cell>\r\n";

// The longest the cell's line can be.
std::size_t cell_room(UInt32 level, std::string_view data, std::string_view type, std::string_view style) {
    // style_end counts twice, after the style and after the type. The shorter plain opening needs
    // no term of its own.
    return std::size_t(level) * 3 + styled_open.size() + style.size() + style_end.size() + data_open.size() +
           type.size() + style_end.size() + data.size() * 8 + data_close.size() + cell_close.size();
}

char* put_cell(char* p, UInt32 level, std::string_view data, std::string_view type, std::string_view style) {
    // The fixed pieces that meet are written as one.
    static constexpr std::string_view style_data = "\"><Data ss:Type=\"",
                                      plain_data = "<Cell><Data ss:Type=\"", closes = "</Data></Cell>\r\n";
    const auto put = [&p](std::string_view piece) { p = put_bytes(p, piece); };
    p = put_blanks(p, std::size_t(level) * 3);
    const bool styled = !blank_text(style);
    if (styled) {
        put(styled_open);
        put(style);
    }
    // Blank data drops the type too: style S gives <Cell ss:StyleID="S"></Cell>.
    if (blank_text(data)) {
        put(styled ? style_end : plain_open);
        put(cell_close);
        return p;
    }
    put(styled ? style_data : plain_data);
    put(type);
    put(style_end);
    if (plain_text(data))
        put(data);
    else
        p = escape_into(p, data, true);
    put(closes);
    return p;
}

} // namespace

bool is_blank(std::string_view text) {
    for (char c : text)
        if (!excel_detail::blank_char(c)) return false;
    return true;
}

cell_form::cell_form(UInt32 level, std::string_view type, std::string_view style) {
    // Made by the same writer as every cell: a cell of one plain character, cut before it.
    blank_.resize(cell_room(level, {}, type, style));
    blank_.resize(std::size_t(put_cell(blank_.data(), level, {}, type, style) - blank_.data()));
    // The "x" is neither blank nor escaped, so it takes exactly one byte. Cutting it and cell_end
    // leaves the line up to the end of the Data tag, which holds only while cell_end equals the
    // closing piece in put_cell.
    open_.resize(cell_room(level, "x", type, style));
    const char* end = put_cell(open_.data(), level, "x", type, style);
    open_.resize(std::size_t(end - open_.data()) - 1 - excel_detail::cell_end.size());
}

void excel_lines::close_tag(std::string_view name, UInt32 level) {
    buffer_.commit(
        put_tag(buffer_.room(std::size_t(level) * 3 + name.size() + 5), level, "</", name, ">\r\n"));
    buffer_.pass_on_full();
}

void excel_lines::begin_worksheet(UInt32 level, std::string_view name) {
    char* p = put_tag(buffer_.room(std::size_t(level) * 3 + 24 + name.size() * 8), level, {},
                      "<Worksheet ss:Name=\"", {});
    p = escape_into(p, name, true);
    buffer_.commit(put_bytes(p, "\">\r\n", 4));
}

void excel_lines::begin_table(UInt32 level) {
    buffer_.commit(put_tag(buffer_.room(std::size_t(level) * 3 + 9), level, {}, "<Table>", "\r\n"));
}

void excel_lines::column(UInt32 level, double width, std::string_view style) {
    // The fixed text takes 57 of the 80 bytes, leaving 23 for a width of at most 21 characters.
    char* p = put_tag(buffer_.room(std::size_t(level) * 3 + 80 + style.size()), level, {},
                      "<Column ss:StyleID=\"", style);
    p = put_bytes(p, "\" ss:AutoFitWidth=\"0\" ss:Width=\"");
    p = put_number(p, width);
    buffer_.commit(put_bytes(p, "\"/>\r\n", 5));
}

void excel_lines::begin_row(UInt32 level, double height) {
    // Written as a negation because every comparison with a NaN is false, which sends it here too.
    if (!(height > 0)) {
        buffer_.commit(put_tag(buffer_.room(std::size_t(level) * 3 + 7), level, {}, "<Row>", "\r\n"));
        return;
    }
    char* p = put_tag(buffer_.room(std::size_t(level) * 3 + 56), level, {}, "<Row ss:Height=\"", {});
    p = put_number(p, height);
    buffer_.commit(put_bytes(p, "\">\r\n", 4));
}

void excel_lines::empty_row(UInt32 level) {
    buffer_.commit(put_tag(buffer_.room(std::size_t(level) * 3 + 8), level, {}, "<Row/>", "\r\n"));
}

void excel_lines::cell(UInt32 level, std::string_view data, std::string_view type, std::string_view style) {
    buffer_.commit(put_cell(buffer_.room(cell_room(level, data, type, style)), level, data, type, style));
}

void excel_lines::empty_cells(UInt32 level, std::string_view style, Int32 count) {
    if (count < 1) return;
    // The cells are all alike: the first one is made, the others are copies of its line.
    const std::size_t most = cell_room(level, {}, "String", style);
    // Room for all the cells is taken at once, so first stays valid while its line is copied
    // behind itself.
    char* const first = buffer_.room(most * std::size_t(count));
    char* p = put_cell(first, level, {}, "String", style);
    const std::size_t length = std::size_t(p - first);
    for (Int32 i = 1; i < count; ++i)
        p = put_bytes(p, first, length);
    buffer_.commit(p);
}

void excel_lines::append(std::string_view bytes, Int32 count) {
    // A negative count would turn into a huge size in the multiplication below.
    if (count < 1) return;
    char* p = buffer_.room(bytes.size() * std::size_t(count));
    for (Int32 i = 0; i < count; ++i)
        p = put_bytes(p, bytes);
    buffer_.commit(p);
}

void excel_lines::title_row(UInt32 level, std::string_view title, Int32 merge) {
    begin_row(level, 18);
    // The 100 bytes hold 87 of fixed text and up to 11 for the merge count.
    char* p = put_tag(buffer_.room(std::size_t(level + 1) * 3 + 100 + title.size() * 8), level + 1, {},
                      "<Cell ss:MergeAcross=\"", {});
    p = put_integer(p, merge);
    p = put_bytes(p, "\" ss:StyleID=\"TableTitle\"><Data ss:Type=\"String\">");
    p = escape_into(p, title, true);
    buffer_.commit(put_bytes(p, "</Data></Cell>\r\n"));
    end_row(level);
}

} // namespace export_xml
