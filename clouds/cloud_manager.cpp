/*
 * Keeps the revision cloud labels on the project's layouts in step with the clouds in the views
 * and project files their drawings come from. A rebuild makes three passes over one vector of
 * drawings: it loads them from the layouts in scope, fills them with clouds grouped by source, and
 * refreshes labels grouped by layout. Clouds of other project files are fetched with an add-on
 * command, whose answering side is here too. The groupings and the failure set hold pointers into
 * that vector, so it must not change size once they exist. The drawings share the manager's label
 * template through one pointer slot.
 */
#include "clouds/cloud_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <set>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/module_data_block.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/exceptions.h"
#include "framework/progress_window.h"
#include "framework/report_line.h"
#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_library.h"
#include "database/library/archi_object.h"
#include "database/selection/archi_select.h"

#include "elements/markers/archi_placed_drawing.h"

#include "register/records/folioset.h"
#include "register/records/layout_record.h"
#include "register/records/release_record.h"
#include "register/storage/module_data_stream.h"

#include "clouds/cloud_parts.h"
#include "clouds/cloud_texts.h"

using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::Archi_plan;
using Archi_frame::plan_scan;

namespace {

// collect_labels compares this with a lower-cased part name, so a match needs it to be in lower
// case itself.
const std::string label_part(revision_label_part_name);

UInt16 user_texts() {
    return UInt16(32420 + language_offset);
}
std::string user_text(Int32 index) {
    return load_localised_string(user_texts(), index);
}
// The closing notes of a rebuild (table 32426 and the language offset).
std::string rebuild_note(Int32 index) {
    return load_localised_string(UInt16(32426 + language_offset), index);
}

// Switches the window back to where the rebuild began and closes the progress window, once: at the
// end of the work, or on the way out of an exception, which then goes on.
class rebuild_exit {
public:
    rebuild_exit(const API_DatabaseInfo& start, Archi_frame::Archi_progress_window* progress)
        : start_(start), progress_(progress) {}
    ~rebuild_exit() { finish(); }
    rebuild_exit(const rebuild_exit&) = delete;
    rebuild_exit& operator=(const rebuild_exit&) = delete;

    void finish() {
        if (done_) return;
        // Set before the work, so that if the switch throws, the destructor does not try it a
        // second time.
        done_ = true;
        if (Archi_plan* plan = Archi_environment::current_plan(plan_scan::none))
            plan->switch_to_database(start_);
        if (progress_ != nullptr) progress_->close();
    }

private:
    API_DatabaseInfo start_;
    Archi_frame::Archi_progress_window* progress_;
    bool done_ = false;
};

bool read_current_database(API_DatabaseInfo& out) {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    // Cleared before the plan is tested, so a failed read leaves a zeroed record and not stray
    // bytes.
    std::memset(&out, 0, sizeof out);
    return plan != nullptr && plan->get_current_database(out);
}

void report(const char* first, const char* second) {
    Archi_frame::write_report_line(std::string(first) + second, 0);
}

// The elements of a type in the current database, as new wrappers.
template <class Wrapper>
std::vector<std::unique_ptr<Archi_frame::Archi_element>> elements_of_type(UInt32 type) {
    // The elements are gathered before anything is done with them, so callers change or copy them
    // after the walk has ended and not in the middle of the plan's scan.
    std::vector<std::unique_ptr<Archi_frame::Archi_element>> found;
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return found;
    // The walk only reads.
    const Archi_frame::Archi_drawing::counted_walk counted(*plan);
    if (plan->set_scan(0, type, nullptr, 0)) {
        do {
            std::unique_ptr<Archi_frame::Archi_element> element(plan->current_element());
            if (element && Wrapper::cast(element.get()) != nullptr) found.push_back(std::move(element));
        } while (plan->next());
    }
    // The scan is reset whether or not it found anything, so the type asked for here does not stay
    // set on the plan.
    plan->set_scan(0, 0, nullptr, 0);
    return found;
}

} // namespace

// What one rebuild learnt on the way: the drawings whose clouds could not be had this time keep their
// labels as they are.
struct cloud_manager::rebuild_state {
    // The pointers serve as identities: refresh_layout_labels looks its drawings up here by
    // address.
    std::set<const cloud_drawing*> failed;
    bool told_failure = false;
};

