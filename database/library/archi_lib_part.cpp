/*
 * Joins a placed element to its library part and makes new wrappers from parts. Parameters come
 * from the host's memo for a stored element and from the part's defaults for a new one; the shared
 * loaded flag records whether the last read worked, and the memo writers load first when needed.
 * Creation runs from name to library index to the host's record, whose subtype selects a
 * registered creator. Classification rests on subtype ids kept in one module-wide store, so it
 * needs a current library, and creation needs the creators registered beforehand.
 */
#include "database/library/archi_lib_part.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "platform/acapi/request_selectors.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/creator_registry.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

namespace Archi_frame {

namespace lib_part_kinds {

// A function-local static is built on the first call, so a creator registered during static
// initialisation of another source file already finds a working registry.
creator_registry<lib_part_creator>& registry() {
    static creator_registry<lib_part_creator> creators;
    return creators;
}

void register_creator(lib_part_kind kind, lib_part_creator creator) {
    registry().register_creator(UInt32(kind), creator);
}

lib_part_creator find(lib_part_kind kind) {
    return registry().find(UInt32(kind));
}

bool empty() {
    return registry().empty();
}

void clear() {
    registry().clear();
}

} // namespace lib_part_kinds

namespace {

// The subtype ids found in the host library, kept for the module's life.
struct subtype_texts {
    std::string light, door, window, zone_stamp;
};

subtype_texts& subtypes() {
    static subtype_texts texts;
    return texts;
}

// The subtype template parts of the English and the German host library, in the order they are looked
// up; the texts are in the host code page.
struct template_row {
    const char* name;
    std::string subtype_texts::*text;
};

// Both languages write the same four texts, so with both door templates loaded the German id is
// the one kept. The hex escape in the German door name ends at the r because r is no hex digit; a
// letter from a to f there would be taken into the escape.
const template_row template_rows[] = {
    {"Door (Wall)", &subtype_texts::door},   {"Window (Wall)", &subtype_texts::window},
    {"Light", &subtype_texts::light},        {"Zone Stamp", &subtype_texts::zone_stamp},
    {"T\xFCr (Wand)", &subtype_texts::door}, {"Fenster (Wand)", &subtype_texts::window},
    {"Lichtquelle", &subtype_texts::light},  {"Raumstempel", &subtype_texts::zone_stamp},
};

// The order in which a part's kind is tested.
struct kind_row {
    std::string subtype_texts::*text;
    lib_part_kind kind;
};

// The first row that matches wins, in the ancestry pass and in the parent pass alike: a part
// descending from both the light and the door template counts as a light.
const kind_row kind_rows[] = {
    {&subtype_texts::light, lib_part_kind::light},
    {&subtype_texts::door, lib_part_kind::door},
    {&subtype_texts::window, lib_part_kind::window},
    {&subtype_texts::zone_stamp, lib_part_kind::zone_stamp},
};

// A field filled to its limit may have no terminator, so the scan stops at the limit instead of
// running into the next field.
std::string bounded(const char* field, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && field[length] != 0)
        ++length;
    return std::string(field, length);
}

// The braced main GUIDs at the front of two ids, compared without regard to case; an empty id, as a
// subtype not found or a part without parent has, is like none.
bool same_main_guid(const std::string& a, const std::string& b) {
    // Without this test two empty ids would compare equal, and a part without a parent would take
    // the first kind whose subtype was not found.
    if (a.empty() || b.empty()) return false;
    const std::string x = a.substr(0, api_library_part_main_guid_length);
    const std::string y = b.substr(0, api_library_part_main_guid_length);
    // The sizes are compared first because std::equal reads as many characters from y as x has.
    // The cast to unsigned char is needed since tolower is undefined for negative values, which
    // plain char can hold.
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
           });
}

} // namespace

Archi_lib_part::Archi_lib_part(UInt32 type_code) : Archi_element(type_code) {}

Archi_lib_part::Archi_lib_part(UInt32 type_code, Int32 library_index)
    : Archi_element(type_code), library_index_(library_index) {}

Archi_lib_part::Archi_lib_part(const API_Element& record, Int32 library_index, Archi_drawing* database,
                               const API_Neig* selection)
    : Archi_element(record.header, database, selection), library_index_(library_index) {}

// Archi_memo is a virtual base and this class is abstract, so the concrete class constructs that
// base and this initialiser is skipped; the entry here does not decide the copy's loaded flag.
Archi_lib_part::Archi_lib_part(const Archi_lib_part& other)
    : Archi_memo(), Archi_element(other), Archi_parameter_memo(other), Archi_gable_memo(other),
      library_index_(other.library_index_) {}

