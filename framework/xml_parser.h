// Reads XML text into the document model through expat. One parser object serves one load or parse
// at a time; the tree it gives belongs to the caller.
#pragma once

#include <string>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "framework/text.h"
#include "framework/xml_element.h"

namespace Archi_frame {

class Archi_xml_parser {
public:
    Archi_xml_parser() = default;
    // Does not delete a tree it gave.
    ~Archi_xml_parser() = default;
    Archi_xml_parser(const Archi_xml_parser&) = delete;
    Archi_xml_parser& operator=(const Archi_xml_parser&) = delete;

    // The root of the file's tree; null when the file cannot be read or is not well-formed (then the
    // error and its line go to the standard error stream).
    Archi_xml_element* load(const wide_string& path);
    // The root of the text's tree (handed to expat as UTF-8); null when it is not well-formed, as load.
    Archi_xml_element* parse(const wide_string& text);
    // False when the path is empty or the file cannot be opened or read.
    bool read_bytes(const wide_string& path, GSHandle handle, UInt32 size);
    // An element made from the first start tag within the file's first 256 bytes, its attributes as
    // written (not unescaped); null when there is none or the file cannot be read.
    Archi_xml_element* read_root_tag(const wide_string& path);

    // The expat handlers; `data` is this object.
    static void start_element(void* data, const char* name, const char** attributes);
    static void end_element(void* data, const char* name);
    static void character_data(void* data, const char* chunk, int length);

private:
    // The document's own bytes: UTF-8 unless its declaration says otherwise.
    Archi_xml_element* parse_bytes(const std::string& bytes);
    // Hands the character data gathered since the last tag to `current`, unless it is whitespace
    // between elements.
    void flush_text(bool between_elements);
    // Deletes the elements still open after a failed parse (each owns its finished children).
    void discard_open_elements();

    Archi_xml_element* parent = nullptr;
    Archi_xml_element* current = nullptr;
    std::string pending_text;
};

} // namespace Archi_frame
