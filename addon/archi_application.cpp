/*
 * Keeps the registered tasks and carries host events to them, newest task first, until a handler
 * returns true; an exclusive task, when set, gets the events alone. Entry points such as
 * menu_command build an event record, offer it and return its answer word. Removal and dispatch
 * share the walk counter: during a walk a removed task is only nulled, and compact erases it after
 * the outermost walk. The project environment is made on demand by the installed maker and dropped
 * after the tasks have seen the close event.
 */
#include "addon/archi_application.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/acapi/notification_codes.h"
#include "platform/geometry/geometry.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/constants.h"
#include "framework/language_file.h"
#include "framework/progress_window.h"

#include "addon/environment_maker.h"

// The leak checker's own call, present when the process runs one: the host may be checked while this
// module is not, so the module cannot tell from its own build.
extern "C" void __lsan_ignore_object(const void* p) __attribute__((weak));

// Its destructor runs with the module's other static objects and deletes the tasks still in the
// list.
Archi_frame::Archi_application the_application;

namespace Archi_frame {
namespace {

seam<environment_maker> the_maker_seam;

// Null while no maker is installed, so callers test it before use.
environment_maker* installed_maker() {
    return the_maker_seam.installed();
}

// Counts a walk over the task list for as long as it runs, also when a handler throws.
class walk_guard {
public:
    // Walks can nest when a handler causes another event; the counter is then 2, and the inner
    // walk's end brings it back to 1, not 0.
    walk_guard(int& walks) : walks_(walks) { ++walks_; }
    ~walk_guard() { --walks_; }
    walk_guard(const walk_guard&) = delete;
    walk_guard& operator=(const walk_guard&) = delete;

private:
    int& walks_;
};

} // namespace

Archi_application::~Archi_application() {
    // Cleared first, since the task it points to may be among those deleted next.
    current_task = nullptr;
    for (Archi_task* task : tasks)
        delete task;
    tasks.clear();
    // Destroying the environment needs the maker, so it must still be installed at this point.
    drop_environment();
    delete progress;
    // The language settings live as long as the module; they are not released here.
}

void Archi_application::init(std::string full_name, std::string file_name) {
    BMInit(nullptr, 64);
    addon_full_name = std::move(full_name);
    addon_file_name = std::move(file_name);
}

// Geometry starts after the memory manager, and exit ends the two in the reverse order.
void Archi_application::init_plain() {
    BMInit(nullptr, 64);
    Geometry::Init();
}

void Archi_application::exit() {
    Geometry::Free();
    BMExit();
}

std::string Archi_application::tools_folder_name() {
    return std::string(Archi_frame::tools_folder_name);
}
std::string Archi_application::host_vendor_folder_name() {
    return std::string(Archi_frame::host_vendor_folder_name);
}
std::string Archi_application::host_version_folder_name() {
    return std::string(Archi_frame::host_version_folder_name);
}

// While one exclusive task is set, a further exclusive request falls through and joins the list as
// an ordinary task.
void Archi_application::add_task(Archi_task* task, bool exclusive_flag) {
    if (exclusive_flag && exclusive == nullptr) {
        // The listed tasks are deactivated before the exclusive one takes over; remove_task
        // activates them again when it leaves.
        deactivate_tasks();
        exclusive = task;
        return;
    }
    tasks.push_front(task);
}

void Archi_application::remove_task(Archi_task* task) {
    // A removed task may be deleted next; a fault text after it still names it.
    if (task != nullptr && task == current_task) set_current_task_name(task->name());
    // The exclusive slot is checked before the list.
    if (exclusive != nullptr && exclusive == task) {
        exclusive = nullptr;
        activate_tasks();
        return;
    }
    auto it = std::find(tasks.begin(), tasks.end(), task);
    // The null test matters because the list can hold nulled entries: a search for null would find
    // one of them and treat it as a registration.
    if (it == tasks.end() || task == nullptr) return;
    // Erasing now could destroy the list node on which a running walk stands. Nulling keeps the
    // node, and has_removed tells compact that there is work to do.
    if (walks > 0) {
        *it = nullptr;
        has_removed = true;
    } else {
        tasks.erase(it);
    }
}

// Does nothing while an outer walk is still running, so an inner event leaves the nulled entries
// alone. When a handler throws, this call is skipped and the entries wait for a later one.
void Archi_application::compact() {
    if (walks > 0 || !has_removed) return;
    tasks.remove(nullptr);
    has_removed = false;
}

// The null test passes over entries removed during a walk that is still running.
void Archi_application::deactivate_tasks() {
    for (Archi_task* task : tasks)
        if (task) task->deactivate();
}

void Archi_application::activate_tasks() {
    for (Archi_task* task : tasks)
        if (task) task->activate();
}

// A copy of the pointers, so later changes to the registry do not disturb a caller looping over
// it.
std::vector<Archi_task*> Archi_application::registered_tasks() const {
    std::vector<Archi_task*> live;
    for (Archi_task* task : tasks)
        if (task) live.push_back(task);
    return live;
}

// `database_id` counts only in the call that makes the environment; later calls get the same one,
// whatever id they pass, until drop_environment.
Archi_environment* Archi_application::environment(UInt32 database_id) {
    if (env == nullptr && installed_maker() != nullptr)
        env = installed_maker()->make(database_id, owner_word);
    return env;
}

// The maker destroys what it made. The pointer is cleared afterwards, so the next call to
// environment can make a new one.
void Archi_application::drop_environment() {
    if (env == nullptr) return;
    if (installed_maker() != nullptr) installed_maker()->destroy(env);
    env = nullptr;
}

Archi_progress_window* Archi_application::progress_window() {
    if (progress == nullptr) progress = new (std::nothrow) Archi_progress_window();
    return progress;
}

Archi_language_file* Archi_application::language_file() {
    if (language == nullptr) {
        // The checker's function is a weak symbol whose address is null when no checker is
        // present, hence the test before the call.
        language = new (std::nothrow) Archi_language_file();
        // The settings live as long as the process, on purpose: not a leak.
        if (language != nullptr && __lsan_ignore_object != nullptr) __lsan_ignore_object(language);
    }
    return language;
}

// Kept for environments made later and passed on at once to one that already exists.
void Archi_application::set_owner_data(UInt64 word) {
    owner_word = word;
    if (env != nullptr && installed_maker() != nullptr) installed_maker()->set_owner_data(*env, word);
}

namespace {

// A new handle holding `bytes`; null when it cannot be had.
GSHandle handle_of(const void* bytes, std::size_t size) {
    GSHandle handle = BMAllocateHandle(GSSize(size), 2, 0);
    // An empty answer still gets a handle, but the copy is skipped because the data pointer of an
    // empty container may be null.
    if (handle != nullptr && size != 0) std::memcpy(*handle, bytes, size);
    return handle;
}

} // namespace

// Builds the path and field, asks the maker, and hands out the answer as three handles that the
// caller then owns.
UInt16 Archi_application::query_typed_values(const char* value_path, Int32, const char* folder1,
                                             const char* folder2, Int32 request_id, Int32* count,
                                             GSHandle* codes, GSHandle* numbers, GSHandle* data) {
    if (count == nullptr || codes == nullptr || numbers == nullptr || data == nullptr) return 0;
    constexpr UInt16 no_store = 0xFFFF;
    if (owner_word == 0) return no_store;
    std::string path = value_path != nullptr ? value_path : "";
    for (const char* folder : {folder1, folder2}) {
        if (folder == nullptr || *folder == '\0') continue;
        // The separator goes in only between parts: "a" with folder "b" gives "a\b", and an empty
        // path with "b" gives "b".
        if (!path.empty()) path += '\\';
        path += folder;
    }
    std::string field;
    const std::size_t open = path.find('[');
    // A field counts only when the path ends in "]". "a\b[c]" gives the field "c" and the path
    // "a\b"; a bracket closed earlier leaves the path whole.
    if (!path.empty() && path.back() == ']' && open != std::string::npos) {
        field = path.substr(open + 1, path.find(']', open) - open - 1);
        path.erase(open);
    }
    *codes = *numbers = *data = nullptr;
    Archi_environment* environment = this->environment(0);
    // The maker is tested as well because an environment made earlier can exist without one.
    if (environment == nullptr || installed_maker() == nullptr) return no_store;
    typed_value_answer answer;
    // On a nonzero result the three handles stay null and `count` is not written.
    const Int32 result = installed_maker()->query_value(*environment, path, field, request_id, answer);
    if (result == 0) {
        // Each handle has an owner until all three exist, so if one cannot be had the others are
        // freed.
        BM::owned_handle code_handle(handle_of(answer.codes.data(), answer.codes.size() * sizeof(Int32)));
        BM::owned_handle number_handle(
            handle_of(answer.numbers.data(), answer.numbers.size() * sizeof(double)));
        BM::owned_handle data_handle(handle_of(answer.data.data(), answer.data.size()));
        if (!code_handle || !number_handle || !data_handle) {
            // Half an answer would read as a good one.
            *count = 0;
            return no_store;
        }
        *codes = code_handle.release();
        *numbers = number_handle.release();
        *data = data_handle.release();
        *count = Int32(answer.codes.size());
    }
    return UInt16(result);
}

seam<environment_maker>& Archi_application::environment_maker_seam() {
    return the_maker_seam;
}

// The member pointer picks the handler, and the record goes by reference, so a task sees what
// earlier tasks wrote into it.
template <typename Record>
void Archi_application::offer(bool (Archi_task::*operation)(Record&), Record& record) {
    // The exclusive task's result is ignored and the list is not tried after it.
    if (exclusive != nullptr) {
        (exclusive->*operation)(record);
        return;
    }
    {
        // The guard's block ends before compact is called; with the count still raised, compact
        // would return without erasing.
        walk_guard guard(walks);
        // Tasks put at the front during the walk lie behind the iterator and are not offered this event;
        // removed ones are nulled, never erased, until the walk is over.
        for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            Archi_task* task = *it;
            if (task == nullptr) continue;
            // Set before the call so that a fault inside the handler can be traced to this task by
            // name.
            current_task = task;
            // True ends the walk, so a newer task can keep an event from older ones. `task` is not
            // touched after the call, since its handler may have removed and deleted it.
            if ((task->*operation)(record)) break;
        }
    }
    compact();
}

