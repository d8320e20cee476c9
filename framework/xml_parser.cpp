/*
 * Builds element trees from XML through expat's callbacks. Both load and parse end in parse_bytes,
 * which resets the state, registers the handlers and feeds the whole document in one call. During
 * the run, current is the innermost open element and parent the one around it; an element joins
 * its parent's children only when its end tag arrives. Character data gathers in pending_text
 * until the next tag decides whether it is content. The root tag reader works apart from this,
 * with a small scan of its own and no expat.
 */
#include "framework/xml_parser.h"

#include <climits>
#include <cstdio>

#include <expat.h>

#include "platform/gsroot/bm_owned.h"

#include "framework/file.h"
#include "framework/xml_utf8.h"

namespace Archi_frame {
namespace {

// Serves as both buffer size and scan limit, so a tag that closes beyond it is not found.
constexpr UInt32 root_tag_window = 256;

bool is_blank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// The element of a root tag's text: name, then name="value" pairs separated by blanks.
Archi_xml_element* element_from_tag(const std::string& tag) {
    const std::size_t blank = tag.find(' ');
    auto* element = new Archi_xml_element(tag.substr(0, blank));
    std::string rest = blank == std::string::npos ? std::string() : tag.substr(blank + 1);
    // For a x="1" y="2" the rest is x="1" y="2": equals is 1, open 2 and close 4, which gives x
    // the value 1 and leaves y="2" for the next round.
    for (;;) {
        const std::size_t equals = rest.find('=');
        // A missing equals sign or quote ends the loop, and the attributes gathered so far stay.
        if (equals == std::string::npos || equals == 0) break;
        const std::size_t open = rest.find('"', equals + 1);
        if (open == std::string::npos) break;
        const std::size_t close = rest.find('"', open + 1);
        if (close == std::string::npos) break;
        element->add_attribute(
            new Archi_xml_attribute(rest.substr(0, equals), rest.substr(open + 1, close - open - 1)));
        // Cutting behind the closing quote keeps blanks and equals signs inside a value from
        // splitting it.
        rest = rest.substr(close + 1);
        const std::size_t next = rest.find(' ');
        rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
    }
    return element;
}

} // namespace

Archi_xml_element* Archi_xml_parser::load(const wide_string& path) {
    if (path.empty()) return nullptr;
    Archi_file file(path);
    UInt32 size = 0;
    if (!file.open(Archi_file::read_mode) || !file.get_size(size)) return nullptr;
    const BM::owned_handle buffer = BM::owned_handle::allocate(size, ALLOCATE_CLEAR);
    if (!buffer || !file.read_bytes(buffer.get(), size)) return nullptr;
    // The file's bytes go to expat as they are, which lets the document's own encoding decide.
    std::string bytes(buffer.data(), size);
    file.close();
    return parse_bytes(bytes);
}

Archi_xml_element* Archi_xml_parser::parse(const wide_string& text) {
    return parse_bytes(utf8_from_wide(text));
}

Archi_xml_element* Archi_xml_parser::parse_bytes(const std::string& bytes) {
    // A parser object may be used again: a new document starts a new tree.
    parent = current = nullptr;
    pending_text.clear();
    XML_Parser expat = XML_ParserCreate(nullptr);
    if (expat == nullptr) return nullptr;
    XML_SetUserData(expat, this);
    XML_SetElementHandler(expat, start_element, end_element);
    XML_SetCharacterDataHandler(expat, character_data);
    // expat takes the length as an int, so a larger document is refused without calling XML_Parse.
    const bool fits = bytes.size() <= std::size_t(INT_MAX);
    // The final 1 marks the last piece, which makes expat report a document that ends with
    // elements still open.
    if (!fits || XML_Parse(expat, bytes.data(), int(fits ? bytes.size() : 0), 1) == XML_STATUS_ERROR) {
        // The error code and line belong to the expat parser and must be read before it is freed.
        std::fprintf(stderr, "%s at line %d\n",
                     fits ? XML_ErrorString(XML_GetErrorCode(expat)) : "document too large",
                     int(XML_GetCurrentLineNumber(expat)));
        XML_ParserFree(expat);
        discard_open_elements();
        return nullptr;
    }
    XML_ParserFree(expat);
    // The root's end tag finds no parent and leaves the root in current. Clearing both members
    // then hands the tree over, and the parser keeps no pointer to it.
    Archi_xml_element* root = current;
    parent = current = nullptr;
    return root;
}

void Archi_xml_parser::discard_open_elements() {
    // An open element is not yet among its parent's children, so walking up deletes each one once.
    // The parent link has to be read before the delete.
    for (Archi_xml_element* element = current; element != nullptr;) {
        Archi_xml_element* above = element->parent();
        delete element;
        element = above;
    }
    parent = current = nullptr;
    pending_text.clear();
}

void Archi_xml_parser::start_element(void* data, const char* name, const char** attributes) {
    auto* self = static_cast<Archi_xml_parser*>(data);
    // The text so far belongs to the enclosing element, so it must be flushed before current moves
    // on.
    self->flush_text(true);
    auto* element = new Archi_xml_element(wide_from_utf8(name, std::char_traits<char>::length(name)));
    element->set_parent(self->current);
    self->parent = self->current;
    bool any = false;
    // Names and values alternate in one array that ends with a null name.
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr; pair += 2) {
        element->add_attribute(
            new Archi_xml_attribute(wide_from_utf8(pair[0], std::char_traits<char>::length(pair[0])),
                                    wide_from_utf8(pair[1], std::char_traits<char>::length(pair[1]))));
        any = true;
    }
    // Text that follows still raises the kind to 2.
    if (any) element->set_kind(1);
    self->current = element;
}

