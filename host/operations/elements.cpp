// Host operations on the elements of the current database: reading, defaults, creating, changing,
// deleting, counting, filtering, the notification list, user data, teamwork reservation, the element
// edit and the lock tool commands.
#include "host/operations/elements.h"

#include <algorithm>
#include <cstring>

#include "platform/acapi/records/attribute_record.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/element_user_data.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/operations/library.h"
#include "host/operations/wall_openings.h"
#include "host/project/element_shapes.h"

namespace host {
namespace {

project_model& project() {
    return state().project;
}

constexpr std::size_t kind_record_size = sizeof(API_Element::kind_record);
constexpr UInt32 every_part = 0xFFFFFFFF;

GS::Guid gs(const API_Guid& guid) {
    return to_gs_guid(guid);
}
API_Guid api(const GS::Guid& guid) {
    return to_api_guid(guid);
}

// Does no range check of its own: the caller must know that the block holds more than i headers.
const API_Elem_Head& head_at(const char* base, Int32 i) {
    return *reinterpret_cast<const API_Elem_Head*>(base + std::size_t(i) * sizeof(API_Elem_Head));
}

// The headers of a handle of `count` of them; false when the handle is too small for the count.
bool headers_of(const void* handle, Int32 count, const char*& base) {
    base = nullptr;
    // A negative count is refused, while a count of zero succeeds without looking at the handle
    // and leaves base null. That is fine for callers that pass base on to resolve_all, which then
    // reads nothing.
    if (count < 0) return false;
    if (count == 0) return true;
    auto h = static_cast<GSConstHandle>(handle);
    if (h == nullptr || *h == nullptr || BMGetHandleSize(h) < GSSize(count) * GSSize(sizeof(API_Elem_Head)))
        return false;
    base = *h;
    return true;
}

// Resolves every header or none.
bool resolve_all(database_model& database, const char* base, Int32 count, std::vector<element_model*>& out) {
    out.clear();
    for (Int32 i = 0; i < count; ++i) {
        element_model* element = element_of(database, head_at(base, i));
        // Stops at the first header that names no element. Callers resolve the whole list before
        // they change anything, so one bad header leaves every element as it was. On false, out
        // may hold the elements found so far and must not be used.
        if (element == nullptr) return false;
        out.push_back(element);
    }
    return true;
}

// new := old outside the mask, values inside it, byte by byte.
void merge_masked(unsigned char* target, const unsigned char* values, const unsigned char* mask,
                  std::size_t n) {
    // With target 0x12, value 0x34 and mask 0x0F, the kept part is 0x10 and the new part 0x04,
    // which gives 0x14. The mask works on bits, so a field changes as a whole when all its mask
    // bytes are 0xFF.
    for (std::size_t i = 0; i < n; ++i)
        target[i] = UInt8((target[i] & ~mask[i]) | (values[i] & mask[i]));
}

// Applies a masked record to the element; its identity stays.
void change_masked(element_model& element, const API_Element& values, const API_Element* mask) {
    // The element is written out as a record, merged there and read back, so that the mask can be
    // laid over the same layout the caller used. Identity survives because take_record leaves the
    // type code, index and GUID alone, even where the mask covers them. Without a mask the full
    // element mask is used.
    API_Element record{};
    fill_record(element, record);
    const API_Element full = api_full_element_mask();
    merge_masked(reinterpret_cast<unsigned char*>(&record), reinterpret_cast<const unsigned char*>(&values),
                 reinterpret_cast<const unsigned char*>(mask ? mask : &full), sizeof record);
    take_record(record, element);
}

void release_memo(API_ElementMemo& memo) {
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot) {
        // The pointer slot is passed over here and in has_memo_parts, fill_memo and take_memo, so
        // that it is not freed, copied or counted as a handle.
        if (slot == api_memo_pointer_slot) continue;
        GSHandle handle = api_memo_handle(memo, slot);
        // The parameter records' arrays have value handles of their own.
        if (slot == api_memo_params_slot)
            dispose_parameter_list(handle);
        else
            BMKillHandle(&handle);
    }
    // Leaves no handle to freed memory behind; a second release of the same memo meets null
    // handles.
    std::memset(&memo, 0, sizeof memo);
}

bool has_memo_parts(const API_ElementMemo& memo) {
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot)
        if (slot != api_memo_pointer_slot && api_memo_handle(memo, slot) != nullptr) return true;
    return false;
}

