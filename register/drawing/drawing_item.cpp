/*
 * Rebuilds a drawing item's marker set from its source view and moves items through the add-on's
 * stream. A refresh keeps a copy of the old set, makes the source view's database current, gathers
 * the elements that pass the filter into a selection, turns their marker objects into set entries
 * and reports whether the set differs from the copy. The switch has to come first: the walk and
 * the filter both work on whatever database is current in the shared plan. Nothing here switches
 * back, so a caller that needs its earlier database must restore it.
 */
#include "register/drawing/drawing_item.h"

#include <cstring>
#include <memory>
#include <tuple>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/drawing_link.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

#include "framework/report_line.h"
#include "framework/text.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"
#include "database/library/archi_object.h"
#include "database/selection/archi_select.h"

#include "elements/markers/archi_cut_plane.h"
#include "elements/markers/archi_detail.h"

#include "register/form/view_layers.h"
#include "register/storage/module_data_stream.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::Archi_select;
using Archi_frame::plan_scan;

namespace {

constexpr std::string_view note_prefix = "Amendry: Failed in method drawing_item::";

void report_failure(std::string_view note) {
    std::string line(note_prefix);
    line += note;
    Archi_frame::write_report_line(line, 0);
}

// Text that does not parse gives the all-zero GUID without a report line, so the result alone does
// not tell a caller that the text was bad.
API_Guid guid_of_text(const std::string& text) {
    GS::Guid guid;
    if (guid.ConvertFromString(text.c_str()) != NoError) return API_Guid{};
    return to_api_guid(guid);
}

// One stored marker: the view's two numbers and at least the text's NUL.
constexpr Int32 stored_marker_bytes = 9;

} // namespace

// The unsigned window index passes through Int16 so that its sign survives the widening: 0xFFFF is
// stored as -1, not 65535, and read_database_id turns -1 back into 0xFFFF.
void write_database_id(module_data_stream& stream, const API_DatabaseUnId& id) {
    stream.write_int(Int32(Int16(id.window_index)));
    stream.write_int(id.number);
}

void read_database_id(module_data_stream& stream, API_DatabaseUnId& id) {
    Int32 window = 0;
    Int32 number = 0;
    stream.read_int(window).read_int(number);
    id.head = 0;
    id.window_index = UInt16(Int16(window));
    id.number = number;
}

bool same_database(const API_DatabaseUnId& a, const API_DatabaseUnId& b) {
    return a.window_index == b.window_index && a.number == b.number;
}

// Must use the same three fields as operator==: the set finds duplicates with this order, while
// markers_changed compares whole sets with ==. The casts decide where negative values go: window
// index 0xFFFF counts as -1 and sorts before 0, whereas number -1 counts as 4294967295 and sorts
// last.
bool marker_entry::operator<(const marker_entry& other) const {
    return std::tuple(Int16(view_database.window_index), UInt32(view_database.number),
                      std::string_view(marker)) < std::tuple(Int16(other.view_database.window_index),
                                                             UInt32(other.view_database.number),
                                                             std::string_view(other.marker));
}

bool marker_entry::operator==(const marker_entry& other) const {
    return same_database(view_database, other.view_database) && marker == other.marker;
}

drawing_item::drawing_item() : boundary(false, 5) {}

// The defaults are set first, so an item whose read is skipped or cut short is still complete.
// Without the direction check, constructing from a writing stream would append an empty item to
// it.
drawing_item::drawing_item(module_data_stream& stream) : drawing_item() {
    if (!stream.is_writing()) serialize(stream);
}

void drawing_item::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    // Returns before consuming any bytes, so the item keeps its values and this call does not fail
    // the stream.
    if (stream.version() < 1) return;
    read(stream);
}