cloud_manager::cloud_manager() {
    // The block holds a single pointer and is cleared, so the template starts as null. Drawings
    // are given the address of this block, not the template, and so see a template that is placed
    // or replaced later. A failed allocation is left for instance() to detect.
    GSPtr block = BMAllocatePtr(GSSize(sizeof(Archi_object*)), ALLOCATE_CLEAR, 0);
    label_template = reinterpret_cast<Archi_object**>(block);
}

cloud_manager::~cloud_manager() {
    if (label_template == nullptr) return;
    // The template goes first, since the block holds the only pointer to it; deleting a null
    // template does nothing.
    delete *label_template;
    GSPtr block = reinterpret_cast<GSPtr>(label_template);
    BMKillPtr(&block);
}

cloud_manager& cloud_manager::instance() {
    // Destroyed when the module is unloaded, so that nothing it holds outlives the module.
    static std::unique_ptr<cloud_manager> the_manager;
    if (the_manager == nullptr) {
        // The new manager is checked before it is moved into the static pointer, so after a failed
        // allocation nothing half-made is kept and the next call tries again.
        std::unique_ptr<cloud_manager> made(new cloud_manager());
        if (made->label_template == nullptr)
            throw Archi_frame::Archi_exception("", "Error instantiating cloud manager.");
        the_manager = std::move(made);
    }
    return *the_manager;
}

// Only whether the part exists matters here; the object found is discarded.
bool cloud_manager::require_library_part(const std::string& name) {
    std::unique_ptr<Archi_object> found;
    if (find_library_part_object(name, found)) return true;
    const std::string heading = user_text(145);
    std::string text = user_text(2);
    // Only the first "%s" takes the name, and a text without one is shown as it stands.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    Archi_frame::Archi_notify notify(Archi_frame::Archi_notify::error_kind, heading);
    notify.ask(Archi_frame::Archi_notify::error_kind, heading, text, "OK", "", "");
    return false;
}

void cloud_manager::rebuild_clouds(cloud_scope scope, bool include_external, guid_paged_array& reserved,
                                   bool& reservation_failed) {
    const std::string title = user_text(144);
    std::unique_ptr<Archi_object> part;
    // When the part is missing, the placement is passed over without a word; require_library_part
    // below tells the user and ends the rebuild before any database is switched.
    if (find_library_part_object(label_part, part)) {
        // The placement starts from a copy of the last accepted template, so earlier settings come
        // up again; the library part serves only the first time, and only then is the memo set up.
        std::unique_ptr<Archi_object> slot =
            std::make_unique<Archi_object>(*label_template != nullptr ? **label_template : *part);
        if (*label_template == nullptr) slot->init_memo();
        std::unique_ptr<Archi_object> accepted = Archi_object::place_interactively(slot, true, true, 0, true);
        // Giving up here leaves the previous template in its slot and the project untouched.
        if (!accepted) return;
        delete *label_template;
        *label_template = accepted.release();
    }
    // Read before anything switches databases, because this is the place rebuild_exit returns to.
    API_DatabaseInfo start;
    if (!read_current_database(start)) return;
    if (!require_library_part(label_part)) return;

    Archi_frame::Archi_progress_window progress;
    // Declared after `progress`, so it is destroyed before it: its destructor still uses the
    // window through a pointer.
    rebuild_exit exit(start, &progress);
    // The three phases are the loading of drawings, the scan of sources and the refresh of
    // layouts, each of which calls set_phase once.
    progress.open(title, 3);
    std::vector<UInt64> ids;
    layouts_in_scope(scope, ids);
    std::vector<cloud_drawing> drawings;
    load_drawing_elements(ids, drawings, &progress);
    // Both maps hold pointers into `drawings`. From here on the vector must not grow, shrink or be
    // reordered.
    std::map<std::string, drawing_refs> by_source, by_layout;
    // Drawings from this project are gathered under the empty key, by which scan_project tells
    // them from those of other files.
    for (cloud_drawing& drawing : drawings)
        by_source[drawing.is_external() ? drawing.source_path() : ""].push_back(&drawing);
    rebuild_state state;
    scan_project(by_source, include_external, state, progress);
    for (cloud_drawing& drawing : drawings)
        by_layout[drawing.layout_guid()].push_back(&drawing);
    refresh_all_layouts(by_layout, include_external, state, reserved, reservation_failed, progress);

    std::string message;
    // Saved after the layouts are done, because refreshing labels can add revisions to layouts in
    // the register. A failure is shown, but the labels already written stay.
    if (!folioset::instance()->save(message)) Archi_frame::Archi_error("Error").show(message);
    // Called here and not left to the destructor, so that the window is back and the progress
    // closed before the notes below are shown.
    exit.finish();
    if (start.type_code == API_LayoutDatabase) refresh_window();
    // The rebuild's one account of what it left undone; the dialogs that start it say nothing more.
    if (reservation_failed) {
        Archi_frame::Archi_notify(Archi_frame::Archi_notify::information_kind, title)
            .ask(Archi_frame::Archi_notify::information_kind, title, rebuild_note(1), "OK", "", "");
    }
    if (!state.failed.empty()) {
        Archi_frame::Archi_notify(Archi_frame::Archi_notify::error_kind, title)
            .ask(Archi_frame::Archi_notify::error_kind, title, rebuild_note(2), "OK", "", "");
    }
}