bool slot_in_mask(Int32 slot, UInt32 part_mask) {
    // The mask has 32 bits, so slots from 32 up have none to test and pass whatever the mask says;
    // shifting by 32 or more would also be undefined. Slot 3 is tested with bit 0x8.
    return slot >= 32 || (part_mask & (UInt32(1) << slot)) != 0;
}

// Objects and lamps name the library part they were placed from in their type record.
bool names_library_part(UInt32 type_code) {
    return type_code == api_object_element || type_code == api_lamp_element;
}

// Meaningful for records of types that names_library_part accepts; in others the same bytes belong
// to different fields. The copy avoids reading the byte array through a pointer of another type.
Int32 library_index_in(const API_Element& record) {
    API_ObjectType part;
    std::memcpy(&part, record.kind_record, sizeof part);
    return part.library_index;
}

void set_library_index(API_Element& record, Int32 index) {
    // The one field written in place, not the kind record copied out and back.
    static_assert(offsetof(API_ObjectType, library_index) + sizeof index <= sizeof record.kind_record);
    std::memcpy(record.kind_record + offsetof(API_ObjectType, library_index), &index, sizeof index);
}

// Returns a copy, so a caller that changes defaults has to store them back, as
// host_op_element_change_defaults does. A type without stored defaults gets a blank element on the
// active story, and that one is not stored here.
element_model defaults_of(UInt32 type_code) {
    auto it = project().element_defaults.find(type_code);
    if (it != project().element_defaults.end()) return it->second;
    element_model element;
    element.type_code = type_code;
    element.story_index = project().active_story;
    return element;
}

// In a shared project, an element another member reserved.
bool held_by_another(const element_model& element) {
    // Owner 0 means that nobody reserved the element. The current user is narrowed to Int16 to
    // compare with the owner as it is stored.
    return project().teamwork && element.teamwork_owner != 0 &&
           element.teamwork_owner != Int16(project().current_user);
}

bool layer_flag(Int16 layer_index, Int16 flag) {
    // An index without a layer counts as a layer with no flags, so host_op_element_filter takes
    // such an element as neither hidden nor locked.
    const attribute_model* layer = project().find_attribute(api_layer_attribute, layer_index);
    return layer != nullptr && (layer->flags & flag) != 0;
}

// Creates one element from a record and its memo (may be null); fills the record's header back.
element_model& create_from(database_model& database, API_Element& record, const API_ElementMemo* memo) {
    element_model element;
    // The type code has to be set before take_record and take_memo, which look at it to decide
    // about library parts and wall opening lists.
    element.type_code = record.header.type_code;
    take_record(record, element);
    if (memo != nullptr) take_memo(*memo, element, every_part);
    element_model& stored = database.add(std::move(element));
    // The header is filled from the stored element, not the local one, which was moved from; that
    // is how the caller learns the GUID and index of the new element.
    fill_header(stored, record.header);
    return stored;
}

} // namespace

database_model* current_database_model() {
    return project().current();
}

// A GUID takes precedence; the type code and index count only when the GUID is null. A GUID that
// finds nothing is therefore not tried again by index.
element_model* element_of(database_model& database, const API_Elem_Head& header) {
    const GS::Guid guid = gs(header.guid);
    if (!guid.IsNull()) return database.find(guid);
    return database.find(header.type_code, header.index);
}

// Searches the table of the header's type code, so the header must carry both the GUID and the
// right type. Deleted elements stay in their table with a mark, which is why they can still be
// found here.
static const element_model* deleted_element(const database_model& database, const API_Elem_Head& header) {
    const GS::Guid guid = gs(header.guid);
    if (guid.IsNull()) return nullptr;
    auto table = database.elements.find(header.type_code);
    if (table == database.elements.end()) return nullptr;
    for (const element_model& element : table->second)
        if (element.deleted && element.guid == guid) return &element;
    return nullptr;
}

void fill_header(const element_model& element, API_Elem_Head& header) {
    // Clears the whole header first, so anything the caller wants from the old one, such as the
    // type or GUID asked for, must be read before this call.
    header = API_Elem_Head{};
    header.type_code = element.type_code;
    header.variation = element.variation;
    header.index = element.index;
    header.guid = api(element.guid);
    header.group_guid = api(element.group_guid);
    header.owner_guid = api(element.owner_guid);
    header.story_index = element.story_index;
    header.layer_index = element.layer_index;
    header.has_memo = element.has_memo() ? 1 : 0;
    header.drawing_order = element.drawing_order;
    header.teamwork_owner = element.teamwork_owner;
    header.lock_state = element.locked ? 1 : 0;
}

