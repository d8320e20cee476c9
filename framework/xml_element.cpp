/*
 * Holds an XML tree in memory and writes it out. Elements own their attributes and children
 * through raw pointers, in the order they were added, while the parent pointer is a plain back
 * link that owns nothing. Saving runs through xml_document, which puts the header before the
 * recursive xml_fragment; attribute values and texts pass through xml_text_escape on the way. The
 * find functions, and the setters built on them, match names without case, whereas get_value
 * matches them exactly.
 */
#include "framework/xml_element.h"

#include <utility>

#include "framework/file.h"
#include "framework/xml_utf8.h"

namespace Archi_frame {
namespace {

const wide_string line_start = u"\r\n";
// The encoding named here must agree with the conversion in save, since a loaded file is decoded
// by its own declaration.
const wide_string document_header = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// For characters that XML 1.0 cannot carry, not even as references.
const wide_string replacement_reference = u"&#65533;";

// Writes the code in decimal, so 233 becomes &#233;. The digits are ASCII, which lets each char be
// widened on its own.
void append_reference(wide_string& out, char32_t code) {
    out += u"&#";
    for (char c : std::to_string(UInt32(code)))
        out += char16_t(c);
    out += u';';
}

// True for the empty text as well. Only XML's own four white space characters count, so a no-break
// space is content.
bool is_blank(const wide_string& text) {
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    return true;
}

} // namespace

// The reader must give back exactly what was stored: expat turns line ends into line feeds, and
// attribute normalisation turns tabs and line feeds into blanks, unless they come as references.
wide_string xml_text_escape(const wide_string& text, bool attribute) {
    wide_string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Each named case goes straight on to the next character of the loop. Tab and line feed
        // therefore never reach the range tests below, which would replace them as control
        // characters.
        switch (c) {
        case u'&':
            out += u"&amp;";
            continue;
        case u'<':
            out += u"&lt;";
            continue;
        case u'>':
            out += u"&gt;";
            continue;
        case u'"':
            out += u"&quot;";
            continue;
        case u'\'':
            out += u"&apos;";
            continue;
        case u'\r':
            out += u"&#13;";
            continue;
        case u'\t':
        case u'\n':
            if (attribute)
                append_reference(out, c);
            else
                out += c;
            continue;
        default:
            break;
        }
        // A surrogate pair is one reference; a lone surrogate is replaced like a control character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For the pair D83D DE00 this is hex 10000 + F400 + 200 = 1F600, written as 128512.
            append_reference(out,
                             0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // The low half is already part of the reference; without this step it would be met
            // alone and add a replacement character.
            ++i;
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += replacement_reference;
        } else if (c >= 128) {
            append_reference(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

Archi_xml_attribute::Archi_xml_attribute(const std::string& name, const std::string& value)
    : name_(wide_from_narrow(name)), value_(wide_from_narrow(value)) {}

Archi_xml_attribute::Archi_xml_attribute(wide_string name, wide_string value)
    : name_(std::move(name)), value_(std::move(value)) {}

void Archi_xml_attribute::set_value(const std::string& text) {
    value_ = wide_from_narrow(text);
}

wide_string Archi_xml_attribute::xml_fragment() const {
    return name_ + u"=\"" + xml_text_escape(value_, true) + u"\"";
}

Archi_xml_element::Archi_xml_element(const std::string& name) : name_(wide_from_narrow(name)) {}

Archi_xml_element::Archi_xml_element(wide_string name) : name_(std::move(name)) {}

Archi_xml_element::~Archi_xml_element() {
    for (Archi_xml_attribute* attribute : attributes_)
        delete attribute;
    // A parsed document may be deep: take the subtrees apart with a work list, not by recursion.
    std::vector<Archi_xml_element*> pending(children_.rbegin(), children_.rend());
    children_.clear();
    while (!pending.empty()) {
        Archi_xml_element* element = pending.back();
        pending.pop_back();
        if (element == nullptr) continue;
        // The children move to the list and the element's own vector is emptied before the delete,
        // so its destructor finds no subtree and frees only attributes. The reversed order makes
        // pop_back take siblings from first to last.
        pending.insert(pending.end(), element->children_.rbegin(), element->children_.rend());
        element->children_.clear();
        delete element;
    }
}

Archi_xml_element* Archi_xml_element::child(UInt32 index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

Archi_xml_attribute* Archi_xml_element::attribute(UInt32 index) const {
    return index < attributes_.size() ? attributes_[index] : nullptr;
}

void Archi_xml_element::set_text(const std::string& text) {
    set_text(wide_from_narrow(text));
}

void Archi_xml_element::set_text(wide_string text) {
    text_ = std::move(text);
    // Even an empty text counts as set, and get_value accepts children of this kind only.
    kind_ = 2;
}

// The first match wins when several names differ only in case. The attribute stays owned by the
// element.
Archi_xml_attribute* Archi_xml_element::find_attribute(const wide_string& name) const {
    const wide_string wanted = to_lower_wide(name);
    for (Archi_xml_attribute* attribute : attributes_)
        if (attribute != nullptr && to_lower_wide(attribute->name()) == wanted) return attribute;
    return nullptr;
}

Archi_xml_element* Archi_xml_element::find_child(const wide_string& name) const {
    const wide_string wanted = to_lower_wide(name);
    for (Archi_xml_element* element : children_)
        if (element != nullptr && to_lower_wide(element->name_) == wanted) return element;
    return nullptr;
}

void Archi_xml_element::set_attribute(const std::string& name, const std::string& value) {
    if (Archi_xml_attribute* existing = find_attribute(wide_from_narrow(name))) {
        // The attribute keeps its place and the spelling of its name; only the value changes.
        existing->set_value(value);
        return;
    }
    add_attribute(new Archi_xml_attribute(name, value));
}

void Archi_xml_element::set_child_text(const std::string& name, const std::string& text, bool reuse) {
    Archi_xml_element* existing = find_child(wide_from_narrow(name));
    // Without reuse a further child of the same name is appended, and find_child still returns the
    // earlier one.
    if (existing != nullptr && reuse) {
        existing->set_text(text);
        return;
    }
    auto* element = new Archi_xml_element(name);
    element->set_parent(this);
    element->set_kind(1);
    // Raises the kind from 1 to 2, which lets get_value find the new child.
    element->set_text(text);
    add_child(element);
}

bool Archi_xml_element::get_value(const wide_string& name, wide_string& value) const {
    for (Archi_xml_attribute* attribute : attributes_) {
        if (attribute != nullptr && attribute->name() == name) {
            value = attribute->value();
            return true;
        }
    }
    // Reached only when no attribute has the name. A child of that name without text, such as one
    // the parser ended at kind 1, is passed over and the search goes on.
    for (Archi_xml_element* element : children_) {
        if (element != nullptr && element->name_ == name && element->kind_ == 2) {
            value = element->text_;
            return true;
        }
    }
    return false;
}

wide_string Archi_xml_element::xml_fragment(UInt32 depth) const {
    // Depth 2 gives a line break and six blanks. The root at depth 0 begins with the break too,
    // which parts it from the header.
    const wide_string start = line_start + wide_string(std::size_t(depth) * 3, u' ');
    wide_string out = start + u"<" + name_;
    for (Archi_xml_attribute* attribute : attributes_)
        if (attribute != nullptr) out += u" " + attribute->xml_fragment();
    out += u">";
    bool has_children = false;
    for (Archi_xml_element* element : children_) {
        if (element == nullptr) continue;
        out += element->xml_fragment(depth + 1);
        has_children = true;
    }
    // Only after children does the end tag get a line of its own. In a leaf it follows the text
    // directly, because added blanks would be read back as content.
    if (has_children) out += start;
    // With children, a blank text is the indentation that reading a written document gives; a leaf's
    // text is its content, blanks included.
    if (!(has_children && is_blank(text_))) out += xml_text_escape(text_, false);
    out += u"</" + name_ + u">";
    return out;
}

bool Archi_xml_element::xml_document(wide_string& out) const {
    out = document_header + xml_fragment(0);
    return true;
}

bool Archi_xml_element::save(const wide_string& path) const {
    Archi_file file(path);
    const std::size_t dot = path.rfind(u'.');
    const std::string extension = narrow_from_wide(dot == wide_string::npos ? path : path.substr(dot + 1));
    wide_string document;
    xml_document(document);
    if (!file.create(0, extension, Archi_file::read_write_mode)) return false;
    // Escaped texts and values are pure ASCII by now, so the conversion matters only for names,
    // which are written unescaped.
    const bool written = file.write_text(utf8_from_wide(document));
    file.close();
    return written;
}

} // namespace Archi_frame
