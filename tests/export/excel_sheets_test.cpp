// The workbook's sheets and their building blocks: the layout order, the layout blocks, the release
// column count, the Document Transmittal sheet's cells and key lists, and the whole workbook against
// its golden file.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "export/excel_lines.h"
#include "export/exporter_xml_excel.h"

#include "tests/export/excel_fixture.h"

namespace {

// The golden files are looked up under this folder; EXPORT_TEST_DATA has to expand to something a
// path can be built from.
const std::filesystem::path data_folder = EXPORT_TEST_DATA;

// Indentation as the exporter writes it, three blanks for each level: a row at level 3 has 9, its
// cells at level 4 have 12. A negative count would turn into a huge size and make the string
// constructor throw.
std::string blanks(int n) {
    return std::string(std::size_t(n), ' ');
}

// Expected cells come from the exporter's own cell function, so the tests built on this check
// which cells stand where and with what data, type and style. The markup of a cell itself is held
// by the golden files instead.
std::string cell_line(int level, const std::string& data, const std::string& type, const std::string& style) {
    return exporter_xml_excel::cell(UInt32(level), data, type, style);
}

// --- Layout order ---

class excel_layouts : public excel_test {};

// The table fixes a strict comparison of the plain bytes taken as unsigned. Digits are not read as
// numbers, so A10 comes before A2; capitals come before small letters, so B comes before a; and
// byte C4 comes after a, where a signed char would put it first. Blank (20), hyphen (2D) and the
// digit 1 (31) explain the last pairs. Equal texts are not less either way, which sorting
// algorithms require.
TEST_F(excel_layouts, layout_reference_less) {
    struct order_case {
        const char* first;
        const char* second;
        bool less;
    };
    const order_case cases[] = {
        {"A1", "A10", true},  {"A10", "A2", true}, {"A2", "A10", false}, {"A1", "A1", false},
        {"", "A", true},      {"A", "", false},    {"B", "a", true},     {"a", "\xC4", true},
        {"\xC4", "b", false}, {"A-1", "A1", true}, {"A 1", "A-1", true}, {"", "", false},
    };
    for (const order_case& c : cases)
        EXPECT_EQ(reference_less(c.first, c.second), c.less) << c.first << " < " << c.second;

    // Internal layouts by the number the book shows now, external ones by their stored reference.
    const GS::Guid item = host::add_layout(project(), "Plan", "A2", 594, 841);
    // The record itself is not needed here. The call stands before the external layout is added
    // because the test then takes layouts(0) as the internal layout and layouts(1) as the external
    // one.
    layout_of(item);
    add_external_layout(reg().layout_list(false), "Survey", "A10", "");
    const layout_record& internal = reg().layouts(0);
    const layout_record& external = reg().layouts(1);
    const layout_reference_less less;
    EXPECT_FALSE(less(internal, external));
    // Only the book's item is renumbered, not the register's record. Before, A2 against A10 was
    // not less; now A1 against A10 is, so the comparison has to fetch the number at the time of
    // each call and may not rely on a stored copy.
    book().find(item)->id_text = "A1";
    EXPECT_TRUE(less(internal, external));
    EXPECT_FALSE(less(external, internal));
}

// Deleted layouts and those gone from the book must be missing from the sheet, while the rest
// appear in text order of their references: A10, A2, B1.
TEST_F(excel_layouts, sheet_orders_by_reference_and_skips_deleted_layouts) {
    build_workbook_register();
    reg().layouts(3).mark_deleted();
    add_external_layout(reg().layout_list(false), "Survey 2", "B1", "");
    const std::string sheet = exporter_xml_excel().revisions_per_layout_sheet(1);
    // Searches for the whole divider cell, style included, so that the same reference in some
    // other kind of cell is not taken for the layout's divider.
    const auto at = [&](const std::string& reference) {
        return sheet.find(cell_line(4, reference, "String", "TableDivider"));
    };
    // A missing reference gives npos, the largest position, so the two order checks would still
    // hold if B1 were absent. The check that B1 is found closes that gap, and with it A10 and A2
    // must have been found too.
    EXPECT_LT(at("A10"), at("A2"));
    EXPECT_LT(at("A2"), at("B1"));
    EXPECT_NE(at("B1"), std::string::npos);
    EXPECT_EQ(at("A1"), std::string::npos) << "the external layout marked deleted";
    EXPECT_EQ(at("A3"), std::string::npos) << "the layout no longer in the book";
}

// Builds one layout's block step by step, from no issues to two issues with links, and compares it
// with text put together from the same few pieces. The level passed is 3, so rows are indented by
// 9 blanks and their cells lie at level 4.
TEST_F(excel_layouts, layout_block) {
    const GS::Guid item = host::add_layout(project(), "Plan", "A-100", 594, 841);
    layout_record& layout = layout_of(item);
    const exporter_xml_excel excel;
    // The row is left open on purpose: the closing tag follows directly when there are no issues,
    // and the heading cells come in between when there are.
    const std::string divider = blanks(9) + "<Row>\r\n" + cell_line(4, "A-100", "String", "TableDivider") +
                                cell_line(4, "Plan", "String", "TableDivider");
    const std::string empty_row = blanks(9) + "<Row/>\r\n";
    const std::string end_row = blanks(9) + "</Row>\r\n";
    // One heading cell and five empty ones. With the two cells before them, reference and title or
    // two blanks, a divider has 2 + 1 + 5 = 8 cells, as many as a revision row.
    const auto heading_cells = [](const std::string& heading) {
        return cell_line(4, heading, "String", "TableDivider") +
               exporter_xml_excel::empty_cells(4, "TableDivider", 5);
    };

    SCOPED_TRACE("no issues: the divider with reference and title only, then the empty row");
    EXPECT_EQ(excel.layout_block(layout, 3), divider + end_row + empty_row);

    test_support::append_issue(reg(), "A", "Tender Set", "P", march_5_2009, false);
    test_support::append_issue(reg(), "B", "Construction", "P", march_5_2009, false);
    // Both references are taken after the second issue is appended, so they do not depend on the
    // list keeping its elements in place while it grows.
    issue_record& a = reg().phases(0);
    issue_record& b = reg().phases(1);
    // Reference and title stand only in the first issue's divider; the dividers of later issues
    // begin with two empty cells in their place.
    const std::string further =
        blanks(9) + "<Row>\r\n" + exporter_xml_excel::empty_cells(4, "StringColumn", 2);
    SCOPED_TRACE("two issues, no links: two dividers and the empty row");
    EXPECT_EQ(excel.layout_block(layout, 3), divider + heading_cells("Issue: A, Tender Set") + end_row +
                                                 further + heading_cells("Issue: B, Construction") + end_row +
                                                 empty_row);

    revision_record& r1 = test_support::append_revision(a, "6f1c2b9a-1d2e-4f00-8a0b-000000000001",
                                                        "Window detail", march_5_2009);
    r1.set_approved("KL");
    revision_record& r2 =
        test_support::append_revision(b, "6f1c2b9a-1d2e-4f00-8a0b-000000000002", "Roof", march_6_2009);
    // The links are made in the opposite order of the issues. The block must still show r1 under
    // issue A before r2 under issue B, so its order comes from the issues and not from the list of
    // links.
    layout.link_revision(r2);
    layout.link_revision(r1);
    // A removed link still has its row; a deleted issue still has its divider.
    layout.unlink_revision(r2);
    b.set_deleted(true);
    // The link is dereferenced without a check, so link_of_revision has to return it for r2 as
    // well, although that revision has been unlinked.
    const std::string row_1 = excel.revision_row(*layout.link_of_revision(r1), 3);
    const std::string row_2 = excel.revision_row(*layout.link_of_revision(r2), 3);
    // The row is spelled out cell by cell once: two empty cells, code, text, a bare cell, drawn,
    // approved and date. Only the text of the second row is checked, since the block comparison
    // below fixes the place of both.
    EXPECT_EQ(row_1, blanks(9) + "<Row>\r\n" + exporter_xml_excel::empty_cells(4, "StringColumn", 2) +
                         cell_line(4, std::string(layout.link_of_revision(r1)->code()), "String", "") +
                         cell_line(4, "Window detail", "String", "") + blanks(12) + "<Cell></Cell>\r\n" +
                         cell_line(4, "JS", "String", "") + cell_line(4, "KL", "String", "") +
                         cell_line(4, "2009-03-05", "DateTime", "") + end_row);
    EXPECT_NE(row_2.find("Roof"), std::string::npos);
    SCOPED_TRACE("each link under its issue's divider");
    EXPECT_EQ(excel.layout_block(layout, 3), divider + heading_cells("Issue: A, Tender Set") + end_row +
                                                 row_1 + further + heading_cells("Issue: B, Construction") +
                                                 end_row + row_2 + empty_row);

    // A link naming no issue ends the export.
    layout.add_link(layout_revision(layout.index(), 7, 0));
    // Issues 0 and 1 exist, so index 7 is out of range and the exception must reach the caller.
    // This stays the last step because the bad link remains in the layout and would make any later
    // block fail as well.
    EXPECT_THROW(excel.layout_block(layout, 3), Archi_frame::Archi_except_badindex);
}

TEST_F(excel_layouts, german_issue_headings) {
    build_workbook_register();
    // The offset is shared by everything that loads a text, so it goes back to 0 as soon as the
    // sheet is built and before anything is checked.
    language_offset = 100;
    const std::string sheet = exporter_xml_excel().revisions_per_layout_sheet(1);
    language_offset = 0;
    // The heading word is translated while the issue's own name is not, and the ampersand in that
    // name is escaped.
    EXPECT_NE(sheet.find(">Ausgabe: T, Tender &amp; pricing<"), std::string::npos);
    EXPECT_NE(sheet.find("<Worksheet ss:Name=\"Revisionen per Layout\">"), std::string::npos);
    EXPECT_NE(sheet.find(">Genehmigung<"), std::string::npos);
}

// --- Document Transmittal building blocks ---

class excel_transmittal : public excel_test {};

// The count is the number of releases not rolled back, taken over all issues, and never below 6.
// Three give 6, seven give 7, and seven with two more rolled back still give 7.
TEST_F(excel_transmittal, release_column_count) {
    struct count_case {
        const char* caption;
        int live, rolled_back;
        bool issue_deleted;
        Int32 expected;
    };
    const count_case cases[] = {
        {"no releases", 0, 0, false, 6},           {"three releases", 3, 0, false, 6},
        {"six releases", 6, 0, false, 6},          {"seven releases", 7, 0, false, 7},
        {"nine, two rolled back", 7, 2, false, 7}, {"a deleted issue's releases count", 9, 0, true, 9},
    };
    for (const count_case& c : cases) {
        // Each case starts from an empty register; otherwise the issues and releases of the cases
        // before it would be counted too.
        reg() = folioset();
        // Over two issues: the second takes one live release when there are any.
        test_support::append_issue(reg(), "A", "A", "P", march_5_2009, false);
        test_support::append_issue(reg(), "B", "B", "P", march_5_2009, false);
        issue_record& first = reg().phases(0);
        issue_record& second = reg().phases(1);
        second.set_deleted(c.issue_deleted);
        // With nine live releases the second issue gets one and the first eight. In the last case
        // the second issue is deleted, so the expected 9 proves its release is counted; leaving it
        // out would give 8.
        for (int i = 0; i < c.live; ++i)
            (i == 0 ? second : first).add_release();
        for (int i = 0; i < c.rolled_back; ++i)
            second.add_release().mark_deleted();
        EXPECT_EQ(exporter_xml_excel().release_column_count(), c.expected) << c.caption;
    }
}

TEST_F(excel_transmittal, cells_headings_and_labels) {
    gdx_table answer;
    answer.add_row({"a", "b"});
    // The last member picks the column in the answer row a, b: 1 gives b, 2 lies just past the end
    // and -3 below the start. Both positions outside the row must give an empty, left aligned text
    // cell instead of reading out of bounds.
    const column_spec second{-1, "Number", 1};
    const column_spec beyond{-1, "String", 2};
    const column_spec negative{-1, "String", -3};
    const std::string empty_left = cell_line(0, "", "String", "NormalLeft");
    EXPECT_EQ(exporter_xml_excel::lookup_cell(0, answer, 0, second), cell_line(0, "b", "Number", ""));
    EXPECT_EQ(exporter_xml_excel::lookup_cell(0, answer, 0, beyond), empty_left);
    EXPECT_EQ(exporter_xml_excel::lookup_cell(0, answer, 0, negative), empty_left);

    // A caption number of -1 means no caption and gives the same empty cell; 86 is loaded as a
    // text in the header style.
    EXPECT_EQ(exporter_xml_excel::header_cell(0, column_spec{-1, "String", 0}), empty_left);
    EXPECT_EQ(exporter_xml_excel::header_cell(0, column_spec{86, "String", 0}),
              cell_line(0, "Format", "String", "TransmittalHeader1"));
    // Two columns without a caption, one with, and then five empty header cells: 2 + 1 + 5 = 8
    // cells in the row.
    const column_spec specs[3] = {{-1, "String", -1}, {-1, "String", -1}, {86, "String", 0}};
    EXPECT_EQ(exporter_xml_excel().header_row(2, specs),
              blanks(6) + "<Row>\r\n" + exporter_xml_excel::empty_cells(3, "NormalLeft", 2) +
                  cell_line(3, "Format", "String", "TransmittalHeader1") +
                  exporter_xml_excel::empty_cells(3, "TransmittalHeader1", 5) + blanks(6) + "</Row>\r\n");

    struct label_case {
        Int32 part;
        const char* english;
        const char* german;
    };
    // Parts other than 0, 1 and 2 fall back to the day, shown here on both sides of the range with
    // 3 and -1.
    const label_case labels[] = {
        {0, "Day", "Tag"}, {1, "Month", "Monat"}, {2, "Year", "Jahr"}, {3, "Day", "Tag"}, {-1, "Day", "Tag"}};
    for (const label_case& c : labels) {
        EXPECT_EQ(exporter_xml_excel::date_part_label(c.part), c.english) << c.part;
        language_offset = 100;
        EXPECT_EQ(exporter_xml_excel::date_part_label(c.part), c.german) << c.part;
        language_offset = 0;
    }
    // Only 60 selects the format array; the other numbers tried, 59 and the arbitrary 7, both give
    // the reason array.
    EXPECT_EQ(exporter_xml_excel::key_parameter_name(60), "format");
    EXPECT_EQ(exporter_xml_excel::key_parameter_name(59), "reason");
    EXPECT_EQ(exporter_xml_excel::key_parameter_name(7), "reason");
}

// Answers with one complete entry, one without a key and one without a text, so that the list has
// to show how it joins incomplete pairs. For other arrays it leaves the output as it was and still
// reports success.
class three_reasons : public form_part_lookups {
public:
    bool rows(const std::string& array_name, std::vector<lookup_row>& out) override {
        if (array_name == "reason") out = {{"A", "For approval"}, {"", "Tender"}, {"C", ""}};
        return true;
    }
};

TEST_F(excel_transmittal, key_list) {
    three_reasons part;
    // The part is a local object installed by address, so the uninstall below has to run before
    // the test returns. The checks in between are EXPECT ones, which do not leave the function
    // early.
    form_part_lookups_seam().install(&part);
    const std::string row = blanks(6) + "<Row>\r\n";
    const std::string end = blanks(6) + "</Row>\r\n";
    // A span of 8 gives the caption and seven empty header cells. Key and text are joined by a
    // hyphen between blanks even when one of them is empty, and an empty row closes the list.
    EXPECT_EQ(exporter_xml_excel::key_list(2, 59, 8),
              row + cell_line(3, "Reason Key", "String", "TransmittalHeader1") +
                  exporter_xml_excel::empty_cells(3, "TransmittalHeader1", 7) + end + row +
                  cell_line(3, "A - For approval", "String", "NormalLeft") + end + row +
                  cell_line(3, " - Tender", "String", "NormalLeft") + end + row +
                  cell_line(3, "C - ", "String", "NormalLeft") + end + blanks(6) + "<Row/>\r\n");
    SCOPED_TRACE("no format array: the caption and the empty row; span 1: the caption cell only");
    EXPECT_EQ(exporter_xml_excel::key_list(2, 60, 1),
              row + cell_line(3, "Format Key", "String", "TransmittalHeader1") + end + blanks(6) +
                  "<Row/>\r\n");
    form_part_lookups_seam().uninstall();
    // With nothing installed there is no caption and no closing row either, unlike an array that
    // is merely empty.
    EXPECT_EQ(exporter_xml_excel::key_list(2, 59, 8), "") << "no transmittal form part";
}

TEST_F(excel_transmittal, sheet_without_releases) {
    test_support::append_recipient(reg(), "Client");
    add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
    const std::string sheet = exporter_xml_excel().document_transmittal_sheet(1);
    // MergeAcross counts the cells added to the first one, so 7 spans eight columns: two leading
    // ones and the minimum of six for releases.
    EXPECT_NE(sheet.find("MergeAcross=\"7\""), std::string::npos);
    std::size_t columns = 0;
    // The increment steps past the match just found; without it the search would find the same
    // column again and never end.
    for (std::size_t at = 0; (at = sheet.find("<Column ", at)) != std::string::npos; ++at)
        ++columns;
    EXPECT_EQ(columns, 8u);
    EXPECT_EQ(sheet.find(">Day<"), std::string::npos) << "no date rows";
    // Layout rows hold only A and B, recipient rows A and the empty B.
    EXPECT_NE(sheet.find(blanks(9) + "<Row>\r\n" + cell_line(4, "Survey", "String", "") +
                         cell_line(4, "S-1", "String", "") + blanks(9) + "</Row>\r\n"),
              std::string::npos);
    EXPECT_NE(sheet.find(blanks(9) + "<Row>\r\n" + cell_line(4, "Client", "String", "") +
                         cell_line(4, "", "String", "NormalLeft") + blanks(9) + "</Row>\r\n"),
              std::string::npos);
}

// --- The whole workbook ---

class excel_workbook : public excel_test {};

TEST_F(excel_workbook, golden_files) {
    struct golden_case {
        const char* file;
        bool filled;
    };
    for (const golden_case& c :
         {golden_case{"empty_excel.xml", false}, golden_case{"small_excel.xml", true}}) {
        // Makes the first case truly empty, whatever the fixture set up, and the second
        // independent of the first.
        reg() = folioset();
        if (c.filled) build_workbook_register();
        const std::string document = exporter_xml_excel().build_document();
        const std::filesystem::path golden = data_folder / c.file;
        // This must stop the test: read_file returns an empty string for a file it cannot open,
        // which would show up only as a confusing difference.
        ASSERT_TRUE(std::filesystem::exists(golden)) << c.file;
        EXPECT_EQ(document, read_file(golden)) << c.file;
        // The workbook is well-formed XML.
        write_file(folder / c.file, document);
        // Needs xmllint on the search path. The result is 0 only if the command ran and accepted
        // the file, so a machine without the tool fails here too. The quotes keep a path with
        // blanks in one piece.
        EXPECT_EQ(std::system(("xmllint --noout '" + (folder / c.file).string() + "'").c_str()), 0) << c.file;
    }
}

TEST_F(excel_workbook, template_and_frame) {
    const std::string template_text = exporter_xml::load_text_resource("XSDR", 0, 2);
    // Size and line count pin the resource byte for byte as it is loaded, so an intended change to
    // the template has to be entered here as well.
    EXPECT_EQ(template_text.size(), 2873u);
    EXPECT_EQ(std::count(template_text.begin(), template_text.end(), '\n'), 61);
    EXPECT_EQ(template_text.find("<?mso-application progid=\"Excel.Sheet\"?>\r\n"), 0u);
    const std::string document = exporter_xml_excel().build_document();
    // Finding the text at position 0 means the document starts with it: declaration first, then
    // the unchanged template.
    EXPECT_EQ(document.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + template_text), 0u);
    // The closing tag has 11 characters and the line end two, hence 13.
    EXPECT_EQ(document.substr(document.size() - 13), "</Workbook>\r\n");

    // Without the resource the sheets follow the declaration directly.
    test_support::module_resources none;
    // The module is unregistered before it is offered, so the exporter finds no template in it.
    // The document must then go from the declaration straight to the first sheet, indented by
    // three blanks.
    RSUnregisterModule(none.module());
    none.offer();
    EXPECT_EQ(exporter_xml_excel().build_document().find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n   "
                                                         "<Worksheet "),
              0u);
}

TEST_F(excel_workbook, german_sheet_names) {
    build_workbook_register();
    language_offset = 100;
    const std::string document = exporter_xml_excel().build_document();
    language_offset = 0;
    // Letters beyond ASCII must appear as numeric character references, such as 252 for the u with
    // umlaut, in sheet names as well as in cells.
    for (const char* name : {"Ausgaben", "Revisionen per Layout", "Dokument&#252;bersendung"})
        EXPECT_NE(document.find(std::string("<Worksheet ss:Name=\"") + name + "\">"), std::string::npos)
            << name;
    for (const char* text : {">Kode<", ">Ersteller<", ">Empf&#228;nger der Dokumente<",
                             ">Grund der Ausgabe <", ">Jahr<", ">Formattaste<"})
        EXPECT_NE(document.find(text), std::string::npos) << text;
}

} // namespace
