/*
 * Keeps one record of user-interface choices in step with the host's preference store. The first
 * request makes the record and loads it; later loads refresh the same object. save writes the
 * fields in the order in which load reads them, so the two must change together. A load that fails
 * at any step leaves the fields as they were.
 */
#include "register/records/preference_data.h"

#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_allocator.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/singleton.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/memo/memo_stream.h"

namespace {

// Ends the record with the module.
constinit Archi_frame::module_singleton<preference_data> the_preferences{
    "Error instantiating preference data."};

} // namespace

preference_data* preference_data::instance() {
    return the_preferences.get([](preference_data& made) { made.load(); });
}

void preference_data::load() {
    Int32 stored_version = 0;
    GSSize size = 0;
    // Without a buffer this call serves only to learn the version and size; the handle is sized
    // from it before the second call fetches the bytes.
    if (host_preferences_get(&stored_version, &size, nullptr, nullptr) != NoError) return;
    if (stored_version == 0 || size <= 0) return;
    // Freed also when loading the stream raises.
    const BM::owned_handle handle = BM::owned_handle::allocate(size);
    if (!handle) return;
    UInt16 sign = 0;
    const bool fetched = host_preferences_get(&stored_version, &size, handle.data(), &sign) == NoError;
    memo_stream stream;
    if (fetched) stream.load_handle(handle.get(), GS::PlatformSign(sign), Int32(size));
    if (!fetched || stored_version <= 0) return;
    // The values go into locals first, so a record that ends half way changes no field.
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
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::scan);
    memo_stream stream;
    stream.write_int(Int32(view_mode))
        .write_byte(palette_open ? 1 : 0)
        .write_byte(palette_expanded ? 1 : 0)
        .write_int(Int32(export_filter));
    // The project is marked only after the host has taken the record; without a current plan the
    // choices are stored all the same and nothing is marked.
    if (host_preferences_set(version, GSSize(stream.size()), stream.data()) != NoError) return false;
    if (plan != nullptr) plan->touch_project();
    return true;
}

void reload_preference_data() {
    // A record made now has just been loaded.
    if (preference_data* existing = the_preferences.existing())
        existing->load();
    else
        preference_data::instance();
}
