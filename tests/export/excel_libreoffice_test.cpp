// The workbook as a user's spreadsheet program reads it: headless LibreOffice converts every sheet of
// the fixture's workbook to CSV, and the cells are compared with what the register holds.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/exporter_xml_excel.h"

#include "tests/export/excel_fixture.h"

namespace {

using grid = std::vector<std::vector<std::string>>;

// One sheet's CSV, each row without its trailing empty cells; quoted fields may hold commas.
grid read_csv(const std::filesystem::path& path) {
    grid rows;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.emplace_back();
            } else {
                cells.back() += c;
            }
        }
        while (!cells.empty() && cells.back().empty())
            cells.pop_back();
        rows.push_back(cells);
    }
    return rows;
}

// The day number a spreadsheet gives a date (days since 30 December 1899).
std::string serial(UInt32 stored) {
    return std::to_string(stored / 86400 + 25569);
}

class excel_libreoffice : public excel_test {};

TEST_F(excel_libreoffice, every_sheet_shows_the_register) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    build_workbook_register();
    const std::filesystem::path workbook = folder / "register.xml";
    write_file(workbook, exporter_xml_excel().build_document());

    // A profile of its own, so that tests running side by side do not share one; the last filter option
    // (-1) writes every sheet to a file of its own, named after the sheet.
    const std::filesystem::path out = folder / "csv";
    const std::filesystem::path log = folder / "soffice.log";
    const std::string command =
        "soffice -env:UserInstallation=file://" + (folder / "profile").string() +
        " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
        "true,false,false,false,-1' --outdir '" +
        out.string() + "' '" + workbook.string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(log);

    // The sheets, in the workbook's order.
    const std::string written = read_file(log);
    const std::vector<std::string> names = {"Issues", "Revisions Per Layout", "Document Transmittal"};
    std::size_t previous = 0;
    for (const std::string& name : names) {
        const std::size_t at = written.find("Writing sheet " + name + " ->");
        ASSERT_NE(at, std::string::npos) << name << "\n" << written;
        EXPECT_GE(at, previous) << name;
        previous = at;
    }
    std::map<std::string, grid> sheets;
    for (const std::string& name : names) {
        const std::filesystem::path csv = out / ("register-" + name + ".csv");
        ASSERT_TRUE(std::filesystem::exists(csv)) << name;
        sheets[name] = read_csv(csv);
    }

    // The deleted issue C has no row.
    const grid issues = {{"Issues"},
                         {},
                         {"Code", "Description", "Creator", "Date"},
                         {"T", "Tender & pricing", "Planner", serial(march_5_2009)}};
    EXPECT_EQ(sheets["Issues"], issues);

    // Layouts by reference (A1, A10, A2); the layout no longer in the book has no block. Every layout
    // lists every issue, the deleted C too, with its revisions and their codes on the layout.
    const std::string t = "Issue: T, Tender & pricing", c = "Issue: C, Construction";
    const grid revisions = {
        {"Revisions Per Layout"},
        {},
        {"Layout Reference", "Layout Title", "Code", "Description", "Notes", "Drawn", "Approved", "Date"},
        {"A1", "Survey \u2013 existing", t},
        {"", "", c},
        {},
        {"A10", "Site plan", t},
        {"", "", "A", "Caf\u00e9 fit-out", "Line one", "JS", "AB", serial(march_6_2009)},
        {"", "", c},
        {},
        {"A2", "Ground floor", t},
        {"", "", "A", "Window <detail>", "", "JS", "KL", serial(march_5_2009)},
        {"", "", c},
        {"", "", "B", "Third", "", "JS", "AB", serial(june_7_2005)},
    };
    EXPECT_EQ(sheets["Revisions Per Layout"], revisions);

    // One column per transmittal that was not rolled back (T0, C0); the year's last two digits; layouts
    // by title with their code in each transmittal; recipients by name with their copies; the first
    // three reason keys; the form part's key legends.
    const grid transmittal = {
        {"Document Transmittal"},
        {},
        {"", "Day", "5", "7"},
        {"", "Month", "3", "6"},
        {"", "Year", "9", "5"},
        {"Layout Title", "Ref", "Revision"},
        {"Ground floor", "A2", "A", "B"},
        {"Site plan", "A10", "", "A"},
        {"Survey \u2013 existing", "A1", "-"},
        {},
        {"Recipients of Documents", "", "Number of Copies"},
        {"Architect", "", "1", "0"},
        {"Structural engineer", "", "2", "1"},
        {},
        {"", "", "Reason For Issue"},
        {"", "", "I", "A"},
        {"", "", "A"},
        {"", "", "B"},
        {},
        {"", "", "Format"},
        {"", "", "A", "C"},
        {},
        {},
        {},
        {"Reason Key"},
        {"I - Information"},
        {},
        {"Format Key"},
        {"A - Paper"},
        {"C - PDF & DWG"},
    };
    EXPECT_EQ(sheets["Document Transmittal"], transmittal);
}

} // namespace
