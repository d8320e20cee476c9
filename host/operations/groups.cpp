// Element groups and the element listing of the current database.
#include <algorithm>
#include <cstring>

#include "platform/acapi/records/element_listing.h"
#include "platform/acapi/records/element_user_data.h"
#include "platform/gsroot/gs_memory.h"

#include "host/operations/elements.h"
#include "host/operations/function_table.h"

using namespace host;

namespace {

// The result points into the database's own vector, so it goes stale as soon as a group is added
// or erased.
group_model* find_group(database_model& database, const GS::Guid& guid) {
    const auto at = std::find_if(database.groups.begin(), database.groups.end(),
                                 [&](const group_model& group) { return group.guid == guid; });
    return at != database.groups.end() ? &*at : nullptr;
}

// Having no current database and finding no such element both come back as null, which the callers
// turn into APIERR_BADID.
const element_model* listed_element(UInt32 type_code, Int32 index) {
    database_model* database = current_database_model();
    return database != nullptr ? database->find(type_code, index) : nullptr;
}

// The entry of the element whose code and number the record names.
const component_model* listed_entry(const element_model& element, const API_ListingRecord& record) {
    for (const component_model& entry : element.components)
        if (entry.code == record.code && entry.number == record.number) return &entry;
    return nullptr;
}

// Each text is zeroed and then filled with at most one byte less than its field, so it stays
// zero-terminated; a longer text loses its tail. The record's code and number are left as the
// caller set them.
void fill_texts(const component_model& entry, API_ListingRecord& record) {
    for (std::size_t t = 0; t < entry.texts.size(); ++t) {
        std::memset(record.texts[t], 0, sizeof record.texts[t]);
        std::memcpy(record.texts[t], entry.texts[t].data(),
                    std::min(entry.texts[t].size(), sizeof record.texts[t] - 1));
    }
}

// The listed component that the record names, among all elements of the database: components are
// read without their element.
const component_model* any_entry(const API_ListingRecord& record, Int32 kind) {
    database_model* database = current_database_model();
    if (database == nullptr) return nullptr;
    // Elements are walked type by type, and the first live one whose entry fits decides the
    // result. Deleted elements stay in the tables, hence the test before their entries are read.
    for (const auto& [type, table] : database->elements)
        for (const element_model& element : table) {
            if (element.deleted) continue;
            const component_model* entry = listed_entry(element, record);
            if (entry != nullptr && entry->kind == kind) return entry;
        }
    return nullptr;
}

} // namespace

// The new group is built aside and each member is looked up before the database is touched, so an
// unknown GUID answers APIERR_BADID with no element or group changed. An empty member list is
// refused.
GSErrCode host_op_group_create(API_AddonToken, const void* members, const void* user_data24,
                               void* group_guid) {
    database_model* database = current_database_model();
    if (database == nullptr || members == nullptr || group_guid == nullptr) return APIERR_GENERAL;
    const auto& guids = *static_cast<const GS::Array<API_Guid>*>(members);
    if (guids.IsEmpty()) return APIERR_GENERAL;
    group_model group;
    for (const API_Guid& guid : guids) {
        if (database->find(to_gs_guid(guid)) == nullptr) return APIERR_BADID;
        group.members.push_back(to_gs_guid(guid));
    }
    // User data is optional. Its bytes are copied out of the caller's handle, so the group does
    // not depend on that handle later; a null or emptied handle leaves the bytes empty.
    if (user_data24 != nullptr) {
        const auto& record = *static_cast<const element_user_data*>(user_data24);
        user_data_model data;
        data.version = record.version;
        data.platform_sign = record.platform_sign;
        data.flags = record.flags;
        data.second_word = record.second_word;
        if (record.data_handle != nullptr && *record.data_handle != nullptr)
            data.bytes.assign(*record.data_handle, *record.data_handle + BMGetHandleSize(record.data_handle));
        group.user_data = std::move(data);
    }
    // A group GUID must differ from those in use in the database and from those of the other
    // groups, so it is drawn again until both tests pass.
    do
        group.guid.Generate();
    while (database->guid_in_use(group.guid) || find_group(*database, group.guid) != nullptr);
    // The lookup result is used without a null test because the first loop has already found each
    // member. A member that belonged to another group now points to this one, though the older
    // group's list still names it; dissolving allows for that.
    for (const GS::Guid& member : group.members)
        database->find(member)->group_guid = group.guid;
    *static_cast<API_Guid*>(group_guid) = to_api_guid(group.guid);
    // This comes last because it moves the group away; its GUID has to reach the members and the
    // caller before then.
    database->groups.push_back(std::move(group));
    return NoError;
}

