// The add-on's one application object: the task registry and the dispatch of host events to the tasks,
// the project environment made on first use, the add-on's identity.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/gsroot/gs_array.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_string.h"

#include "framework/seam.h"

#include "addon/archi_task.h"

namespace IO {
class Location;
}

namespace Archi_frame {

class Archi_environment;
class environment_maker;
class Archi_language_file;
class Archi_progress_window;
class Archi_point;
class Archi_geo_line;
class Archi_polygon;

class Archi_application {
public:
    Archi_application() = default;
    ~Archi_application();
    Archi_application(const Archi_application&) = delete;
    Archi_application& operator=(const Archi_application&) = delete;

    // Life and identity.
    void init(std::string full_name, std::string file_name);
    void init_plain();
    void exit();
    std::string full_name() const { return addon_full_name; }
    std::string file_name() const { return addon_file_name; }
    static std::string tools_folder_name();
    static std::string host_vendor_folder_name();
    static std::string host_version_folder_name();
    // Both from the host's location of the module's own file: the folder two levels above the file, and
    // the file itself. "" when the host cannot say where the file lies.
    static std::string addon_folder();
    static std::string module_path();

    // Task registry. Tasks in the list are owned and deleted with the application; the exclusive task
    // is not owned.
    void add_task(Archi_task* task, bool exclusive);
    // Removes one registration; nothing when the task is not registered. The task is not deleted.
    void remove_task(Archi_task* task);
    void deactivate_tasks();
    void activate_tasks();
    // The registered tasks in offering order (newest first), and the exclusive one (null for none).
    std::vector<Archi_task*> registered_tasks() const;
    Archi_task* exclusive_task() const { return exclusive; }

    // The project environment, made on first use by the installed maker (environment_maker_seam); null
    // when it cannot be made or no maker is installed.
    Archi_environment* environment(UInt32 database_id);
    void drop_environment();
    void set_owner_data(UInt64 word);
    UInt64 owner_data() const { return owner_word; }
    // One maker serves every application object. Drop the environments it made before uninstalling it.
    static seam<environment_maker>& environment_maker_seam();

    // Project, teamwork, window and menu queries: a host failure gives the neutral answer named.
    UInt16 current_user_id() const;                     // 0
    std::string user_name(Int16 user_id) const;         // ""; 0 means the current user
    std::string user_leading_text(Int16 user_id) const; // ""
    Int32 connected_user_count() const;                 // 0
    bool teamwork_available() const;                    // false
    bool teamwork_online() const;                       // false
    bool is_teamwork_project() const;                   // false
    bool is_teamwork_offline() const;
    static API_Guid component_guid(Int32 right_code); // null GUID for a code without component
    bool has_access_right(Int32 right_code) const;
    Int32 right_state(Int32 right_code, GS::Array<GS::UniString>* conflicts) const; // 0
    bool reserve_right(Int32 right_code) const;                                     // false
    bool release_right(Int32 right_code) const;                                     // false
    bool front_window_is(Int32 type_code) const;                                    // false
    bool current_database_is(Int32 type_code) const;                                // false
    bool current_database_is_floor_plan() const;                                    // false
    Int32 current_database_id() const;                                              // -1
    // These two write nothing when the item's flags cannot be read.
    void enable_menu_item(UInt16 menu_id, Int16 item_index, bool enable) const;
    void set_menu_item_checked(UInt16 menu_id, Int16 item_index, bool checked) const;
    bool try_enable_menu_item(UInt16 menu_id, Int16 item_index) const;  // true when the host refused
    bool try_disable_menu_item(UInt16 menu_id, Int16 item_index) const; // true when the host refused
    bool is_menu_item_enabled(UInt16 menu_id, Int16 item_index) const;  // false
    bool is_menu_item_checked(UInt16 menu_id, Int16 item_index) const;  // false
    std::string menu_item_text(UInt16 menu_id, Int16 item_index) const; // ""
    void set_menu_item_text(UInt16 menu_id, Int16 item_index, const std::string& text) const;
    UInt8 suspend_state() const;                // 0
    bool set_suspend_state(UInt8 wanted) const; // false when the host refuses
    bool stvs_on() const;                       // false when the host refuses
    bool stvs_off() const;                      // false when the host refuses
    bool view_option(UInt8& out) const;         // true when the host refused
    bool set_view_option(UInt8 value) const;    // true when the host refused; false for values but 1, 2
    bool request_print(UInt16 value, UInt8 first, UInt8 second) const; // false when the host refuses
    // The project file's full path ("C:\\Untitled" for an untitled project), and its name without
    // extension ("Untitled"); "" when the host cannot say.
    std::string project_path() const;
    std::string project_name() const;
    // The folder `path` (folder names separated by ":") below the host's library folder, created as
    // needed; owned by the caller. Null when the host has no library or a folder cannot be made.
    IO::Location* own_library_folder(std::string path) const;
    // A new GUID text; false (text unchanged) when none can be made.
    static bool create_uuid_string(std::string& out);
    // The typed value store's entry: the value at `value_path` (with the folders appended, and a field
    // named as "path[field]") as a count and three new handles (type codes, numbers, texts). 0 when an
    // out pointer is missing; 0xFFFF without owner data or store; else the query's result.
    UInt16 query_typed_values(const char* value_path, Int32 unused, const char* folder1, const char* folder2,
                              Int32 request_id, Int32* count, GSHandle* codes, GSHandle* numbers,
                              GSHandle* data);