Archi_lib_part& Archi_lib_part::operator=(const Archi_lib_part& other) {
    if (this == &other) return *this;
    Archi_element::operator=(other);
    Archi_parameter_memo::operator=(other);
    Archi_gable_memo::operator=(other);
    library_index_ = other.library_index_;
    return *this;
}

Archi_lib_part::~Archi_lib_part() = default;

Archi_libpart_definition* Archi_lib_part::definition() {
    Archi_lib_cache* cache = Archi_environment::current_lib_cache();
    return cache != nullptr ? cache->cached_definition(library_index_) : nullptr;
}

double Archi_lib_part::size_a() {
    Archi_libpart_definition* part = definition();
    // The 1.0 stands for a missing definition only: a definition that exists but cannot read its
    // parameters answers 0.0 itself.
    return part != nullptr ? part->size_a() : 1.0;
}

double Archi_lib_part::size_b() {
    Archi_libpart_definition* part = definition();
    return part != nullptr ? part->size_b() : 0.0;
}

std::string Archi_lib_part::part_name() {
    Archi_libpart_definition* part = definition();
    return part != nullptr ? narrow_from_wide(part->name()) : std::string();
}

std::string Archi_lib_part::unique_id() {
    Archi_libpart_definition* part = definition();
    return part != nullptr ? part->unique_id() : std::string();
}

std::string Archi_lib_part::parent_unique_id() {
    Archi_libpart_definition* part = definition();
    return part != nullptr ? part->parent_unique_id() : std::string();
}

bool Archi_lib_part::refresh_parameters() {
    API_GetParams values{};
    // A new element, or one without a database, goes straight to the defaults, and so does a
    // stored one whose values the host refuses. Once the host has delivered values, a failed read
    // answers false without trying the defaults. The gables are left as they are in each case.
    if (!is_new() && database != nullptr && database->get_element_parameters(header, values)) {
        API_ElementMemo memo{};
        memo.params = values.params;
        loaded = read_parameters(memo, 0);
        // The records' arrays have value handles of their own, freed with the list.
        host_dispose_parameter_list(&values.params);
        return loaded;
    }
    loaded = load_default_parameters();
    return loaded;
}

bool Archi_lib_part::load_memo() {
    if (loaded) return true;
    if (!is_new()) return reload_memo();
    // Parameters already set on a new element are kept; the part's defaults are fetched only when
    // it has none.
    loaded = has_parameters() || load_default_parameters();
    return loaded;
}

bool Archi_lib_part::init_memo() {
    if (!is_new()) return reload_memo();
    // Unlike load_memo, this discards what a new element holds, because load_default_parameters
    // clears the parameters first.
    loaded = load_default_parameters();
    return loaded;
}

bool Archi_lib_part::reload_memo() {
    // The two functions cannot call each other endlessly: load_memo comes back here only for a
    // stored element, and this branch is taken only for a new one.
    if (is_new()) return load_memo();
    // Cleared before the host is asked, so a refused memo leaves the element unloaded even if an
    // earlier read had succeeded.
    loaded = false;
    API_ElementMemo read{};
    if (!get_memo(read)) return false;
    const host_calls::element_memo memo(read);
    // The gables are not read when the parameters failed.
    loaded = read_parameters(*memo, 0) && read_gables(*memo);
    return loaded;
}

bool Archi_lib_part::write_memo(API_ElementMemo& memo) {
    // Loading comes before the wipe, so a failed load leaves the caller's memo untouched. The
    // memset frees nothing: handles the memo still held would be lost, so pass one that owns none
    // and use write_memo_over for a filled one.
    if (!load_memo()) return false;
    std::memset(&memo, 0, sizeof memo);
    if (!write_parameters(memo)) return false;
    return write_gables(memo);
}

bool Archi_lib_part::write_memo_over(API_ElementMemo& memo) {
    if (!load_memo()) return false;
    // Only what write_memo writes is written over; a memo with more is written afresh.
    constexpr Int32 gables_slot = Int32(offsetof(API_ElementMemo, gables) / 8);
    // Every slot is checked before anything is written, so a memo turned down here is unchanged.
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot)
        if (slot != api_memo_params_slot && slot != gables_slot && api_memo_handle(memo, slot) != nullptr)
            return false;
    if (!write_parameters_over(memo)) return false;
    // The old gables are freed first, so that write_gables starts from an empty slot as it does in
    // write_memo.
    BMKillHandle(&memo.gables);
    return write_gables(memo);
}

