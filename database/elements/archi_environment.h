// The per-project context through which the rest of the add-on reaches the host's databases. Each
// object it serves is made on first request and lives until the environment is destroyed, so that a
// project's cursors, caches and registries are built once. The application object owns the one
// environment and drops it when the project closes.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "database/parameters/edit_mode_value.h"

namespace Archi_frame {

class Archi_plan;
class Archi_library;
class Archi_lib_cache;
class Archi_specification;
class Archi_spec_cache;
class Archi_value_store;
class Archi_value_store_ref;
class Archi_value_request;
class story_list;
class environment_maker;

// Whether a plan made by the call walks to the first element of the current database when it is made.
enum class plan_scan : bool { scan, none };

class Archi_environment {
public:
    // `owner` is the application's owner-data word, kept for the typed value store.
    Archi_environment(UInt32 database_id, UInt64 owner);
    // Deletes what it made: the plan, the attribute database, the library and its cache, the attribute
    // cache, the value store and the story list, in this order.
    ~Archi_environment();
    Archi_environment(const Archi_environment&) = delete;
    Archi_environment& operator=(const Archi_environment&) = delete;

    // The current project's environment (the application's, made on first use); null without one.
    static Archi_environment* current();
    // What plan(), library(), specification() and the caches answer for the current environment; null
    // without one.
    static Archi_plan* current_plan(plan_scan scan);
    static Archi_library* current_library();
    static Archi_lib_cache* current_lib_cache();
    static Archi_specification* current_specification();
    static Archi_spec_cache* current_spec_cache();

    // Made on the first call, scanning as that call says; later calls' `scan` has no effect. Null when
    // it cannot be made (the next call tries again).
    Archi_plan* plan(plan_scan scan);
    // Made on first use; null when it cannot be made.
    Archi_frame::story_list* story_list();
    // The cursor over the loaded library and the cache of its definitions, each made on first use;
    // null when it cannot be made.
    Archi_library* library();
    Archi_lib_cache* lib_cache();
    // The attribute database and its cache, each made on first use; null when it cannot be made.
    Archi_specification* specification();
    Archi_spec_cache* spec_cache();
    // Opens the typed value store through its owner (the owner-data word); an empty reference when
    // there is neither owner nor store.
    Archi_value_store_ref value_store();
    // -1 without a request, or when no store was opened (none before, or no owner to open one); else
    // 0 (the request is answered when its path names a node).
    Int32 query_value(Archi_value_request* request);
    // Makes the plan when needed and has it forget the host selection it cached.
    void clear_selection_cache();

    // Announces an edit mode to the library parts: the value goes into the default parameters of the
    // part "velm_edit_mode" and the front window is rebuilt. Each answers the host's code (0 when all
    // went well). A text longer than 255 characters is cut to its first 255.
    GSErrCode set_edit_mode_int(std::string name, Int32 value);
    GSErrCode set_edit_mode_real(std::string name, double value);
    GSErrCode set_edit_mode_text(std::string name, std::string value);
    GSErrCode apply_edit_mode(edit_mode_value value);

    UInt32 database_id() const { return database_id_; }
    UInt64 owner_data() const { return value_store_owner; }
    void set_owner_data(UInt64 owner) { value_store_owner = owner; }
    bool has_plan() const { return plan_ != nullptr; }
    bool has_library() const { return library_ != nullptr; }
    bool has_lib_cache() const { return lib_cache_ != nullptr; }
    bool has_value_store() const { return store != nullptr; }
    bool is_value_store_loaded() const { return value_store_loaded; }

private:
    // Defined beside the classes they delete, so this file needs none of them.
    void release_attribute_database();
    void release_library();
    void release_attribute_cache();
    void release_value_store();

    UInt32 database_id_;
    Archi_plan* plan_ = nullptr;
    Archi_library* library_ = nullptr;
    Archi_lib_cache* lib_cache_ = nullptr;
    Archi_specification* specification_ = nullptr;
    Archi_spec_cache* spec_cache_ = nullptr;
    Archi_frame::story_list* stories = nullptr;
    Archi_value_store* store = nullptr;
    // The application's owner-data word: the typed value store's owner object, or 0.
    UInt64 value_store_owner;
    bool value_store_loaded = false;
};

// The maker through which the application object makes, drops and asks environments; the module
// installs it once at start-up, before the first project event, and tests in their fixtures.
environment_maker& database_environment_maker();

} // namespace Archi_frame
