// The line writer of the XML exports: appends indented lines (three blanks a level, CR LF at the end)
// to one growing document text. Values are escaped so that the document holds only 7-bit characters:
// the markup characters as entities, every character of the code page from 128 up as a reference of
// its Unicode code point, and the control characters that XML cannot carry as U+FFFD.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/ti.h"

namespace export_xml {

// How a document writes the register's texts and dates.
enum class value_style {
    // Texts whole, dates as year-month-day.
    whole,
    // Texts cut to their table column's length, dates with their time of day.
    columns,
};

// Where a document's text goes while it is written: the line writers hand it what they made once that
// has grown past a chunk, after a closing tag, and go on in their emptied buffer. A large document is
// then never held whole, and the one buffer's pages are used again and again.
class document_sink {
public:
    static constexpr std::size_t chunk = std::size_t(1) << 20;
    // Room for a chunk and the longest line that can follow it.
    static constexpr std::size_t buffer_room = chunk + (std::size_t(1) << 16);
    virtual ~document_sink() = default;
    virtual void take(std::string_view bytes) = 0;
    // Takes the whole of `text` and leaves it empty. A sink may keep the buffer itself and give back
    // another one in its place, so the bytes need not be copied before the writer goes on.
    virtual void take_all(std::string& text) {
        take(text);
        text.clear();
    }
};

// Copies n bytes to p and answers their end. The short pieces the lines are made of are copied by a
// few loads and stores, not by a library call for each.
inline char* put_bytes(char* p, const char* from, std::size_t n) {
    if (n <= 16) {
        if (n >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(p, &head, 8);
            std::memcpy(p + n - 8, &tail, 8);
        } else if (n >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(p, &head, 4);
            std::memcpy(p + n - 4, &tail, 4);
        } else if (n > 0) {
            p[0] = from[0];
            p[n / 2] = from[n / 2];
            p[n - 1] = from[n - 1];
        }
        return p + n;
    }
    if (n <= 32) {
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(p, head, 16);
        std::memcpy(p + n - 16, tail, 16);
        return p + n;
    }
    std::memcpy(p, from, n);
    return p + n;
}
inline char* put_bytes(char* p, std::string_view piece) {
    return put_bytes(p, piece.data(), piece.size());
}
// The decimal digits of value at p, which has room for eleven bytes; answers their end. Most numbers
// of a register (its identifiers, copies) are below 100.
inline char* put_int(char* p, Int32 value) {
    UInt32 u = UInt32(value);
    if (value < 0) {
        *p++ = '-';
        u = 0u - u;
    }
    if (u < 10) {
        *p = char('0' + u);
        return p + 1;
    }
    if (u < 100) {
        p[0] = char('0' + u / 10);
        p[1] = char('0' + u % 10);
        return p + 2;
    }
    return std::to_chars(p, p + 10, u).ptr;
}

// n blanks at p; answers their end.
inline char* put_blanks(char* p, std::size_t n) {
    static constexpr char blanks[] = "                                                                ";
    if (n < sizeof blanks) return put_bytes(p, blanks, n);
    std::memset(p, ' ', n);
    return p + n;
}

// Appends the line of `before`, `name` and `after` (nothing escaped) indented three blanks a level.
void append_tag(std::string& out, UInt32 level, std::string_view before, std::string_view name,
                std::string_view after);
// The same line written at p, which has room for it; answers its end.
inline char* put_tag(char* p, UInt32 level, std::string_view before, std::string_view name,
                     std::string_view after) {
    p = put_blanks(p, std::size_t(level) * 3);
    p = put_bytes(p, before);
    p = put_bytes(p, name);
    return put_bytes(p, after);
}

// Where a line writer makes its lines: straight in a buffer of its own. With a sink the buffer fills
// up to a chunk and goes to the sink as it is, so the bytes are not copied on their way to the file;
// without one each line is added to the text at once. Bytes added to the text directly (`text()`)
// keep their place before the lines that follow.
class line_buffer {
public:
    line_buffer(std::string& out, document_sink* sink);
    // What is still held goes into the text, not to the sink.
    ~line_buffer();
    line_buffer(const line_buffer&) = delete;
    line_buffer& operator=(const line_buffer&) = delete;

