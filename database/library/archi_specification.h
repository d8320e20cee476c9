// The attribute database: a cursor over the host's attribute tables (types 1 to 14, each indexed from
// 1), which finds attributes by name or index, wraps them in their classes through the attribute-creator
// registry, and stores them back. It walks all types in order, or stays inside one type once it is
// restricted to it; every find restricts it to the found attribute's type.
//
// No operation raises; host refusals become false or null, and a refused count is a count of 0.
#pragma once

#include <string>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "database/elements/archi_database.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_environment;
class Archi_layer;

class Archi_specification : public Archi_database {
public:
    // Registers the layer classes when they have no creator yet and stands on the first attribute (or
    // on nothing, index 0, when the host has none).
    explicit Archi_specification(Archi_environment& environment);
    Archi_specification(const Archi_specification&) = delete;
    Archi_specification& operator=(const Archi_specification&) = delete;

    // --- Virtual operations, in slot order. ---
    // 0-3: the walk; false when there is no such attribute (the cursor then stays where it was).
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // 4, 5: by name (the first 255 characters); a type of 0 means the restriction, and false when there
    // is none. On success the cursor stands there, restricted to its type; find_by_name_into also
    // leaves the attribute in `record`.
    virtual bool find_by_name_into(std::string name, UInt32 type_code, API_Attribute& record);
    virtual bool find_by_name(std::string name, UInt32 type_code);
    // 6: by index; a type of 0 means the restriction, then the current type. False for index 0.
    virtual bool find_by_index(UInt16 index, UInt32 type_code);
    // 7: reads the attribute the record's header names (by index, or by name with index 0) and stands
    // on it, restricted to its type.
    virtual bool position_at(API_Attribute& record);
    // 8, 9: new wrappers owned by the caller; null when the attribute is not there or its type has no
    // creator. attribute_at resolves a type of 0 as find_by_index does and leaves the cursor alone;
    // current_attribute moves on to the next attribute whose type has a creator.
    virtual Archi_attribute* attribute_at(Int16 index, UInt32 type_code);
    virtual Archi_attribute* current_attribute();
    // 10: modifies the record's attribute, or creates it when the index is 0; `definitions` may be null.
    virtual bool store(API_Attribute& record, API_AttributeDefs* definitions);
    // 11: a new walk kept to one type (0: all types) from its first attribute; false when the type has
    // no attribute or the host refuses its count.
    virtual bool restrict_to_type(UInt32 type_code);
    // 12: fills the record from the host by its own type and index.
    virtual bool read(API_Attribute& record);
    // 13-16: show (and unlock) a layer, storing it through this database. The `_at` forms work on a
    // layer made for the index and deleted afterwards.
    virtual void show_and_unlock_layer_at(UInt16 index);
    virtual bool show_and_unlock_layer(Archi_layer& layer);
    virtual void show_layer_at(UInt16 index);
    virtual bool show_layer(Archi_layer& layer);
    // After the slots above, so that the cache's own destructor takes the slot after them.
    virtual ~Archi_specification();

    // Clears the flags of every layer and stores each; false when there is no layer. Leaves the walk
    // restricted to layers.
    bool reveal_all_layers();

    // Attribute types of a walk run 1 to 14; 0 ends a walk: after 14 forwards, before 1 backwards.
    static UInt32 next_type(UInt32 type_code);
    static UInt32 previous_type(UInt32 type_code);

    // --- The cursor's state. ---
    const API_Attribute& current_record() const { return current_record_; }
    UInt32 current_type() const { return current_type_; }
    UInt32 current_index() const { return current_index_; }
    UInt32 type_restriction() const { return type_restriction_; }
    Int16 type_count() const { return type_count_; }

protected:
    // Without an environment; the cache's default constructor uses it.
    Archi_specification();

    // Reads the attribute of that index and type into the record (zeroed first). Unless `unrestricted`,
    // false for a type other than the restriction. False for an index below 1.
    bool read_at(API_Attribute& record, Int16 index, UInt32 type_code, bool unrestricted);
    // The current record's type and index become the cursor's.
    void adopt_current();
    // From `start`, the next (or previous) attribute the walk can read; missing indexes are skipped.
    bool step(Int32 start, bool forward);
    // The host's count of a type; 0 when it refuses.
    static Int16 host_count(UInt32 type_code);
    // The given type, else the restriction, else the current type.
    UInt32 resolve_type(UInt32 type_code) const;

    API_Attribute current_record_{};
    UInt32 current_type_ = 1;
    UInt32 current_index_ = 0;
    UInt32 type_restriction_ = 0;
    Int16 type_count_ = 0;

private:
    void start_walk();
};

} // namespace Archi_frame
