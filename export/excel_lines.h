// The line writer of the workbook's worksheets: appends SpreadsheetML lines (worksheet, table, column,
// row and cell lines, three blanks a level, CR LF at the end) to one growing document text. Texts in
// cells and sheet names are escaped as in every XML export; style ids and data types are written as
// they are.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gsroot/gs_types.h"

#include "byte_scan/byte_scan.h"

#include "export/xml_lines.h"

namespace export_xml {

// True when nothing is left of the text once blanks, tabs, carriage returns and NUL characters are
// taken from both ends; a line feed is not blank.
bool is_blank(std::string_view text);

namespace excel_detail {

inline bool blank_char(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\0';
}

// Most texts start with a character that is not blank, and the style ids are never blank or empty.
inline bool blank_text(std::string_view text) {
    return text.empty() || (blank_char(text.front()) && is_blank(text));
}

// The bytes that cannot be written as they are: the controls, those from 128 up and & " ' < >.
struct escaped_bytes {
    bool of[256] = {};
    constexpr escaped_bytes() {
        for (int c = 0; c < 256; ++c)
            of[c] = byte_scan::reference::escaped(static_cast<unsigned char>(c));
    }
};
inline constexpr escaped_bytes escaped{};

// True when the text holds none of the escaped bytes: it is written as it is, without going through
// the escaping. A short text (most cells are codes of a character or two) is looked at byte by byte,
// a longer one in blocks of sixteen bytes.
[[gnu::always_inline]] inline bool plain_text(std::string_view text) {
    const char* const data = text.data();
    const std::size_t n = text.size();
    if (n < 8) {
        bool any = false;
        for (std::size_t i = 0; i < n; ++i)
            any |= escaped.of[static_cast<unsigned char>(data[i])];
        return !any;
    }
    const auto hits = [](const char* at) { return byte_scan::escape_bits(byte_scan::load(at)); };
    if (n < 16) {
        // The first and the last eight bytes, overlapping, as one block.
        char block[16];
        std::memcpy(block, data, 8);
        std::memcpy(block + 8, data + n - 8, 8);
        return hits(block) == 0;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        if (hits(data + i) != 0) return false;
    // The last block overlaps bytes already looked at.
    return i == n || hits(data + n - 16) == 0;
}

inline constexpr std::string_view cell_end = "</Data></Cell>\r\n";

// put_bytes for the indented pieces of a cell line, most of them 17 to 64 bytes: up to 64 bytes by
// four overlapping blocks of 16, without a library call.
inline char* put_piece(char* p, const char* from, std::size_t n) {
    if (n <= 32 || n > 64) return put_bytes(p, from, n);
    char a[16], b[16], c[16], d[16];
    std::memcpy(a, from, 16);
    std::memcpy(b, from + 16, 16);
    std::memcpy(c, from + n - 32, 16);
    std::memcpy(d, from + n - 16, 16);
    std::memcpy(p, a, 16);
    std::memcpy(p + 16, b, 16);
    std::memcpy(p + n - 32, c, 16);
    std::memcpy(p + n - 16, d, 16);
    return p + n;
}

} // namespace excel_detail

// The fixed pieces of the cells of one column, made once: `cell`'s line at a level, with a data type
// and a style, as far as its data, and its whole line for blank data.
class cell_form {
public:
    cell_form(UInt32 level, std::string_view type, std::string_view style);
    const std::string& blank() const { return blank_; }
    const std::string& open() const { return open_; }

private:
    std::string blank_;
    std::string open_;
};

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
    // The same line as `cell` at the form's level, type and style. Made where it is asked for: it is
    // the line of most of the workbook's cells.
    [[gnu::always_inline]] void cell(const cell_form& form, std::string_view data) {
        using namespace excel_detail;
        if (blank_text(data)) {
            const std::string& blank = form.blank();
            buffer_.commit(put_piece(buffer_.room(blank.size()), blank.data(), blank.size()));
            return;
        }
        const std::string& open = form.open();
        char* p = put_piece(buffer_.room(open.size() + data.size() * 8 + cell_end.size()), open.data(),
                            open.size());
        p = plain_text(data) ? put_bytes(p, data) : escape_into(p, data, true);
        buffer_.commit(put_bytes(p, cell_end));
    }
    // `count` cells of the form with blank data.
    void blank_cells(const cell_form& form, std::size_t count) {
        const std::string& blank = form.blank();
        char* p = buffer_.room(blank.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            p = excel_detail::put_piece(p, blank.data(), blank.size());
        buffer_.commit(p);
    }
    // `count` cells with the style and no data; none for a count below 1.
    void empty_cells(UInt32 level, std::string_view style, Int32 count);
    // The title over `merge` further columns, in a row of height 18; its Data is written even when blank.
    void title_row(UInt32 level, std::string_view title, Int32 merge);

    // Bytes written as they are, once or `count` times.
    void append(std::string_view bytes) { buffer_.append(bytes); }
    void append(std::string_view bytes, Int32 count);
    // With a sink, hands it what is left; call once the document is written.
    void finish() { buffer_.finish(); }

    // date_text of the stored date; it stays until the next one is asked for. A stored time counts the
    // seconds in UTC, so the times of one day share their text: it is made once for them.
    std::string_view date_text(UInt32 stored) {
        if (stored - day_start_ >= seconds_a_day || day_length_ == 0) {
            const std::string_view text = dates_.of(stored, false);
            day_length_ = std::min(text.size(), sizeof day_text_);
            std::memcpy(day_text_, text.data(), day_length_);
            day_start_ = stored - stored % seconds_a_day;
        }
        return std::string_view(day_text_, day_length_);
    }

    std::string& text() { return buffer_.text(); }
    document_sink* sink() const { return buffer_.sink(); }

private:
    void close_tag(std::string_view name, UInt32 level);
    static constexpr UInt32 seconds_a_day = 86400;
    line_buffer buffer_;
    date_texts dates_;
    UInt32 day_start_ = 0;
    std::size_t day_length_ = 0;
    char day_text_[20] = {};
};

} // namespace export_xml