namespace {

// A wall's record names the wall in its polygon block, so that 'POLY' finds it, and counts the outline
// 'POLY' gives unless its own memo holds one.
void fill_wall_polygon(const element_model& wall, API_Element& record) {
    // The record is copied into a wall record, changed there and copied back, so the bytes of the
    // wall record that are not set here stay as fill_record left them.
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    part.polygon_block_wall = api(wall.guid);
    shape_polygon outline;
    if (part.geometry_kind != api_polygon_wall && wall_outline(wall, outline)) {
        part.polygon = API_PolygonSummary{};
        // One more than the vertices because the first is repeated at the end: a four-cornered
        // wall gives 5. The placeholder at index 0 that wall_polygon also sends is not in this
        // count.
        part.polygon.coordinate_count = Int32(outline.front().size() + 1);
        part.polygon.contour_count = 1;
    }
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
}

} // namespace

void fill_record(const element_model& element, API_Element& record) {
    // Everything starts at zero, so a kind record shorter than the field is padded with zeros and
    // a longer one is cut. The kind record goes in before the wall and library steps, since those
    // write over parts of it.
    std::memset(&record, 0, sizeof record);
    fill_header(element, record.header);
    if (!element.kind_record.empty())
        std::memcpy(record.kind_record, element.kind_record.data(),
                    std::min(element.kind_record.size(), kind_record_size));
    if (element.type_code == api_wall_element) fill_wall_polygon(element, record);
    if (element.type_code == api_wall_element) fill_wall_opening_flags(element, record);
    // The element keeps the part's own id, and the index is looked up from it at each fill,
    // replacing whatever index the stored kind record holds. An element without an id keeps the
    // stored index.
    if (names_library_part(element.type_code) && !element.library_part_id.empty())
        set_library_index(record, library_index_of(element.library_part_id));
}

// Takes what a caller may set and leaves out the type code, index, GUID, lock state and teamwork
// owner. Changing a record's lock or owner field therefore has no effect on the element.
void take_record(const API_Element& record, element_model& element) {
    element.variation = record.header.variation;
    element.group_guid = gs(record.header.group_guid);
    element.owner_guid = gs(record.header.owner_guid);
    element.story_index = record.header.story_index;
    element.layer_index = record.header.layer_index;
    element.drawing_order = record.header.drawing_order;
    element.kind_record.assign(record.kind_record, record.kind_record + kind_record_size);
    // The element's own type code is tested, not the record's, so it must be set before this call.
    if (!names_library_part(element.type_code)) return;
    const library_part_model* part = library_part_at(library_index_in(record));
    // An index that leads to no library part clears the id. change_masked depends on fill_record
    // having written the current index: where the mask leaves it out, the same index comes back
    // and is turned into the id again.
    element.library_part_id = part != nullptr ? part->own_id : std::string();
}

