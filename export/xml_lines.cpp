#include "export/xml_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "platform/gsroot/ch.h"

#include "byte_scan/byte_scan.h"

namespace export_xml {
namespace {

// What a byte becomes in an element's text; empty for a byte copied as it is.
struct replacement {
    char text[10] = {};
    UInt8 length = 0;
};

replacement make_reference(UInt32 code_point) {
    replacement r;
    char* p = r.text;
    *p++ = '&';
    *p++ = '#';
    p = std::to_chars(p, r.text + sizeof r.text, code_point).ptr;
    *p++ = ';';
    r.length = UInt8(p - r.text);
    return r;
}

replacement make_entity(const char* entity) {
    replacement r;
    for (const char* c = entity; *c; ++c)
        r.text[r.length++] = *c;
    return r;
}

// Byte by byte, for text without and with the markup characters escaped. The code page's bytes from
// 128 up are converted to their Unicode code points, so a reader gets back the characters typed.
struct escape_tables {
    std::array<replacement, 256> plain;
    std::array<replacement, 256> markup;
    escape_tables() {
        for (int b = 0; b < 256; ++b) {
            replacement r;
            if (b >= 128) {
                const char byte = char(b);
                GS::UniChar unit[2] = {};
                const UInt32 point = CHANSI2Unicode(&byte, 1, unit, 2) == 1 ? UInt32(unit[0]) : UInt32(b);
                r = make_reference(point);
            } else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
                // XML 1.0 has no way to carry these, not even as references.
                r = make_reference(0xFFFD);
            } else if (b == '&') {
                r = make_entity("&amp;");
            }
            plain[std::size_t(b)] = r;
            markup[std::size_t(b)] = r;
        }
        markup[std::size_t('"')] = make_entity("&quot;");
        markup[std::size_t('\'')] = make_entity("&apos;");
        markup[std::size_t('<')] = make_entity("&lt;");
        markup[std::size_t('>')] = make_entity("&gt;");
    }
};

const escape_tables& made_tables() {
    static const escape_tables all;
    return all;
}

// Asked for every value: once made, reached without the guard of a static's first use.
const escape_tables* known_tables = nullptr;

inline const escape_tables& tables() {
    if (known_tables == nullptr) known_tables = &made_tables();
    return *known_tables;
}

// The host's upper case of every byte, asked once.
struct upper_table {
    std::array<char, 256> of{};
    // The code page upper-cases the 7-bit bytes as ASCII does: only a to z change.
    bool ascii = true;
    upper_table() {
        for (int b = 1; b < 256; ++b) {
            char byte[2] = {char(b), 0};
            CHtoUpper(byte, 1, CC_Default);
            of[std::size_t(b)] = byte[0];
            if (b < 128) ascii = ascii && byte[0] == char(b >= 'a' && b <= 'z' ? b - 32 : b);
        }
    }
};

const upper_table& upper() {
    static const upper_table all;
    return all;
}

// The value upper-cased up to its first NUL at out, which has room for all of it; answers the length.
// Blocks of 7-bit bytes without a NUL (a GUID's text) are upper-cased sixteen at a time.
std::size_t upper_into(char* out, std::string_view value) {
    const upper_table& table = upper();
    std::size_t i = 0;
    if (table.ascii) {
        for (; i + 16 <= value.size(); i += 16) {
            const byte_scan::block b = byte_scan::load(value.data() + i);
            if ((byte_scan::high_bits(b) | byte_scan::zero_bits(b)) != 0) break;
            byte_scan::store(out + i, byte_scan::ascii_upper(b));
        }
    }
    for (; i < value.size() && value[i] != '\0'; ++i)
        out[i] = table.of[static_cast<unsigned char>(value[i])];
    return i;
}

// Most values are shorter than a block, so a value's last block is read whole where that cannot cross
// into the next page; the bytes past the value are left out of the test and overwritten later. The
// address sanitizer would take that read for an overflow.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
char* escape_with(char* p, std::string_view text, const std::array<replacement, 256>& table) {
    const char* s = text.data();
    std::size_t n = text.size();
    // The room left holds 8 bytes for every byte left, so a block may be stored whole while two bytes
    // are left, and a replacement copied as 8 bytes.
    while (n >= 2) {
        unsigned valid = 0xFFFF;
        if (n < 16) {
            if (!byte_scan::block_within_page(s)) break;
            valid = (1u << n) - 1;
        }
        // The bytes that may need replacing; their table entry decides.
        const byte_scan::block b = byte_scan::load(s);
        byte_scan::store(p, b);
        const unsigned hits = byte_scan::escape_bits(b) & valid;
        if (hits == 0) {
            const std::size_t k = n < 16 ? n : 16;
            p += k, s += k, n -= k;
            continue;
        }
        const std::size_t k = std::size_t(std::countr_zero(hits));
        p += k, s += k, n -= k;
        const replacement& r = table[static_cast<unsigned char>(*s)];
        if (r.length != 0) {
            std::memcpy(p, r.text, 8);
            p += r.length;
        } else {
            *p++ = *s;
        }
        ++s, --n;
    }
    for (; n > 0; ++s, --n) {
        const replacement& r = table[static_cast<unsigned char>(*s)];
        if (r.length != 0)
            p = put_bytes(p, r.text, r.length);
        else
            *p++ = *s;
    }
    return p;
}

// Two digits of a value below 100 at p.
inline void put_two_digits(char* p, UInt32 value) {
    p[0] = char('0' + value / 10);
    p[1] = char('0' + value % 10);
}

// The digits of value, `width` of them with leading zeros, at p; answers the end.
char* put_digits(char* p, std::uint32_t value, std::size_t width) {
    if (width == 2 && value < 100) {
        p[0] = char('0' + value / 10);
        p[1] = char('0' + value % 10);
        return p + 2;
    }
    if (width == 4 && value < 10000) {
        p[0] = char('0' + value / 1000);
        p[1] = char('0' + value / 100 % 10);
        p[2] = char('0' + value / 10 % 10);
        p[3] = char('0' + value % 10);
        return p + 4;
    }
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::size_t length = std::size_t(end - digits);
    if (length < width) {
        std::memset(p, '0', width - length);
        p += width - length;
    }
    const std::size_t kept = std::min(length, width);
    std::memcpy(p, digits, kept);
    return p + kept;
}

// "2009-03-05", with "T07:04:09" after it for `with_time`, at p; answers the end.
char* put_date(char* p, const GSTimeRecord& record, bool with_time) {
    p = put_digits(p, record.year, 4);
    *p++ = '-';
    p = put_digits(p, record.month, 2);
    *p++ = '-';
    p = put_digits(p, record.day, 2);
    if (!with_time) return p;
    *p++ = 'T';
    p = put_digits(p, record.hour, 2);
    *p++ = ':';
    p = put_digits(p, record.minute, 2);
    *p++ = ':';
    return put_digits(p, record.second, 2);
}

} // namespace