    // Room for n bytes at the answer; `commit` the end of what was written there.
    char* room(std::size_t n) {
        if (std::size_t(limit_ - at_) < n) make_room(n);
        return at_;
    }
    void commit(char* end) {
        at_ = end;
        if (sink_ == nullptr) move_into_text();
    }
    void append(std::string_view bytes) { commit(put_bytes(room(bytes.size()), bytes)); }
    // With a sink, everything so far is handed to it once it holds a chunk.
    void pass_on_full() {
        if (sink_ != nullptr && out_.size() + std::size_t(at_ - start_) >= document_sink::chunk) hand_on();
    }
    // With a sink, everything so far is handed to it.
    void finish() {
        if (sink_ != nullptr) hand_on();
    }
    // The text, holding every byte written so far that the sink was not given.
    std::string& text() {
        move_into_text();
        return out_;
    }
    document_sink* sink() const { return sink_; }

private:
    void make_room(std::size_t n);
    void move_into_text();
    void hand_on();
    void allocate(std::size_t n);
    std::string& out_;
    document_sink* sink_;
    std::unique_ptr<char[]> storage_;
    char* start_ = nullptr;
    char* at_ = nullptr;
    char* limit_ = nullptr;
};

// Appends the escaped text. `markup` also escapes the quotes, "<" and ">"; "&" always is. No failure.
void append_escaped(std::string& out, std::string_view text, bool markup);
// The same written at p, which has room for the longest escape, 8 bytes, of every character; answers
// the end of what was written.
char* escape_into(char* p, std::string_view text, bool markup);

// The time record of a stored host time value (UTC); a cleared record when the host refuses it.
GSTimeRecord time_record(UInt32 stored);
// "2009-03-05"; a year beyond four digits is cut to its first four.
std::string date_text(const GSTimeRecord& record);
// "2009-03-05T07:04:09", no zone.
std::string date_time_text(const GSTimeRecord& record);

// The text of stored dates, date_text's or date_time_text's. Most dates of a register repeat the one
// before: the last one's text is kept. A text stays until the next one is asked for.
class date_texts {
public:
    std::string_view of(UInt32 stored, bool with_time);

private:
    UInt32 last_stored_ = 0;
    bool last_with_time_ = false;
    UInt8 last_length_ = 0;
    char last_date_[20] = {};
    // The calendar day of the last date converted: a later time of the same day (a register's dates
    // are often hours apart) takes its time of day from the seconds alone.
    bool day_known_ = false;
    Int64 day_ = 0;
    GSTimeRecord day_record_{};
};

// A fixed piece of markup made once per document (a column's start or end tag with its indent, a
// row's tag line), so that writing it is one copy of `fixed` bytes of which its length counts: the
// room asked for must reach `fixed` bytes past the piece's start.
class markup_piece {
public:
    static constexpr std::size_t fixed = 32;
    markup_piece() = default;
    explicit markup_piece(std::string_view text);
    std::size_t size() const { return length_; }
    char* put(char* p) const {
        if (length_ <= fixed) {
            std::memcpy(p, fixed_, fixed);
            return p + length_;
        }
        return put_bytes(p, long_.data(), long_.size());
    }

private:
    char fixed_[fixed] = {};
    std::size_t length_ = 0;
    std::string long_;
};

// One column's element at one level: "<Name>" indented and "</Name>" with the line's end.
struct column {
    column(std::string_view name, UInt32 level);
    markup_piece start;
    markup_piece end;
};

// A row's start and end tag lines at one level.
struct row_tags {
    row_tags(std::string_view name, UInt32 level);
    markup_piece open;
    markup_piece close;
};

class xml_lines {
public:
    // With a sink, the text is handed on in chunks after closing tags.
    explicit xml_lines(std::string& out, document_sink* sink = nullptr) : buffer_(out, sink) {}