bool fill_memo(const element_model& element, API_ElementMemo& memo, UInt32 part_mask) {
    // Handles already in the memo are overwritten without being freed, so the caller must not pass
    // one that still owns any. On success the new handles belong to the caller, who gives them
    // back through host_op_dispose_element_memo. On failure those made so far are released and the
    // memo is zero.
    std::memset(&memo, 0, sizeof memo);
    for (const auto& [slot, bytes] : element.memo) {
        // Skips slots outside the memo, the pointer slot, parts not asked for, and a wall's
        // opening lists, which are made further down by fill_wall_opening_lists.
        if (slot < 0 || slot >= api_memo_slot_count || slot == api_memo_pointer_slot ||
            !slot_in_mask(slot, part_mask) || is_wall_opening_list(element, slot))
            continue;
        // Parameters kept as a model take the place of raw bytes in this slot. Copying both would
        // lose the first handle when the list is set below.
        if (slot == api_memo_params_slot && element.parameters) continue;
        GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
        if (handle == nullptr) {
            release_memo(memo);
            return false;
        }
        if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
        // Pointers kept as bytes lead nowhere now; nobody may free or follow them.
        if (slot == api_memo_params_slot) forget_value_handles(handle);
        api_set_memo_handle(memo, slot, handle);
    }
    // A section or elevation line's points are also the host's own section coordinates, which live as
    // long as the coordinate handle and always hold as many points as the record counts.
    const bool cut_line =
        element.type_code == api_cut_plane_element || element.type_code == api_elevation_element;
    if (cut_line && memo.coords != nullptr) {
        // A record that counts 3 points needs 48 bytes, whatever the stored coordinates hold. The
        // handle is grown with cleared memory, so points that were never stored read as zero.
        const auto count = get_field<UInt16>(element, offsetof(API_CutPlaneType, point_count));
        const GSSize needed = GSSize(count) * GSSize(sizeof(API_Coord2D));
        if (BMGetHandleSize(memo.coords) < needed) {
            GSHandle grown = BMReallocHandle(memo.coords, needed, ALLOCATE_CLEAR, 0);
            if (grown == nullptr) {
                // The memo still has the old handle here, as the grown one is assigned after this
                // check, so release_memo can free it.
                release_memo(memo);
                return false;
            }
            memo.coords = grown;
        }
        // Set after any growth, because growing may move the block. It points into the coordinates
        // and owns nothing, so it must not be used once that handle is freed or resized.
        memo.section_coords = reinterpret_cast<const double*>(*memo.coords);
    }
    if (element.parameters && slot_in_mask(api_memo_params_slot, part_mask)) {
        GSHandle list = make_parameter_list(*element.parameters);
        if (list == nullptr) {
            release_memo(memo);
            return false;
        }
        memo.params = list;
    }
    // A wall's door and window lists.
    if (!fill_wall_opening_lists(element, memo, part_mask)) {
        release_memo(memo);
        return false;
    }
    return true;
}

// Copies out of the memo, so its handles stay the caller's. A slot that the mask includes but the
// memo leaves null removes that part from the element; a caller who passes every_part must
// therefore supply each part it wants to keep. Wall opening lists are passed over and stay as they
// are.
void take_memo(const API_ElementMemo& memo, element_model& element, UInt32 part_mask) {
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot) {
        if (slot == api_memo_pointer_slot || !slot_in_mask(slot, part_mask) ||
            is_wall_opening_list(element, slot))
            continue;
        GSConstHandle handle = api_memo_handle(memo, slot);
        // A list of whole parameter records is kept as parameters, array values and all, read over the
        // ones the element held.
        if (slot == api_memo_params_slot && handle != nullptr && holds_parameter_records(handle)) {
            // Values are read over existing parameters, so an empty set is made first if the
            // element has none. The raw bytes of the slot are then dropped, leaving one form of
            // the list in the element.
            if (!element.parameters) element.parameters.emplace();
            read_parameter_list_into(handle, *element.parameters);
            element.memo.erase(slot);
            continue;
        }
        // Reached when the slot is null or holds something other than whole parameter records. The
        // old model has to go, or fill_memo would prefer it to the new bytes.
        if (slot == api_memo_params_slot) element.parameters.reset();
        if (handle == nullptr) {
            element.memo.erase(slot);
            continue;
        }
        const GSSize size = BMGetHandleSize(handle);
        element.memo[slot].assign(*handle, *handle + size);
    }
}

GSErrCode lock_elements(const void* headers_handle, Int32 count, bool lock) {
    database_model* database = current_database_model();
    const char* base = nullptr;
    std::vector<element_model*> elements;
    if (database == nullptr || !headers_of(headers_handle, count, base)) return APIERR_GENERAL;
    // All headers are resolved before the first lock changes, so an unknown element leaves the
    // whole list untouched.
    if (!resolve_all(*database, base, count, elements)) return APIERR_BADID;
    for (element_model* element : elements)
        element->locked = lock;
    return NoError;
}

} // namespace host

using namespace host;

GSErrCode host_op_element_get(API_AddonToken, void* element2768) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    database_model* database = current_database_model();
    // Looked up before fill_record, which clears the record along with the header that names the
    // element.
    element_model* element = database ? element_of(*database, record.header) : nullptr;
    if (element == nullptr && database != nullptr) {
        // A deleted element is still read by its GUID, with the answer saying that it is gone.
        if (const element_model* gone = deleted_element(*database, record.header)) {
            // The record is filled although the return value is not NoError, so a caller may read
            // it after APIERR_DELETED, but not rely on it after APIERR_BADID.
            fill_record(*gone, record);
            return APIERR_DELETED;
        }
    }
    if (element == nullptr) return APIERR_BADID;
    fill_record(*element, record);
    return NoError;
}