void cloud_manager::delete_clouds(cloud_scope scope, bool) {
    if (Archi_environment::current_plan(plan_scan::none) == nullptr) return;
    database_switch start;
    if (!start.is_remembered()) return;
    if (!require_library_part(label_part)) {
        // Nothing was switched yet.
        start.cancel();
        return;
    }
    std::vector<UInt64> ids;
    layouts_in_scope(scope, ids);
    std::vector<cloud_drawing> drawings;
    load_drawing_elements(ids, drawings, nullptr);
}

// Appends the database ids of the layouts in scope. Adding none is a normal outcome, for example
// when the current window is not a layout or there is no release, and the later passes then have
// nothing to do.
void cloud_manager::layouts_in_scope(cloud_scope scope, std::vector<UInt64>& ids) {
    switch (scope) {
    case current_layout: {
        API_DatabaseInfo current;
        if (read_current_database(current) && current.type_code == API_LayoutDatabase)
            ids.push_back(database_id_value(database_unid(current)));
        break;
    }
    case last_transmitted: {
        folioset& reg = *folioset::instance();
        auto& layouts = reg.layout_list(true);
        auto& issues = reg.issue_list();
        const release_record* last = nullptr;
        // Walks back from the last issue and, in each, from the last release, stopping at the
        // first release not marked deleted. With three issues whose last has only deleted
        // releases, the search goes on to index 1. Testing before the decrement lets the unsigned
        // index reach 0 without wrapping inside the body.
        for (std::size_t i = issues.size(); i-- > 0 && last == nullptr;) {
            auto& releases = issues[i].releases();
            for (std::size_t j = releases.size(); j-- > 0;)
                if (!releases[j].deleted()) {
                    last = &releases[j];
                    break;
                }
        }
        if (last == nullptr) break;
        // A layout belongs to the scope when it has an entry for that release.
        for (std::size_t i = 0; i < layouts.size(); ++i)
            if (layouts[i].release_entry(*last) != nullptr) ids.push_back(layouts[i].database_id());
        break;
    }
    case all_layouts: {
        std::vector<API_DatabaseUnId> found;
        if (Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
            plan != nullptr && plan->get_layout_databases(found))
            for (const API_DatabaseUnId& id : found)
                ids.push_back(database_id_value(id));
        break;
    }
    }
}

// Switches the plan from layout to layout and leaves it on the last one reached; putting the
// starting database back is the caller's task.
void cloud_manager::load_drawing_elements(const std::vector<UInt64>& ids,
                                          std::vector<cloud_drawing>& drawings,
                                          Archi_frame::Archi_progress_window* progress) {
    Archi_frame::Archi_progress_window quiet;
    // Without a caller's window the calls go to a local one that is never opened, which spares the
    // loop its null tests.
    Archi_frame::Archi_progress_window& bar = progress != nullptr ? *progress : quiet;
    bar.set_phase(user_text(146), UInt32(ids.size()));
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    for (UInt64 id : ids) {
        bar.advance(1);
        const API_DatabaseUnId unid = database_unid_of(id);
        if (!plan->change_database_to(API_LayoutDatabase, unid)) {
            report("Amendry: Failed to switch to database ",
                   "in method cloud_manager::load_drawing_elements().");
            continue;
        }
        layout_record* layout = folioset::instance()->find_layout_by_database(unid);
        // A layout the register does not know is passed over, as a drawing record needs its layout
        // record.
        if (layout == nullptr) continue;
        for (auto& element :
             elements_of_type<Archi_frame::Archi_placed_drawing>(api_placed_drawing_element)) {
            auto* drawing = Archi_frame::Archi_placed_drawing::cast(element.get());
            const Int32 kind = drawing->link_type();
            // Drawings of other link types, or with the skip flag set, never enter the vector.
            // Labels linked to them are therefore claimed by no drawing in the refresh.
            if ((kind != 1 && kind != 2) || drawing->kind_part().labels_skip_flag != 0) continue;
            drawings.emplace_back(*layout, *drawing, label_template);
        }
    }
}