void Archi_xml_parser::end_element(void* data, const char*) {
    auto* self = static_cast<Archi_xml_parser*>(data);
    if (self->current == nullptr) return;
    // Blank text is kept in a leaf, where it is content, and dropped after a child, where it is
    // layout.
    self->flush_text(self->current->child_count() > 0);
    if (self->current->kind() == 0) self->current->set_kind(1);
    if (self->parent == nullptr) return;
    self->parent->add_child(self->current);
    // Stepping out restores the rule that parent is the parent of current.
    self->current = self->parent;
    self->parent = self->current->parent();
}

void Archi_xml_parser::character_data(void* data, const char* chunk, int length) {
    auto* self = static_cast<Archi_xml_parser*>(data);
    if (self->current == nullptr || chunk == nullptr || length <= 0) return;
    // expat has resolved the references already and hands the text over in pieces; they are joined
    // and judged as a whole at the next tag.
    self->pending_text.append(chunk, std::size_t(length));
}

void Archi_xml_parser::flush_text(bool between_elements) {
    if (current == nullptr || pending_text.empty()) {
        pending_text.clear();
        return;
    }
    // Pieces on both sides of a child are joined: x, a child, then y give the text xy.
    if (!(between_elements && is_blank(pending_text)))
        current->set_text(current->text() + wide_from_utf8(pending_text.data(), pending_text.size()));
    pending_text.clear();
}

bool Archi_xml_parser::read_bytes(const wide_string& path, GSHandle handle, UInt32 size) {
    if (path.empty()) return false;
    Archi_file file(path);
    if (!file.open(Archi_file::read_write_mode)) return false;
    const bool read = file.read_bytes(handle, size);
    file.close();
    return read;
}

Archi_xml_element* Archi_xml_parser::read_root_tag(const wide_string& path) {
    if (path.empty()) return nullptr;
    Archi_file file(path);
    if (!file.open(Archi_file::read_write_mode)) return nullptr;
    const BM::owned_handle buffer = BM::owned_handle::allocate(root_tag_window, ALLOCATE_CLEAR);
    if (!buffer || !file.read_bytes(buffer.get(), root_tag_window)) return nullptr;
    const char* bytes = buffer.data();
    std::size_t start = 0;
    // Starting at 1 keeps the look back inside the buffer and leaves 0 free to mean that no tag
    // has begun. Declarations and comments open with a question or exclamation mark, so they do
    // not set start. For <a> start is 1 and the end is met at 2, which gives the tag text a.
    for (std::size_t at = 1; at < root_tag_window; ++at) {
        if (bytes[at - 1] == '<' && bytes[at] != '!' && bytes[at] != '?') {
            start = at;
        } else if (start != 0 && bytes[at] == '>') {
            return element_from_tag(std::string(bytes + start, at - start));
        }
    }
    return nullptr;
}

} // namespace Archi_frame
