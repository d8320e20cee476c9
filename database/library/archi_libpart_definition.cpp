/*
 * Copies a part's records from the host when built by index or name, and fetches its sizes and
 * default parameters later, when first needed. The host's parameter list is unpacked into the
 * inherited parameter set and freed at once, so nothing here depends on it afterwards. Writing
 * runs the other way: the parameters are packed into a memo, the host builds a section from that
 * memo, and the section replaces the part's own. The kinds at the end add just their factories and
 * clones to this shared machinery.
 */
#include "database/library/archi_libpart_definition.h"

#include <cstring>
#include <new>

#include "platform/acapi/element_types.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_string.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_library.h"

namespace Archi_frame {

namespace {

// Taking the array by reference ties the limit to the field's real length; a name that fills all
// units without a terminator is still read correctly.
wide_string wide_field(const GS::UniChar (&field)[api_library_part_name_units]) {
    std::size_t length = 0;
    while (length < std::size_t(api_library_part_name_units) && field[length] != 0)
        ++length;
    return wide_string(field, length);
}

std::string narrow_field(const char (&field)[api_library_part_id_bytes]) {
    std::size_t length = 0;
    while (length < std::size_t(api_library_part_id_bytes) && field[length] != 0)
        ++length;
    return std::string(field, length);
}

// Value initialisation zeroes the fields not set here, so the host sees no stray bytes in the
// header.
API_LibPartSection section_header(UInt32 section_type, UInt16 sub_index) {
    API_LibPartSection header{};
    header.section_type = section_type;
    header.sub_index = sub_index;
    return header;
}

// A failed nothrow allocation skips the constructor and gives an empty pointer, which callers must
// test.
template <typename Kind>
std::unique_ptr<Archi_libpart_definition> make(const API_LibPart& record, const API_LibPartDetails& details) {
    return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow) Kind(record, details));
}

// Kind is deduced from the static type of *this, so each class needs its own clone override; one
// that merely inherited clone would be copied as its base class.
template <typename Kind> std::unique_ptr<Archi_libpart_definition> copy_of(const Kind& definition) {
    return std::unique_ptr<Archi_libpart_definition>(new (std::nothrow) Kind(definition));
}

} // namespace

Archi_libpart_definition::Archi_libpart_definition(const API_LibPart& record,
                                                   const API_LibPartDetails& details)
    : record_(record), details_(details) {}

Archi_libpart_definition::Archi_libpart_definition() = default;

Archi_libpart_definition::Archi_libpart_definition(Int32 library_index) {
    load_by_index(library_index);
}

Archi_libpart_definition::Archi_libpart_definition(const std::string& name) {
    Archi_library* library = Archi_environment::current_library();
    const Int32 index = library != nullptr ? library->find_index(wide_from_narrow(name), 0) : 0;
    // An index of 0 skips the host calls, so the records keep the zeros of their member
    // initialisers apart from the missing flag.
    if (index != 0) {
        load_by_index(index);
        return;
    }
    record_.missing = 1;
}

// The copied parameters still matter after the flag is cleared: with library index 0 the next
// load_memo finds them and counts the copy as loaded, while with any other index they are read
// again from the host.
Archi_libpart_definition::Archi_libpart_definition(const Archi_libpart_definition& other)
    : Archi_parameter_memo(other), size_a_(other.size_a_), size_b_(other.size_b_), record_(other.record_),
      details_(other.details_) {
    // Whichever class is most derived copied the flag into the shared base; a copy reads anew.
    loaded = false;
}

Archi_libpart_definition::~Archi_libpart_definition() = default;

// Runs inside constructors, so it calls the host directly and no virtual function. The parameters
// are not read here.
void Archi_libpart_definition::load_by_index(Int32 index) {
    std::memset(&record_, 0, sizeof record_);
    record_.index = index;
    if (host_library_part_get(&record_) != NoError) record_.missing = 1;
    std::memset(&details_, 0, sizeof details_);
    // The result is ignored: the missing flag rests on the record call alone, and the details were
    // zeroed beforehand.
    host_library_part_get_details(index, &details_);
}

