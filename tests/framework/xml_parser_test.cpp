/*
 * Checks Archi_xml_parser on documents in memory and on disk: what tree it builds, what it reports
 * for malformed input and whether a saved tree loads back unchanged. Its parse and load return a
 * new root that the caller owns, or null on failure, with syntax errors written to standard error
 * together with their line. The tests therefore hold results in unique_ptr and capture that
 * stream. The file tests share a fixture with a temporary folder, reached through backslash paths
 * by the parser and through the standard library by put and content.
 */
#include "framework/xml_parser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/xml_element.h"

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;
using namespace Archi_frame;

namespace {

using tree = std::unique_ptr<Archi_xml_element>;

std::string narrow(const wide_string& text) {
    return std::string(text.begin(), text.end());
}

// Any syntax message is swallowed and dropped here; tests that look at the message capture the
// stream themselves.
tree parse(const wide_string& text) {
    Archi_xml_parser parser;
    ::testing::internal::CaptureStderr();
    tree root(parser.parse(text));
    ::testing::internal::GetCapturedStderr();
    return root;
}

wide_string ascii(const std::string& text) {
    return wide_string(text.begin(), text.end());
}

// Names, attributes, texts and children, in order; empty when both trees are the same.
std::string difference(const Archi_xml_element& a, const Archi_xml_element& b,
                       const std::string& where = "") {
    const std::string here = where + "/" + narrow(a.name());
    if (a.name() != b.name()) return here + ": name " + narrow(b.name());
    if (a.text() != b.text()) return here + ": text";
    // Comparing the counts first keeps the loops below within both trees, because attribute and
    // child return null past the end.
    if (a.attribute_count() != b.attribute_count() || a.child_count() != b.child_count())
        return here + ": counts";
    for (Int32 i = 0; i < a.attribute_count(); ++i)
        if (a.attribute(UInt32(i))->name() != b.attribute(UInt32(i))->name() ||
            a.attribute(UInt32(i))->value() != b.attribute(UInt32(i))->value())
            return here + ": attribute " + std::to_string(i);
    // The first difference found in a child ends the walk and carries the path to it. The calls
    // nest as deep as the trees, so this suits shallow ones.
    for (Int32 i = 0; i < a.child_count(); ++i)
        if (std::string d = difference(*a.child(UInt32(i)), *b.child(UInt32(i)), here); !d.empty()) return d;
    return {};
}

class xml_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("xml_parser");
        root = scratch->path();
    }
    void TearDown() override { scratch.reset(); }
    wide_string path(const std::string& name) const {
        std::string text = (root / name).string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return wide_string(text.begin(), text.end());
    }
    void put(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the parser opens it. Binary mode keeps line ends and other bytes as given.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
};