GSErrCode host_op_element_get_memo(API_AddonToken, const void* guid, void* memo344, UInt32 part_mask) {
    if (guid == nullptr || memo344 == nullptr) return APIERR_GENERAL;
    auto& memo = *static_cast<API_ElementMemo*>(memo344);
    // Cleared before the lookup, so that a caller who disposes of the memo after APIERR_BADID
    // finds no stray handles in it.
    std::memset(&memo, 0, sizeof memo);
    database_model* database = current_database_model();
    element_model* element = database ? database->find(gs(*static_cast<const API_Guid*>(guid))) : nullptr;
    if (element == nullptr) return APIERR_BADID;
    return fill_memo(*element, memo, part_mask) ? NoError : ErrMemoryFull;
}

GSErrCode host_op_element_get_defaults(API_AddonToken, void* element2768, void* memo344) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    // Kept in a local because fill_record clears the record, header included.
    const UInt32 type = record.header.type_code;
    if (!is_element_type(type)) return APIERR_GENERAL;
    element_model defaults = defaults_of(type);
    defaults.type_code = type;
    // The defaults of the variation asked for.
    defaults.variation = record.header.variation;
    // Defaults stand for no placed element, so the record goes out with index 0 and a null GUID.
    // These changes touch the copy, not the stored defaults.
    defaults.index = 0;
    defaults.guid = GS::Guid();
    fill_record(defaults, record);
    // The memo is optional. If it cannot be allocated, the record has already been filled and the
    // memo is left empty.
    if (memo344 != nullptr && !fill_memo(defaults, *static_cast<API_ElementMemo*>(memo344), every_part))
        return ErrMemoryFull;
    return NoError;
}

GSErrCode host_op_element_change_defaults(API_AddonToken, void* element2768, void* memo344,
                                          const void* mask2768) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    const auto& record = *static_cast<const API_Element*>(element2768);
    const UInt32 type = record.header.type_code;
    if (!is_element_type(type)) return APIERR_GENERAL;
    // Works on a copy that replaces the stored defaults at the end; until then
    // project().element_defaults is unchanged.
    element_model defaults = defaults_of(type);
    change_masked(defaults, record, static_cast<const API_Element*>(mask2768));
    // The part an object tool places is named by the record, whatever the mask says.
    if (names_library_part(type))
        if (const library_part_model* part = library_part_at(library_index_in(record)))
            defaults.library_part_id = part->own_id;
    // A memo given here replaces all parts: slots it leaves null are removed from the defaults.
    // Passing no memo keeps the old ones.
    if (memo344 != nullptr) take_memo(*static_cast<const API_ElementMemo*>(memo344), defaults, every_part);
    project().element_defaults[type] = std::move(defaults);
    return NoError;
}

GSErrCode host_op_element_create(API_AddonToken, void* element2768, void* memo344) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    database_model* database = current_database_model();
    if (database == nullptr || !is_element_type(record.header.type_code)) return APIERR_GENERAL;
    // On return the record's header describes the new element, with the GUID and index the
    // database gave it. The memo is copied and remains the caller's to free.
    create_from(*database, record, static_cast<const API_ElementMemo*>(memo344));
    return NoError;
}

GSErrCode host_op_element_create_with_subelements(API_AddonToken, void* element2768, void* memo344,
                                                  void* subelements, Int32 count) {
    if (element2768 == nullptr || count < 0 || (count > 0 && subelements == nullptr)) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    auto* subs = static_cast<API_SubElement*>(subelements);
    database_model* database = current_database_model();
    if (database == nullptr || !is_element_type(record.header.type_code)) return APIERR_GENERAL;
    // Every subelement's type is checked before anything is created, so a bad one does not leave
    // an owner with half its parts in the database.
    for (Int32 i = 0; i < count; ++i)
        if (!is_element_type(subs[i].element.header.type_code)) return APIERR_GENERAL;
    // The GUID is copied rather than the reference kept, as the loop goes on adding elements to
    // the same database.
    const GS::Guid owner = create_from(*database, record, static_cast<const API_ElementMemo*>(memo344)).guid;
    for (Int32 i = 0; i < count; ++i) {
        // Has to be set before create_from, which takes the owner from the record; whatever owner
        // the caller wrote is replaced. Each header is then filled back in the caller's array.
        subs[i].element.header.owner_guid = api(owner);
        create_from(*database, subs[i].element, has_memo_parts(subs[i].memo) ? &subs[i].memo : nullptr);
    }
    return NoError;
}

