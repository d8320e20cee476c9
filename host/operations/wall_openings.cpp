/*
 * Derives a wall's door and window lists and flags by searching the stored openings for those that
 * carry the wall's GUID as owner. Nothing is cached, so each answer reflects the openings at that
 * moment. The lists and flags share one search, which finds the database by the wall's address and
 * skips deleted openings. Deletion works on the database it is given and marks openings instead of
 * removing them.
 */
#include "host/operations/wall_openings.h"

#include <cstring>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/opening_zone_kinds.h"
#include "platform/acapi/records/wall_openings.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/project/element_shapes.h"

namespace host {
namespace {

// The live openings of a type whose owner is the wall, in the database that holds the wall.
std::vector<API_Guid> openings_of(const element_model& wall, UInt32 type_code) {
    std::vector<API_Guid> guids;
    for (const database_model& database : state().project.databases) {
        // Compared by address, so the wall must be the stored element; for a copy or a deleted
        // wall the result is empty.
        if (database.find(wall.guid) != &wall) continue;
        auto table = database.elements.find(type_code);
        if (table == database.elements.end()) break;
        const API_Guid owner = to_api_guid(wall.guid);
        for (const element_model& opening : table->second)
            if (!opening.deleted &&
                get_field<API_Guid>(opening, offsetof(API_OpeningType, wall_guid)) == owner)
                guids.push_back(to_api_guid(opening.guid));
        break;
    }
    return guids;
}

// An empty list still puts a handle of size 0 in the slot. The copy is skipped then, since the
// data pointer of an empty vector may be null.
bool put_list(API_ElementMemo& memo, Int32 slot, const std::vector<API_Guid>& guids) {
    GSHandle handle = BMAllocateHandle(GSSize(guids.size() * sizeof(API_Guid)), 0, 0);
    if (handle == nullptr) return false;
    if (!guids.empty()) std::memcpy(*handle, guids.data(), guids.size() * sizeof(API_Guid));
    api_set_memo_handle(memo, slot, handle);
    return true;
}

} // namespace

bool is_wall_opening_list(const element_model& element, Int32 slot) {
    return element.type_code == api_wall_element &&
           (slot == api_memo_door_list_slot || slot == api_memo_window_list_slot);
}

// An element that is no wall has nothing to fill and counts as success. If the window list fails
// after the door list was made, the door handle stays in the memo for the caller.
bool fill_wall_opening_lists(const element_model& wall, API_ElementMemo& memo, UInt32 part_mask) {
    if (wall.type_code != api_wall_element) return true;
    if ((part_mask & api_memo_door_list_part) != 0 &&
        !put_list(memo, api_memo_door_list_slot, openings_of(wall, api_door_element)))
        return false;
    if ((part_mask & api_memo_window_list_part) != 0 &&
        !put_list(memo, api_memo_window_list_slot, openings_of(wall, api_window_element)))
        return false;
    return true;
}

// Expects a wall's record, as the type is not checked here. Only the wall's part is copied out and
// back, so any bytes of the record beyond it stay as they were.
void fill_wall_opening_flags(const element_model& wall, API_Element& record) {
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    if (!openings_of(wall, api_window_element).empty()) part.window_flag = 1;
    if (!openings_of(wall, api_door_element).empty()) part.door_flag = 1;
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
}

void delete_wall_openings(database_model& database, const element_model& wall) {
    if (wall.type_code != api_wall_element) return;
    const API_Guid owner = to_api_guid(wall.guid);
    for (UInt32 type_code : {UInt32(api_door_element), UInt32(api_window_element)}) {
        auto table = database.elements.find(type_code);
        if (table == database.elements.end()) continue;
        // Openings are only marked, because erasing them would shift the later ones and break
        // their indices and the places kept in the GUID index.
        for (element_model& opening : table->second)
            if (get_field<API_Guid>(opening, offsetof(API_OpeningType, wall_guid)) == owner) {
                // The GUID leaves the selection too, so a deleted opening does not linger there.
                std::erase(database.selection, opening.guid);
                opening.deleted = true;
                opening.watched = false;
            }
    }
}

} // namespace host
