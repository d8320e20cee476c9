#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "export/exporter_xml.h"
#include "export/xml_lines.h"

namespace {

using export_xml::column;
using export_xml::row_tags;
using export_xml::value_style;
using export_xml::xml_lines;

// One character to escape at every place of values around the length of a block, and bytes past a
// value's end that would be escaped if they were part of it.
TEST(export_escape, an_escape_anywhere_in_short_values) {
    for (std::size_t n = 1; n <= 34; ++n) {
        for (std::size_t at = 0; at < n; ++at) {
            const std::string text = std::string(at, 'a') + "<" + std::string(n - at - 1, 'b');
            const std::string escaped = std::string(at, 'a') + "&lt;" + std::string(n - at - 1, 'b');
            EXPECT_EQ(exporter_xml::escape(text, true), escaped) << n << " " << at;
        }
        const std::string padded = std::string(n, 'c') + "<&\x80\x01<<<<<<<<<<<<<<<<";
        std::string out;
        export_xml::append_escaped(out, std::string_view(padded.data(), n), true);
        EXPECT_EQ(out, std::string(n, 'c')) << n;
    }
}

// The escaper writes into room of 8 bytes a byte and not beyond it, whatever the value holds.
TEST(export_escape, stays_within_its_room) {
    const std::string values[] = {"ab",   "abcdefghijklmno",         std::string(17, 'x'), "\x80\x80", "a<",
                                  "\x01", std::string(31, 'y') + "&"};
    for (const std::string& value : values) {
        const std::size_t room = value.size() * 8;
        std::string target(room + 32, '#');
        char* end = export_xml::escape_into(target.data(), value, true);
        ASSERT_LE(end, target.data() + room) << value;
        EXPECT_EQ(target.substr(room), std::string(32, '#')) << value;
        EXPECT_EQ(std::string(target.data(), end), exporter_xml::escape(value, true)) << value;
    }
}

// Values that end where a readable page ends, before one that cannot be read: nothing past them is
// read, and they are escaped as anywhere else.
TEST(export_escape, values_at_the_end_of_a_page) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    void* pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    char* const page_end = static_cast<char*>(pages) + page;
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string value = std::string(n / 2, 'p') + (n % 2 ? "&" : "") + std::string(n / 2, 'q');
        std::memcpy(page_end - value.size(), value.data(), value.size());
        std::string out;
        export_xml::append_escaped(out, std::string_view(page_end - value.size(), value.size()), false);
        EXPECT_EQ(out, std::string(n / 2, 'p') + (n % 2 ? "&amp;" : "") + std::string(n / 2, 'q')) << n;
    }
    ::munmap(pages, 2 * page);
}

// Dates following each other within a day, across midnight and before 1970 are written as the host
// converts each of them.
TEST(export_lines, dates_of_one_day_and_the_next) {
    const UInt32 midnight = 1262304000; // 2010-01-01 00:00:00
    const UInt32 times[] = {midnight + 3599,     midnight + 3600,     midnight + 86399, midnight + 86400,
                            midnight + 86401,    midnight + 3600,     midnight - 1,     0xFFFFFFFFu,
                            0xFFFFFFFFu - 86399, 0xFFFFFFFFu - 86400, 0x80000000u,      0x7FFFFFFFu};
    std::string text, expected;
    xml_lines out(text);
    for (const UInt32 stored : times) {
        out.date_element("Date", stored, value_style::columns, 0);
        out.date_element("Date", stored, value_style::whole, 0);
        const GSTimeRecord record = export_xml::time_record(stored);
        expected += "<Date>" + export_xml::date_time_text(record) + "</Date>\r\n";
        expected += "<Date>" + export_xml::date_text(record) + "</Date>\r\n";
    }
    EXPECT_EQ(text, expected);
}

// The columns made beforehand write the lines the names do, at every level, with names too long for
// a piece of fixed size among them.
TEST(export_lines, columns_write_the_lines_of_their_names) {
    const std::string long_name(60, 'N');
    const std::string values[] = {"",
                                  "plain",
                                  "A&B <C> \"q\"",
                                  std::string(40, 'v') + "\xE9",
                                  "6f1c2b9a-1d2e-4f00-8a0b-000000000042",
                                  std::string("`az{@AZ[\0x", 10)};
    for (const std::string& name : {std::string("GUID"), std::string("LayoutTypeID"), long_name}) {
        for (UInt32 level : {0u, 1u, 4u, 9u}) {
            std::string by_name, by_column;
            xml_lines named(by_name), made(by_column);
            const column c(name, level);
            const row_tags r(name, level);
            named.open_tag(name, level), made.open_row(r);
            for (const std::string& value : values) {
                named.element(name, value, level), made.element(c, value);
                named.element(name, value, level, 3), made.element(c, value, 3);
                named.upper_element(name, value, level), made.upper_element(c, value);
                named.upper_element(name, value, level, 5), made.upper_element(c, value, 5);
            }
            for (Int32 number : {0, -1, 42, 2147483647, -2147483647 - 1})
                named.int_element(name, number, level), made.int_element(c, number);
            for (UInt8 flag : {UInt8(0), UInt8(1), UInt8(7)})
                named.bool_element(name, flag, level), made.bool_element(c, flag);
            for (UInt8 key : {UInt8('B'), UInt8('<'), UInt8(0xE9)})
                named.char_element(name, key, level), made.char_element(c, key);
            named.date_element(name, 1236236649, value_style::columns, level);
            made.date_element(c, 1236236649, value_style::columns);
            named.close_tag(name, level), made.close_row(r);
            EXPECT_EQ(by_column, by_name) << name << " " << level;
        }
    }
}

// A GUID's text is upper-cased a block at a time: the neighbours of the letters stay, a NUL in a later
// block still ends the value, and a byte from 128 up after a 7-bit block is converted.
TEST(export_lines, upper_cased_blocks) {
    const struct {
        std::string value;
        std::string written;
    } cases[] = {
        {"`az{@AZ[`az{@AZ[`az{@AZ[", "`AZ{@AZ[`AZ{@AZ[`AZ{@AZ["},
        {std::string("0123456789abcdef0123\0tail", 25), "0123456789ABCDEF0123"},
        {"0123456789abcdef\xE0xyz", "0123456789ABCDEF&#192;XYZ"},
    };
    for (const auto& c : cases) {
        std::string text;
        xml_lines(text).upper_element("GUID", c.value, 0);
        EXPECT_EQ(text, "<GUID>" + c.written + "</GUID>\r\n") << c.value;
    }
}

} // namespace
