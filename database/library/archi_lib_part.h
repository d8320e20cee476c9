// The base of every wrapper of an element placed from a library part (objects and lamps, doors and
// windows, zones): the element root joined with the part's two memo mixins, its parameters and its
// gables, whose memo operations it implements, and the library index of its part, through which it
// reaches the part's definition in the environment's library cache.
//
// The element is new while its database index is 0 and stored otherwise: a new element takes its part's
// default parameters, a stored one reads its memo from the host.
//
// Here too is the library-part kind registry: a part of the host library, by index or by name, is
// classified by its subtype as window, door, object, light or zone stamp, and the creator registered for
// that kind makes a new wrapper of the matching class with the tool defaults. The kinds' classes register
// their creators when the module starts. Nothing here throws on a host refusal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_memory.h"

#include "framework/text.h"

#include "database/elements/archi_element.h"
#include "database/elements/archi_memo.h"
#include "database/elements/creator_registry.h"
#include "database/parameters/archi_parameter_memo.h"

namespace Archi_frame {

class Archi_drawing;
class Archi_library;
class Archi_libpart_definition;
class Archi_lib_part;

// A new, unstored wrapper of the part's kind, owned by the caller; null when the host refuses the tool
// defaults.
using lib_part_creator = Archi_lib_part* (*)(const API_LibPart& record, UInt32 variation);

// The library-part kinds the registry knows: the host's library-part type codes of these parts.
enum class lib_part_kind : UInt32 {
    window = api_window_part,
    door = api_door_part,
    object = api_object_part,
    light = api_light_part,
    zone_stamp = api_zone_stamp_part,
};

namespace lib_part_kinds {

// The registry itself, for install(table) / uninstall() / installed(); the table's type codes are kinds.
creator_registry<lib_part_creator>& registry();
// Replaces the creator of a kind; a null creator removes it.
void register_creator(lib_part_kind kind, lib_part_creator creator);
// Null when the kind has none.
lib_part_creator find(lib_part_kind kind);
bool empty();
// Empties the registry (module unload, tests).
void clear();

} // namespace lib_part_kinds

class Archi_lib_part : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo {
public:
    // A new element of the type; no library part (index 0) unless given.
    explicit Archi_lib_part(UInt32 type_code);
    Archi_lib_part(UInt32 type_code, Int32 library_index);
    // An element read from the host: the record's header, the database (may be null), how it was picked
    // (may be null).
    Archi_lib_part(const API_Element& record, Int32 library_index, Archi_drawing* database,
                   const API_Neig* selection);
    // The element, clones of its parameters, its gables and its library index. Whether the copy counts
    // as loaded is the most-derived class's choice.
    Archi_lib_part(const Archi_lib_part& other);
    Archi_lib_part& operator=(const Archi_lib_part& other);
    ~Archi_lib_part() override;

    // --- Virtual operations after the element root's, in slot order. ---
    // 46: the part's definition in the application environment's library cache, which owns it; null
    // when there is none.
    virtual Archi_libpart_definition* definition();
    // 47: the library-index field inside the kind's own type record.
    virtual Int32* library_index_field() = 0;
    // 48, 49: the definition's nominal sizes; 1.0 and 0.0 without a definition.
    virtual double size_a();
    virtual double size_b();
    // 50: the definition's name (also the name the parameter exceptions give); "" without one.
    std::string part_name() override;
    // 51, 52: the definition's unique ids; "" without one.
    virtual std::string unique_id();
    virtual std::string parent_unique_id();
    // 53: the values the host now holds for a stored element in a database, else the part's defaults;
    // the loaded flag is the result.
    virtual bool refresh_parameters();

    // The memo operations (see the top of this file); each answers the loaded flag.
    bool load_memo() override;
    bool init_memo() override;
    bool reload_memo() override;
    // After load_memo, zeroes the memo and writes the parameters and the gables into it; false when
    // either fails.
    bool write_memo(API_ElementMemo& memo) override;
    // The same over a memo that write_memo filled and the host was given since: its parameter list takes
    // the new records and its gables are written anew. False, and the memo then holds any of its own
    // parts or none, when it holds any other part or either write fails.
    bool write_memo_over(API_ElementMemo& memo);
    // A value set through the parameters changes the element.
    void parameters_changed() override { mark_modified(); }

    // The part's default parameters replace the element's; the loaded flag is the result.
    bool load_default_parameters();
    // The handle's parameters replace the element's; the loaded flag is the result.
    bool set_parameters_from_handle(GSHandle handle);

    Int32 library_index() const { return library_index_; }
    bool is_new() const { return get_index() == 0; }

    // --- Kinds. ---
    // Window (2), door (3), light (5), zone stamp (6) by the part's subtype, else object (4).
    static lib_part_kind part_kind(const API_LibPart& record);
    // The subtype ids of the light, door, window and zone-stamp template parts of the English and the
    // German host library, looked up by name in the application environment's library; a later name
    // overwrites an earlier one, a name not found changes nothing.
    static void lookup_subtype_ids();
    // The subtype id found for a kind ("" while none is found, and for kinds without one).
    static std::string subtype_id(lib_part_kind kind);
    // Forgets the subtype ids, so that the next classification looks them up again (tests).
    static void forget_subtype_ids();
    // The part's index in `library`, or in the application environment's library when it is null; 0
    // when there is no such part.
    static Int32 find_library_index(const wide_string& name, Archi_library* library);
    // A new wrapper of the part's kind, the caller's; null when the part is not there, its kind has no
    // creator or the creator refuses.
    static std::unique_ptr<Archi_lib_part> create_by_name(const std::string& name, Archi_library* library,
                                                          UInt32 variation);
    static std::unique_ptr<Archi_lib_part> create_by_index(Int32 library_index, UInt32 variation);

protected:
    Int32 library_index_ = 0;
};

} // namespace Archi_frame
