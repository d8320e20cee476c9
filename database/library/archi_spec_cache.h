// The attribute cache: the attribute database that keeps every attribute object it made, by type and
// index, so that element wrappers can ask for the attribute behind an index again and again without the
// host being read twice; and the project's font table, the host's fonts grouped into families and
// scripts for the font pop-ups.
//
// The cache only grows, and a cached attribute is never read again: changes made in the host by other
// paths are not seen through it. Host refusals give null, false or an empty table; nothing raises.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/gsroot/gs_types.h"

#include "database/library/archi_specification.h"

namespace Archi_frame {

class Archi_attribute;

// One font family and the scripts (the rest of the font names) seen for it.
struct font_entry {
    font_entry(std::string family, std::string first_script);

    std::string family;
    // Not part of the order, so it may grow while the entry sits in the table's set.
    mutable std::set<std::string> scripts;

    // By family only, byte-wise.
    bool operator<(const font_entry& other) const { return family < other.family; }
};

// The host's fonts (attribute type 10), read once when the table is made. Each name is split into a
// family and a script by the words it shares with its sorted neighbours; names beginning with "@" are
// left out.
class font_table {
public:
    font_table();
    font_table(const font_table&) = delete;
    font_table& operator=(const font_table&) = delete;

    // Back to the first family (and its first script).
    void rewind();
    // The next family, or with `with_scripts` the next "family script" (the script trimmed, so a family's
    // empty script gives the family and a space); false at the end.
    bool next(std::string& name, bool with_scripts);
    // Empty for a family the table does not hold.
    std::set<std::string> scripts_of(const std::string& family) const;

    // Files the name under a family and script, keeping in its family at least the `previous_shared`
    // words it shared with the name before it; answers how many leading words it shares with `next`.
    Int32 add_name(const std::string& name, const std::string& next, Int32 previous_shared);
    // Files the name by a known script name at its end ("Other" when it has none).
    void add_name_by_script(const std::string& name);
    // Cuts a known script name (and the character before it) from the end of `name` into `script`, or
    // gives the script "Other" and leaves the name; always true.
    static bool split_font_name(std::string& name, std::string& script);

    const std::set<font_entry>& entries() const { return fonts; }

private:
    void build();
    void add(const std::string& family, const std::string& script);

    std::set<font_entry> fonts;
    std::set<std::string> current_scripts;
    std::set<font_entry>::const_iterator family_cursor;
    std::set<std::string>::const_iterator script_cursor;
};

class Archi_spec_cache : public Archi_specification {
public:
    // A cached attribute's key: type first, then index, both compared as signed values.
    class attr_key {
    public:
        attr_key(UInt16 index, UInt32 type) : index(index), type(type) {}
        attr_key(const attr_key&) = default;
        attr_key& operator=(const attr_key&) = default;
        virtual ~attr_key() = default;

        bool operator<(const attr_key& other) const;
        bool operator==(const attr_key& other) const { return index == other.index && type == other.type; }

        UInt16 index;
        UInt32 type;
    };

    // The attribute database on its first attribute; nothing cached, no font table yet.
    explicit Archi_spec_cache(Archi_environment& environment);
    Archi_spec_cache();
    Archi_spec_cache(const Archi_spec_cache&) = delete;
    Archi_spec_cache& operator=(const Archi_spec_cache&) = delete;

    // --- Replaced and added virtual operations, in slot order. ---
    // 8, 9: a clone of the cached attribute, owned by the caller; null when there is none.
    Archi_attribute* attribute_at(Int16 index, UInt32 type_code) override;
    Archi_attribute* current_attribute() override;
    // 13, 15: as in the database, on a clone: the host's layer changes, the cached one does not.
    void show_and_unlock_layer_at(UInt16 index) override;
    void show_layer_at(UInt16 index) override;
    // 17: deletes the font table and every cached attribute.
    ~Archi_spec_cache() override;
    // 18: the attribute of that index and type, made and kept on the first request; owned by the cache
    // (do not delete it, nor use it after the environment is gone). Null when the host has none or its
    // type has no creator; such a miss is not remembered. A type of 0 is a key of its own.
    virtual Archi_attribute* cached_attribute(UInt16 index, UInt32 type_code);
    // 19: the cached attribute the cursor stands on (first walking to the first when on nothing); null
    // for an attribute whose type has no creator.
    virtual Archi_attribute* cached_current();

    // Deletes the cached attribute of that key; nothing when there is none.
    void forget(UInt16 index, UInt32 type_code);
    void forget_attribute(Archi_attribute& attribute);
    // The host's count of a type; 0 when it refuses.
    UInt16 attribute_count(UInt32 type_code);
    std::size_t cached_count() const { return attribute_cache.size(); }

    // The font walk; the table is read from the host at the first of these. False at the end, or when
    // the table cannot be made.
    bool first_font_family(std::string& name, bool with_scripts);
    bool next_font_family(std::string& name, bool with_scripts);
    // `scripts` becomes the family's scripts (empty for an unknown family); answers it.
    std::set<std::string>& font_scripts(std::set<std::string>& scripts, const std::string& family);

private:
    font_table* fonts();

    std::map<attr_key, Archi_attribute*> attribute_cache;
    font_table* font_table_ = nullptr;
};

} // namespace Archi_frame