// Values go out by position alone, so read must take them in exactly this order. A field added
// here also needs its place in read and its smallest size in min_stored_bytes.
void drawing_item::write(module_data_stream& stream) const {
    write_database_id(stream, database_id);
    for (const std::string& text : texts)
        stream.write_string(text);
    stream.write_int(drawing_index);
    stream.write_string(source_view);
    stream.write_string(source_file);
    const int n = boundary.point_count(0);
    stream.write_int(n);
    for (int i = 0; i < n; ++i) {
        const Archi_frame::Archi_path_point& p = boundary.get_point(i);
        stream.write_double(p.x()).write_double(p.y()).write_double(p.z());
    }
    stream.write_bool(inside_only);
    stream.write_uint(UInt32(markers.size()));
    // The set is walked in sorted order, so equal marker sets are written in the same sequence
    // however they were gathered.
    for (const marker_entry& entry : markers) {
        write_database_id(stream, entry.view_database);
        stream.write_string(entry.marker);
    }
}

void drawing_item::read(module_data_stream& stream) {
    // Read aside, so that an item cut short stays whole. The loops stop at the first read past the data,
    // so a hostile count costs no more than the bytes it came with.
    API_DatabaseUnId id{};
    std::array<std::string, 6> read_texts;
    Int32 index = 0;
    std::string view;
    std::string file;
    Archi_frame::Archi_polygon outline(false, 5);
    bool inside = false;
    marker_set read_markers;

    read_database_id(stream, id);
    for (std::string& text : read_texts)
        stream.read_string(text);
    stream.read_int(index).read_string(view).read_string(file);
    Int32 n = 0;
    stream.read_int(n);
    // A negative count runs no pass and gives an empty outline. If 1000 points are promised but
    // only 3 are present, the fourth pass fails the stream and ends the loop; the point it still
    // adds lands in the local outline, which is then dropped.
    for (Int32 i = 0; i < n && !stream.failed(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        stream.read_double(x).read_double(y).read_double(z);
        outline.add_point(Archi_frame::Archi_point(x, y, z), -1, false);
    }
    stream.read_bool(inside);
    UInt32 count = 0;
    stream.read_count(count, stored_marker_bytes);
    for (UInt32 i = 0; i < count && !stream.failed(); ++i) {
        marker_entry entry;
        read_database_id(stream, entry.view_database);
        stream.read_string(entry.marker);
        // The check keeps a half-read marker out of the set. Repeated markers collapse into one,
        // so the set can end up smaller than the stored count.
        if (!stream.failed()) read_markers.insert(std::move(entry));
    }
    // The item's own members are first touched below this line, which is what keeps it unchanged
    // after a failed read.
    if (stream.failed()) return;
    database_id = id;
    texts = std::move(read_texts);
    drawing_index = index;
    source_view = std::move(view);
    source_file = std::move(file);
    boundary = outline;
    inside_only = inside;
    markers = std::move(read_markers);
}

// Resolves the GUID text to a navigator item and changes to that item's database. A refused
// request gives a report line; a missing plan or a refused change gives only false.
bool drawing_item::switch_to_source_view() {
    API_Guid guid = guid_of_text(source_view);
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError) {
        report_failure("switch_to_source_view() during a call to 'APIEnv_GetNavigatorItemID'.");
        return false;
    }
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    return plan != nullptr && plan->change_database(item.database);
}

// Adds to the selection without emptying it first, so the refresh methods pass a fresh one. It
// must run after switch_to_source_view, or it would gather the markers of some other database.
void drawing_item::collect_markers(Archi_select& selection) {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    for (const UInt32 type :
         {UInt32(api_detail_element), UInt32(api_cut_plane_element), UInt32(api_elevation_element)}) {
        // The walk owns the filter from here on; each reads the database and the view afresh.
        if (plan->set_scan(0, type, new marker_filter(source_view), 0)) {
            // A successful set_scan already stands on the first element, so that element is taken
            // before next() moves on; calling next() first would skip it.
            do {
                if (Archi_element* element = plan->current_element()) selection.add_element(element, false);
            } while (plan->next());
        }
    }
    // The plan is shared: the next user walks it without this item's filter.
    plan->set_scan(0, 0, nullptr, 0);
}