GSErrCode host_op_element_change(API_AddonToken, void* element2768, const void* mask2768, void* memo344,
                                 UInt32 memo_mask, bool) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    database_model* database = current_database_model();
    element_model* element = database ? element_of(*database, record.header) : nullptr;
    if (element == nullptr) return APIERR_BADID;
    change_masked(*element, record, static_cast<const API_Element*>(mask2768));
    // Here the caller's mask limits the memo: parts outside it stay, and a masked part whose
    // handle is null is removed.
    if (memo344 != nullptr) take_memo(*static_cast<const API_ElementMemo*>(memo344), *element, memo_mask);
    // The header alone is refreshed. The rest of the record stays as the caller passed it and may
    // differ from the element wherever the mask kept old values.
    fill_header(*element, record.header);
    return NoError;
}

GSErrCode host_op_element_change_list(API_AddonToken, const void* headers, Int32 count,
                                      const void* values2768, const void* memo344, const void* mask2768) {
    if (headers == nullptr || values2768 == nullptr || count < 0) return APIERR_GENERAL;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    std::vector<element_model*> elements;
    // Unlike the lists for locking and deleting, headers is a plain array here, not a handle. Its
    // size cannot be checked, so count must be right.
    if (!resolve_all(*database, static_cast<const char*>(headers), count, elements)) return APIERR_BADID;
    for (element_model* element : elements) {
        // The same values and mask go to every listed element. A memo does too, in full, so each
        // slot it leaves null is removed from all of them.
        change_masked(*element, *static_cast<const API_Element*>(values2768),
                      static_cast<const API_Element*>(mask2768));
        if (memo344 != nullptr)
            take_memo(*static_cast<const API_ElementMemo*>(memo344), *element, every_part);
    }
    return NoError;
}

GSErrCode host_op_element_delete(API_AddonToken, char** headers, Int32 count) {
    database_model* database = current_database_model();
    const char* base = nullptr;
    if (database == nullptr || !headers_of(headers, count, base)) return APIERR_GENERAL;
    std::vector<element_model*> elements;
    if (!resolve_all(*database, base, count, elements)) return APIERR_BADID;
    // Reservations are checked for the whole list first, so that one element held by another
    // member stops the deletion before anything is marked.
    for (const element_model* element : elements)
        if (held_by_another(*element)) return APIERR_NOTMINE;
    for (element_model* element : elements) {
        auto& selection = database->selection;
        selection.erase(std::remove(selection.begin(), selection.end(), element->guid), selection.end());
        // The element is marked, not removed from its table, so host_op_element_get can still
        // answer for its GUID. It leaves the selection and the watch list at the same time.
        element->deleted = true;
        element->watched = false;
        // A wall's doors and windows go with it.
        delete_wall_openings(*database, *element);
    }
    return NoError;
}

GSErrCode host_op_element_get_count(API_AddonToken, UInt32 type_code, Int32* count) {
    if (count == nullptr) return APIERR_GENERAL;
    *count = 0;
    database_model* database = current_database_model();
    // The count was set to zero above, so a caller who ignores the error reads 0 and not an old
    // value.
    if (database == nullptr || !is_element_type(type_code)) return APIERR_GENERAL;
    *count = database->count(type_code);
    return NoError;
}

GSErrCode host_op_element_get_guid_list(API_AddonToken, UInt32 type_code, void* guids) {
    if (guids == nullptr) return APIERR_GENERAL;
    database_model* database = current_database_model();
    if (database == nullptr || !is_element_type(type_code)) return APIERR_GENERAL;
    // GUIDs are appended to what the list already holds; it is not cleared here. A type that has
    // no table yet adds nothing and still counts as success.
    auto& list = *static_cast<guid_paged_array*>(guids);
    auto it = database->elements.find(type_code);
    if (it == database->elements.end()) return NoError;
    for (const element_model& element : it->second)
        if (!element.deleted) list.Push(api(element.guid));
    return NoError;
}