void cloud_manager::scan_project(std::map<std::string, drawing_refs>& by_source, bool include_external,
                                 rebuild_state& state, Archi_frame::Archi_progress_window& progress) {
    progress.set_phase(user_text(147), UInt32(by_source.size() + 1));
    for (auto& [key, list] : by_source) {
        progress.advance(1);
        // A key of nothing but blanks counts as internal too. External sources left out here are
        // not marked as failed; refresh_layout_labels passes over their drawings by the same flag.
        if (Archi_frame::string_trim(key, false).empty())
            collect_internal_clouds(list, state);
        else if (include_external)
            collect_external_clouds(key, list, state);
    }
}

void cloud_manager::collect_internal_clouds(const drawing_refs& drawings, rebuild_state& state) {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    for (cloud_drawing* drawing : drawings) {
        if (!drawing->switch_to_source_view(*plan)) {
            // Marked as failed, so that having no clouds read is not taken for having no clouds,
            // which would get its labels removed as stale.
            state.failed.insert(drawing);
            Archi_frame::write_report_line("Amendry: The source view of drawing " + drawing->drawing_guid +
                                               " could not be reached; its labels were left as they were.",
                                           0);
            continue;
        }
        // A fresh selection for each drawing keeps one drawing's clouds out of the next one's
        // records. It is filled from the view just switched to and must be read before it is
        // cleared.
        Archi_frame::Archi_select selection(nullptr, 20);
        drawing->select_clouds(*plan, selection);
        drawing->read_clouds(selection, *folioset::instance());
        selection.clear(false);
    }
}

// Sends all drawings of one project file in a single command and reads their clouds from the
// answer, which comes back in the same handle as the request.
void cloud_manager::collect_external_clouds(const std::string& path, const drawing_refs& drawings,
                                            rebuild_state& state) {
    const IO::Location location(path.c_str());
    GSHandle request = nullptr;
    bool answered = write_clud_request(drawings, request);
    // Takes charge of the handle after write_clud_request has allocated it, and frees it on every
    // way out, including the early return on success.
    BM::owned_handle held(request);
    if (answered)
        answered = host_call_addon_command(&location, addon_id, clud_command, clud_version, request, false,
                                           nullptr) == NoError;
    // Two outcomes are told apart in the report: a call that worked but gave an unreadable answer,
    // and a request that could not be built or delivered. Both fall through to the loop that marks
    // every drawing of this file as failed.
    if (answered && !read_clud_answer(drawings, request)) {
        Archi_frame::write_report_line("Amendry: The answer of '" + path +
                                           "' to the cloud command was damaged; its drawings' labels were "
                                           "left as they were.",
                                       0);
    } else if (!answered) {
        Archi_frame::write_report_line("Amendry: The project file '" + path +
                                           "' could not be asked for its clouds; its drawings' labels were "
                                           "left as they were.",
                                       0);
    } else {
        return;
    }
    for (cloud_drawing* drawing : drawings)
        state.failed.insert(drawing);
}

void cloud_manager::refresh_all_layouts(std::map<std::string, drawing_refs>& by_layout, bool include_external,
                                        rebuild_state& state, guid_paged_array& reserved,
                                        bool& reservation_failed,
                                        Archi_frame::Archi_progress_window& progress) {
    progress.set_phase(user_text(148), UInt32(by_layout.size()));
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    for (auto& [key, list] : by_layout) {
        progress.advance(1);
        layout_record* layout = folioset::instance()->find_or_add_internal_layout(key);
        if (layout == nullptr || plan == nullptr) continue;
        // Labels are collected from and written to the current database, so the layout has to be
        // current first. If it cannot be reached, its labels stay untouched.
        if (!plan->switch_to_database_of(API_LayoutDatabase, database_unid_of(layout->database_id()))) {
            report("Amendry: Failed to switch to database ",
                   "in method cloud_manager::refresh_layout_labels().");
            continue;
        }
        refresh_layout_labels(list, include_external, state, reserved, reservation_failed);
    }
}