GSErrCode host_op_group_dissolve(API_AddonToken, const void* group_guid) {
    database_model* database = current_database_model();
    if (database == nullptr || group_guid == nullptr) return APIERR_GENERAL;
    const GS::Guid guid = to_gs_guid(*static_cast<const API_Guid*>(group_guid));
    group_model* group = find_group(*database, guid);
    if (group == nullptr) return APIERR_BADID;
    // The member list can be out of date: an element may be gone, or may have been taken into a
    // later group. Only elements that still point to this group are released, so dissolving an old
    // group does not pull members out of a newer one.
    for (const GS::Guid& member : group->members)
        if (element_model* element = database->find(member);
            element != nullptr && element->group_guid == guid)
            element->group_guid = GS::Guid();
    // The pointer is turned back into a position for erase: a group at data() + 2 is erased at
    // begin() + 2.
    database->groups.erase(database->groups.begin() + (group - database->groups.data()));
    return NoError;
}

GSErrCode host_op_group_get_members(API_AddonToken, const void* group_guid, void* members,
                                    void* user_data24) {
    database_model* database = current_database_model();
    if (database == nullptr || group_guid == nullptr || members == nullptr || user_data24 == nullptr)
        return APIERR_GENERAL;
    const group_model* group = find_group(*database, to_gs_guid(*static_cast<const API_Guid*>(group_guid)));
    if (group == nullptr) return APIERR_BADID;
    auto& record = *static_cast<element_user_data*>(user_data24);
    // Zeroing the record first means a group without user data, or with empty bytes, answers with
    // a null data handle.
    std::memset(&record, 0, sizeof record);
    if (group->user_data) {
        const user_data_model& data = *group->user_data;
        record.version = data.version;
        record.platform_sign = data.platform_sign;
        record.flags = data.flags;
        record.second_word = data.second_word;
        if (!data.bytes.empty()) {
            // The caller receives this handle in the record, and nothing here frees it. The
            // allocation comes before the member array is cleared, so ErrMemoryFull leaves that
            // array as it was.
            record.data_handle = BMAllocateHandle(GSSize(data.bytes.size()), 0, 0);
            if (record.data_handle == nullptr) return ErrMemoryFull;
            std::memcpy(*record.data_handle, data.bytes.data(), data.bytes.size());
        }
    }
    auto& out = *static_cast<GS::Array<API_Guid>*>(members);
    out.Clear();
    for (const GS::Guid& member : group->members)
        out.Push(to_api_guid(member));
    return NoError;
}

GSErrCode host_op_group_list(API_AddonToken, const void* parent_guid, void* groups) {
    database_model* database = current_database_model();
    if (database == nullptr || parent_guid == nullptr || groups == nullptr) return APIERR_GENERAL;
    const GS::Guid parent = to_gs_guid(*static_cast<const API_Guid*>(parent_guid));
    auto& out = *static_cast<GS::Array<API_Guid>*>(groups);
    // Only direct children of the given parent are listed, not their descendants. Creating a group
    // does not set a parent, so such groups are listed under the default parent value.
    for (const group_model& group : database->groups)
        if (group.parent == parent) out.Push(to_api_guid(group.guid));
    return NoError;
}

GSErrCode host_op_listing_get_entries(API_AddonToken, UInt32 type_code, Int32 index, char*** entries56,
                                      Int32* count) {
    // Both outputs are reset before the lookup, so a failure after this test leaves a null handle
    // and a count of 0.
    if (entries56 == nullptr || count == nullptr) return APIERR_GENERAL;
    *entries56 = nullptr;
    *count = 0;
    const element_model* element = listed_element(type_code, index);
    if (element == nullptr) return APIERR_BADID;
    GSHandle handle = BMAllocateHandle(GSSize(element->components.size() * sizeof(API_ListingEntry)), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    for (std::size_t i = 0; i < element->components.size(); ++i) {
        const component_model& entry = element->components[i];
        // Each record is zero-initialised, filled and copied whole into the uncleared handle at
        // its own offset; entry 2 starts at twice the record size.
        API_ListingEntry out{};
        out.key = entry.key;
        out.code = entry.code;
        out.number = entry.number;
        out.kind = entry.kind;
        out.value = entry.value;
        std::memcpy(*handle + i * sizeof out, &out, sizeof out);
    }
    *entries56 = handle;
    *count = Int32(element->components.size());
    return NoError;
}

// The record is both question and answer: its code and number select an entry of kind 0 in any
// live element, and only its texts are written.
GSErrCode host_op_listing_get_component(API_AddonToken, void* record312) {
    if (record312 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_ListingRecord*>(record312);
    const component_model* entry = any_entry(record, 0);
    if (entry == nullptr) return APIERR_BADID;
    fill_texts(*entry, record);
    return NoError;
}

// Unlike the component call, this one stays within the named element and selects by key among
// entries of kind 2; the record's code and number are not consulted.
GSErrCode host_op_listing_get_descriptor(API_AddonToken, Int32 key, UInt32 type_code, Int32 index,
                                         void* record312) {
    if (record312 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_ListingRecord*>(record312);
    const element_model* element = listed_element(type_code, index);
    if (element == nullptr) return APIERR_BADID;
    for (const component_model& entry : element->components)
        if (entry.kind == 2 && entry.key == key) {
            fill_texts(entry, record);
            return NoError;
        }
    return APIERR_BADID;
}