// Replaces the whole set, so markers deleted from the view since the last scan disappear. Without
// a current plan, sections and elevations are still recorded, but details are skipped because
// their marker has to be looked up in the plan.
void drawing_item::record_markers(Archi_select& selection) {
    markers.clear();
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    for (Int32 i = 0; i < selection.count(); ++i) {
        Archi_element* element = selection.pick_at(i)->element();
        if (auto* line = Archi_frame::Archi_cut_plane::cast(element)) {
            const API_DatabaseUnId view = line->view_database_id();
            // A section has a marker at each end, each with its own visibility; the other elements
            // this cast takes have a single middle marker. A section with both ends shown gives
            // two entries with the same view database but different marker GUIDs.
            if (element->get_type() == api_cut_plane_element) {
                if (line->start_marker_shown())
                    if (std::unique_ptr<Archi_object> marker{line->start_marker()}) add_marker(view, *marker);
                if (line->end_marker_shown())
                    if (std::unique_ptr<Archi_object> marker{line->end_marker()}) add_marker(view, *marker);
            } else if (std::unique_ptr<Archi_object> marker{line->middle_marker()}) {
                add_marker(view, *marker);
            }
        } else if (auto* detail = Archi_frame::Archi_detail::cast(element)) {
            if (plan == nullptr) continue;
            std::unique_ptr<Archi_element> found(
                plan->element_by_index(detail->marker_index(), api_object_element));
            // The cast result points into the element that `found` owns, so `found` must outlive
            // its use and the marker gets no owner of its own.
            if (Archi_object* marker = Archi_object::cast(found.get()))
                add_marker(detail->view_database_id(), *marker);
        }
    }
}

// The boundary is consulted only when inside only is set. The head is zeroed so that entries made
// here look like those read from a stream, where it is not stored.
void drawing_item::add_marker(const API_DatabaseUnId& view_database, Archi_object& object) {
    if (inside_only && !boundary.contains(object.get_position())) return;
    marker_entry entry;
    entry.view_database = view_database;
    entry.view_database.head = 0;
    entry.marker = Archi_frame::guid_to_string(object.get_guid());
    markers.insert(std::move(entry));
}

// Compares contents, not the order of discovery: finding B then A after A then B is no change,
// while losing B is.
bool drawing_item::markers_changed(const marker_set& saved) const {
    return !(saved == markers);
}

bool drawing_item::refers_to(const API_DatabaseUnId& view_database) const {
    for (const marker_entry& entry : markers)
        if (same_database(entry.view_database, view_database)) return true;
    return false;
}

// Must start with the drawing's layout database current, because the index is looked up there
// before switch_to_source_view changes databases. If the source view cannot be reached, the
// markers stay as they were and the answer is false.
bool drawing_item_internal::refresh() {
    Archi_select selection(nullptr, 20);
    const marker_set before = markers;
    // The link request names the drawing by its GUID; the item keeps its index.
    API_Guid drawing{};
    if (Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none)) {
        std::unique_ptr<Archi_element> placed(
            plan->element_by_index(drawing_index, api_placed_drawing_element));
        if (placed != nullptr) drawing = placed->get_guid();
    }
    API_DrawingLinkInfo link;
    std::memset(&link, 0, sizeof link);
    if (host_database_request(api_database::get_drawing_link, &drawing, &link, nullptr) != NoError) {
        report_failure("refresh() during call to APIDb_GetDrawingLinkID.");
        return false;
    }
    // Both are released before the checks below can return early. The link was zeroed beforehand,
    // so a location that was not filled in is null and the delete does nothing.
    delete link.location;
    BMKillPtr(&link.host_pointer);
    if (link.link_kind != 1) return false;
    if (link.flag != 0) {
        // The comparison at the end still runs, so an item that had markers answers true here and
        // one that had none answers false.
        markers.clear();
    } else if (switch_to_source_view()) {
        collect_markers(selection);
        record_markers(selection);
    }
    selection.clear(false);
    return markers_changed(before);
}