TEST(xml_parser_test, a_document_becomes_a_tree_in_document_order) {
    tree root = parse(u"<?xml version=\"1.0\"?>\n<root a=\"1\" b=\"two\">\n  <first>one</first>\n  <empty/>\n"
                      u"  <outer><inner x=\"y\"/></outer>\n</root>\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), u"root");
    EXPECT_EQ(root->parent(), nullptr);
    ASSERT_EQ(root->attribute_count(), 2);
    EXPECT_EQ(root->attribute(1)->name(), u"b");
    EXPECT_EQ(root->attribute(1)->value(), u"two");
    // Attributes or an end without text give kind 1, and text gives kind 2; dropped indentation
    // does not count as text.
    EXPECT_EQ(root->kind(), 1u) << "attributes";
    EXPECT_EQ(root->text(), u"") << "indentation between elements is dropped";
    ASSERT_EQ(root->child_count(), 3);
    EXPECT_EQ(root->child(0)->text(), u"one");
    EXPECT_EQ(root->child(0)->kind(), 2u);
    EXPECT_EQ(root->child(0)->parent(), root.get());
    EXPECT_EQ(root->child(1)->kind(), 1u) << "ended without text";
    EXPECT_EQ(root->child(2)->kind(), 1u);
    ASSERT_EQ(root->child(2)->child_count(), 1);
    EXPECT_EQ(root->child(2)->child(0)->attribute(0)->value(), u"y");
}

TEST(xml_parser_test, character_data_is_kept_whole) {
    struct row {
        const char* case_name;
        wide_string document;
        wide_string text;
    };
    // Text comes in pieces between child elements, and a piece of blanks alone is dropped if the
    // element has children. In the row with x and y the pieces are "x\n  ", "\n  " and "\n  y\n";
    // the middle one goes and the others are joined with their blanks intact. A leaf keeps even
    // pure blanks. References are resolved once, so a doubly escaped ampersand comes out still
    // escaped.
    const row rows[] = {
        {"leading tab", u"<a>\tGerman</a>", u"\tGerman"},
        {"line break inside", u"<a>one\ntwo</a>", u"one\ntwo"},
        {"second line starts with a tab", u"<a>one\n\ttwo</a>", u"one\n\ttwo"},
        {"leading blank", u"<a> German</a>", u" German"},
        {"only blanks in a leaf", u"<a>  </a>", u"  "},
        {"references resolved once", u"<a>&lt;&amp;amp;&#233;&#x20AC;</a>", u"<&amp;\u00E9\u20AC"},
        {"CDATA taken as it stands", u"<a><![CDATA[&amp; &#65;x]]></a>", u"&amp; &#65;x"},
        {"only blank text beside children is dropped", u"<a>x\n  <b/>\n  <c/>\n  y\n</a>", u"x\n  \n  y\n"},
        {"beyond ASCII", u"<a>caf\u00E9 \U0001F600</a>", u"caf\u00E9 \U0001F600"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        tree root = parse(r.document);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->text(), r.text);
    }
}

TEST(xml_parser_test, malformed_documents_give_nothing_and_say_where) {
    struct row {
        const char* case_name;
        std::string document;
        int line;
    };
    const row rows[] = {
        {"empty", "", 1},
        {"not XML", "Language = German", 1},
        {"truncated", "<Language_File>\n  <Current_Language>Eng", 2},
        {"unclosed", "<a>\n<b>\n</a>", 3},
        {"two roots", "<a/>\n<b/>", 2},
        {"attribute without quotes", "<a x=1/>", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        Archi_xml_parser parser;
        ::testing::internal::CaptureStderr();
        tree root(parser.parse(ascii(r.document)));
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(root);
        EXPECT_NE(message.find(" at line " + std::to_string(r.line) + "\n"), std::string::npos) << message;
    }
}

TEST(xml_parser_test, one_parser_object_parses_again_into_a_new_tree) {
    Archi_xml_parser parser;
    tree first(parser.parse(u"<first/>"));
    tree second(parser.parse(u"<second/>"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->child_count(), 0) << "the second tree is not hung under the first";
    EXPECT_EQ(second->name(), u"second");
    // Freeing the first tree before the parser is used again would expose a parser that still
    // points into it.
    first.reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parse(u"<broken>"), nullptr);
    ::testing::internal::GetCapturedStderr();
    tree third(parser.parse(u"<third/>"));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->name(), u"third");
}

TEST(xml_parser_test, very_deep_documents_are_read_and_released) {
    std::string document;
    // Reading or releasing 50000 levels with one nested call per level could exhaust the stack.
    for (int i = 0; i < 50000; ++i)
        document += "<e>";
    for (int i = 0; i < 50000; ++i)
        document += "</e>";
    EXPECT_TRUE(parse(ascii(document)));
    // Cutting 4 characters removes the last end tag, so the parse fails at the very end, with the
    // whole tree built and the root still open.
    EXPECT_FALSE(parse(ascii(document.substr(0, document.size() - 4))))
        << "open elements of a failed parse are freed";
}

TEST_F(xml_file_test, a_saved_document_loads_again_unchanged) {
    Archi_xml_element original("Document");
    // An XML reader would turn the tab, line feed and carriage return in this value into blanks if
    // they were not written as references.
    original.add_attribute(new Archi_xml_attribute(u"quote", u"say \"<&>\" it's\tso\nhere\r"));
    original.add_attribute(new Archi_xml_attribute(u"unicode", u"\u00E9\u20AC\U0001F600"));
    original.set_child_text("Current_Language", "\tGerman", false);
    original.set_child_text("Lines", "one\r\ntwo\nthree\rfour", false);
    original.set_child_text("Blank", "   ", false);
    // The literal is split because the e after \xDF is a hexadecimal digit and would be read as
    // part of the escape.
    original.set_child_text("Code_page",
                            "Stra\xDF"
                            "e \x80 \xE9",
                            false);
    // This text merely looks like XML; it has to come back letter for letter, with nothing
    // resolved.
    original.set_child_text("Entities", "&amp; &#65; <![CDATA[x]]>", false);
    auto* nested = new Archi_xml_element("Nested");
    nested->set_child_text("Deeper", "", false);
    nested->set_attribute("n", "1");
    original.add_child(nested);
    original.add_child(new Archi_xml_element("Empty"));

    ASSERT_TRUE(original.save(path("doc.xml")));
    Archi_xml_parser parser;
    tree loaded(parser.load(path("doc.xml")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(difference(original, *loaded), "");
    EXPECT_EQ(loaded->child(3)->text(), u"Stra\u00DFe \u20AC \u00E9") << "code-page text arrives as Unicode";

    const std::string first = content("doc.xml");
    ASSERT_TRUE(loaded->save(path("again.xml")));
    EXPECT_EQ(content("again.xml"), first) << "saving what was loaded writes the same bytes";
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Document ", 0), 0u);
}

TEST_F(xml_file_test, saving_replaces_an_old_file_whole) {
    // The old file is much longer than the new one, so bytes left over from it would show.
    put("doc.xml", std::string(5000, 'x'));
    Archi_xml_element root("r");
    ASSERT_TRUE(root.save(path("doc.xml")));
    EXPECT_EQ(content("doc.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r></r>");
    EXPECT_FALSE(root.save(path("missing/doc.xml")));
}

TEST_F(xml_file_test, loading_missing_and_broken_files) {
    Archi_xml_parser parser;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(parser.load(path("missing.xml")), nullptr);
    EXPECT_EQ(parser.load(u""), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a missing file is no syntax error";

    put("broken.xml", "<a>\n<b></a>");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(parser.load(path("broken.xml")), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "mismatched tag at line 2\n");
}

TEST_F(xml_file_test, the_documents_own_encoding_decides) {
    put("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>");
    // The length covers the byte order mark and eight two-byte characters, 2 + 16 = 18; without it
    // the literal would end at its first zero byte. The mark FF FE means that the low byte comes
    // first.
    put("utf16.xml", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18));
    put("utf8.xml", "<a>caf\xC3\xA9</a>");
    // In UTF-8 the byte 0xE9 opens a three-byte sequence, which the following bracket cannot
    // continue, so the document is refused and not read as code-page text.
    put("bad_utf8.xml", "<a>caf\xE9</a>");
    Archi_xml_parser parser;
    tree latin1(parser.load(path("latin1.xml")));
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->text(), u"caf\u00E9");
    tree utf16(parser.load(path("utf16.xml")));
    ASSERT_TRUE(utf16);
    EXPECT_EQ(utf16->text(), u"\u00E9");
    tree utf8(parser.load(path("utf8.xml")));
    ASSERT_TRUE(utf8) << "UTF-8 without a declaration";
    EXPECT_EQ(utf8->text(), u"caf\u00E9");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(parser.load(path("bad_utf8.xml")), nullptr) << "code-page bytes in a UTF-8 document";
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("at line 1"), std::string::npos);
}

TEST_F(xml_file_test, read_root_tag_reads_the_first_start_tag_only) {
    // The unfinished tag at the end would fail a full parse, but read_root_tag stops before it,
    // after skipping the declaration and the comment.
    put("with_prolog.xml",
        "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<Folioset version=\"4\" by=\"a&amp;b\">"
        "<broken");
    Archi_xml_parser parser;
    tree root(parser.read_root_tag(path("with_prolog.xml")));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), u"Folioset");
    // The kind stays 0 despite the attributes, unlike the 1 that parse gives.
    EXPECT_EQ(root->kind(), 0u);
    ASSERT_EQ(root->attribute_count(), 2);
    EXPECT_EQ(root->attribute(0)->value(), u"4");
    EXPECT_EQ(root->attribute(1)->value(), u"a&amp;b") << "not unescaped";

    // The closing bracket is byte 302 of the file, 1 + 300 + 1.
    put("late.xml", "<" + std::string(300, 'x') + ">");
    EXPECT_EQ(parser.read_root_tag(path("late.xml")), nullptr) << "the tag ends after byte 256";
    put("short.xml", "<r/>");
    tree short_root(parser.read_root_tag(path("short.xml")));
    ASSERT_TRUE(short_root);
    EXPECT_EQ(short_root->name(), u"r/");
    EXPECT_EQ(parser.read_root_tag(path("missing.xml")), nullptr);
    put("empty.xml", "");
    EXPECT_EQ(parser.read_root_tag(path("empty.xml")), nullptr);
}

TEST_F(xml_file_test, read_bytes_reads_a_files_start) {
    put("f.xml", "<abc/>");
    Archi_xml_parser parser;
    // A handle points to the pointer to its block, so *handle is the data. The block has 4 bytes
    // and no closing zero, hence the explicit length when it becomes a string, and it has to be
    // released by hand with BMKillHandle.
    GSHandle handle = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    EXPECT_TRUE(parser.read_bytes(path("f.xml"), handle, 4));
    EXPECT_EQ(std::string(*handle, 4), "<abc");
    EXPECT_FALSE(parser.read_bytes(path("missing.xml"), handle, 4));
    EXPECT_FALSE(parser.read_bytes(u"", handle, 4));
    BMKillHandle(&handle);
}

} // namespace
