/*
 * Looks attributes up in the current environment's cache and moves text between strings and the
 * fixed 16-byte fields of host records.
 */
#include "elements/archi_kind_element.h"

#include <cstring>

#include "platform/gsroot/ch.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"

namespace Archi_frame {

Archi_attribute* cached_attribute(Int16 index, UInt32 type_code) {
    Archi_spec_cache* cache = Archi_environment::current_spec_cache();
    return cache != nullptr ? cache->cached_attribute(UInt16(index), type_code) : nullptr;
}

std::string record_text_of(const char (&field)[16]) {
    // A field with all 16 bytes in use has no NUL, so the field's size bounds the search.
    return std::string(field, strnlen(field, sizeof field));
}

void put_record_text(char (&field)[16], const std::string& text) {
    const std::string kept = text.substr(0, sizeof field - 1);
    CHCopyC(kept.c_str(), field);
    field[sizeof field - 1] = '\0';
}

} // namespace Archi_frame
