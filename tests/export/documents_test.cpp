/*
 * Builds the general and the Access XML document from an empty or a small register and compares
 * the text with golden files, with what the register holds and with the XML schemas. The tests get
 * their documents through one helper that picks the exporter, and the byte checks on encoding and
 * line ends run before each golden comparison. Two tests first take something away, the form
 * part's lookups or the schema resource, and then look at what the documents leave out. The schema
 * test writes its files to the fixture's folder and leaves the verdict to the external xmllint
 * program.
 */
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "framework/text.h"

#include "export/exporter_xml_access.h"

#include "tests/export/export_fixture.h"

namespace {

const std::filesystem::path data_folder = EXPORT_TEST_DATA;

enum class document_kind { general, access };

// Makes a new exporter for every call, so two documents built from one register share nothing but
// that register.
std::string build(document_kind kind, folioset& reg) {
    if (kind == document_kind::general) return exporter_xml(&reg).build_document();
    return exporter_xml_access(&reg).build_document();
}

// The cast matters where char is signed: the byte 0xE9 would be -23 there and pass as less than
// 128, while as unsigned char it is 233 and fails.
bool seven_bit(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// Every line ends with CR LF, and no CR or LF stands alone.
bool crlf_lines(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds are tested before the neighbour is read, so a CR as the last character or an
        // LF as the first one fails without an index out of range.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    // An empty text fails. A closing LF is enough here, since the loop has already made sure that
    // a CR stands before it.
    return !text.empty() && text.back() == '\n';
}

class export_documents : public export_test {};

TEST_F(export_documents, golden_files) {
    struct golden_case {
        const char* file;
        document_kind kind;
        bool small;
    };
    const golden_case cases[] = {
        {"empty_general.xml", document_kind::general, false},
        {"empty_access.xml", document_kind::access, false},
        {"small_general.xml", document_kind::general, true},
        {"small_access.xml", document_kind::access, true},
    };
    for (const auto& c : cases) {
        // A register of its own for each case keeps the small register's contents out of the empty
        // documents.
        folioset reg;
        if (c.small) build_small_register(reg);
        std::string document = build(c.kind, reg);
        // The external layout's GUID is new with every register.
        if (c.small) {
            const std::string guid = Archi_frame::string_to_upper(reg.layouts(1).guid());
            // Searches from the start again after each replacement; this ends because the
            // placeholder does not contain the GUID.
            for (std::size_t at; (at = document.find(guid)) != std::string::npos;)
                document.replace(at, guid.size(), "EXTERNAL-LAYOUT-GUID");
        }
        EXPECT_TRUE(seven_bit(document)) << c.file;
        EXPECT_TRUE(crlf_lines(document)) << c.file;
        const std::filesystem::path golden = data_folder / c.file;
        // Stops the whole test at a missing golden file, whereas the EXPECT lines let the
        // remaining cases run.
        ASSERT_TRUE(std::filesystem::exists(golden)) << c.file;
        EXPECT_EQ(document, read_file(golden)) << c.file;
    }
}

TEST_F(export_documents, register_keeps_the_whole_texts) {
    folioset reg;
    build_small_register(reg);
    const std::string access = build(document_kind::access, reg);
    // The closing tag makes the length exact: a run of 60 would not match. Access gets 50
    // characters and the general document all 60, so the cut is made in the output and the
    // register keeps its text.
    EXPECT_NE(access.find("<Drawn>" + std::string(50, 'x') + "</Drawn>"), std::string::npos);
    EXPECT_NE(build(document_kind::general, reg).find("<Drawn>" + std::string(60, 'x') + "</Drawn>"),
              std::string::npos);
    EXPECT_EQ(reg.phases(1).revisions()[0].drawn(), std::string(60, 'x'));
}

TEST_F(export_documents, no_form_part_writes_no_format_or_reason_rows) {
    form_part_lookups_seam().uninstall();
    folioset reg;
    const std::string general = build(document_kind::general, reg);
    EXPECT_NE(general.find("      <Formats>\r\n      </Formats>\r\n"), std::string::npos);
    EXPECT_NE(general.find("      <Reasons>\r\n      </Reasons>\r\n"), std::string::npos);
    EXPECT_EQ(build(document_kind::access, reg).find("<Format>"), std::string::npos);
}

TEST_F(export_documents, a_missing_schema_resource_leaves_it_out) {
    test_support::module_resources none;
    RSUnregisterModule(none.module());
    none.offer();
    folioset reg;
    const std::string access = build(document_kind::access, reg);
    EXPECT_EQ(access.find("xsd:schema"), std::string::npos);
    // The rows follow the root tag directly, so the left-out schema leaves no blank line behind.
    EXPECT_NE(access.find("urn:schemas-microsoft-com:officedata\">\r\n   <Folioset "), std::string::npos);
    EXPECT_EQ(exporter_xml::load_text_resource("XSDR", 0, 1), "");
}

// The exports of the small register validate against the schemas they follow.
TEST_F(export_documents, validate_against_their_schemas) {
    folioset reg;
    build_small_register(reg);
    // The output is thrown away and only the exit status counts; xmllint returns 0 for a valid
    // document.
    const auto xmllint = [](const std::filesystem::path& schema, const std::filesystem::path& document) {
        const std::string command =
            "xmllint --noout --schema '" + schema.string() + "' '" + document.string() + "' > /dev/null 2>&1";
        return std::system(command.c_str());
    };
    // Without this check a missing program would look like a document that fails its schema.
    ASSERT_EQ(std::system("xmllint --version > /dev/null 2>&1"), 0) << "xmllint is not installed";

    const std::string general_schema = exporter_xml::load_text_resource("XSDR", 0, 3);
    ASSERT_FALSE(general_schema.empty());
    write_file(folder / "general.xsd", general_schema);
    write_file(folder / "general.xml", build(document_kind::general, reg));
    EXPECT_EQ(xmllint(folder / "general.xsd", folder / "general.xml"), 0) << "general schema";

    // The Access document carries its schema inside; the prefixes come from its root element.
    const std::string access = build(document_kind::access, reg);
    std::string schema = exporter_xml::load_text_resource("XSDR", 0, 1);
    ASSERT_FALSE(schema.empty());
    // 11 is the length of "<xsd:schema", so the namespace declarations go in right after the tag
    // name and the tag's own attributes stay.
    schema.replace(schema.find("<xsd:schema"), 11,
                   "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:od=\"urn:schemas-microsoft-com:officedata\"");
    // Loads the resource once more because schema has been altered by now, while the document
    // carries the unaltered text.
    ASSERT_NE(access.find(exporter_xml::load_text_resource("XSDR", 0, 1)), std::string::npos);
    const std::size_t rows = access.find("   <Folioset ");
    const std::size_t end = access.find("   </Folioset>\r\n");
    ASSERT_NE(rows, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    write_file(folder / "access.xsd", schema);
    // The closing line is 3 blanks, 11 characters of tag and CR LF, 16 in all, so the cut ends
    // after its line break. The cut loses the document's XML declaration, hence the new one in
    // front.
    write_file(folder / "access_rows.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + access.substr(rows, end + 16 - rows));
    write_file(folder / "access.xml", access);
    EXPECT_EQ(xmllint(folder / "access.xsd", folder / "access_rows.xml"), 0) << "Access schema";
    EXPECT_EQ(std::system(("xmllint --noout '" + (folder / "access.xml").string() + "'").c_str()), 0)
        << "the whole Access document is well-formed";
}

} // namespace
