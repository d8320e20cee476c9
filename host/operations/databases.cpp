// The requests on drawing databases, windows and stories.
#include "host/operations/databases.h"

#include <algorithm>
#include <cstring>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/database_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"

namespace host {
namespace {

project_model& project() {
    return state().project;
}

// Overwrites the whole record, including the fields a caller used as the key.
void fill_info(const database_model& database, API_DatabaseInfo& info) {
    info = API_DatabaseInfo{};
    info.type_code = database.type_code;
    info.id_head = database.id_head;
    info.window_index = database.window_index;
    info.database_id = database.id;
    info.master_id.window_index = database.master_window_index;
    info.master_id.number = database.master_id;
    // Keeps one element free for the terminator. std::size counts elements, not bytes, which suits
    // a name field of wide characters.
    const std::size_t n = std::min<std::size_t>(database.name.size(), std::size(info.name) - 1);
    std::copy_n(database.name.data(), n, info.name);
}

// The record of a window key; only the key's fields when it names no database exactly.
GSErrCode fill_from_key(const window_info& key, void* record) {
    if (record == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_DatabaseInfo*>(record);
    if (const database_model* database = project().find_exact(key)) {
        fill_info(*database, info);
        return NoError;
    }
    // A key without a matching database is still answered with NoError; the caller sees the key's
    // own fields, and the name and master stay at their defaults.
    info = API_DatabaseInfo{};
    info.type_code = key.type_code;
    info.window_index = key.window_index;
    info.database_id = key.database_id;
    return NoError;
}

// Null both for a missing record and for an unknown database, so one test covers callers before
// they cast the record themselves. The result points into the project's list and should be used
// before that list changes.
database_model* named_database(const void* record) {
    if (record == nullptr) return nullptr;
    const auto& info = *static_cast<const API_DatabaseInfo*>(record);
    return project().find_database(info.type_code, info.window_index, info.database_id);
}

// `ids` points to a GSHandle that receives a new block. The number of entries is not answered
// separately; it is the block's size divided by the entry size, and 0 matches still succeed.
GSErrCode id_list(Int32 type_code, void* ids) {
    if (ids == nullptr) return APIERR_GENERAL;
    std::vector<API_DatabaseUnId> list;
    for (const database_model& database : project().databases)
        if (database.type_code == type_code)
            list.push_back({database.id_head, database.window_index, database.id});
    GSHandle handle = BMAllocateHandle(GSSize(list.size() * sizeof(API_DatabaseUnId)), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    if (!list.empty()) std::memcpy(*handle, list.data(), list.size() * sizeof(API_DatabaseUnId));
    *static_cast<GSHandle*>(ids) = handle;
    return NoError;
}

bool is_view_type(Int32 type_code) {
    switch (type_code) {
    case API_SectionDatabase:
    case API_DetailDatabase:
    case API_LayoutDatabase:
    case API_MasterLayoutDatabase:
    case API_ElevationDatabase:
    case API_WorksheetDatabase:
        return true;
    default:
        return false;
    }
}

// Ascending order is what lets get_stories and close_story_index take the front as the lowest
// story.
void sort_stories() {
    std::sort(project().stories.begin(), project().stories.end(),
              [](const story_model& a, const story_model& b) { return a.index < b.index; });
}

// Makes room for a new story at `index` and answers it: above 0 the stories from `index` up move up,
// below 0 those from `index` down move down, so the indexes stay consecutive and 0 stays where it is.
Int16 open_story_index(Int16 index) {
    // With stories -1, 0, 1, 2 and index 1, 1 and 2 become 2 and 3 and leave 1 free; with index
    // -1, only -1 moves, to -2. Index 0 would shift nothing, and change_story never asks for it.
    auto shift = [index](Int16& value) {
        if (index > 0 && value >= index) ++value;
        if (index < 0 && value <= index) --value;
    };
    for (story_model& story : project().stories)
        shift(story.index);
    // Shifted by the same rule, so the same story stays active under its new index.
    shift(project().active_story);
    return index;
}

// Closes the gap a deleted story left. From -2, -1, 0, 1, 2, deleting 1 turns 2 into 1, deleting
// -1 turns -2 into -1, and deleting 0 moves 1 and 2 down while the negative ones stay. Call it
// after the erase, with the list sorted and at least one story left.
void close_story_index(Int16 index) {
    auto shift = [index](Int16& value) {
        if (index >= 0 && value > index) --value;
        if (index < 0 && value < index) ++value;
    };
    for (story_model& story : project().stories)
        shift(story.index);
    Int16& active = project().active_story;
    // If the active story itself was deleted, 0 is tried in its place.
    if (active == index)
        active = 0;
    else
        shift(active);
    // Index 0 can be gone: deleting 0 from -2, -1, 0 leaves nothing to move down, so the lowest
    // story, -2, becomes active.
    if (project().find_story(active) == nullptr) active = project().stories.front().index;
}

} // namespace

GSErrCode get_current_database(void* record, void*, void*) {
    return fill_from_key(project().current_database, record);
}
GSErrCode get_front_window(void* record, void*, void*) {
    return fill_from_key(project().front_window, record);
}

// Moves only the current database; the front window stays as it is, unlike in change_window.
GSErrCode change_database(void* record, void*, void*) {
    database_model* database = named_database(record);
    if (database == nullptr) return APIERR_GENERAL;
    project().current_database = project_model::key_of(*database);
    return NoError;
}

GSErrCode get_database_info(void* record, void*, void*) {
    database_model* database = named_database(record);
    if (database == nullptr) return APIERR_GENERAL;
    fill_info(*database, *static_cast<API_DatabaseInfo*>(record));
    return NoError;
}

// Takes just the type and the name from the record. It is then rewritten from the stored database,
// which is how the caller learns the new id. The new database does not become the current one.
GSErrCode new_database(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_DatabaseInfo*>(record);
    if (!is_view_type(info.type_code)) return APIERR_GENERAL;
    database_model database;
    database.type_code = info.type_code;
    std::size_t n = 0;
    // Bounded by the field's size for a name without a terminator.
    while (n < std::size(info.name) && info.name[n] != 0)
        ++n;
    database.name.assign(info.name, n);
    // The highest id is sought over databases of all types, so the new id is unique in the whole
    // project: after 1, 2 and 7 comes 8.
    Int32 top = 0;
    for (const database_model& other : project().databases)
        top = std::max(top, other.id);
    database.id = top + 1;
    database.drawing_scale = 1.0;
    project().databases.push_back(database);
    fill_info(project().databases.back(), info);
    return NoError;
}

GSErrCode get_layout_databases(void* ids, void*, void*) {
    return id_list(API_LayoutDatabase, ids);
}
GSErrCode get_master_databases(void* ids, void*, void*) {
    return id_list(API_MasterLayoutDatabase, ids);
}

GSErrCode get_drawing_scale(void* scale, void*, void*) {
    database_model* database = project().current();
    if (scale == nullptr || database == nullptr) return APIERR_GENERAL;
    *static_cast<double*>(scale) = database->drawing_scale;
    return NoError;
}

GSErrCode change_drawing_scale(void* scale, void*, void*) {
    database_model* database = project().current();
    if (scale == nullptr || database == nullptr) return APIERR_GENERAL;
    const double value = *static_cast<const double*>(scale);
    // Written as a negation so that NaN is refused together with zero and negative scales.
    if (!(value > 0.0)) return APIERR_GENERAL;
    database->drawing_scale = value;
    return NoError;
}

// A rebuild is only counted on the database; nothing is redrawn here.
GSErrCode rebuild_database(void*, void*, void*) {
    database_model* database = project().current();
    if (database == nullptr) return APIERR_GENERAL;
    ++database->rebuilds;
    return NoError;
}

GSErrCode get_zoom(void* box, void*, void*) {
    database_model* database = project().current();
    if (box == nullptr || database == nullptr) return APIERR_GENERAL;
    auto& out = *static_cast<API_Box*>(box);
    out = {database->zoom_box[0], database->zoom_box[1], database->zoom_box[2], database->zoom_box[3]};
    return NoError;
}

GSErrCode set_zoom(void* box, void*, void*) {
    database_model* database = project().current();
    if (database == nullptr) return APIERR_GENERAL;
    // No box means a reset to the all-zero box, whereas get_zoom refuses a missing box.
    if (box == nullptr) {
        database->zoom_box = {0.0, 0.0, 0.0, 0.0};
        return NoError;
    }
    const auto& in = *static_cast<const API_Box*>(box);
    // Equal limits pass, so a box without width or height is accepted.
    if (in.x_min > in.x_max || in.y_min > in.y_max) return APIERR_GENERAL;
    database->zoom_box = {in.x_min, in.y_min, in.x_max, in.y_max};
    return NoError;
}

GSErrCode get_stories(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_StoryInfo*>(record);
    info = API_StoryInfo{};
    // Sorts the stored list itself, so that front and back below are the lowest and highest story.
    sort_stories();
    const auto& stories = project().stories;
    if (stories.empty()) return APIERR_GENERAL;
    GSHandle handle = BMAllocateHandle(GSSize(stories.size() * sizeof(API_StoryEntry)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return ErrMemoryFull;
    for (std::size_t i = 0; i < stories.size(); ++i) {
        API_StoryEntry entry{};
        entry.index = stories[i].index;
        entry.level = stories[i].level;
        std::strncpy(entry.name, stories[i].name.c_str(), sizeof entry.name - 1);
        std::memcpy(*handle + i * sizeof entry, &entry, sizeof entry);
    }
    info.first_story = stories.front().index;
    info.last_story = stories.back().index;
    info.active_story = project().active_story;
    info.entries = handle;
    return NoError;
}

GSErrCode change_story(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    const auto& command = *static_cast<const API_StoryCommand*>(record);
    story_model* story = project().find_story(command.index);
    if (story == nullptr) return APIERR_GENERAL;
    // Compared as a number before the cast, so the switch sees no value outside the range of known
    // actions.
    if (command.action < api_story_activate || command.action > api_story_set_level) return APIERR_GENERAL;
    switch (api_story_action(command.action)) {
    case api_story_activate:
        project().active_story = story->index;
        break;
    case api_story_delete: {
        // The last story cannot be deleted: close_story_index needs one to fall back on.
        if (project().stories.size() < 2) return APIERR_GENERAL;
        // Copied because the erase below invalidates `story`.
        const Int16 index = story->index;
        auto& stories = project().stories;
        stories.erase(std::find_if(stories.begin(), stories.end(),
                                   [&](const story_model& s) { return s.index == index; }));
        sort_stories();
        close_story_index(index);
        break;
    }
    case api_story_insert_above:
    case api_story_insert_below: {
        // Copied because `story` points into the list whose indexes open_story_index is about to
        // shift.
        const Int16 k = story->index;
        const bool above = command.action == api_story_insert_above;
        // Above k: k + 1 from 0 up, else k itself (k moving down); below k: k above 0, else k - 1.
        const Int16 index = above ? (k >= 0 ? Int16(k + 1) : k) : (k > 0 ? k : Int16(k - 1));
        story_model added;
        // Shifts the others before the new story joins the list; added first, it would be moved
        // along with them. For -1, 0, 1, inserting above 0 gives index 1 and the old 1 becomes 2,
        // while inserting above -1 gives -1 and the old -1 becomes -2.
        added.index = open_story_index(index);
        added.level = command.value;
        added.name.assign(command.name, strnlen(command.name, sizeof command.name));
        project().stories.push_back(added);
        break;
    }
    case api_story_set_level:
        story->level = command.value;
        break;
    }
    // An inserted story was appended at the end, so the order by index is restored here.
    sort_stories();
    return NoError;
}

GSErrCode change_window(void* record, void*, void*) {
    database_model* database = named_database(record);
    if (database == nullptr) return APIERR_GENERAL;
    project().current_database = project().front_window = project_model::key_of(*database);
    return NoError;
}

GSErrCode rebuild_window(void*, void*, void*) {
    // Goes by the front window, which can differ from the current database that rebuild_database
    // counts on.
    database_model* database = project().find_database(project().front_window);
    if (database == nullptr) return APIERR_GENERAL;
    ++database->rebuilds;
    return NoError;
}

// Just records that the request came; nothing is closed or ended.
GSErrCode doom(void*, void*, void*) {
    ++project().doom_requests;
    return NoError;
}

} // namespace host