void append_escaped(std::string& out, std::string_view text, bool markup) {
    // Room for the longest replacement of every byte; the escaper says where the text really ends.
    const std::size_t start = out.size();
    out.resize(start + text.size() * sizeof replacement::text);
    char* const end = escape_into(out.data() + start, text, markup);
    out.resize(std::size_t(end - out.data()));
}

char* escape_into(char* p, std::string_view text, bool markup) {
    return escape_with(p, text, markup ? tables().markup : tables().plain);
}

GSTimeRecord time_record(UInt32 stored) {
    GSTimeRecord record{};
    if (TIGetTimeRecord(GSTime(stored), &record, 0) != NoError) record = GSTimeRecord{};
    return record;
}

std::string date_text(const GSTimeRecord& record) {
    char text[20];
    return std::string(text, std::size_t(put_date(text, record, false) - text));
}

std::string date_time_text(const GSTimeRecord& record) {
    char text[20];
    return std::string(text, std::size_t(put_date(text, record, true) - text));
}

void append_tag(std::string& out, UInt32 level, std::string_view before, std::string_view name,
                std::string_view after) {
    const std::size_t blanks = std::size_t(level) * 3;
    char line[256];
    if (blanks + before.size() + name.size() + after.size() > sizeof line) {
        out.append(blanks, ' ');
        out.append(before);
        out.append(name);
        out.append(after);
        return;
    }
    out.append(line, std::size_t(put_tag(line, level, before, name, after) - line));
}

