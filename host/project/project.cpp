/*
 * Finds databases, attributes and stories in an in-memory project. A database request first tries
 * the position given last, then a hash index from window index and id to a position, and then
 * walks the list. The index is a hint: the finders compare the database at the given position with
 * the request, so code that changes the list need not tell the index. Results are pointers into
 * the project's own vectors, so adding to or removing from those vectors can leave them dangling.
 */
#include "host/project/project.h"

#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/ch.h"

namespace host {

// The type and id equal the defaults of window_info, so the current database and front window of a
// new project name this plan.
database_model project_model::default_floor_plan() {
    database_model plan;
    plan.type_code = 1;
    plan.id = 1;
    plan.name = u"Floor Plan";
    return plan;
}

// Gives a hint: an entry of the index is checked here only against the list's length, and callers
// compare the database itself. The key holds the window index above the id's 32 bits, so window
// index 2 and id 5 give 0x0000000200000005.
std::size_t project_model::indexed_position(UInt64 key) {
    if (last_database < databases.size()) {
        const database_model& last = databases[last_database];
        // The id passes through UInt32 first; a negative id widened directly would fill the upper
        // half with ones and hide the window index.
        if (((UInt64(last.window_index) << 32) | UInt32(last.id)) == key) return last_database;
    }
    auto it = database_index.find(key);
    if (it == database_index.end() || it->second >= databases.size()) return databases.size();
    last_database = it->second;
    return it->second;
}

database_model* project_model::find_database(Int32 type_code, UInt16 window_index, Int32 id) {
    const auto type_fits = [type_code](const database_model& database) {
        return type_code == 0 || database.type_code == type_code ||
               (type_code == API_LayoutDatabase && database.type_code == API_MasterLayoutDatabase);
    };
    if (type_code != API_FloorPlanDatabase) {
        // Ids are unique in a project, so the indexed database is the one the walk below would find.
        const UInt64 key = (UInt64(window_index) << 32) | UInt32(id);
        const std::size_t at = indexed_position(key);
        if (at < databases.size()) {
            database_model& database = databases[at];
            if (database.window_index == window_index && database.id == id && type_fits(database))
                return &database;
        }
    }
    // The floor plan is found by its type alone, below, without walking every database here first.
    for (std::size_t i = 0; type_code != API_FloorPlanDatabase && i < databases.size(); ++i) {
        database_model& database = databases[i];
        if (database.window_index == window_index && database.id == id && type_fits(database)) {
            // Found by walking: the index was out of date; make it anew.
            database_index.clear();
            // The positions are entered anew for the whole list, since one insertion or removal
            // shifts those after it.
            for (std::size_t k = 0; k < databases.size(); ++k)
                database_index.emplace((UInt64(databases[k].window_index) << 32) | UInt32(databases[k].id),
                                       k);
            return &database;
        }
    }
    for (auto& database : databases) {
        // Neither id nor window index is compared for a floor plan; the first database of that
        // type is the answer.
        if (type_code == API_FloorPlanDatabase) {
            if (database.type_code == API_FloorPlanDatabase) return &database;
            continue;
        }
        const bool type_fits =
            type_code == 0 || database.type_code == type_code ||
            (type_code == API_LayoutDatabase && database.type_code == API_MasterLayoutDatabase);
        if (type_fits && database.window_index == window_index && database.id == id) return &database;
    }
    return nullptr;
}

database_model* project_model::find_database(const window_info& key) {
    return find_database(key.type_code, key.window_index, key.database_id);
}

// Stricter than find_database: a layout request does not give a master layout, and type 0 does not
// stand for any type. A walk that succeeds here leaves the index as it is.
database_model* project_model::find_exact(const window_info& key) {
    // Ids are unique in a project: the indexed database, when it is of the type, is the walk's.
    const std::size_t at = indexed_position((UInt64(key.window_index) << 32) | UInt32(key.database_id));
    if (at < databases.size()) {
        database_model& database = databases[at];
        if (database.type_code == key.type_code && database.window_index == key.window_index &&
            database.id == key.database_id)
            return &database;
    }
    for (auto& database : databases)
        if (database.type_code == key.type_code && database.window_index == key.window_index &&
            database.id == key.database_id)
            return &database;
    return nullptr;
}

database_model* project_model::current() {
    return find_database(current_database);
}

// The braces follow window_info's field order, in which the id comes before the window index, the
// reverse of find_database's parameters.
window_info project_model::key_of(const database_model& database) {
    return {database.type_code, database.id, database.window_index};
}

attribute_model* project_model::find_attribute(UInt32 type_code, Int16 index) {
    // Uses find rather than operator[], which would add an empty list for a type merely asked
    // about.
    auto it = attributes.find(type_code);
    if (it == attributes.end()) return nullptr;
    for (auto& attribute : it->second)
        if (attribute.index == index) return &attribute;
    return nullptr;
}

attribute_model* project_model::find_attribute_named(UInt32 type_code, const std::string& name) {
    auto it = attributes.find(type_code);
    if (it == attributes.end()) return nullptr;
    for (auto& attribute : it->second)
        if (CHCompareTexts(attribute.name.c_str(), name.c_str(), CHCompareMode::CaseInsensitive) == 0)
            return &attribute;
    return nullptr;
}

// Converts the name once and then compares UTF-16 texts exactly, case included. A negative count
// from the conversion makes the text empty.
database_model* project_model::find_named(const std::string& name) {
    std::u16string wide(name.size() + 1, u'\0');
    const Int32 n = CHANSI2Unicode(name.data(), Int32(name.size()), wide.data(), Int32(wide.size()));
    wide.resize(n < 0 ? 0 : std::size_t(n));
    for (auto& database : databases)
        if (database.name == wide) return &database;
    return nullptr;
}

story_model* project_model::find_story(Int16 index) {
    for (auto& story : stories)
        if (story.index == index) return &story;
    return nullptr;
}

} // namespace host
