/*
 * Keeps a copy of an attribute's header and a flag telling whether it was changed here. The
 * setters raise the flag, and loading a header from a record clears it.
 */
#include "database/archi_attribute.h"

#include "framework/type_names.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame {

Archi_attribute::Archi_attribute(UInt32 type_code) {
    header.type_code = type_code;
}

Archi_attribute::Archi_attribute(const API_Attribute& record, Archi_specification* database)
    : header(record.header), database(database) {}

std::string Archi_attribute::name() const {
    // The length is bounded by the field, so a name that fills it without a closing zero is not
    // overrun.
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

void Archi_attribute::set_flags(UInt16 flags) {
    header.flags = Int16(flags);
    modified = true;
}

void Archi_attribute::set_name(const std::string& name) {
    // Cleared first, so that no tail of a longer old name remains. At most 31 bytes follow: a name
    // of 40 loses its last 9.
    std::memset(header.name, 0, sizeof header.name);
    std::memcpy(header.name, name.data(), std::min<std::size_t>(name.size(), 31));
    modified = true;
}

bool Archi_attribute::is_type_named(const std::string& name) const {
    return is_type(UInt32(attribute_type_from_name(name)));
}

bool Archi_attribute::set_header(const API_Attribute& record) {
    header = record.header;
    modified = false;
    return false;
}

} // namespace Archi_frame
