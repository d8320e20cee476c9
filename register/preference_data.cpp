/*
 * Keeps a single preference record for the module and exchanges it with the host's add-on
 * preferences as a small byte record. The first request builds the record in memory from the GS
 * allocator and loads it; later requests return the same object. Saving writes the values in the
 * order in which loading reads them, so the two sequences must be changed together. A load that
 * finds nothing, fails or comes up short leaves the current values as they are.
 */
#include "register/preference_data.h"

#include "addon/archi_application.h"
#include "host_calls/host_calls.h"
#include "database/archi_drawing.h"
#include "database/archi_environment.h"
#include "database/memo_stream.h"
#include "framework/exceptions.h"
#include "platform/gsroot/gs_allocator.h"
#include "platform/gsroot/gs_memory.h"

#include <new>

namespace {

preference_data* the_preferences = nullptr;

// Ends the record with the module.
struct preferences_holder {
    // Placement new is undone in two steps: the explicit destructor call, then the memory's return
    // to the allocator it came from.
    ~preferences_holder() {
        if (the_preferences == nullptr) return;
        the_preferences->~preference_data();
        GS::DeleteOperator(the_preferences);
        the_preferences = nullptr;
    }
} preferences_end;

} // namespace

preference_data* preference_data::instance() {
    if (the_preferences != nullptr) return the_preferences;
    void* memory = GS::NewOperator(sizeof(preference_data));
    try {
        the_preferences = new (memory) preference_data();
    } catch (...) {
        // The constructor raised, so there is no object to destroy, only memory to return. The
        // null pointer leads to the exception below, and a later call tries again.
        GS::DeleteOperator(memory);
        the_preferences = nullptr;
    }
    if (the_preferences == nullptr) throw Archi_frame::Archi_exception("", "Error instantiating preference data.");
    the_preferences->load();
    return the_preferences;
}

void preference_data::load() {
    Int32 stored_version = 0;
    GSSize size = 0;
    // With null data pointers this call asks only for version and size; the second call fetches
    // the bytes into a handle of that size.
    if (host_preferences_get(&stored_version, &size, nullptr, nullptr) != NoError) return;
    if (stored_version == 0 || size <= 0) return;
    GSHandle handle = BMAllocateHandle(size, 0, 0);
    if (handle == nullptr) return;
    UInt16 sign = 0;
    const bool fetched = host_preferences_get(&stored_version, &size, *handle, &sign) == NoError;
    // Making or filling the stream raises when memory runs out; the handle is freed either way.
    struct handle_owner {
        GSHandle& handle;
        ~handle_owner() { BMKillHandle(&handle); }
    } owner{handle};
    memo_stream stream;
    if (fetched) stream.load_handle(handle, GS::PlatformSign(sign), Int32(size));
    if (!fetched || stored_version <= 0) return;
    Int32 mode = 0, filter = 0;
    UInt8 open = 0, expanded = 0;
    stream.read_int(mode).read_byte(open).read_byte(expanded).read_int(filter);
    // A short record would give zeros for what is missing: keep the current values instead.
    if (stream.failed()) return;
    view_mode = UInt32(mode);
    palette_open = open != 0;
    palette_expanded = expanded != 0;
    export_filter = UInt32(filter);
}

bool preference_data::save() {
    Archi_frame::Archi_environment* environment = the_application.environment(0);
    Archi_frame::Archi_plan* plan = environment != nullptr ? environment->plan() : nullptr;
    memo_stream stream;
    stream.write_int(Int32(view_mode))
        .write_byte(palette_open ? 1 : 0)
        .write_byte(palette_expanded ? 1 : 0)
        .write_int(Int32(export_filter));
    if (host_preferences_set(version, GSSize(stream.size()), stream.data()) != NoError) return false;
    // Touched only after a successful store. Without a plan the preferences are still saved and
    // the result is true.
    if (plan != nullptr) plan->touch_project();
    return true;
}

void reload_preference_data() {
    // A record made now has just been loaded.
    if (the_preferences == nullptr)
        preference_data::instance();
    else
        the_preferences->load();
}
