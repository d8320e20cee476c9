// The XML document model: elements with ordered attributes, a text and ordered children, and the
// indented writer. Texts are kept wide (UTF-16); 8-bit arguments are in the host code page.
// A saved document is UTF-8 and loads again unchanged (Archi_xml_parser), for trees whose elements hold
// either children or text; element and attribute names must be valid XML names.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "framework/text.h"

namespace Archi_frame {

// The escaping of the writer: the five reserved characters as entities, every character from 128 up
// as one reference of its code point, carriage returns (and, in attribute values, tabs and line feeds)
// as references, and what XML cannot carry at all as U+FFFD; the reader gives the text back. No failure.
wide_string xml_text_escape(const wide_string& text, bool attribute_value);

class Archi_xml_attribute {
public:
    Archi_xml_attribute(const std::string& name, const std::string& value);
    Archi_xml_attribute(wide_string name, wide_string value);

    wide_string name() const { return name_; }
    wide_string value() const { return value_; }
    void set_value(const std::string& text);
    // name="value", the value escaped so that the reader gives it back exactly.
    wide_string xml_fragment() const;

private:
    wide_string name_;
    wide_string value_;
};

// Node kinds: 0 as constructed; 1 when given attributes by the parser, ended by the parser without
// text, or made by set_child_text; 2 once text is set.
class Archi_xml_element {
public:
    explicit Archi_xml_element(const std::string& name);
    explicit Archi_xml_element(wide_string name);
    // Deletes the attributes, then the children with their subtrees (at any depth, without recursion).
    ~Archi_xml_element();
    Archi_xml_element(const Archi_xml_element&) = delete;
    Archi_xml_element& operator=(const Archi_xml_element&) = delete;

    wide_string name() const { return name_; }
    wide_string text() const { return text_; }
    UInt32 kind() const { return kind_; }
    Archi_xml_element* parent() const { return parent_; }
    Int32 child_count() const { return Int32(children_.size()); }
    Int32 attribute_count() const { return Int32(attributes_.size()); }
    // Null when the index is not below the count.
    Archi_xml_element* child(UInt32 index) const;
    Archi_xml_attribute* attribute(UInt32 index) const;

    void set_parent(Archi_xml_element* element) { parent_ = element; }
    void set_kind(UInt32 kind) { kind_ = kind; }
    // Append and take ownership; neither sets the child's parent nor changes a kind.
    void add_child(Archi_xml_element* element) { children_.push_back(element); }
    void add_attribute(Archi_xml_attribute* attribute) { attributes_.push_back(attribute); }
    // Kind becomes 2.
    void set_text(const std::string& text);
    void set_text(wide_string text);

    // Lookups without regard to case; null when there is none.
    Archi_xml_attribute* find_attribute(const wide_string& name) const;
    Archi_xml_element* find_child(const wide_string& name) const;
    // Sets the value of the attribute of that name (any case), or appends a new one.
    void set_attribute(const std::string& name, const std::string& value);
    // Sets the text of the child of that name (any case) when `reuse`; else, or when there is none,
    // appends a new child with the text.
    void set_child_text(const std::string& name, const std::string& text, bool reuse);
    // The value of the first attribute of exactly that name, else the text of the first child of that
    // name that has kind 2. False (and `value` untouched) when there is neither.
    bool get_value(const wide_string& name, wide_string& value) const;

    // The element and its subtree, each element on a line of its own ("\r\n" and three blanks per
    // level). A whitespace-only text of an element with children is indentation and is not written.
    wide_string xml_fragment(UInt32 depth) const;
    // The header line and the root's fragment. Always true.
    bool xml_document(wide_string& out) const;
    // Writes the document as UTF-8, replacing the file whole; false when the file cannot be made or
    // written (an old file then stays as it was).
    bool save(const wide_string& path) const;

private:
    UInt32 kind_ = 0;
    wide_string name_;
    wide_string text_;
    Archi_xml_element* parent_ = nullptr;
    std::vector<Archi_xml_attribute*> attributes_;
    std::vector<Archi_xml_element*> children_;
};

} // namespace Archi_frame