line_buffer::line_buffer(std::string& out, document_sink* sink) : out_(out), sink_(sink) {
    // Without a sink the buffer holds one line at a time.
    allocate(sink != nullptr ? document_sink::buffer_room : 4096);
}

line_buffer::~line_buffer() {
    move_into_text();
}

void line_buffer::allocate(std::size_t n) {
    storage_.reset(new char[n]);
    start_ = at_ = storage_.get();
    limit_ = start_ + n;
}

void line_buffer::move_into_text() {
    out_.append(start_, std::size_t(at_ - start_));
    at_ = start_;
}

void line_buffer::hand_on() {
    if (!out_.empty()) sink_->take_all(out_);
    if (at_ != start_) sink_->take(std::string_view(start_, std::size_t(at_ - start_)));
    at_ = start_;
}

void line_buffer::make_room(std::size_t n) {
    if (sink_ != nullptr)
        hand_on();
    else
        move_into_text();
    // A line longer than the buffer gets one of its size.
    if (std::size_t(limit_ - start_) < n) allocate(n);
}

void xml_lines::line(std::string_view text, UInt32 level) {
    buffer_.commit(put_tag(buffer_.room(std::size_t(level) * 3 + text.size() + 2), level, {}, text, "\r\n"));
}

void xml_lines::open_tag(std::string_view name, UInt32 level) {
    buffer_.commit(
        put_tag(buffer_.room(std::size_t(level) * 3 + name.size() + 4), level, "<", name, ">\r\n"));
}

void xml_lines::close_tag(std::string_view name, UInt32 level) {
    buffer_.commit(
        put_tag(buffer_.room(std::size_t(level) * 3 + name.size() + 5), level, "</", name, ">\r\n"));
    buffer_.pass_on_full();
}

void xml_lines::element(std::string_view name, std::string_view value, UInt32 level, std::size_t max_length) {
    if (max_length > 0) value = value.substr(0, max_length);
    // A reference is at most 8 bytes long.
    const std::size_t blanks = std::size_t(level) * 3;
    char* p = put_blanks(buffer_.room(blanks + 2 * name.size() + 7 + value.size() * 8), blanks);
    *p++ = '<';
    p = put_bytes(p, name);
    *p++ = '>';
    p = escape_with(p, value, tables().markup);
    *p++ = '<';
    *p++ = '/';
    p = put_bytes(p, name);
    buffer_.commit(put_bytes(p, ">\r\n", 3));
}

void xml_lines::int_element(std::string_view name, Int32 value, UInt32 level) {
    // The digits go straight into the line, at most eleven of them.
    char* p = begin_element(name, level, 11);
    close_element(std::to_chars(p, p + 11, value).ptr, name);
}

void xml_lines::bool_element(std::string_view name, UInt8 flag, UInt32 level) {
    plain_element(name, flag != 0 ? "1" : "0", level);
}

void xml_lines::char_element(std::string_view name, UInt8 key, UInt32 level) {
    const char byte = char(key);
    element(name, std::string_view(&byte, 1), level);
}

