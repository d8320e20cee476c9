/*
 * Loads dialog texts and register alerts by index from two string tables, whose numbers are
 * shifted by the language offset.
 */
#include "dialogs/dialog_texts.h"

#include "framework/resource_strings.h"

std::string dialog_string(Int32 index) {
    return load_localised_text(UInt16(32420 + language_offset), Int16(index));
}

std::string register_alert_string(Int32 index) {
    return load_localised_text(UInt16(32427 + language_offset), Int16(index));
}