// The common path of the entry points: the hook runs first, then the record is built from the
// arguments and offered. The answer is what the record holds after the walk.
template <typename Record, typename... Args>
UInt32 Archi_application::enter(bool (Archi_task::*operation)(Record&), Args&&... args) {
    host_entry_hook(true);
    Record record(std::forward<Args>(args)...);
    offer(operation, record);
    return record.answer;
}

UInt32 Archi_application::menu_command(const API_MenuParams* params) {
    return enter(&Archi_task::on_menu_command, params);
}

UInt32 Archi_application::addon_command(UInt32 command_id, UInt32 version, UInt64 parameter_handle,
                                        UInt8 flag, UInt64 further) {
    return enter(&Archi_task::on_addon_command, command_id, version, parameter_handle, flag, further);
}

UInt32 Archi_application::project_notification(UInt32 notification, UInt32 parameter) {
    // The tasks come first, so they still find the environment and its cache as they were, also
    // while handling the close event.
    UInt32 answer = enter(&Archi_task::on_project_event, notification, parameter);
    if (notification != api_project_event::code_0x40) {
        // Asking for the environment here makes one if none exists yet.
        if (Archi_environment* environment = this->environment(0); environment && installed_maker())
            installed_maker()->clear_selection_cache(*environment);
    }
    // Dropped last, after the cache step above, which would otherwise make a new environment at
    // once.
    if (notification == api_project_event::close) drop_environment();
    return answer;
}

