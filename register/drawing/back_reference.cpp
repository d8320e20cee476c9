/*
 * Lists the drawings that refer to an item's view, and asks another project about its side of such
 * references. ask_back_references writes the item and its drawings into a handle and sends it with
 * an add-on command. In the other project on_back_reference_command reads it, resolves the view,
 * refreshes the drawings and writes the answer over the request. The asker then checks the answer
 * against its own drawings before taking anything from it. Request and answer share one layout, so
 * read_exchange and write_exchange must change together.
 */
#include "register/drawing/back_reference.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"

#include "framework/report_line.h"
#include "framework/text.h"

#include "addon/event_records.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "register/storage/module_data_stream.h"

namespace {

// The add-on as the host knows it: the command goes to this add-on in the other project.
constexpr UInt32 addon_id[2] = {0x42332F37, 0x962B6FAF};

void report(const std::string& note) {
    Archi_frame::write_report_line("Amendry: " + note, 0);
}

// The referenced item and its drawing items, read from the stream. False, nothing given out, when a
// read runs past the data or a count promises more than is there.
bool read_exchange(module_data_stream& stream, std::unique_ptr<referenced_item_external>& item,
                   std::vector<drawing_item_external>& items) {
    auto read_item = std::make_unique<referenced_item_external>(stream);
    UInt32 count = 0;
    stream.read_count(count, drawing_item::min_stored_bytes);
    std::vector<drawing_item_external> read_items;
    // Testing the stream on each round stops at the first short read instead of adding empty items
    // up to the count.
    for (UInt32 i = 0; i < count && !stream.failed(); ++i)
        read_items.emplace_back(stream);
    if (stream.failed()) return false;
    item = std::move(read_item);
    items = std::move(read_items);
    return true;
}

void write_exchange(module_data_stream& stream, const referenced_item& item,
                    const std::vector<drawing_item_external>& items) {
    item.write(stream);
    stream.write_uint(UInt32(items.size()));
    for (const drawing_item_external& drawing : items)
        drawing.write(stream);
}

// The answer carries the request's drawings, in the request's order.
bool same_drawings(const std::vector<drawing_item_external>& asked,
                   const std::vector<drawing_item_external>& got) {
    if (asked.size() != got.size()) return false;
    // The fields compared are those that identify a drawing. The markers are left out, since they
    // are what the answer brings anew.
    for (std::size_t i = 0; i < asked.size(); ++i)
        if (asked[i].drawing_index != got[i].drawing_index || asked[i].source_view != got[i].source_view ||
            asked[i].source_file != got[i].source_file)
            return false;
    return true;
}

} // namespace

// The row takes the texts in another order than the item holds them: 1 and 2 change places, and so
// do 4 and 5. Column 1 of the row is thus texts[2], and the source view comes last as column 6.
back_reference_row::back_reference_row(const drawing_item& item)
    : texts{item.texts[0], item.texts[2], item.texts[1],   item.texts[3],
            item.texts[5], item.texts[4], item.source_view} {}

referenced_item::referenced_item(module_data_stream& stream) {
    // Given a writing stream, the constructor leaves the item at its defaults and writes nothing.
    if (!stream.is_writing()) serialize(stream);
}

// The order of the fields here must match the reads in serialize.
void referenced_item::write(module_data_stream& stream) const {
    write_database_id(stream, database_id);
    stream.write_string(text_1).write_string(text_2).write_string(view).write_string(project_file);
    write_database_id(stream, view_database);
}

void referenced_item::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    // Data of a version below 1 are not read: the fields keep their values and the stream does not
    // move.
    if (stream.version() < 1) return;
    // Everything is read into locals first, so a stream that fails halfway leaves the item as it
    // was.
    API_DatabaseUnId id{};
    API_DatabaseUnId view_id{};
    std::string t1, t2, v, file;
    read_database_id(stream, id);
    stream.read_string(t1).read_string(t2).read_string(v).read_string(file);
    read_database_id(stream, view_id);
    if (stream.failed()) return;
    database_id = id;
    text_1 = std::move(t1);
    text_2 = std::move(t2);
    view = std::move(v);
    project_file = std::move(file);
    view_database = view_id;
}

void referenced_item::resolve_view() {
    // Cleared first, so that a failed request leaves an empty id and not the one of an earlier
    // view.
    view_database = API_DatabaseUnId{};
    GS::Guid parsed;
    // A view text that does not parse as a GUID becomes a zero guid, and the host is asked all the
    // same.
    API_Guid guid = parsed.ConvertFromString(view.c_str()) == NoError ? to_api_guid(parsed) : API_Guid{};
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError) return;
    view_database.head = item.database.id_head;
    view_database.window_index = item.database.window_index;
    view_database.number = item.database.database_id;
}

