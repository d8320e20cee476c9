// The per-project context through which the rest of the add-on reaches the host's databases. Each
// object it serves is made on first request and lives until the environment is destroyed, so that a
// project's cursors, caches and registries are built once. The application object owns the one
// environment and drops it when the project closes.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

class Archi_plan;
class story_list;

class Archi_environment {
public:
    // `owner` is the application's owner-data word, kept for the typed value store.
    Archi_environment(UInt32 database_id, UInt64 owner);
    // Deletes what it made: the plan first, the story list last.
    ~Archi_environment();
    Archi_environment(const Archi_environment&) = delete;
    Archi_environment& operator=(const Archi_environment&) = delete;

    // Made on the first call, with that call's `no_scan`; later arguments have no effect. Null when it
    // cannot be made (the next call tries again).
    Archi_plan* plan(bool no_scan = false);
    // Made on first use; null when it cannot be made.
    Archi_frame::story_list* story_list();
    // Makes the plan when needed and has it forget the host selection it cached.
    void clear_selection_cache();

    UInt32 database_id() const { return database_id_; }
    UInt64 owner_data() const { return value_store_owner; }
    void set_owner_data(UInt64 owner) { value_store_owner = owner; }
    bool has_plan() const { return plan_ != nullptr; }
    bool has_story_list() const { return stories != nullptr; }

private:
    UInt32 database_id_;
    Archi_plan* plan_ = nullptr;
    Archi_frame::story_list* stories = nullptr;
    UInt64 value_store_owner;
};

// Lets the application object make and drop the environment: the module calls it once at start-up,
// before the first project event; tests call it in their fixture.
void install_environment_factory();

} // namespace Archi_frame