    // Interactive input in the host's current view; each throws User_abort_err when the user cancels.
    // `block32`, when given, receives the host's 32-byte block of the answer.
    static Archi_point point_input(std::string prompt, unsigned char* block32 = nullptr);
    static Archi_geo_line line_input(std::string prompt1, std::string prompt2);
    static Archi_geo_line line_input_from(const Archi_point& start, std::string prompt);
    // The angle the arc sweeps, in radians; negated when the host reports a clockwise arc.
    static double arc_input(std::string prompt1, std::string prompt2, std::string prompt3);
    static Archi_polygon polygon_input(std::string prompt1, std::string prompt2);

    // The task last offered an event, named only when a fault text asks; a set name stands alone.
    void set_current_task_name(std::string name) {
        task_name = std::move(name);
        current_task = nullptr;
    }
    std::string current_task_name() const {
        return current_task != nullptr ? current_task->name() : task_name;
    }

    // The one progress window, made on first use and deleted with the application; null when it
    // cannot be made (the next call tries again).
    Archi_progress_window* progress_window();
    // The language settings, made and read on first use and never released; null when they cannot
    // be made (the next call tries again).
    Archi_language_file* language_file();

    // Host entry points: each offers one event record and answers its answer word.
    UInt32 menu_command(const API_MenuParams* params);
    UInt32 addon_command(UInt32 command_id, UInt32 version, UInt64 parameter_handle, UInt8 flag,
                         UInt64 further);
    UInt32 project_notification(UInt32 notification, UInt32 parameter);
    UInt32 element_notification(const API_NotifyElementType* notify);
    UInt32 dialog_message(UInt16 message, UInt16 dialog_id, UInt16 item, std::uintptr_t user_data,
                          std::uintptr_t message_data);
    UInt32 view_notification(const API_NotifyViewEventType* notify);
    UInt32 post_kind1_event(const void* host_record);
    UInt32 post_kind2_event(const void* host_record);
    UInt32 post_kind4_call(UInt32 a, UInt32 b, UInt64 c, UInt64 d, UInt8 e);
    UInt32 post_kind5_event(const void* host_record);
    UInt32 post_kind7_event(const void* host_record);
    UInt32 post_kind9_event(const void* host_record);
    UInt32 post_kind10_event(const void* host_record);
    void broadcast(broadcast_event* record);

private:
    template <typename Record> void offer(bool (Archi_task::*operation)(Record&), Record& record);
    template <typename Record, typename... Args>
    UInt32 enter(bool (Archi_task::*operation)(Record&), Args&&... args);
    void compact();

    // Newest first. A task removed while a walk is running is nulled and erased once no walk runs, so
    // the walks' iterators stay valid.
    std::list<Archi_task*> tasks;
    UInt64 owner_word = 0;
    Archi_task* exclusive = nullptr;
    Archi_environment* env = nullptr;
    // Cleared, its name kept, when the task leaves the registry.
    Archi_task* current_task = nullptr;
    std::string task_name;
    Archi_progress_window* progress = nullptr;
    Archi_language_file* language = nullptr;
    std::string addon_full_name;
    std::string addon_file_name;
    int walks = 0;
    bool has_removed = false;
};

// Registers a task for the lifetime of the guard and removes it again, also when an exception leaves
// the scope; for dialogs run while a handler is running.
class scoped_task_registration {
public:
    scoped_task_registration(Archi_application& application, Archi_task* task, bool exclusive);
    ~scoped_task_registration();
    scoped_task_registration(const scoped_task_registration&) = delete;
    scoped_task_registration& operator=(const scoped_task_registration&) = delete;

private:
    Archi_application& application_;
    Archi_task* task_;
};

} // namespace Archi_frame

extern Archi_frame::Archi_application the_application;
