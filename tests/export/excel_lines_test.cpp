// The workbook's SpreadsheetML lines: cells, rows, columns, the merged title row, worksheet and table
// tags, each checked byte for byte.
#include <limits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "export/exporter_xml_excel.h"

namespace {

using xl = exporter_xml_excel;

// One indent level is three blanks, so blanks(12) belongs to level 4. The count must not be
// negative, as the cast would turn it into a huge size.
std::string blanks(int n) {
    return std::string(std::size_t(n), ' ');
}

// Style and data are judged separately: a blank style drops the ss:StyleID attribute, and blank
// data drops the Data element together with its type, but the Cell itself is written in either
// case.
TEST(excel_lines, cell) {
    struct cell_case {
        const char* caption;
        UInt32 level;
        // These are strings rather than char pointers because one case holds a NUL inside its
        // data, which only an explicit length carries along.
        std::string data, type, style;
        std::string expected;
    };
    // Bytes above 127 are read as code page characters and written as numeric references: 0xE9
    // becomes &#233; and 0x80 becomes &#8364;, the euro sign, not &#128;. Blank means blanks,
    // tabs, carriage returns and NULs alone; a line feed counts as data.
    const cell_case cases[] = {
        {"escaped data in a style", 4, "A&B", "String", "TableHeader",
         blanks(12) + "<Cell ss:StyleID=\"TableHeader\"><Data ss:Type=\"String\">A&amp;B</Data></Cell>\r\n"},
        {"blank style", 0, "x", "String", "", "<Cell><Data ss:Type=\"String\">x</Data></Cell>\r\n"},
        {"blank style and data", 1, "", "String", "", blanks(3) + "<Cell></Cell>\r\n"},
        {"blank data whatever the type", 0, "  ", "DateTime", "DateColumn",
         "<Cell ss:StyleID=\"DateColumn\"></Cell>\r\n"},
        {"tabs, carriage returns and NUL are blank", 0, std::string("\t\r\0 ", 4), "String", " \t",
         "<Cell></Cell>\r\n"},
        {"a line feed is not blank", 0, "\n", "String", "",
         "<Cell><Data ss:Type=\"String\">\n</Data></Cell>\r\n"},
        {"markup and code page characters", 0, "<a href='x'>\"caf\xE9\" \x80</a>", "String", "",
         "<Cell><Data ss:Type=\"String\">&lt;a href=&apos;x&apos;&gt;&quot;caf&#233;&quot; &#8364;&lt;/a&gt;"
         "</Data></Cell>\r\n"},
        {"blanks around data are kept", 0, " 2 ", "Number", "",
         "<Cell><Data ss:Type=\"Number\"> 2 </Data></Cell>\r\n"},
        {"style ids and types are not escaped", 0, "1", "T&T", "S&S",
         "<Cell ss:StyleID=\"S&S\"><Data ss:Type=\"T&T\">1</Data></Cell>\r\n"},
        {"data too long to be made on the stack", 2, std::string(700, 'd') + "&", "String", "Normal",
         blanks(6) + "<Cell ss:StyleID=\"Normal\"><Data ss:Type=\"String\">" + std::string(700, 'd') +
             "&amp;</Data></Cell>\r\n"},
    };
    for (const cell_case& c : cases)
        EXPECT_EQ(xl::cell(c.level, c.data, c.type, c.style), c.expected) << c.caption;
}

// Texts are looked at byte by byte or in blocks: a character to escape at either end of a block, or
// after the last whole block, is escaped whatever the length; a text without one is kept as it is.
TEST(excel_lines, cell_escapes_at_block_edges) {
    const std::string open = "<Cell><Data ss:Type=\"String\">", close = "</Data></Cell>\r\n";
    // The lengths sit just below, on and just above 8, 16 and 32, so the special character falls
    // inside a block, on its edge or in the remainder; 47 leaves 15 bytes after 32.
    for (std::size_t length : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
        const std::string plain(length, 'p');
        EXPECT_EQ(xl::cell(0, plain, "String", ""), open + plain + close) << length;
        // First, middle and last position; for length 1 all three are 0.
        for (std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            // One character for each kind of escape: markup, a code page character, and a control
            // character that XML 1.0 does not allow, which comes out as the replacement character
            // 65533.
            for (const auto& [special, escaped] :
                 {std::pair<char, std::string>{'<', "&lt;"}, {'\xE9', "&#233;"}, {'\x01', "&#65533;"}}) {
                std::string data = plain;
                data[at] = special;
                std::string expected = plain;
                // The position still fits because expected starts as the plain text, in which
                // nothing before it has grown.
                expected.replace(at, 1, escaped);
                EXPECT_EQ(xl::cell(0, data, "String", ""), open + expected + close)
                    << length << " at " << at << " " << escaped;
            }
        }
    }
}

// A column's cells written from their pieces made once, one by one or as a run of blank ones, are the
// cells `cell` writes, at every indent (pieces of every length up to past 64 bytes) and for every
// kind of data.
TEST(excel_lines, a_cell_form_writes_the_cell_line) {
    // The mix covers blank data, plain data, data to escape and long data, since a form has to
    // make the same choice between an empty cell and a Data element as the cell function does.
    const std::string data[] = {"",
                                "  ",
                                std::string("\t\r\0", 3),
                                "A",
                                "A-0001",
                                "A&B",
                                "caf\xE9",
                                "\n",
                                std::string(40, 'd'),
                                std::string(300, 'e') + "<"};
    // The last style is blank without being empty and must lose its attribute just like "".
    const std::pair<const char*, const char*> kinds[] = {{"String", ""},
                                                         {"DateTime", ""},
                                                         {"Number", "TransmittalYear"},
                                                         {"String", "NormalLeft"},
                                                         {"String", " \t"}};
    // Level 20 gives 60 blanks of indent, which together with the opening tag takes the first
    // piece past 64 bytes.
    for (UInt32 level = 0; level <= 20; ++level) {
        for (const auto& [type, style] : kinds) {
            // The form is made once for a level and kind and then serves all the data, so nothing
            // of one cell may stay in it for the next.
            const export_xml::cell_form form(level, type, style);
            std::string text, expected;
            // The writer appends to text, which therefore has to outlive it. Comparing the whole
            // text at the end also shows a cell that damaged an earlier one.
            export_xml::excel_lines out(text);
            for (const std::string& d : data) {
                out.cell(form, d);
                expected += xl::cell(level, d, type, style);
            }
            // A run of 0 must write nothing, and a run of 3 must equal three single cells with
            // empty data.
            for (std::size_t count : {0u, 1u, 3u}) {
                out.blank_cells(form, count);
                for (std::size_t i = 0; i < count; ++i)
                    expected += xl::cell(level, "", type, style);
            }
            EXPECT_EQ(text, expected) << level << " " << type << " " << style;
        }
    }
}

// The dates of one day share their text; the next day, the day before and the ends of the range of
// stored times each get their own.
TEST(excel_lines, date_text_follows_every_change_of_day) {
    // The second constant is a midnight, 14610 whole days of 86400 seconds, so adding day - 1
    // stays within the date and subtracting 1 leaves it.
    constexpr UInt32 day = 86400, jan_1_2010 = 1262304000;
    // The order is the point of the list. After 1 January come its last second, the next day, 1
    // January again at 3600 seconds, and then 31 December by a step of one second. Starting with 0
    // checks that a writer which has made no date yet does not take day 0 for one it already
    // knows, and the last entry returns to a day seen much earlier.
    const UInt32 stored[] = {0,
                             day - 1,
                             day,
                             jan_1_2010,
                             jan_1_2010 + day - 1,
                             jan_1_2010 + day,
                             jan_1_2010 + 3600,
                             jan_1_2010 - 1,
                             jan_1_2010 + 40 * day + 7,
                             std::numeric_limits<UInt32>::max(),
                             std::numeric_limits<UInt32>::max() - day,
                             jan_1_2010};
    std::string text;
    // One writer serves all the times; a new one for each would have no earlier text to reuse
    // wrongly. The expected text is worked out afresh every time.
    export_xml::excel_lines out(text);
    for (UInt32 time : stored)
        EXPECT_EQ(out.date_text(time), export_xml::date_text(export_xml::time_record(time))) << time;
}

// The row's only cell is indented one level deeper than the row: at level 3 the row has 9 blanks
// and the cell 12. Unlike an ordinary cell, a blank title keeps its empty Data element.
TEST(excel_lines, title_row) {
    struct title_case {
        const char* caption;
        UInt32 level;
        std::string title;
        // Counts the columns joined to the first one, so 3 spans four columns. The number is
        // written as given, even when it is negative.
        Int32 merge;
        std::string expected;
    };
    // The German title is split into two literals because a hex escape takes in every hex digit
    // that follows: the b and e after \xFC would become part of it.
    const title_case cases[] = {
        {"four columns at level 3", 3, "Issues", 3,
         blanks(9) + "<Row ss:Height=\"18\">\r\n" + blanks(12) +
             "<Cell ss:MergeAcross=\"3\" ss:StyleID=\"TableTitle\"><Data "
             "ss:Type=\"String\">Issues</Data></Cell>\r\n" +
             blanks(9) + "</Row>\r\n"},
        {"level 0, a blank title keeps its Data", 0, "", 7,
         "<Row ss:Height=\"18\">\r\n   <Cell ss:MergeAcross=\"7\" ss:StyleID=\"TableTitle\"><Data "
         "ss:Type=\"String\"></Data></Cell>\r\n</Row>\r\n"},
        {"a German title and a negative count", 0,
         "Dokument\xFC"
         "bersendung",
         -1,
         "<Row ss:Height=\"18\">\r\n   <Cell ss:MergeAcross=\"-1\" ss:StyleID=\"TableTitle\"><Data "
         "ss:Type=\"String\">Dokument&#252;bersendung</Data></Cell>\r\n</Row>\r\n"},
    };
    for (const title_case& c : cases)
        EXPECT_EQ(xl::title_row(c.level, c.title, c.merge), c.expected) << c.caption;
}

TEST(excel_lines, rows_columns_and_tags) {
    struct line_case {
        const char* caption;
        // Both texts are made while the table below is being filled, so the loop at the end only
        // compares them.
        std::string actual, expected;
    };
    // A height of 0, a negative one and NaN all leave the attribute out. NaN needs its own case
    // because every ordered comparison with it is false: a test for height <= 0 would let it
    // through. A column, unlike a cell, keeps an empty ss:StyleID, and a whole number is written
    // without decimals, 26 but 12.5. The worksheet's name stands in an attribute, so its quotes
    // have to be escaped.
    const line_case cases[] = {
        {"row without height", xl::begin_row(0, 0), "<Row>\r\n"},
        {"negative height", xl::begin_row(1, -1), "   <Row>\r\n"},
        {"not a number", xl::begin_row(0, std::numeric_limits<double>::quiet_NaN()), "<Row>\r\n"},
        {"whole height", xl::begin_row(0, 26), "<Row ss:Height=\"26\">\r\n"},
        {"fractional height", xl::begin_row(0, 12.5), "<Row ss:Height=\"12.5\">\r\n"},
        {"row end", xl::end_row(3), blanks(9) + "</Row>\r\n"},
        {"empty row", xl::empty_row(2), blanks(6) + "<Row/>\r\n"},
        {"column", xl::column(3, 260, "StringColumn"),
         blanks(9) + "<Column ss:StyleID=\"StringColumn\" ss:AutoFitWidth=\"0\" ss:Width=\"260\"/>\r\n"},
        {"column with a blank style", xl::column(0, 20.25, ""),
         "<Column ss:StyleID=\"\" ss:AutoFitWidth=\"0\" ss:Width=\"20.25\"/>\r\n"},
        {"no empty cells for 0", xl::empty_cells(1, "TableDivider", 0), ""},
        {"no empty cells for -2", xl::empty_cells(1, "TableDivider", -2), ""},
        {"two empty cells", xl::empty_cells(1, "TableDivider", 2),
         "   <Cell ss:StyleID=\"TableDivider\"></Cell>\r\n   <Cell ss:StyleID=\"TableDivider\"></Cell>\r\n"},
        {"worksheet with a German name",
         xl::begin_worksheet(1, "Dokument\xFC"
                                "bersendung \"1\""),
         "   <Worksheet ss:Name=\"Dokument&#252;bersendung &quot;1&quot;\">\r\n"},
        {"worksheet end", xl::end_worksheet(0), "</Worksheet>\r\n"},
        {"table", xl::begin_table(2) + xl::end_table(2),
         blanks(6) + "<Table>\r\n" + blanks(6) + "</Table>\r\n"},
    };
    for (const line_case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.caption;
    // A longer run than the two cells spelled out above, put together from single cells to show
    // that the count alone decides the length.
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += "<Cell ss:StyleID=\"TableDivider\"></Cell>\r\n";
    EXPECT_EQ(xl::empty_cells(0, "TableDivider", 5), five);
}

} // namespace
