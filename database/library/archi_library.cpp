/*
 * Walks the host's library parts by index and turns a part record into a definition object of the
 * class that fits its subtype. The four walk methods differ just in start and direction and meet
 * in step, which reads records, tests them with accepts and moves the shared current record and
 * index when one passes. Lookups by name, file name or id go through search, which yields an
 * index, and definition_by_index builds from that. An index of 0 stands for no part.
 * Archi_lib_cache overrides definition_by_index, so the lookups built on it return copies of
 * cached definitions.
 */
#include "database/library/archi_library.h"

#include <cstring>

#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

namespace Archi_frame {

namespace {

// The host's subtype ids of the library-part types.
struct subtype_row {
    UInt32 type_code;
    const char* unique_id;
};

// A type code with no row here falls to object_subtype in subtype_guid, so a filter on a new type
// needs a row or it would test for the object subtype.
constexpr subtype_row subtype_rows[] = {
    {api_window_part, "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}"},
    {api_door_part, "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}"},
    {api_light_part, "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}"},
    {api_zone_stamp_part, "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}"},
    {api_property_part, "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}"},
    {api_plan_sign_part, "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}"},
    {api_label_part, "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}"},
    {api_macro_part, "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}"},
};
constexpr const char* object_subtype =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

// The classes in the order their subtypes are tried: door before window, so that a part of both is a
// door.
struct class_row {
    UInt32 type_code;
    definition_creator creator;
};

// Objects have no row, since definition_creator_for falls back to their creator after the last
// one. A row for a general subtype placed above a descendant's row would take the descendant's
// parts too.
const class_row class_rows[] = {
    {api_door_part, &Archi_door_definition::create},
    {api_window_part, &Archi_window_definition::create},
    {api_light_part, &Archi_light_definition::create},
    {api_label_part, &Archi_label_definition::create},
    {api_zone_stamp_part, &Archi_room_definition::create},
    {api_plan_sign_part, &Archi_plan_sign_definition::create},
    {api_macro_part, &Archi_macro_definition::create},
    {api_property_part, &Archi_property_definition::create},
};

// Stops at the first zero unit or at the end of the array, so a field filled to its last unit
// without a terminator is still read within bounds.
wide_string wide_field(const GS::UniChar (&field)[api_library_part_name_units]) {
    std::size_t length = 0;
    while (length < std::size_t(api_library_part_name_units) && field[length] != 0)
        ++length;
    return wide_string(field, length);
}

std::string own_id_of(const API_LibPart& record) {
    const char* field = record.own_unique_id;
    std::size_t length = 0;
    while (length < std::size_t(api_library_part_id_bytes) && field[length] != 0)
        ++length;
    return std::string(field, length);
}

// At most 255 units and the NUL.
void put_name(const wide_string& name, GS::UniChar (&field)[api_library_part_name_units]) {
    // One unit is held back for the terminator, so a name of 300 units is cut to 255.
    const std::size_t length = std::min<std::size_t>(name.size(), api_library_part_name_units - 1);
    std::memcpy(field, name.data(), length * sizeof(GS::UniChar));
    field[length] = 0;
}

// The host writes the index it finds into the record it was given. A refusal becomes 0, which the
// callers read as not found.
Int32 search(API_LibPart& record) {
    return host_library_part_search(&record, 0) == NoError ? record.index : 0;
}

// The cast is there because the host request takes non-const pointers. The pointer belongs to the
// string and must not be kept past it.
void* text_argument(const std::string& text) {
    return const_cast<char*>(text.c_str());
}

} // namespace

// Codes run in a ring from 0 to api_last_library_part_type, and the two functions undo each other
// inside that range. Codes above the last also give 0 here.
UInt32 next_type_code(UInt32 code) {
    return code >= api_last_library_part_type ? 0 : code + 1;
}

UInt32 previous_type_code(UInt32 code) {
    return code == 0 ? api_last_library_part_type : code - 1;
}

Archi_library::Archi_library(Archi_environment* environment) : Archi_database(environment) {
    // This ends in first(), so construction already asks the host. Virtual calls made during
    // construction reach this class's own versions, even while an Archi_lib_cache is being built.
    set_filter(0, nullptr, wide_string());
}

Archi_library::Archi_library() : Archi_database(nullptr) {}

Archi_library::~Archi_library() = default;

bool Archi_library::first() {
    return step(0, true);
}

bool Archi_library::last() {
    // step moves before it reads, so the start lies one past the end: with 10 parts it is 11, and
    // part 10 is the first one tried.
    return step(count() + 1, false);
}

bool Archi_library::next() {
    return step(current_index_, true);
}

bool Archi_library::previous() {
    return step(current_index_, false);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_index(Int32 index) {
    API_LibPart record{};
    record.index = index;
    API_LibPartDetails details{};
    host_library_part_get_details(index, &details);
    if (host_library_part_get(&record) != NoError) return nullptr;
    // The record has to be read before this point, because the own id that decides the class is in
    // it.
    return definition_creator_for(own_id_of(record))(record, details);
}

std::unique_ptr<Archi_libpart_definition>
Archi_library::definition_by_unique_id(const std::string& unique_id) {
    const Int32 index = index_by_unique_id(unique_id);
    return index == 0 ? nullptr : definition_by_index(index);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::definition_by_name(const wide_string& name) {
    const Int32 index = find_index(name, 0);
    return index == 0 ? nullptr : definition_by_index(index);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::picture_definition_by_name(const wide_string& name) {
    const Int32 index = find_index(name, api_picture_part);
    return index == 0 ? nullptr : definition_by_index(index);
}

Int32 Archi_library::count() {
    // Zero means that nothing is stored, so a library without parts is asked about again on each
    // call.
    if (cached_count != 0) return cached_count;
    Int32 n = 0;
    return host_library_part_get_count(&n) == NoError ? n : 0;
}

// The former filter object is deleted by the move. When no part passes, the cursor keeps its
// former part, which need not pass the new filters.
bool Archi_library::set_filter(UInt32 type_code, std::unique_ptr<library_filter> new_filter,
                               const wide_string& name) {
    name_filter = name;
    type_filter = type_code;
    filter = std::move(new_filter);
    return first();
}

Int32 Archi_library::store_count() {
    // count() hands back a number already stored, so forget_count has to come first if a changed
    // library is to be counted anew.
    cached_count = count();
    return cached_count;
}

void Archi_library::forget_count() {
    cached_count = 0;
}

Int32 Archi_library::find_index(const wide_string& name, UInt32 type_code) {
    API_LibPart record{};
    put_name(name, record.name);
    if (type_code == api_picture_part) record.type_code = api_picture_part;
    if (const Int32 index = search(record)) return index;
    // A full stop may belong to a name as well as to a file name: the name is tried first.
    if (name.find(u'.') == wide_string::npos) return 0;
    // A fresh zeroed record gives the host the file name without the name that has just failed.
    API_LibPart by_file{};
    put_name(name, by_file.file_name);
    return search(by_file);
}

Int32 Archi_library::index_by_unique_id(const std::string& unique_id) {
    API_LibPart record{};
    // One byte is held back in a zeroed record, so the id stays terminated even when it is cut.
    const std::size_t length = std::min<std::size_t>(unique_id.size(), api_library_part_id_bytes - 1);
    std::memcpy(record.own_unique_id, unique_id.data(), length);
    return search(record);
}

bool Archi_library::read_part(Int32 index, API_LibPart& out) {
    // step reuses one record for a whole walk; clearing it keeps leftovers of the previous part
    // out of the next.
    std::memset(&out, 0, sizeof out);
    out.index = index;
    return host_library_part_get(&out) == NoError;
}

bool Archi_library::step(Int32 start, bool forwards) {
    Int32 n = 0;
    if (host_library_part_get_count(&n) != NoError) return false;
    API_LibPart record;
    for (Int32 index = start;;) {
        index += forwards ? 1 : -1;
        if (index > n || index < 1) return false;
        // `continue` goes back to where the index moves, so unreadable and refused parts are
        // passed over. With parts 1 to 4 of which just 3 passes, next from 1 tries 2 and lands on
        // 3; another next tries 4, reaches 5 and returns false with the cursor still on 3.
        if (!read_part(index, record) || !accepts(record)) continue;
        current_record_ = record;
        current_index_ = index;
        return true;
    }
}

bool Archi_library::accepts(const API_LibPart& record) {
    // The tests on the record come first. A definition costs a further host call and an object, so
    // it is made just for parts that pass them, and then only when a filter object is set.
    if (type_filter != 0 && !is_or_descends(subtype_guid(type_filter), own_id_of(record))) return false;
    if (!name_filter.empty()) {
        const wide_string name = wide_field(record.name);
        // A prefix test in which case counts: the filter "Door" passes "Door 21" and refuses "door
        // 21" and "Do".
        if (name.compare(0, name_filter.size(), name_filter) != 0 || name.size() < name_filter.size())
            return false;
    }
    if (filter == nullptr) return true;
    std::unique_ptr<Archi_libpart_definition> definition = make_definition(record);
    return definition != nullptr && filter->accept(*definition);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::make_definition(const API_LibPart& record) {
    API_LibPartDetails details{};
    host_library_part_get_details(record.index, &details);
    return definition_creator_for(own_id_of(record))(record, details);
}

definition_creator Archi_library::definition_creator_for(const std::string& own_unique_id) {
    // A plain object fails both tests of is_or_descends in all eight rows, which makes sixteen
    // host requests before the fallback is reached.
    for (const class_row& row : class_rows)
        if (is_or_descends(subtype_guid(row.type_code), own_unique_id)) return row.creator;
    return &Archi_object_definition::create;
}

std::string Archi_library::subtype_guid(UInt32 type_code) {
    for (const subtype_row& row : subtype_rows)
        if (row.type_code == type_code) return row.unique_id;
    return object_subtype;
}

bool Archi_library::is_same_part(const std::string& a, const std::string& b) {
    const GSErrCode answer =
        host_utility_request(api_utility::compare_unique_ids, text_argument(a), text_argument(b), nullptr);
    // A part revision answer counts as a match too, so ids that differ by revision are taken as
    // the same part.
    return answer == NoError || answer == APIERR_PARTREVISION;
}

bool Archi_library::is_subtype(const std::string& subtype_id, const std::string& part_id) {
    // The host request takes the part first and the subtype second, the reverse of this method's
    // own parameters.
    return host_utility_request(api_utility::is_subtype_of, text_argument(part_id), text_argument(subtype_id),
                                nullptr) == NoError;
}

bool Archi_library::is_or_descends(const std::string& subtype_id, const std::string& part_id) {
    return is_same_part(subtype_id, part_id) || is_subtype(subtype_id, part_id);
}

std::unique_ptr<Archi_libpart_definition> Archi_library::current_definition() {
    // Index 0 means the cursor has not been placed yet. first() then places it, so this getter can
    // move the cursor.
    if (current_index_ == 0 && !first()) return nullptr;
    return make_definition(current_record_);
}

wide_string Archi_library::current_name() {
    if (current_index_ == 0 && !first()) return {};
    return wide_field(current_record_.name);
}

wide_string Archi_library::current_file_name() {
    if (current_index_ == 0 && !first()) return {};
    return wide_field(current_record_.file_name);
}

// ---- Archi_lib_cache ----

Archi_lib_cache::Archi_lib_cache(Archi_environment* environment) : Archi_library(environment) {}

Archi_lib_cache::Archi_lib_cache() = default;

Archi_lib_cache::~Archi_lib_cache() {
    definitions.clear();
}

std::unique_ptr<Archi_libpart_definition> Archi_lib_cache::definition_by_index(Int32 index) {
    Archi_libpart_definition* cached = cached_definition(index);
    // The copy lets the caller change or delete its definition without touching the cached one.
    return cached == nullptr ? nullptr : cached->clone();
}

Archi_libpart_definition* Archi_lib_cache::cached_definition(Int32 index) {
    auto it = definitions.find(UInt32(index));
    if (it != definitions.end()) return it->second.get();
    // The qualified name is needed: a virtual call would reach the override above, which calls
    // this method again without end.
    std::unique_ptr<Archi_libpart_definition> made = Archi_library::definition_by_index(index);
    if (made == nullptr) return nullptr;
    return definitions.emplace(UInt32(index), std::move(made)).first->second.get();
}

void Archi_lib_cache::forget(Int32 index) {
    // Pointers that cached_definition gave out for this index dangle afterwards; copies from
    // definition_by_index are not affected.
    definitions.erase(UInt32(index));
}

} // namespace Archi_frame