std::string_view date_texts::of(UInt32 stored, bool with_time) {
    if (last_length_ != 0 && stored == last_stored_ && with_time == last_with_time_)
        return std::string_view(last_date_, last_length_);
    // Stored times are seconds since 1970 in UTC, without leap seconds: every day has 86400 of them.
    constexpr Int64 day_length = 86400;
    const Int64 seconds = GSTime(stored);
    const Int64 day = (seconds >= 0 ? seconds : seconds - (day_length - 1)) / day_length;
    GSTimeRecord record{};
    if (day_known_ && day == day_) {
        const Int64 of_day = seconds - day * day_length;
        // The text held is of the same day: only a time of day changes, or nothing.
        if (last_length_ != 0 && with_time == last_with_time_) {
            if (with_time) {
                put_two_digits(last_date_ + 11, UInt32(of_day / 3600));
                put_two_digits(last_date_ + 14, UInt32(of_day / 60 % 60));
                put_two_digits(last_date_ + 17, UInt32(of_day % 60));
            }
            last_stored_ = stored;
            return std::string_view(last_date_, last_length_);
        }
        record = day_record_;
        record.hour = UInt16(of_day / 3600);
        record.minute = UInt16(of_day / 60 % 60);
        record.second = UInt16(of_day % 60);
    } else if (TIGetTimeRecord(GSTime(stored), &record, 0) == NoError) {
        day_known_ = true;
        day_ = day;
        day_record_ = record;
    } else {
        day_known_ = false;
        record = GSTimeRecord{};
    }
    last_length_ = UInt8(put_date(last_date_, record, with_time) - last_date_);
    last_stored_ = stored;
    last_with_time_ = with_time;
    return std::string_view(last_date_, last_length_);
}

void xml_lines::date_element(std::string_view name, UInt32 stored, value_style style, UInt32 level) {
    plain_element(name, dates_.of(stored, style == value_style::columns), level);
}

void xml_lines::upper_element(std::string_view name, std::string_view value, UInt32 level,
                              std::size_t max_length) {
    char small[64];
    std::string large;
    char* const upper_text =
        value.size() <= sizeof small ? small : (large.resize(value.size()), large.data());
    element(name, std::string_view(upper_text, upper_into(upper_text, value)), level, max_length);
}

markup_piece::markup_piece(std::string_view text) : length_(text.size()) {
    if (length_ <= fixed)
        std::memcpy(fixed_, text.data(), length_);
    else
        long_ = text;
}

namespace {

std::string tag_text(UInt32 level, std::string_view before, std::string_view name, std::string_view after) {
    std::string text;
    append_tag(text, level, before, name, after);
    return text;
}

} // namespace

column::column(std::string_view name, UInt32 level)
    : start(tag_text(level, "<", name, ">")), end(tag_text(0, "</", name, ">\r\n")) {}

row_tags::row_tags(std::string_view name, UInt32 level)
    : open(tag_text(level, "<", name, ">\r\n")), close(tag_text(level, "</", name, ">\r\n")) {}

void xml_lines::element(const column& c, std::string_view value, std::size_t max_length) {
    if (max_length > 0 && value.size() > max_length) value = value.substr(0, max_length);
    // A reference is at most 8 bytes long.
    end_element(c, escape_with(begin_element(c, value.size() * 8), value, tables().markup));
}

void xml_lines::char_element(const column& c, UInt8 key) {
    const char byte = char(key);
    element(c, std::string_view(&byte, 1));
}

void xml_lines::upper_element(const column& c, std::string_view value, std::size_t max_length) {
    if (max_length > 0 && value.size() > max_length) value = value.substr(0, max_length);
    char* p = begin_element(c, value.size() * 8);
    std::size_t i = 0;
    // Blocks of 7-bit bytes that need no escaping (all of a GUID's text but its end) go straight into
    // the line, upper-cased.
    if (upper().ascii) {
        for (; i + 16 <= value.size(); i += 16) {
            const byte_scan::block b = byte_scan::load(value.data() + i);
            if (byte_scan::escape_bits(b) != 0) break;
            byte_scan::store(p, byte_scan::ascii_upper(b));
            p += 16;
        }
    }
    const std::string_view rest = value.substr(i);
    char small[64];
    std::string large;
    char* const upper_text = rest.size() <= sizeof small ? small : (large.resize(rest.size()), large.data());
    end_element(c,
                escape_with(p, std::string_view(upper_text, upper_into(upper_text, rest)), tables().markup));
}

} // namespace export_xml
