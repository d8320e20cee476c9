// The cursor over the library parts the host has loaded for the open project, and the cache that
// keeps one definition per part for the project's life.
//
// The cursor walks the parts by library index, forwards and backwards, optionally restricted to the
// parts of one subtype, to names that begin with a given text, or to parts a filter object accepts; it
// finds a part's index by name, file name or unique id; and it makes a part's definition, choosing the
// class from the part's subtype ancestry. Every host refusal gives false, 0 or null; nothing throws.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_types.h"

#include "framework/text.h"

#include "database/elements/archi_database.h"
#include "database/library/archi_libpart_definition.h"

namespace Archi_frame {

// An extra test of the parts a library cursor walks.
class library_filter {
public:
    virtual ~library_filter() = default;
    virtual bool accept(Archi_libpart_definition& definition) = 0;
};

// The type code after (before) `code` in a walk over the host's library-part types: 0 after the last,
// the last before 0.
UInt32 next_type_code(UInt32 code);
UInt32 previous_type_code(UInt32 code);

class Archi_library : public Archi_database {
public:
    // Stands on the first part of the library (no filters).
    explicit Archi_library(Archi_environment* environment);
    // No environment; stands on no part.
    Archi_library();
    Archi_library(const Archi_library&) = delete;
    Archi_library& operator=(const Archi_library&) = delete;
    virtual ~Archi_library();

    // --- Virtual operations, in slot order. ---
    // 0-3: the walk over the parts the filters pass; false (the cursor stays) when there is none.
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    // 4-7: new definitions, the caller's; null when the part is not there. Slots 5-7 go through 4.
    virtual std::unique_ptr<Archi_libpart_definition> definition_by_index(Int32 index);
    virtual std::unique_ptr<Archi_libpart_definition> definition_by_unique_id(const std::string& unique_id);
    virtual std::unique_ptr<Archi_libpart_definition> definition_by_name(const wide_string& name);
    // The picture part (type 11) of that name.
    virtual std::unique_ptr<Archi_libpart_definition> picture_definition_by_name(const wide_string& name);
    // 8: the stored count, else the host's current one (not stored); 0 when the host refuses.
    virtual Int32 count();
    // 9: the walk's filters (subtype of a type code, 0 none; a filter object, taken over; names
    // beginning with `name`, empty none), then first.
    virtual bool set_filter(UInt32 type_code, std::unique_ptr<library_filter> filter,
                            const wide_string& name);
    // 10, 11
    virtual Int32 store_count();
    virtual void forget_count();

    // The index of the part of that name, restricted to picture parts for type code 11 (other codes
    // are not used). A name with a full stop that no part has is looked up as a file name. 0 when no
    // part is found.
    Int32 find_index(const wide_string& name, UInt32 type_code);
    // 0 when no part has that id.
    Int32 index_by_unique_id(const std::string& unique_id);
    // The part at the index; false when the host cannot read it.
    static bool read_part(Int32 index, API_LibPart& out);
    // From `start`, the next (previous) part the filters pass becomes the current one.
    bool step(Int32 start, bool forwards);
    bool accepts(const API_LibPart& record);
    // The creator of the first of door, window, light, label, room, plan sign, macro and property whose
    // subtype the part of this id is or descends from; else the object's.
    static definition_creator definition_creator_for(const std::string& own_unique_id);
    // The host's subtype id of a library-part type; the object's for codes outside the table.
    static std::string subtype_guid(UInt32 type_code);
    static bool is_same_part(const std::string& a, const std::string& b);
    static bool is_subtype(const std::string& subtype_id, const std::string& part_id);
    static bool is_or_descends(const std::string& subtype_id, const std::string& part_id);

    // The current part's definition, name and file name; null or empty when there is no part.
    std::unique_ptr<Archi_libpart_definition> current_definition();
    wide_string current_name();
    wide_string current_file_name();

    Int32 current_index() const { return current_index_; }
    const API_LibPart& current_record() const { return current_record_; }

protected:
    API_LibPart current_record_{};
    Int32 current_index_ = 0;
    Int32 cached_count = 0;
    std::unique_ptr<library_filter> filter;
    wide_string name_filter;
    UInt32 type_filter = 0;

private:
    // A definition of the record by the class its subtype chooses.
    static std::unique_ptr<Archi_libpart_definition> make_definition(const API_LibPart& record);
};

// A library that makes each part's definition once and hands out copies of it.
class Archi_lib_cache : public Archi_library {
public:
    explicit Archi_lib_cache(Archi_environment* environment);
    Archi_lib_cache();
    // Deletes every cached definition.
    ~Archi_lib_cache() override;

    // 4: a new copy of the cached definition, the caller's; null when there is none.
    std::unique_ptr<Archi_libpart_definition> definition_by_index(Int32 index) override;
    // 13: the cache's own definition of the index, made on the first request; null when the part
    // cannot be read (and asked again next time).
    virtual Archi_libpart_definition* cached_definition(Int32 index);
    // Deletes the definition of the index, when there is one.
    void forget(Int32 index);
    std::size_t cached_definitions() const { return definitions.size(); }

private:
    std::map<UInt32, std::unique_ptr<Archi_libpart_definition>> definitions;
};

} // namespace Archi_frame