bool Archi_lib_part::load_default_parameters() {
    // Clearing comes before the host call: when the host refuses the part, the element is left
    // with no parameters and unloaded, not with the values of an earlier part.
    clear_parameters();
    loaded = false;
    // The call delivers the nominal sizes too, but they are dropped here; size_a and size_b get
    // them through the definition.
    double a = 0.0, b = 0.0;
    Int32 count = 0;
    GSHandle list = nullptr;
    if (host_library_part_get_params(library_index_, &a, &b, &count, &list) != NoError) return false;
    API_ElementMemo memo{};
    memo.params = list;
    loaded = read_parameters(memo, count);
    // The list belongs to this function and is freed whether or not the read worked; the local
    // memo merely lends it to read_parameters.
    host_dispose_parameter_list(&list);
    return loaded;
}

bool Archi_lib_part::set_parameters_from_handle(GSHandle handle) {
    loaded = read_handle(handle);
    return loaded;
}

lib_part_kind Archi_lib_part::part_kind(const API_LibPart& record) {
    // A reference, not a copy: the ids that lookup_subtype_ids stores below must be visible
    // through it.
    subtype_texts& texts = subtypes();
    // Looked up again on every classification while no light subtype has been found.
    if (texts.light.empty()) lookup_subtype_ids();
    const std::string own_id = bounded(record.own_unique_id, api_library_part_id_bytes);
    // Ancestry is asked of the host for all four kinds before any parent id is compared. A part
    // the host places under the door template is therefore a door even if its parent id matches
    // the light's.
    for (const kind_row& row : kind_rows) {
        std::string& subtype = texts.*row.text;
        // Nothing descends from a subtype that was not found.
        if (own_id.empty() || subtype.empty()) continue;
        if (host_utility_request(api_utility::is_subtype_of, const_cast<char*>(own_id.c_str()),
                                 const_cast<char*>(subtype.c_str()), nullptr) == NoError)
            return row.kind;
    }
    const std::string parent_id = bounded(record.parent_unique_id, api_library_part_id_bytes);
    for (const kind_row& row : kind_rows)
        if (same_main_guid(parent_id, texts.*row.text)) return row.kind;
    // Also the answer when no library is current: all four texts are then empty, both passes match
    // nothing, and every part comes out as an object.
    return lib_part_kind::object;
}

void Archi_lib_part::lookup_subtype_ids() {
    Archi_library* library = Archi_environment::current_library();
    if (library == nullptr) return;
    for (const template_row& row : template_rows) {
        std::unique_ptr<Archi_libpart_definition> part =
            library->definition_by_name(wide_from_narrow(row.name));
        // The definition is a temporary freed at the end of each round, so its id is copied out as
        // a string.
        if (part != nullptr) subtypes().*row.text = part->unique_id();
    }
}

// Does no lookup itself: the text stays empty until part_kind or lookup_subtype_ids has found it.
std::string Archi_lib_part::subtype_id(lib_part_kind kind) {
    const subtype_texts& texts = subtypes();
    switch (kind) {
    case lib_part_kind::light:
        return texts.light;
    case lib_part_kind::door:
        return texts.door;
    case lib_part_kind::window:
        return texts.window;
    case lib_part_kind::zone_stamp:
        return texts.zone_stamp;
    case lib_part_kind::object:
        return {};
    }
    return {};
}

void Archi_lib_part::forget_subtype_ids() {
    subtypes() = subtype_texts{};
}

Int32 Archi_lib_part::find_library_index(const wide_string& name, Archi_library* library) {
    if (library == nullptr) library = Archi_environment::current_library();
    return library != nullptr ? library->find_index(name, 0) : 0;
}

std::unique_ptr<Archi_lib_part> Archi_lib_part::create_by_name(const std::string& name,
                                                               Archi_library* library, UInt32 variation) {
    const Int32 index = find_library_index(wide_from_narrow(name), library);
    // Index 0 means no such part, so the host is not asked for it.
    if (index == 0) return nullptr;
    return create_by_index(index, variation);
}

std::unique_ptr<Archi_lib_part> Archi_lib_part::create_by_index(Int32 library_index, UInt32 variation) {
    API_LibPart record{};
    // The index is the host call's input; the same record then receives the ids that part_kind
    // reads and is passed on to the creator.
    record.index = library_index;
    if (host_library_part_get(&record) != NoError) return nullptr;
    const lib_part_creator creator = lib_part_kinds::find(part_kind(record));
    // Happens for a kind that was never registered, and for every kind after the registry is
    // cleared.
    if (creator == nullptr) return nullptr;
    return std::unique_ptr<Archi_lib_part>(creator(record, variation));
}

} // namespace Archi_frame
