#include "export/excel_lines.h"

#include <cstdio>
#include <cstring>

namespace export_xml {
namespace {

bool blank_char(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\0';
}

// Widths and heights as "%.14g" writes them, so whole numbers have no decimal point.
void append_number(std::string& out, double value) {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%.14g", value);
    if (length > 0) out.append(digits, std::size_t(length));
}

void append_integer(std::string& out, Int32 value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%lli", static_cast<long long>(value));
    if (length > 0) out.append(digits, std::size_t(length));
}

} // namespace

bool is_blank(std::string_view text) {
    for (char c : text)
        if (!blank_char(c)) return false;
    return true;
}

void excel_lines::close_tag(std::string_view name, UInt32 level) {
    append_tag(out_, level, "</", name, ">\r\n");
    pass_on_full(out_, sink_);
}

void excel_lines::attribute(std::string_view name, std::string_view value) {
    out_.append(name);
    out_.append("=\"");
    out_.append(value);
    out_ += '"';
}

void excel_lines::begin_worksheet(UInt32 level, std::string_view name) {
    indent(level);
    out_.append("<Worksheet ss:Name=\"");
    append_escaped(out_, name, true);
    out_.append("\">\r\n");
}

void excel_lines::begin_table(UInt32 level) {
    append_tag(out_, level, {}, "<Table>", "\r\n");
}

void excel_lines::column(UInt32 level, double width, std::string_view style) {
    indent(level);
    out_.append("<Column ");
    attribute("ss:StyleID", style);
    out_.append(" ss:AutoFitWidth=\"0\" ss:Width=\"");
    append_number(out_, width);
    out_.append("\"/>\r\n");
}

void excel_lines::begin_row(UInt32 level, double height) {
    if (!(height > 0)) {
        append_tag(out_, level, {}, "<Row>", "\r\n");
        return;
    }
    indent(level);
    out_.append("<Row ss:Height=\"");
    append_number(out_, height);
    out_.append("\">\r\n");
}

void excel_lines::empty_row(UInt32 level) {
    append_tag(out_, level, {}, "<Row/>", "\r\n");
}

void excel_lines::cell(UInt32 level, std::string_view data, std::string_view type, std::string_view style) {
    // The most common line, mostly short: made whole in a buffer on the stack and appended at once,
    // one test of the text's room instead of one for each of its pieces.
    const bool styled = !is_blank(style);
    const bool with_data = !is_blank(data);
    constexpr std::string_view styled_open = "<Cell ss:StyleID=\"", plain_open = "<Cell>", style_end = "\">",
                               data_open = "<Data ss:Type=\"", data_close = "</Data>",
                               cell_close = "</Cell>\r\n";
    const std::size_t blanks = std::size_t(level) * 3;
    const std::size_t longest = blanks + styled_open.size() + style.size() + style_end.size() + data_open.size() +
                                type.size() + style_end.size() + data.size() * 8 + data_close.size() +
                                cell_close.size();
    char line[512];
    std::string heap_line;
    char* const start = longest <= sizeof line ? line : (heap_line.resize(longest), heap_line.data());
    char* p = start;
    const auto put = [&p](std::string_view piece) { p = put_bytes(p, piece); };
    p = put_blanks(p, blanks);
    if (styled) {
        put(styled_open);
        put(style);
        put(style_end);
    } else {
        put(plain_open);
    }
    if (with_data) {
        put(data_open);
        put(type);
        put(style_end);
        p = escape_into(p, data, true);
        put(data_close);
    }
    put(cell_close);
    out_.append(start, std::size_t(p - start));
}

void excel_lines::empty_cells(UInt32 level, std::string_view style, Int32 count) {
    if (count < 1) return;
    // The cells are all alike: the first one is made, the others are copies of its line.
    const std::size_t start = out_.size();
    cell(level, {}, "String", style);
    const std::size_t length = out_.size() - start;
    out_.reserve(out_.size() + length * std::size_t(count - 1));
    for (Int32 i = 1; i < count; ++i)
        out_.append(out_.data() + start, length);
}

void excel_lines::title_row(UInt32 level, std::string_view title, Int32 merge) {
    begin_row(level, 18);
    indent(level + 1);
    out_.append("<Cell ss:MergeAcross=\"");
    append_integer(out_, merge);
    out_.append("\" ss:StyleID=\"TableTitle\"><Data ss:Type=\"String\">");
    append_escaped(out_, title, true);
    out_.append("</Data></Cell>\r\n");
    end_row(level);
}

} // namespace export_xml