    void line(std::string_view text, UInt32 level);
    void open_tag(std::string_view name, UInt32 level);
    void close_tag(std::string_view name, UInt32 level);
    // The name's element holding the escaped value on one line; a `max_length` above 0 cuts the value
    // to that many characters first.
    void element(std::string_view name, std::string_view value, UInt32 level, std::size_t max_length = 0);
    void int_element(std::string_view name, Int32 value, UInt32 level);
    // "1" for any byte but 0.
    void bool_element(std::string_view name, UInt8 flag, UInt32 level);
    // A one-character value: the key byte itself.
    void char_element(std::string_view name, UInt8 key, UInt32 level);
    // The stored date as the style writes it.
    void date_element(std::string_view name, UInt32 stored, value_style style, UInt32 level);
    // The value upper-cased as the host's code page does it (up to its first NUL), then as `element`.
    void upper_element(std::string_view name, std::string_view value, UInt32 level,
                       std::size_t max_length = 0);

    // The same for the columns and rows made beforehand.
    void open_row(const row_tags& row) {
        buffer_.commit(row.open.put(buffer_.room(row.open.size() + markup_piece::fixed)));
    }
    void close_row(const row_tags& row) {
        buffer_.commit(row.close.put(buffer_.room(row.close.size() + markup_piece::fixed)));
        buffer_.pass_on_full();
    }
    void element(const column& c, std::string_view value, std::size_t max_length = 0);
    void int_element(const column& c, Int32 value) {
        // The digits go straight into the line, at most eleven of them.
        end_element(c, put_int(begin_element(c, 11), value));
    }
    void bool_element(const column& c, UInt8 flag) {
        char* p = begin_element(c, 1);
        *p = flag != 0 ? '1' : '0';
        end_element(c, p + 1);
    }
    void char_element(const column& c, UInt8 key);
    void date_element(const column& c, UInt32 stored, value_style style) {
        const std::string_view date = dates_.of(stored, style == value_style::columns);
        end_element(c, put_bytes(begin_element(c, date.size()), date));
    }
    void upper_element(const column& c, std::string_view value, std::size_t max_length = 0);

    // Bytes written as they are.
    void append(std::string_view bytes) { buffer_.append(bytes); }
    // With a sink, hands it what is left; call once the document is written.
    void finish() { buffer_.finish(); }

    std::string& text() { return buffer_.text(); }
    document_sink* sink() const { return buffer_.sink(); }

private:
    // The element of a value that needs no escaping (digits, dates). The most common line: made where
    // it is asked for, without a call of its own.
    void plain_element(std::string_view name, std::string_view value, UInt32 level) {
        close_element(put_bytes(begin_element(name, level, value.size()), value), name);
    }
    // The indent and the start tag, with room for a value of up to `value_room` bytes after them and
    // the end tag; answers where the value goes.
    char* begin_element(std::string_view name, UInt32 level, std::size_t value_room) {
        const std::size_t blanks = std::size_t(level) * 3;
        char* p = put_blanks(buffer_.room(blanks + 2 * name.size() + 6 + value_room), blanks);
        *p++ = '<';
        p = put_bytes(p, name);
        *p++ = '>';
        return p;
    }
    // The end tag after the value that ends at p, and the line's end.
    void close_element(char* p, std::string_view name) {
        *p++ = '<';
        *p++ = '/';
        p = put_bytes(p, name);
        buffer_.commit(put_bytes(p, ">\r\n", 3));
    }
    // The column's start tag with room after it for a value of up to `value_room` bytes and the end
    // tag; answers where the value goes.
    char* begin_element(const column& c, std::size_t value_room) {
        return c.start.put(buffer_.room(c.start.size() + value_room + c.end.size() + markup_piece::fixed));
    }
    void end_element(const column& c, char* p) { buffer_.commit(c.end.put(p)); }
    line_buffer buffer_;
    date_texts dates_;
};

} // namespace export_xml