void cloud_manager::refresh_layout_labels(const drawing_refs& drawings, bool include_external,
                                          const rebuild_state& state, guid_paged_array& reserved,
                                          bool& reservation_failed) {
    // One session for each layout makes its changes one undoable step. It has to be open before
    // the first label is touched; without it the layout is left alone.
    undo_session step(user_text(144));
    if (!step.opened()) {
        report("Amendry: Failed to create undoable session ",
               "in method cloud_manager::refresh_layout_labels().");
        return;
    }
    // `reserved` runs on through all layouts, so the size on entry marks where this layout's part
    // begins. With 5 entries on entry and 8 at the end, entries 5 to 7 are the ones released.
    const USize reserved_before = reserved.GetSize();
    cloud_drawing::label_list labels;
    // All labels of the layout are gathered once and shared by its drawings: each drawing takes
    // out those it keeps.
    collect_labels(labels);
    for (cloud_drawing* drawing : drawings) {
        // Labels of these drawings stay in the list, and remove_stale_labels spares them by their
        // externalCloud flag.
        if (!include_external && drawing->is_external()) continue;
        if (state.failed.count(drawing) != 0) {
            // Its clouds are unknown this time: its labels stay as they are.
            std::vector<std::string> linked;
            drawing->linked_guids(linked);
            // Taking a label out of the list is what protects it; the label on the layout is not
            // touched.
            std::erase_if(labels, [&](const std::unique_ptr<Archi_object>& label) {
                return std::find(linked.begin(), linked.end(),
                                 Archi_frame::guid_to_string(label->get_guid())) != linked.end();
            });
            continue;
        }
        drawing->refresh_labels(labels, reserved, reservation_failed);
    }
    // Has to wait until the last drawing has taken its labels, since before that the list still
    // holds labels belonging to drawings not yet handled.
    remove_stale_labels(labels, include_external);
    // The reservations taken for this layout's refresh are given back while it is current.
    if (reserved.GetSize() > reserved_before) {
        guid_paged_array taken;
        for (USize i = reserved_before; i < reserved.GetSize(); ++i)
            taken.Push(reserved[i]);
        host_teamwork_release_elements(&taken);
    }
}

void cloud_manager::collect_labels(cloud_drawing::label_list& labels) {
    for (auto& element : elements_of_type<Archi_object>(api_object_element)) {
        Archi_object* object = Archi_object::cast(element.get());
        if (Archi_frame::to_lower(object->part_name()) != label_part) continue;
        // Copied, because the scanned wrappers are destroyed with the loop's vector while the list
        // has to outlive it.
        labels.push_back(std::make_unique<Archi_object>(*object));
    }
}

void cloud_manager::remove_stale_labels(cloud_drawing::label_list& labels, bool include_external) {
    for (auto& label : labels) {
        const bool external_label = label->get_boolean("externalCloud", 0, 0);
        // When external drawings were left out, nobody looked for the owners of their labels, so
        // remaining in the list does not prove such a label stale.
        if (include_external || !external_label) label->remove();
    }
}

void cloud_manager::refresh_window() {
    if (Archi_plan* plan = Archi_environment::current_plan(plan_scan::none)) plan->rebuild();
    Archi_frame::broadcast_event changed(1, 0);
    the_application.broadcast(&changed);
}

void cloud_manager::on_drawing_event(const Archi_frame::element_event& event) {
    if (event.element_type() != Int32(api_placed_drawing_element)) return;
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    std::unique_ptr<Archi_frame::Archi_element> element(
        plan->element_by_guid(event.element_guid(), api_placed_drawing_element));
    API_DatabaseInfo current;
    if (!read_current_database(current)) return;
    // The drawing is taken to lie on the current database. When that is not a layout known to the
    // register, the event is ignored.
    layout_record* layout = folioset::instance()->find_layout_by_database(database_unid(current));
    auto* drawing = Archi_frame::Archi_placed_drawing::cast(element.get());
    if (drawing == nullptr || layout == nullptr) return;
    // A short-lived record built from the drawing as it is after the edit. No clouds are read for
    // it: moving the labels needs only the drawing's links and geometry.
    cloud_drawing(*layout, *drawing, label_template).update_linked_labels(event);
}

// --- The cloud command. ---

bool cloud_manager::write_clud_request(const drawing_refs& drawings, GSHandle& handle) {
    // The stream holds a count and then the drawings in order. The answer is laid out the same
    // way, and the order alone pairs its entries with the drawings asked about.
    module_data_stream out(module_data_stream::writing, clud_version);
    out.write_uint(UInt32(drawings.size()));
    for (cloud_drawing* drawing : drawings)
        drawing->serialize(out);
    const GSSize size = GSSize(out.size());
    handle = handle == nullptr ? BMAllocateHandle(size, 0, 0) : BMReallocHandle(handle, size, 0, 0);
    if (handle == nullptr) return false;
    if (size > 0) std::memcpy(*handle, out.data(), std::size_t(size));
    return true;
}