bool drawing_item_external::refresh() {
    Archi_select selection(nullptr, 20);
    const marker_set before = markers;
    // Cleared before the switch, unlike the internal refresh: when the source view cannot be
    // reached, an item that had markers loses them and answers true.
    markers.clear();
    if (switch_to_source_view()) {
        collect_markers(selection);
        record_markers(selection);
    }
    selection.clear(false);
    return markers_changed(before);
}

// Reads the state of the current database, so a filter must be made after the switch to the source
// view and not reused for another one.
drawing_item::marker_filter::marker_filter(const std::string& view_guid) {
    determine_database_view();
    record_view_setting(view_guid);
}

void drawing_item::marker_filter::determine_database_view() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr || !read_current_is_floor_plan(*plan, floor_plan))
        report_failure("marker_filter::determine_database_view() while retrieving information on the active "
                       "database.");
}

void drawing_item::marker_filter::record_view_setting(const std::string& view_guid) {
    switch (read_view_story_and_layers(view_guid, story, layers)) {
    case view_reading::read:
        break;
    case view_reading::no_navigator_item:
        report_failure("marker_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorItemID'.");
        break;
    case view_reading::no_navigator_view:
        report_failure("marker_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorViewID'.");
        break;
    }
}

// The story test applies on floor plans only; in other databases the layer alone decides. With
// layers 1 and 4 shown, an element on layer 4 passes and one on layer 2 does not.
bool drawing_item::marker_filter::accepts(Archi_element& element) {
    if (floor_plan && !shows_on_story(element)) return false;
    API_Elem_Head header;
    return layers.count(element.get_header(header).layer_index) != 0;
}

namespace {

// The story list keeps no level above its last story: the topmost story is taken as high as the one
// below it (a lone story has no height).
double level_above(Archi_frame::story_list& stories, Int16 story) {
    Archi_frame::story_record& next = stories.find_by_index(story + 1);
    if (!next.is_empty()) return next.level();
    const double level = stories.find_by_index(story).level();
    Archi_frame::story_record& below = stories.find_by_index(story - 1);
    // With stories at 0, 3 and 6.5, the top story is 3.5 high like the one below it, so its upper
    // level is 6.5 + (6.5 - 3) = 10.
    return below.is_empty() ? level : level + (level - below.level());
}

} // namespace

bool drawing_item::marker_filter::shows_on_story(Archi_element& element) const {
    const UInt32 type = element.get_type();
    // Details have no story mode here, so only their home story counts.
    if (type == api_detail_element) return element.get_story_index() == story;
    if (type != api_cut_plane_element && type != api_elevation_element) return false;
    auto* line = Archi_frame::Archi_cut_plane::cast(&element);
    if (line == nullptr) return false;
    const API_CutPlaneType& part = line->kind_part();
    switch (part.story_mode) {
    case API_CutPlaneAllStories:
        return true;
    case API_CutPlaneHomeStory:
        return element.get_story_index() == story;
    case API_CutPlaneStoriesWithin:
    case API_CutPlaneStoriesTouching: {
        // Made once per filter and reused for the later elements of the walk; filters that meet no
        // ranged line never read the list.
        if (stories_ == nullptr) stories_ = std::make_shared<Archi_frame::story_list>();
        Archi_frame::story_list* stories = stories_.get();
        const double bottom = stories->find_by_index(story).level();
        const double top = level_above(*stories, story);
        // The whole story must lie in the range, limits included: a story from 3 to 6 passes for
        // the range 0 to 6 but not for 4 to 10.
        if (part.story_mode == API_CutPlaneStoriesWithin)
            return bottom >= part.range_low && top <= part.range_high;
        // Any real overlap is enough, but sharing only a limit is not: a story from 3 to 6 passes
        // for the range 4 to 10 and fails for 6 to 9, since 6 > 6 is false.
        return bottom < part.range_high && top > part.range_low;
    }
    default:
        // An unknown story mode hides the line rather than showing it on every story.
        return false;
    }
}
