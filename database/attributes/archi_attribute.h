// The root of every attribute wrapper (pens, layers, line types, fills, composites, materials, cities,
// layer combinations, zone categories, fonts): a copy of the host's 296-byte attribute header and the
// attribute database it came from. Element wrappers compare and store attribute indexes through it.
#pragma once

#include <string>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_specification;

class Archi_attribute {
public:
    // Header zeroed but for the type code; no database.
    explicit Archi_attribute(UInt32 type_code);
    // The header and the database it was read from (may be null).
    Archi_attribute(const API_AttributeHeader& header, Archi_specification* database);
    // The record's header and the database it was read from (may be null).
    Archi_attribute(const API_Attribute& record, Archi_specification* database);
    Archi_attribute(const Archi_attribute&) = default;
    Archi_attribute& operator=(const Archi_attribute&) = default;

    // Each kind builds its whole record and stores it through the database; false when the host refuses.
    virtual bool store(Archi_specification& database) = 0;
    virtual ~Archi_attribute() = default;
    // The sign element fields give this attribute's index: +1, and -1 for composite structures.
    virtual Int16 index_sign() const { return 1; }
    virtual Archi_attribute* clone() const = 0;
    // Re-reads the attribute; false when nothing was taken over.
    virtual bool refresh() = 0;

    UInt32 type_code() const { return header.type_code; }
    Int16 get_index() const { return header.index; }
    Int16 flags() const { return header.flags; }
    API_Guid guid() const { return header.guid; }
    std::string name() const;
    const API_AttributeHeader& get_header() const { return header; }
    // The index an element field holds for this attribute: index x sign, as a 16-bit value.
    Int16 signed_index() const { return Int16(header.index * index_sign()); }

    void set_index(UInt16 index) { header.index = Int16(index); }
    void set_flags(UInt16 flags);
    // Keeps the first 31 characters.
    void set_name(const std::string& name);
    bool is_type(UInt32 code) const { return header.type_code == code; }
    bool is_type_named(const std::string& name) const;
    bool is_modified() const { return modified; }
    bool is_memo_loaded() const { return memo_loaded; }
    Archi_specification* get_database() const { return database; }

    // Takes the record's header over and clears `modified`; answers false (nothing else is taken).
    bool set_header(const API_Attribute& record);
    // Writes the header over the record's and stores the record through the database, then takes the
    // record's header back (a new attribute gets its index there) and clears `modified`. A refused store
    // answers false and leaves the wrapper as it was, so the change is still to be written.
    bool store_in(API_Attribute& record, Archi_specification& database);
    // Creates the record's attribute in the host from its header alone (its own part is zeroed); the
    // host writes the new index into the header. False when the host refuses.
    static bool create_in_host(API_Attribute& record);

protected:
    bool modified = false;
    API_AttributeHeader header{};
    Archi_specification* database = nullptr;
    // Kinds that read a host attribute memo remember here that they did.
    bool memo_loaded = false;
};

} // namespace Archi_frame