bool cloud_manager::read_clud_answer(const drawing_refs& drawings, GSConstHandle handle) {
    module_data_stream in(module_data_stream::reading, clud_version);
    if (handle == nullptr || !in.attach_handle(handle)) return false;
    UInt32 count = 0;
    in.read_uint(count);
    // Each drawing takes at least its smallest stored form: a count beyond that is a damaged answer.
    if (in.failed() || UInt64(count) * UInt64(cloud_drawing::min_stored_bytes) > UInt64(in.remaining()))
        return false;
    // Read aside first, so that a damaged answer changes none of the drawings. Each read sets every
    // streamed field, so the drawings read need not start as copies.
    static_assert(clud_version != 0, "a drawing of version 0 reads nothing");
    std::vector<cloud_drawing> read;
    // Room is reserved for no more drawings than were asked about, whatever count the answer
    // claims.
    read.reserve(std::min<std::size_t>(count, drawings.size()));
    for (UInt32 i = 0; i < count && i < drawings.size(); ++i) {
        read.emplace_back(in);
        if (in.failed()) return false;
    }
    // Assigned through the pointers, so each drawing keeps its address and the maps of the rebuild
    // stay valid.
    for (std::size_t i = 0; i < read.size(); ++i)
        *drawings[i] = std::move(read[i]);
    return true;
}

bool cloud_manager::read_clud_request(std::vector<cloud_drawing>& drawings, GSConstHandle handle) {
    module_data_stream in(module_data_stream::reading, clud_version);
    if (handle == nullptr || !in.attach_handle(handle)) return false;
    UInt32 count = 0;
    in.read_uint(count);
    // The product is formed in 64 bits, so a count near the 32-bit limit cannot wrap round to a
    // small number and pass. The loop below relies on this test, as it has no other bound on the
    // count.
    if (in.failed() || UInt64(count) * UInt64(cloud_drawing::min_stored_bytes) > UInt64(in.remaining()))
        return false;
    for (UInt32 i = 0; i < count; ++i) {
        cloud_drawing drawing(in);
        if (in.failed()) return false;
        // Drawings read before a damaged one remain in the vector; the caller has to go by the
        // result and not by what the vector holds.
        drawings.push_back(drawing);
    }
    return true;
}

bool cloud_manager::write_clud_answer(std::vector<cloud_drawing>& drawings, GSHandle handle) {
    module_data_stream out(module_data_stream::writing, clud_version);
    out.write_uint(UInt32(drawings.size()));
    for (cloud_drawing& drawing : drawings)
        drawing.serialize(out);
    const GSSize size = GSSize(out.size());
    // The answer takes over the request's own handle, resized to fit. `handle` is passed by value,
    // so a newly allocated one would never reach the asking side.
    if (handle == nullptr || BMReallocHandle(handle, size, 0, 0) == nullptr) return false;
    if (size > 0) std::memcpy(*handle, out.data(), std::size_t(size));
    return true;
}

void cloud_manager::execute_clud_command(Archi_frame::addon_command_event& event) {
    auto handle = reinterpret_cast<GSHandle>(std::uintptr_t(event.parameter_handle));
    std::vector<cloud_drawing> drawings;
    if (!read_clud_request(drawings, handle) || drawings.empty()) return;
    {
        // The answering side puts its current database back, whatever happens on the way.
        std::optional<database_switch> start;
        // The optional lets the switch be made only when there is a plan, while its destructor
        // still runs at the end of the block.
        if (Archi_environment::current_plan(plan_scan::none) != nullptr) start.emplace();
        // This project's own register names the revisions of its clouds.
        folioset reg;
        module_data_block block{};
        // If the stored register cannot be read, `reg` stays as constructed and the clouds are
        // collected all the same. The block's handle belongs to this method and is freed once the
        // register is loaded.
        if (host_module_data_get(&block, "") == NoError) {
            reg.load_from_module_data_block(block);
            BMKillHandle(&block.data_handle);
        }
        Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
        if (plan == nullptr) return;
        for (cloud_drawing& drawing : drawings)
            drawing.collect_clouds(*plan, reg);
    }
    // Written after the block has closed, so the starting database is already back when the answer
    // is put together.
    write_clud_answer(drawings, handle);
}