void referenced_item::add_row(const drawing_item& item, std::vector<back_reference_row>& rows) {
    rows.emplace_back(item);
}

// Matches against view_database, so that must be filled beforehand, by resolve_view, from a stream
// or from an answer.
std::vector<back_reference_row> referenced_item_internal::back_references() const {
    std::vector<back_reference_row> rows;
    for (const drawing_item_internal& item : reference_manager::instance().internal_drawing_items)
        if (item.refers_to(view_database)) add_row(item, rows);
    return rows;
}

std::vector<back_reference_row> referenced_item_external::back_references() const {
    std::vector<back_reference_row> rows;
    // File names are compared without regard to case, so "Plan.x" matches "plan.X". The view must
    // match too, because one file can hold several.
    const std::string file = Archi_frame::string_to_lower(project_file);
    for (const drawing_item_external& item : reference_manager::instance().external_drawing_items)
        if (Archi_frame::string_to_lower(item.source_file) == file && item.refers_to(view_database))
            add_row(item, rows);
    return rows;
}

reference_manager& reference_manager::instance() {
    static std::unique_ptr<reference_manager> manager;
    if (manager == nullptr) {
        // A failed allocation leaves the pointer null and surfaces as the library's own exception,
        // so a later call tries again.
        manager.reset(new (std::nothrow) reference_manager());
        if (manager == nullptr) throw GS::OutOfMemoryException();
    }
    return *manager;
}

bool reference_manager::read_back_reference_request(GSConstHandle handle,
                                                    std::unique_ptr<referenced_item_external>& item,
                                                    std::vector<drawing_item_external>& items) {
    // On failure the caller finds a null item, while `items` keeps what it held before.
    item.reset();
    module_data_stream stream(module_data_stream::reading, back_reference_version);
    stream.attach_handle(handle);
    return read_exchange(stream, item, items);
}

bool reference_manager::write_back_reference_answer(const referenced_item& item,
                                                    const std::vector<drawing_item_external>& items,
                                                    GSHandle& handle) {
    module_data_stream stream(module_data_stream::writing, back_reference_version);
    write_exchange(stream, item, items);
    return stream.copy_to_handle(handle);
}

void reference_manager::on_back_reference_command(Archi_frame::addon_command_event& event) {
    // The event carries the handle as an integer. The answer goes back through this same handle.
    GSHandle handle = reinterpret_cast<GSHandle>(std::uintptr_t(event.parameter_handle));
    std::unique_ptr<referenced_item_external> item;
    std::vector<drawing_item_external> items;
    if (!read_back_reference_request(handle, item, items)) {
        report("Failed in method reference_manager::on_back_reference_command() while reading the "
               "request: it is damaged and was not answered.");
        return;
    }
    // With no drawings the handle keeps the request unchanged. The asker reads that back as a
    // matching answer and gets its own view database again.
    if (items.empty()) return;
    {
        // The refreshes leave their source views current; the caller's database comes back after them.
        std::optional<database_switch> saved;
        // The switch is made just when there is a current plan to come back to; its destructor
        // runs at the end of this block, before the answer is written.
        if (Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none) != nullptr)
            saved.emplace();
        // The view is looked up here, in the project that received the command, and its database
        // id travels back in the answer.
        item->resolve_view();
        for (drawing_item_external& drawing : items)
            drawing.refresh();
    }
    if (!write_back_reference_answer(*item, items, handle))
        report("Failed in method reference_manager::on_back_reference_command() while writing the answer.");
}

bool reference_manager::ask_back_references(referenced_item& item,
                                            std::vector<drawing_item_external>& items) {
    module_data_stream request(module_data_stream::writing, back_reference_version);
    write_exchange(request, item, items);
    // Frees the handle on every way out; `handle` below is a plain copy that owns nothing.
    BM::owned_handle held(request.release_handle());
    if (held.get() == nullptr) return false;
    GSHandle handle = held.get();
    const IO::Location location(item.project_file.c_str());
    if (host_call_addon_command(&location, addon_id, back_reference_command, back_reference_version, handle,
                                false, nullptr) != NoError) {
        report("The project file '" + item.project_file + "' could not be asked for its back references.");
        return false;
    }
    std::unique_ptr<referenced_item_external> answered;
    std::vector<drawing_item_external> answered_items;
    // The markers are handed over by position further down, so an answer with a drawing missing,
    // added or moved has to be refused as a whole.
    if (!read_back_reference_request(handle, answered, answered_items) ||
        !same_drawings(items, answered_items)) {
        report("The answer of '" + item.project_file +
               "' to the back-reference command was damaged; nothing was "
               "taken from it.");
        return false;
    }
    // Nothing in `item` or `items` has changed up to this point, so each failure above leaves the
    // caller's data intact. The other fields stay the caller's own.
    item.view_database = answered->view_database;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].markers = std::move(answered_items[i].markers);
    return true;
}
