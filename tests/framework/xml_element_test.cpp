/*
 * Builds small Archi_xml_element trees by hand and checks lookup, updating, writing and release.
 * Setters either reuse an entry of the same name or append one, and xml_document and xml_fragment
 * write the tree with indentation and escaping. Added children belong to their parent, so the
 * tests create them with new and delete nothing but a root.
 */
#include "framework/xml_element.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

using namespace Archi_frame;

namespace {

std::string narrow(const wide_string& text) {
    // Each unit is cut to one char, which is right for ASCII alone; the written documents qualify
    // because characters beyond it appear as numbered references.
    return std::string(text.begin(), text.end());
}

TEST(xml_element_test, indexes_at_the_count_give_nothing) {
    Archi_xml_element root("root");
    root.set_attribute("a", "1");
    root.set_child_text("c", "x", false);
    EXPECT_NE(root.attribute(0), nullptr);
    EXPECT_EQ(root.attribute(1), nullptr);
    EXPECT_NE(root.child(0), nullptr);
    EXPECT_EQ(root.child(1), nullptr);
    // This is the largest index; a bound check that compares as signed or adds 1 first would let
    // it through.
    EXPECT_EQ(root.child(UInt32(-1)), nullptr);
}

TEST(xml_element_test, lookups_ignore_case_but_get_value_does_not) {
    Archi_xml_element root("root");
    root.set_child_text("Language_File", "English", false);
    EXPECT_NE(root.find_child(u"LANGUAGE_FILE"), nullptr);
    wide_string value = u"untouched";
    // find_child accepts another case, get_value wants the exact one, and a miss leaves the
    // caller's variable as it was.
    EXPECT_FALSE(root.get_value(u"LANGUAGE_FILE", value));
    EXPECT_EQ(value, u"untouched");
    EXPECT_TRUE(root.get_value(u"Language_File", value));
    EXPECT_EQ(value, u"English");
}

TEST(xml_element_test, get_value_prefers_attributes_and_wants_text_children) {
    Archi_xml_element root("root");
    auto* plain = new Archi_xml_element("name");
    root.add_child(plain); // kind 0: passed over
    root.set_child_text("name", "from child", false);
    wide_string value;
    ASSERT_TRUE(root.get_value(u"name", value));
    EXPECT_EQ(value, u"from child");
    root.set_attribute("name", "from attribute");
    ASSERT_TRUE(root.get_value(u"name", value));
    EXPECT_EQ(value, u"from attribute");
}

TEST(xml_element_test, set_attribute_and_set_child_text_reuse_or_append) {
    Archi_xml_element root("root");
    root.set_attribute("Key", "1");
    // The match ignores case, so the value changes while the name keeps its first spelling, "Key".
    root.set_attribute("KEY", "2");
    ASSERT_EQ(root.attribute_count(), 1);
    EXPECT_EQ(root.attribute(0)->name(), u"Key");
    EXPECT_EQ(root.attribute(0)->value(), u"2");
    EXPECT_EQ(root.kind(), 0u) << "attributes do not change the kind";

    // Passing true reuses a child whose name matches in any case; false appends another one beside
    // it.
    root.set_child_text("item", "first", true);
    root.set_child_text("ITEM", "second", true);
    ASSERT_EQ(root.child_count(), 1);
    EXPECT_EQ(root.child(0)->text(), u"second");
    root.set_child_text("item", "third", false);
    ASSERT_EQ(root.child_count(), 2);
    EXPECT_EQ(root.child(1)->text(), u"third");
    EXPECT_EQ(root.child(1)->kind(), 2u);
    EXPECT_EQ(root.child(1)->parent(), &root);
}

TEST(xml_element_test, documents_are_indented_one_element_a_line) {
    Archi_xml_element root("Language_File");
    root.set_child_text("Current_Language", "English", false);
    wide_string document;
    EXPECT_TRUE(root.xml_document(document));
    // Each level is indented by three blanks, lines are parted by \r\n and nothing follows the
    // last end tag.
    EXPECT_EQ(narrow(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Language_File>\r\n"
                                "   <Current_Language>English</Current_Language>\r\n</Language_File>");

    Archi_xml_element empty("root");
    empty.xml_document(document);
    EXPECT_EQ(narrow(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<root></root>");
}

TEST(xml_element_test, texts_and_attribute_values_are_escaped_for_the_reader) {
    struct row {
        const char* case_name;
        wide_string text;
        std::string written;
    };
    // A carriage return is written as a reference because an XML reader turns a plain \r\n into
    // \n. The surrogate pair of U+1F600 becomes the single number 128512, whereas a lone surrogate
    // or control character 1 is replaced by U+FFFD, number 65533.
    const row rows[] = {
        {"reserved", u"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
        {"beyond ASCII", u"caf\u00E9 \u20AC", "caf&#233; &#8364;"},
        {"outside the basic plane: one reference", u"\U0001F600", "&#128512;"},
        {"carriage return kept as reference", u"a\r\nb", "a&#13;\nb"},
        {"tab stays", u"\tx", "\tx"},
        {"what XML cannot carry", wide_string(u"a\u0001b") + char16_t(0xDC00), "a&#65533;b&#65533;"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        EXPECT_EQ(narrow(xml_text_escape(r.text, false)), r.written);
        Archi_xml_element leaf("e");
        leaf.set_text(r.text);
        EXPECT_EQ(narrow(leaf.xml_fragment(0)), "\r\n<e>" + r.written + "</e>");
    }
    Archi_xml_element element("e");
    // In an attribute, tab and line feed need references as well, since a reader would turn them
    // into blanks.
    element.add_attribute(new Archi_xml_attribute(u"v", u"<&\"\t\n"));
    EXPECT_EQ(narrow(element.xml_fragment(1)), "\r\n   <e v=\"&lt;&amp;&quot;&#9;&#10;\"></e>");
}

TEST(xml_element_test, blank_text_beside_children_is_not_written_but_a_leafs_is) {
    Archi_xml_element root("root");
    root.set_text(" \r\n  ");
    root.set_child_text("leaf", "  ", false);
    wide_string document;
    root.xml_document(document);
    EXPECT_EQ(narrow(document),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<root>\r\n   <leaf>  </leaf>\r\n</root>");
}

TEST(xml_element_test, a_very_deep_tree_is_deleted_without_recursion) {
    auto* root = new Archi_xml_element("root");
    Archi_xml_element* at = root;
    // Releasing 200000 nested elements with one destructor call inside another could exhaust the
    // stack, so deleting the root has to free the chain without a call per level.
    for (int depth = 0; depth < 200000; ++depth) {
        auto* child = new Archi_xml_element("e");
        child->set_parent(at);
        at->add_child(child);
        at->add_child(nullptr); // empty entries are skipped
        at = child;
    }
    delete root;
    SUCCEED();
}

} // namespace