GSErrCode host_op_element_filter(API_AddonToken, const void* guid, UInt32 filter_bits, UInt32 variation,
                                 bool* passes) {
    if (guid == nullptr || passes == nullptr) return APIERR_GENERAL;
    *passes = false;
    database_model* database = current_database_model();
    const element_model* element =
        database ? database->find(gs(*static_cast<const API_Guid*>(guid))) : nullptr;
    if (element == nullptr) return APIERR_BADID;
    // Variation 0 accepts any variation. Each filter bit that is set can turn the answer to false
    // but never back to true, so an element passes when it meets all the conditions asked for;
    // with no bits and variation 0 it passes.
    bool ok = variation == 0 || element->variation == variation;
    if (filter_bits & api_filter_visible_layer)
        ok = ok && !layer_flag(element->layer_index, api_layer_hidden);
    if (filter_bits & api_filter_editable)
        ok = ok && !element->locked && !layer_flag(element->layer_index, api_layer_locked);
    // In a database of another type the story bit is ignored, and the element is not refused for
    // its story.
    if ((filter_bits & api_filter_current_story) && database->type_code == 1)
        ok = ok && element->story_index == project().active_story;
    *passes = ok;
    return NoError;
}

GSErrCode host_op_dispose_element_memo(API_AddonToken, void* memo344) {
    if (memo344 == nullptr) return APIERR_GENERAL;
    // Frees what the memo holds and zeroes it; the structure itself remains the caller's.
    release_memo(*static_cast<API_ElementMemo*>(memo344));
    return NoError;
}

namespace {

// A null header, a missing database and an unknown element all give null. The watch calls and the
// clearing of user data rely on this and answer all three with APIERR_BADID.
element_model* element_of_header(const void* header) {
    if (header == nullptr) return nullptr;
    database_model* database = current_database_model();
    return database ? element_of(*database, *static_cast<const API_Elem_Head*>(header)) : nullptr;
}

} // namespace

