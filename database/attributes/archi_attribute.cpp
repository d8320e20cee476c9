/*
 * Carries what attribute wrappers share: their own copy of the host's header, edited in place and
 * written out later. Setting the flags or the name changes only that copy and marks it modified. A
 * subclass's store then builds the full record and hands it to store_in, which clears the mark
 * once the database has accepted it.
 */
#include "database/attributes/archi_attribute.h"

#include <algorithm>
#include <cstring>

#include "host_calls/host_calls.h"

#include "framework/type_names.h"

#include "database/library/archi_specification.h"

namespace Archi_frame {

Archi_attribute::Archi_attribute(UInt32 type_code) {
    header.type_code = type_code;
}

Archi_attribute::Archi_attribute(const API_AttributeHeader& header, Archi_specification* database)
    : header(header), database(database) {}

Archi_attribute::Archi_attribute(const API_Attribute& record, Archi_specification* database)
    : Archi_attribute(record.header, database) {}

std::string Archi_attribute::name() const {
    // The length is bounded by the field, so a name that fills it without a closing zero is not
    // read past its end.
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

void Archi_attribute::set_flags(UInt16 flags) {
    header.flags = Int16(flags);
    modified = true;
}

void Archi_attribute::set_name(const std::string& name) {
    // Clearing the whole field first leaves no tail of a longer old name behind a shorter new one.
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

bool Archi_attribute::store_in(API_Attribute& record, Archi_specification& database) {
    record.header = header;
    if (!database.store(record, nullptr)) return false;
    header = record.header;
    modified = false;
    return true;
}

bool Archi_attribute::create_in_host(API_Attribute& record) {
    std::memset(record.type_part, 0, sizeof record.type_part);
    API_AttributeDefs definitions{};
    const GSErrCode answer = host_attribute_create(&record, &definitions);
    // Runs before the answer is looked at, so the definitions are released after a refusal too.
    host_dispose_attribute_defs(&definitions);
    return answer == NoError;
}

} // namespace Archi_frame