UInt32 Archi_application::element_notification(const API_NotifyElementType* notify) {
    return enter(&Archi_task::on_element_event, notify);
}

UInt32 Archi_application::dialog_message(UInt16 message, UInt16 dialog_id, UInt16 item,
                                         std::uintptr_t user_data, std::uintptr_t message_data) {
    // Dialog messages come from the dialog manager inside a callback already entered: no entry hook.
    dialog_event record(message, dialog_id, item, user_data, message_data);
    offer(&Archi_task::on_dialog_message, record);
    return record.answer;
}

UInt32 Archi_application::view_notification(const API_NotifyViewEventType* notify) {
    return enter(&Archi_task::on_view_event, notify);
}

// This and the post_kind functions below go through enter and differ only in handler and
// arguments.
UInt32 Archi_application::post_kind1_event(const void* host_record) {
    return enter(&Archi_task::on_kind1_event, host_record);
}
UInt32 Archi_application::post_kind2_event(const void* host_record) {
    return enter(&Archi_task::on_kind2_event, host_record);
}
UInt32 Archi_application::post_kind4_call(UInt32 a, UInt32 b, UInt64 c, UInt64 d, UInt8 e) {
    return enter(&Archi_task::on_kind4_call, a, b, c, d, e);
}
UInt32 Archi_application::post_kind5_event(const void* host_record) {
    return enter(&Archi_task::on_kind5_event, host_record);
}
UInt32 Archi_application::post_kind7_event(const void* host_record) {
    return enter(&Archi_task::on_kind7_event, host_record);
}
UInt32 Archi_application::post_kind9_event(const void* host_record) {
    return enter(&Archi_task::on_kind9_event, host_record);
}
UInt32 Archi_application::post_kind10_event(const void* host_record) {
    return enter(&Archi_task::on_kind10_event, host_record);
}

// Runs without the entry hook and returns nothing; the caller reads any result from its own
// record.
void Archi_application::broadcast(broadcast_event* record) {
    if (record != nullptr) offer(&Archi_task::on_broadcast, *record);
}

scoped_task_registration::scoped_task_registration(Archi_application& application, Archi_task* task,
                                                   bool exclusive)
    : application_(application), task_(task) {
    application_.add_task(task_, exclusive);
}

scoped_task_registration::~scoped_task_registration() {
    // remove_task finds out itself whether the task is exclusive or in the list, so the flag need
    // not be kept. The application must outlive the guard.
    application_.remove_task(task_);
}

} // namespace Archi_frame