GSErrCode host_op_element_user_data_get(API_AddonToken, const void* header, void* user_data24, UInt32) {
    if (header == nullptr || user_data24 == nullptr) return APIERR_GENERAL;
    element_model* element = element_of_header(header);
    if (element == nullptr) return APIERR_BADID;
    auto& record = *static_cast<element_user_data*>(user_data24);
    // The version is an input: the caller sets it in the record before the call, and data stored
    // under another version is reported as absent.
    if (!element->user_data || element->user_data->version != record.version) return APIERR_NOUSERDATA;
    const user_data_model& data = *element->user_data;
    // The caller receives a copy in a handle of its own. It is allocated before any field is
    // written, so the record is unchanged when memory runs out.
    GSHandle handle = BMAllocateHandle(GSSize(data.bytes.size()), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    if (!data.bytes.empty()) std::memcpy(*handle, data.bytes.data(), data.bytes.size());
    record.platform_sign = data.platform_sign;
    record.flags = data.flags;
    record.second_word = data.second_word;
    record.data_handle = handle;
    return NoError;
}

GSErrCode host_op_element_user_data_set(API_AddonToken, const void* header, const void* user_data24) {
    if (header == nullptr || user_data24 == nullptr) return APIERR_GENERAL;
    element_model* element = element_of_header(header);
    if (element == nullptr) return APIERR_BADID;
    const auto& record = *static_cast<const element_user_data*>(user_data24);
    // Written over the element's own block, as a project in memory keeps it.
    user_data_model& data = element->user_data ? *element->user_data : element->user_data.emplace();
    data.version = record.version;
    data.platform_sign = record.platform_sign;
    data.flags = record.flags;
    data.second_word = record.second_word;
    // Without a handle the bytes are emptied but the block stays, so a later get with the same
    // version succeeds with no data. Removing the block altogether is the work of
    // host_op_element_user_data_clear.
    if (record.data_handle != nullptr && *record.data_handle != nullptr) {
        // As bytes of the vector's own type, so that the copy is one block move.
        const auto* bytes = reinterpret_cast<const unsigned char*>(*record.data_handle);
        data.bytes.assign(bytes, bytes + BMGetHandleSize(record.data_handle));
    } else {
        data.bytes.clear();
    }
    return NoError;
}

GSErrCode host_op_element_user_data_clear(API_AddonToken, const void* header) {
    element_model* element = element_of_header(header);
    if (element == nullptr) return APIERR_BADID;
    element->user_data.reset();
    return NoError;
}

GSErrCode host_op_element_watch(API_AddonToken, const void* header) {
    element_model* element = element_of_header(header);
    if (element == nullptr) return APIERR_BADID;
    // Watching is a mark on the element itself, so setting it twice changes nothing and
    // host_op_element_get_watched lists the element once.
    element->watched = true;
    return NoError;
}

GSErrCode host_op_element_unwatch(API_AddonToken, const void* header) {
    element_model* element = element_of_header(header);
    if (element == nullptr) return APIERR_BADID;
    element->watched = false;
    return NoError;
}

GSErrCode host_op_element_get_watched(API_AddonToken, char*** headers, Int32* count) {
    if (headers == nullptr || count == nullptr) return APIERR_GENERAL;
    *headers = nullptr;
    *count = 0;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    // Collected in a vector first, as the size of the handle is known only after all tables have
    // been walked.
    std::vector<API_Elem_Head> watched;
    for (const auto& [type, table] : database->elements)
        for (const element_model& element : table)
            if (element.watched && !element.deleted) {
                API_Elem_Head head;
                fill_header(element, head);
                watched.push_back(head);
            }
    // Allocated even when nothing is watched, in that case with size 0. The handle belongs to the
    // caller; if it cannot be made, the outputs keep the null and zero set above.
    GSHandle handle = BMAllocateHandle(GSSize(watched.size() * sizeof(API_Elem_Head)), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    if (!watched.empty()) std::memcpy(*handle, watched.data(), watched.size() * sizeof(API_Elem_Head));
    *headers = handle;
    *count = Int32(watched.size());
    return NoError;
}

GSErrCode host_op_teamwork_reserve_elements(API_AddonToken, const void* guids, void* conflicts) {
    if (guids == nullptr) return APIERR_GENERAL;
    // Reserving requires the member to be online, while releasing below asks just for a shared
    // project.
    if (!project().teamwork || !project().teamwork_online) return APIERR_GENERAL;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    const Int16 user = Int16(project().current_user);
    auto* table = static_cast<guid_member_table*>(conflicts);
    for (const API_Guid& guid : *static_cast<const guid_paged_array*>(guids)) {
        element_model* element = database->find(gs(guid));
        // GUIDs that find no element are passed over without an error or an entry in the conflict
        // table.
        if (element == nullptr) continue;
        if (element->teamwork_owner != 0 && element->teamwork_owner != user) {
            // Elements held by others go into the table with their owner, and the rest are still
            // reserved. The result is NoError either way, so a caller must pass a table to learn
            // which were refused.
            if (table != nullptr) table->Put(guid, element->teamwork_owner);
            continue;
        }
        element->teamwork_owner = user;
    }
    return NoError;
}

GSErrCode host_op_teamwork_release_elements(API_AddonToken, const void* guids) {
    if (guids == nullptr) return APIERR_GENERAL;
    if (!project().teamwork) return APIERR_GENERAL;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    const Int16 user = Int16(project().current_user);
    for (const API_Guid& guid : *static_cast<const guid_paged_array*>(guids)) {
        element_model* element = database->find(gs(guid));
        // Frees just the current user's own reservations; elements held by others or by nobody
        // stay as they are.
        if (element != nullptr && element->teamwork_owner == user) element->teamwork_owner = 0;
    }
    return NoError;
}

GSErrCode host_op_element_edit(API_AddonToken, char** neigs, Int32 count, const void* edit_pars160) {
    // At least one record is required, and the handle must be large enough for the count before
    // any of them is read.
    if (neigs == nullptr || *neigs == nullptr || edit_pars160 == nullptr || count < 1 ||
        BMGetHandleSize(neigs) < GSSize(count) * GSSize(sizeof(API_Neig)))
        return APIERR_GENERAL;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    element_edit_request request;
    // Takes as many leading bytes of the edit parameters as the command field holds; the caller's
    // block must be at least that long.
    std::memcpy(request.command.data(), edit_pars160, request.command.size());
    const auto* records = reinterpret_cast<const API_Neig*>(*neigs);
    for (Int32 i = 0; i < count; ++i) {
        const element_model* element = database->find(gs(records[i].guid));
        if (element == nullptr) return APIERR_BADID;
        request.elements.push_back(element->guid);
    }
    // The edit is queued with the project and not carried out here, so NoError means that it was
    // recorded. Since this comes after the loop, one unknown element leaves the queue unchanged.
    project().element_edits.push_back(std::move(request));
    return NoError;
}

GSErrCode host_op_write_report(API_AddonToken, const char* text, bool) {
    if (text == nullptr) return APIERR_GENERAL;
    // Each call adds one entry, an empty text included; the bool argument has no influence.
    project().report_lines.emplace_back(text);
    return NoError;
}