double Archi_libpart_definition::size_a() {
    // The sizes are filled by reload_memo alone. After read_parameter_handle the definition counts
    // as loaded with whatever sizes it had before, which is 0.0 if the host was never asked.
    return load_memo() ? size_a_ : 0.0;
}

double Archi_libpart_definition::size_b() {
    return load_memo() ? size_b_ : 0.0;
}

bool Archi_libpart_definition::matches(const Archi_libpart_definition&) const {
    return false;
}

bool Archi_libpart_definition::load_memo() {
    if (loaded) return true;
    // Without an index there is nothing to ask the host for, so parameters set by other means are
    // what makes the definition loaded.
    if (library_index() != 0)
        reload_memo();
    else
        loaded = has_parameters();
    return loaded;
}

bool Archi_libpart_definition::init_memo() {
    // Reads from the host even when already loaded, which replaces parameters changed since the
    // last read.
    if (library_index() != 0) return reload_memo();
    loaded = has_parameters();
    return loaded;
}

bool Archi_libpart_definition::reload_memo() {
    // No endless loop: load_memo calls back only for a nonzero index.
    if (library_index() == 0) return load_memo();
    loaded = false;
    Int32 count = 0;
    GSHandle list = nullptr;
    // The sizes go straight into the members, before the parameters are known to be readable. If
    // that read then fails, loaded is false and the getters hide them behind 0.0.
    if (host_library_part_get_params(library_index(), &size_a_, &size_b_, &count, &list) != NoError)
        return false;
    API_ElementMemo memo{};
    memo.params = list;
    loaded = read_parameters(memo, count);
    // Freed on success and failure alike, since read_parameters leaves the list to its caller.
    host_dispose_parameter_list(&list);
    return loaded;
}

bool Archi_libpart_definition::write_memo(API_ElementMemo& memo) {
    // Loading first keeps the caller's memo intact on failure. The memset then overwrites handles
    // without freeing them, so the memo must own none.
    if (!load_memo()) return false;
    std::memset(&memo, 0, sizeof memo);
    return write_parameters(memo);
}

wide_string Archi_libpart_definition::name() const {
    return wide_field(record_.name);
}

wide_string Archi_libpart_definition::file_name() const {
    return wide_field(record_.file_name);
}

std::string Archi_libpart_definition::unique_id() const {
    return narrow_field(record_.own_unique_id);
}

std::string Archi_libpart_definition::parent_unique_id() const {
    return narrow_field(record_.parent_unique_id);
}

GSHandle Archi_libpart_definition::get_section_data(UInt32 section_type, UInt16 sub_index) const {
    const API_LibPartSection header = section_header(section_type, sub_index);
    GSHandle data = nullptr;
    // The section's text is received because the call delivers it, then dropped; callers get the
    // data handle alone.
    GS::UniString text;
    if (host_library_part_get_section(library_index(), &header, &data, &text) != NoError) {
        // Frees whatever the host may have put there before refusing, so that a null answer leaves
        // nothing for the caller to release.
        BMKillHandle(&data);
        return nullptr;
    }
    return data;
}

Int32 Archi_libpart_definition::get_section_list(std::vector<API_LibPartSection>& sections) const {
    Int32 count = 0;
    BM::owned_handle headers;
    if (host_library_part_get_section_list(library_index(), &count, headers.out()) != NoError) return 0;
    // Never more headers than the handle holds, whatever count came with it.
    const Int32 held = Int32(headers.size() / GSSize(sizeof(API_LibPartSection)));
    // With room for 3 headers, a count of 5 becomes 3; a count of -1 passes this line and becomes
    // 0 on the next, so the loop and the answer agree.
    if (count > held) count = held;
    if (count < 0) count = 0;
    for (Int32 i = 0; i < count; ++i) {
        API_LibPartSection header;
        // Copied byte by byte out of the raw handle, which assumes no alignment and lets the list
        // outlive the handle.
        std::memcpy(&header, headers.data() + std::size_t(i) * sizeof header, sizeof header);
        sections.push_back(header);
    }
    return count;
}

