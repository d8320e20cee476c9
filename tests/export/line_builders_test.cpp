/*
 * Checks the text made by the XML and spreadsheet line builders byte for byte, from single escaped
 * values up to documents of tens of thousands of lines. Small cases are tables that pair an input
 * with its literal output. The large documents are too long for a literal, so one writing routine
 * is run twice, once into a plain string and once through a sink, and the two results must agree.
 * The expected lines fix three conventions: three spaces of indent per level, CR LF at the end of
 * a line, and bytes from 128 up written as numeric references to their Unicode code points.
 */
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "export/excel_lines.h"
#include "export/exporter_xml.h"
#include "export/xml_lines.h"

namespace {

// With markup set, angle brackets and both kinds of quote are escaped as well; the ampersand is
// escaped either way, and the dash case shows that bytes from 128 up are converted without markup
// too.
struct escape_case {
    const char* caption;
    // A std::string and not a char pointer, because one case holds a NUL: its length of 4 is given
    // explicitly, and the NUL has to come out as &#65533; instead of ending the value.
    std::string text;
    bool markup;
    std::string escaped;
};

TEST(export_escape, table_of_cases) {
    const escape_case cases[] = {
        {"markup escaped", "A&B <C> \"q\" 'a'", true, "A&amp;B &lt;C&gt; &quot;q&quot; &apos;a&apos;"},
        {"only the ampersand without markup", "A&B <C> \"q\"", false, "A&amp;B <C> \"q\""},
        {"the euro sign is its code point", "\x80", true, "&#8364;"},
        {"Latin-1 letters keep their number", "caf\xE9", true, "caf&#233;"},
        {"the dash of the code page", "a\x96z", false, "a&#8211;z"},
        {"an undefined byte is its C1 control", "\x81", true, "&#129;"},
        {"line breaks and tabs stay", "a\r\nb\tc", true, "a\r\nb\tc"},
        {"controls XML cannot carry", std::string("a\x01z\0", 4), true, "a&#65533;z&#65533;"},
        {"empty", "", true, ""},
        // Plain runs are passed over sixteen bytes at a time: escapes at and across the blocks' ends.
        {"escapes at the ends of blocks",
         std::string(15, 'a') + "<" + std::string(15, 'b') + "&\t" + std::string(16, 'c') + "\xE9\x01", true,
         std::string(15, 'a') + "&lt;" + std::string(15, 'b') + "&amp;\t" + std::string(16, 'c') +
             "&#233;&#65533;"},
        {"a long plain run", std::string(70, 'x') + "\"", false, std::string(70, 'x') + "\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exporter_xml::escape(c.text, c.markup), c.escaped) << c.caption;
}

TEST(export_lines, elements_tags_and_values) {
    EXPECT_EQ(exporter_xml::element("Code", "A&B <C>", 2), "      <Code>A&amp;B &lt;C&gt;</Code>\r\n");
    // An empty value still gets an opening and a closing tag, not the short self-closing form.
    EXPECT_EQ(exporter_xml::element("Notes", "", 0), "<Notes></Notes>\r\n");
    EXPECT_EQ(exporter_xml::open_tag("Issues", 3), "         <Issues>\r\n");
    EXPECT_EQ(exporter_xml::close_tag("Issues", 0), "</Issues>\r\n");
    EXPECT_EQ(exporter_xml::int_element("N", -1, 0), "<N>-1</N>\r\n");
    EXPECT_EQ(exporter_xml::int_element("N", 0, 0), "<N>0</N>\r\n");
    // The flag is normalised: any non-zero number such as 2 has to be written as 1.
    EXPECT_EQ(exporter_xml::bool_element("F", 2, 0), "<F>1</F>\r\n");
    EXPECT_EQ(exporter_xml::bool_element("F", 0, 0), "<F>0</F>\r\n");
    EXPECT_EQ(exporter_xml::char_element("K", 'B', 0), "<K>B</K>\r\n");
    // The byte goes through the same conversion as text: 0xE9 is 233, so a single key can become
    // six characters.
    EXPECT_EQ(exporter_xml::char_element("K", 0xE9, 0), "<K>&#233;</K>\r\n");
    EXPECT_EQ(exporter_xml::text_element("T", "x'y", 1), "   <T>x&apos;y</T>\r\n");
    // Values short and long, around the room a line is made in before it is appended.
    for (std::size_t length : {std::size_t(50), std::size_t(63), std::size_t(64), std::size_t(600)}) {
        // The value is exactly length bytes, and its last byte grows from one character to the
        // seven of &#8364;. At length 64 the escaped value is therefore 70 characters, so a size
        // worked out from the unescaped length would be too small.
        const std::string value = std::string(length - 1, 'v') + "\x80";
        EXPECT_EQ(exporter_xml::element("Description", value, 4), std::string(12, ' ') + "<Description>" +
                                                                      std::string(length - 1, 'v') +
                                                                      "&#8364;</Description>\r\n")
            << length;
    }
}

TEST(export_lines, dates_and_padding) {
    GSTimeRecord record{};
    // Month, day and the time parts are single digits, so each of them needs its leading zero.
    record.year = 2009, record.month = 3, record.day = 5, record.hour = 7, record.minute = 4,
    record.second = 9;
    EXPECT_EQ(exporter_xml::date_text(record), "2009-03-05");
    EXPECT_EQ(exporter_xml::date_time_text(record), "2009-03-05T07:04:09");
    EXPECT_EQ(exporter_xml::date_element("Date", record, 1), "   <Date>2009-03-05</Date>\r\n");
    // 1236236649 seconds are 14308 whole days and 25449 seconds, which is 07:04:09. The stored
    // time is thus counted from 1970 and written without a time zone shift.
    EXPECT_EQ(exporter_xml::date_time_text(exporter_xml::time_record(1236236649)), "2009-03-05T07:04:09");
    record.year = 12345;
    // The year field is four characters wide, and a longer year loses its last digits: 12345 is
    // written as 1234.
    EXPECT_EQ(exporter_xml::date_text(record), "1234-03-05");
    EXPECT_EQ(pad_left("7", 2, '0'), "07");
    // The width is a maximum as well as a minimum: longer text is cut at its end, so "123" at
    // width 2 leaves "12".
    EXPECT_EQ(pad_left("123", 2, '0'), "12");
    EXPECT_EQ(pad_left("", 4, '0'), "0000");
    EXPECT_EQ(pad_left("ab", 2, '0'), "ab");
}

} // namespace

namespace {

// One writer's dates follow each other: each is written as its own, whether it or its style repeats
// the one before or not, the very first one (a stored 0) included.
TEST(export_lines, dates_written_one_after_another) {
    using export_xml::value_style;
    const struct {
        UInt32 stored;
        value_style style;
        const char* written;
    } cases[] = {
        {0, value_style::whole, "1970-01-01"},
        {0, value_style::columns, "1970-01-01T00:00:00"},
        {1236236649, value_style::columns, "2009-03-05T07:04:09"},
        {1236236649, value_style::columns, "2009-03-05T07:04:09"},
        {1236236649, value_style::whole, "2009-03-05"},
        {1236236650, value_style::whole, "2009-03-05"},
        {1236236650, value_style::columns, "2009-03-05T07:04:10"},
        {0, value_style::whole, "1970-01-01"},
    };
    std::string text;
    export_xml::xml_lines out(text);
    std::string expected;
    for (const auto& c : cases) {
        out.date_element("Date", c.stored, c.style, 1);
        expected += std::string("   <Date>") + c.written + "</Date>\r\n";
    }
    EXPECT_EQ(text, expected);
}

// Letters are raised within the Windows code page before they are escaped: byte E9 (233) becomes
// C9 and is written as &#201;, while FF becomes a letter whose code point is 376. A NUL ends the
// value, so "ab", NUL, "cd" leaves "AB".
TEST(export_lines, upper_cased_values) {
    const struct {
        std::string value;
        // 0 sets no limit; 2 keeps the first two bytes of "abcdef".
        std::size_t max_length;
        std::string written;
    } cases[] = {
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", 0, "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
        {"caf\xE9 \xFF & \x9A", 0, "CAF&#201; &#376; &amp; &#352;"},
        {std::string("ab\0cd", 5), 0, "AB"},
        {std::string(70, 'q') + "\xE0", 0, std::string(70, 'Q') + "&#192;"},
        {"abcdef", 2, "AB"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        std::string text;
        export_xml::xml_lines(text).upper_element("GUID", c.value, 0, c.max_length);
        EXPECT_EQ(text, "<GUID>" + c.written + "</GUID>\r\n") << c.value;
    }
}

TEST(export_lines, short_pieces_copied_whole) {
    char source[48];
    for (std::size_t i = 0; i < sizeof source; ++i)
        source[i] = char('A' + i);
    // Stopping at 40 leaves at least 8 spare bytes in both 48-byte arrays, room for a copy that
    // moves more than n bytes at once.
    for (std::size_t n = 0; n <= 40; ++n) {
        char target[48];
        std::memset(target, '.', sizeof target);
        char* end = export_xml::put_bytes(target, source, n);
        EXPECT_EQ(end, target + n);
        // One byte more than the piece is compared: the dot right behind it must survive, even if
        // the copy works in larger steps.
        EXPECT_EQ(std::string(target, n + 1), std::string(source, n) + ".") << n;
    }
}

// Keeps what it is handed, and how often.
class recording_sink final : public export_xml::document_sink {
public:
    void take(std::string_view bytes) override {
        bytes_.append(bytes);
        ++takes_;
    }
    std::string bytes_;
    int takes_ = 0;
};

// The same lines, with direct additions to the text among them and a value far longer than a writer's
// buffer, written once without a sink and once into one: the sink gets the same bytes in the same
// order, in more than one piece.
TEST(export_lines, a_sink_gets_the_lines_in_their_order) {
    // Both runs share this routine, so a difference between the results can come only from the
    // sink.
    const auto write = [](export_xml::xml_lines& out) {
        out.open_tag("Rows", 0);
        for (int i = 0; i < 40000; ++i) {
            out.open_tag("Row", 1);
            out.int_element("ID", i, 2);
            if (i % 9000 == 0) out.text() += "<!-- " + std::to_string(i) + " -->\r\n";
            // Each of the 300000 bytes is escaped to six characters, so this one value comes to
            // 1.8 million.
            if (i == 20000) out.element("Long", std::string(300000, '\xE9'), 2);
            out.close_tag("Row", 1);
        }
        out.append("<!-- end -->\r\n");
        out.close_tag("Rows", 0);
        // Must come before the results are read: after it the sink holds all the text and the
        // string behind the writer is empty.
        out.finish();
    };
    std::string whole;
    {
        export_xml::xml_lines out(whole);
        write(out);
    }
    // Guards the test itself: a document shorter than a few chunks could reach the sink in one
    // piece and prove nothing about order.
    ASSERT_GT(whole.size(), 3 * export_xml::document_sink::chunk);
    recording_sink sink;
    std::string rest;
    {
        export_xml::xml_lines out(rest, &sink);
        write(out);
    }
    EXPECT_TRUE(sink.bytes_ + rest == whole);
    EXPECT_TRUE(rest.empty());
    EXPECT_GE(sink.takes_, 3);
}

TEST(export_lines, a_sink_gets_the_cells_in_their_order) {
    const auto write = [](export_xml::excel_lines& out) {
        for (int i = 0; i < 30000; ++i) {
            out.begin_row(1, 0);
            out.cell(2, std::to_string(i), "Number", "");
            // The counts run from 0 to 3 here and from 0 to 4 in the append below, so a repeat of
            // zero, which must add nothing, is covered.
            out.empty_cells(2, "Blank", i % 4);
            out.append("            <Cell></Cell>\r\n", i % 5);
            // Seven rows in a row share a day: rows 0 to 6 give 1970-01-01 and rows 7 to 13 give
            // 1970-01-02, so a date is both repeated and replaced.
            out.cell(2, out.date_text(UInt32(86400 * (i / 7))), "DateTime", "Date");
            if (i % 7000 == 0) out.text() += "<!-- " + std::to_string(i) + " -->\r\n";
            out.end_row(1);
        }
        out.finish();
    };
    std::string whole;
    {
        export_xml::excel_lines out(whole);
        write(out);
    }
    ASSERT_GT(whole.size(), 2 * export_xml::document_sink::chunk);
    recording_sink sink;
    std::string rest;
    {
        export_xml::excel_lines out(rest, &sink);
        write(out);
    }
    EXPECT_TRUE(sink.bytes_ + rest == whole);
    EXPECT_GE(sink.takes_, 2);
    // The dates kept while they repeat are the ones made anew.
    EXPECT_NE(whole.find("<Data ss:Type=\"DateTime\">1970-01-02</Data>"), std::string::npos);
}

} // namespace
