#include "export/xml_lines.h"

#include "platform/gsroot/ch.h"

#include <algorithm>
#include <array>
#include <charconv>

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

const escape_tables& tables() {
    static const escape_tables all;
    return all;
}

void append_number(std::string& out, std::uint32_t value, std::size_t width) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::size_t length = std::size_t(end - digits);
    if (length < width) out.append(width - length, '0');
    out.append(digits, std::min(length, width));
}

} // namespace

void append_escaped(std::string& out, std::string_view text, bool markup) {
    const std::array<replacement, 256>& table = markup ? tables().markup : tables().plain;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const replacement& r = table[static_cast<unsigned char>(text[i])];
        if (r.length == 0) continue;
        out.append(text.data() + run, i - run);
        out.append(r.text, r.length);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

GSTimeRecord time_record(UInt32 stored) {
    GSTimeRecord record{};
    if (TIGetTimeRecord(GSTime(stored), &record, 0) != NoError) record = GSTimeRecord{};
    return record;
}

std::string date_text(const GSTimeRecord& record) {
    std::string text;
    text.reserve(10);
    append_number(text, record.year, 4);
    text += '-';
    append_number(text, record.month, 2);
    text += '-';
    append_number(text, record.day, 2);
    return text;
}

std::string date_time_text(const GSTimeRecord& record) {
    std::string text = date_text(record);
    text += 'T';
    append_number(text, record.hour, 2);
    text += ':';
    append_number(text, record.minute, 2);
    text += ':';
    append_number(text, record.second, 2);
    return text;
}

void xml_lines::line(std::string_view text, UInt32 level) {
    indent(level);
    out_.append(text);
    out_.append("\r\n");
}

void xml_lines::open_tag(std::string_view name, UInt32 level) {
    indent(level);
    out_ += '<';
    out_.append(name);
    out_.append(">\r\n");
}

void xml_lines::close_tag(std::string_view name, UInt32 level) {
    indent(level);
    out_.append("</");
    out_.append(name);
    out_.append(">\r\n");
    pass_on_full(out_, sink_);
}

void xml_lines::element(std::string_view name, std::string_view value, UInt32 level, std::size_t max_length) {
    indent(level);
    out_ += '<';
    out_.append(name);
    out_ += '>';
    append_escaped(out_, max_length > 0 ? value.substr(0, max_length) : value, true);
    out_.append("</");
    out_.append(name);
    out_.append(">\r\n");
}

void xml_lines::int_element(std::string_view name, Int32 value, UInt32 level) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    element(name, std::string_view(digits, std::size_t(end - digits)), level);
}

void xml_lines::bool_element(std::string_view name, UInt8 flag, UInt32 level) {
    element(name, flag != 0 ? "1" : "0", level);
}

void xml_lines::char_element(std::string_view name, UInt8 key, UInt32 level) {
    const char byte = char(key);
    element(name, std::string_view(&byte, 1), level);
}

void xml_lines::date_element(std::string_view name, UInt32 stored, value_style style, UInt32 level) {
    const GSTimeRecord record = time_record(stored);
    element(name, style == value_style::columns ? date_time_text(record) : date_text(record), level);
}

} // namespace export_xml