bool Archi_libpart_definition::rewrite_section(UInt32 section_type, UInt16 sub_index) const {
    BM::owned_handle data(get_section_data(section_type, sub_index));
    const API_LibPartSection header = section_header(section_type, sub_index);
    const GS::UniString text;
    return host_library_part_update_section(library_index(), &header, data.get(), &text) == NoError;
}

bool Archi_libpart_definition::write_parameter_section(API_ElementMemo& memo) {
    BM::owned_handle built;
    // Uses the size members directly, so no load is triggered: the caller must have loaded the
    // definition, as store_parameters does.
    if (host_library_part_build_param_section(&record_, memo.params, size_a_, size_b_, 0, built.out()) !=
        NoError)
        return false;
    const API_LibPartSection header = section_header(api_parameter_section, 0);
    BM::owned_handle current;
    // The content is not used; the read serves as a test, and a part whose parameter section
    // cannot be read is not updated.
    if (host_library_part_get_section(library_index(), &header, current.out(), nullptr) != NoError)
        return false;
    current.reset();
    return host_library_part_update_section(library_index(), &header, built.get(), nullptr) == NoError;
}

bool Archi_libpart_definition::set_as_object_default(API_ElementMemo& memo) {
    API_Element record{};
    record.header.type_code = api_object_element;
    API_ObjectType object{};
    object.library_index = library_index();
    // The kind record is raw storage inside the element record, so the typed object is built apart
    // and its bytes copied in.
    std::memcpy(record.kind_record, &object, sizeof object);
    API_Element mask{};
    return host_element_change_defaults(&record, &memo, &mask) == NoError;
}

bool Archi_libpart_definition::store_parameters() {
    // Checked without loading: an unloaded definition has no values of its own, and write_memo
    // would fetch the host's defaults just to write them back.
    if (!loaded) return false;
    API_ElementMemo written{};
    if (!write_memo(written)) return false;
    host_calls::element_memo memo(written);
    return write_parameter_section(*memo);
}

bool Archi_libpart_definition::read_parameter_handle(GSHandle handle) {
    // Changes this copy alone, not the host's part; store_parameters is the step that sends the
    // values there.
    loaded = read_handle(handle);
    return loaded;
}

// ---- the kinds ----

std::unique_ptr<Archi_libpart_definition> Archi_object_definition::create(const API_LibPart& record,
                                                                          const API_LibPartDetails& details) {
    return make<Archi_object_definition>(record, details);
}
std::unique_ptr<Archi_libpart_definition> Archi_object_definition::clone() const {
    return copy_of(*this);
}

std::unique_ptr<Archi_libpart_definition> Archi_joinery_definition::clone() const {
    return copy_of(*this);
}

std::unique_ptr<Archi_libpart_definition> Archi_macro_definition::create(const API_LibPart& record,
                                                                         const API_LibPartDetails& details) {
    return make<Archi_macro_definition>(record, details);
}
std::unique_ptr<Archi_libpart_definition> Archi_macro_definition::clone() const {
    return copy_of(*this);
}

// Supplies the bodies for the kinds the header declares through its own macro. A new kind must be
// listed in both places, or its create and clone are declared without a definition and fail at
// link time once used.
#define ARCHI_DEFINITION_KIND_BODY(Kind)                                                                     \
    std::unique_ptr<Archi_libpart_definition> Kind::create(const API_LibPart& record,                        \
                                                           const API_LibPartDetails& details) {              \
        return make<Kind>(record, details);                                                                  \
    }                                                                                                        \
    std::unique_ptr<Archi_libpart_definition> Kind::clone() const {                                          \
        return copy_of(*this);                                                                               \
    }

ARCHI_DEFINITION_KIND_BODY(Archi_plan_sign_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_property_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_light_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_label_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_room_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_door_definition)
ARCHI_DEFINITION_KIND_BODY(Archi_window_definition)

#undef ARCHI_DEFINITION_KIND_BODY

} // namespace Archi_frame
