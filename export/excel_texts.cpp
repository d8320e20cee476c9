/*
 * Reads each text from string table 32420 plus the language offset.
 */
#include "export/excel_texts.h"

#include "framework/resource_strings.h"

namespace excel_texts {

std::string text(Int32 index) {
    return load_localised_string(UInt16(32420 + language_offset), index);
}

} // namespace excel_texts
