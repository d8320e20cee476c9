// The stand-in host's in-memory project: what a user's open project holds, as plain values.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "host/project/database_model.h"
#include "host/project/layout_book.h"
#include "host/project/library_model.h"
#include "host/project/model3d.h"
#include "host/project/view_map.h"

namespace host {

struct teamwork_member {
    std::u16string leading_text;
    std::u16string name;
    Int16 user_id = 0;
    bool connected = false;
};

// One layer's state inside a layer combination.
struct layer_state_model {
    Int16 layer_index = 0;
    Int16 flags = 0; // bit 0: the layer is hidden in the combination
};

// One fill (skin) of a composite structure, outside first.
struct composite_fill_model {
    UInt16 flags = 0; // bit 1 (2): a core fill
    double thickness = 0.0;
};

// One block of add-on data stored with the project: its format version, the platform sign of its byte
// order, and the bytes.
struct module_data_model {
    UInt32 version = 0;
    UInt16 platform_sign = 0;
    std::vector<unsigned char> bytes;
};

// One undoable step the add-on opened; `closed` once it was closed.
struct undo_step_model {
    std::string title;
    bool closed = false;
};

struct window_info {
    Int32 type_code = 1; // 1 floor plan, 5 layout
    Int32 database_id = 1;
    UInt16 window_index = 0;
};

struct project_model {
    bool untitled = true;
    bool teamwork = false;
    UInt16 current_user = 0;
    std::string file_path;     // module path form ("\" separators)
    std::string teamwork_path; // the shared project's path
    std::vector<teamwork_member> members;
    // The project's library parts, in library order (the add-on's built-in parts come after them).
    std::vector<library_part_model> library_parts;
    // The loaded libraries' folders (module path form), and the one the add-on's own folders go in.
    std::vector<std::string> libraries;
    Int32 own_library = 0;
    // When not empty, the one folder 'GLIB' names apart, with its flag set, as where the libraries lie.
    std::string single_library_folder;

    bool teamwork_available = false;
    bool teamwork_online = false;
    // Component GUID texts (upper case) the user holds, per right family.
    std::set<std::string> rights_a;
    std::set<std::string> rights_b;
    // Reservation state per component GUID text: 1 free, 2 reserved by the user; absent means 1.
    std::map<std::string, Int32> right_states;

    window_info front_window;
    window_info current_database;
    bool groups_suspended = false;
    // Every 'STVS' value the add-on sent, in order.
    std::vector<Int32> stvs_calls;
    std::array<UInt8, 72> view_options{};
    Int32 view_options_attribute = 0;
    std::vector<std::array<UInt8, 5>> print_requests;

    // Drawing databases, the floor plan first; `current_database` and `front_window` name one of them.
    std::vector<database_model> databases = {default_floor_plan()};
    // The navigator tree of the layout book; its layouts name databases of `databases`.
    layout_book book;
    std::vector<story_model> stories = {{0, 0.0, "Ground Floor"}};
    Int16 active_story = 0;
    // Attributes by type code; layers are type 2.
    std::map<UInt32, std::vector<attribute_model>> attributes = {{2, {{1, 0, "Default Layer", {}, {}}}}};
    // The layer states of each layer combination (attribute type 8), by the combination's index; a
    // combination without an entry holds none.
    std::map<Int16, std::vector<layer_state_model>> layer_combination_states;
    // The layer combination in use ('GCLC', 'CCLC'); 0 when none is.
    Int16 current_layer_combination = 0;
    // The fills of each composite structure (attribute type 5), by the composite's index; a composite
    // without an entry holds none.
    std::map<Int16, std::vector<composite_fill_model>> composite_fills;
    // Tool defaults by element type; a type without an entry has a zeroed record on layer 1.
    std::map<UInt32, element_model> element_defaults;
    std::vector<element_edit_request> element_edits;
    // Add-on data stored with the project, by module name, byte for byte.
    std::map<std::string, module_data_model> module_data;
    // The undoable steps of the session, oldest first; not kept in project files.
    std::vector<undo_step_model> undo_steps;
    // Every opening of a step is refused while set, as a host busy with its own step would.
    bool refuse_undo_steps = false;
    // The report window, one line each.
    std::vector<std::string> report_lines;
    // The saved views of the model windows, which placed drawings show.
    std::vector<view_item_model> view_map;
    // Position of a view by GUID (GUIDs are unique in a map); checked on every use, rebuilt on a miss.
    std::unordered_map<GS::Guid, std::size_t, guid_hash> view_index;
    Int32 doom_requests = 0;

    // The 3D model of the elements.
    model3d_model model3d;

    static database_model default_floor_plan();
    // The database a request names: type 1 is the floor plan whatever the id; type 5 also finds master
    // layouts; type 0 finds by id alone. Null when there is none.
    database_model* find_database(Int32 type_code, UInt16 window_index, Int32 id);
    // Position of a database by window index and id; checked on every use and rebuilt on a miss.
    std::unordered_map<UInt64, std::size_t> database_index;
    // The position the index gave last, tried first: a data request asks for one database several
    // times. Checked like the index's.
    std::size_t last_database = 0;
    // The indexed position of the database with that key, or databases.size().
    std::size_t indexed_position(UInt64 key);
    database_model* find_database(const window_info& key);
    // The database with exactly the key's type, window index and id; null when there is none.
    database_model* find_exact(const window_info& key);
    // The first database of that name (host code page); null when there is none.
    database_model* find_named(const std::string& name);
    // The current database; null when `current_database` names none.
    database_model* current();
    static window_info key_of(const database_model& database);
    attribute_model* find_attribute(UInt32 type_code, Int16 index);
    // The attribute of that type and name, compared without regard to case; null when there is none.
    attribute_model* find_attribute_named(UInt32 type_code, const std::string& name);
    // The story of that index; null when there is none.
    story_model* find_story(Int16 index);
};

} // namespace host
