// Back references: the referenced item's stored form, the 'BAKR' request and answer bytes, the answer
// given in another stand-in project, and the rows of the manager's stores.
#include "register/drawing/back_reference.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/bm_owned.h"
#include "platform/io/io_location.h"
#include "platform/io/io_posix.h"

#include "addon/event_records.h"

#include "host/host_state.h"

#include "marker_project.h"
#include "stream_bytes.h"

using namespace marker_project;

namespace {

// Used both as the project file named in the requests and, turned into a path, as the key of the
// other project in the host. The two must agree for the request to reach that project.
const std::string other_file = "C:\\Projects\\Other.pln";

bytes handle_bytes(GSConstHandle handle) {
    const auto* start = reinterpret_cast<const unsigned char*>(*handle);
    return bytes(start, start + BMGetHandleSize(handle));
}

// The caller owns the new handle; the tests put it into an owned_handle. Empty content gives a
// handle of size zero, and the copy is skipped because an empty vector's data pointer may be null.
GSHandle handle_of(const bytes& content) {
    GSHandle handle = BMAllocateHandle(GSSize(content.size()), 0, 0);
    if (!content.empty()) std::memcpy(*handle, content.data(), content.size());
    return handle;
}

// What the add-on's command task does with a 'BAKR' command.
GSErrCode answer_back_references(UInt64 parameter, void*, UInt8 silent) {
    // The parameter is the request handle carried as an integer, and the answer comes back in that
    // same handle. NoError is returned whatever the manager made of the request, so a caller can
    // only tell from the bytes.
    Archi_frame::addon_command_event event(back_reference_command, back_reference_version, parameter, silent,
                                           0);
    reference_manager::instance().on_back_reference_command(event);
    return NoError;
}

// A stand-in answer: the handle's bytes cut to half.
GSErrCode answer_cut_short(UInt64 parameter, void*, UInt8) {
    GSHandle handle = reinterpret_cast<GSHandle>(std::uintptr_t(parameter));
    // Half of the request is left in the handle while the handler still reports success, so only
    // reading the answer can show that it is unusable.
    BMReallocHandle(handle, BMGetHandleSize(handle) / 2, 0, 0);
    return NoError;
}

// The view is named by its id and its database is left unset, because filling that in is the
// answer's work.
referenced_item_external section_reference() {
    referenced_item_external item;
    item.text_1 = "Section A";
    item.text_2 = "S-1";
    item.view = fixture::gs_guid(section_view).ToString();
    item.project_file = other_file;
    return item;
}

drawing_item_external drawing_of(UInt32 view, Int32 index, const std::string& file = other_file) {
    drawing_item_external item;
    // Six different texts, so that a change of their order in a row can be seen.
    item.texts = {"t1", "t2", "t3", "t4", "t5", "t6"};
    item.drawing_index = index;
    item.source_view = fixture::gs_guid(view).ToString();
    item.source_file = file;
    return item;
}

class back_reference_test : public marker_project_test {
protected:
    void SetUp() override {
        marker_project_test::SetUp();
        // The manager is one shared instance, so its stores are emptied before and after each
        // test; drawings left behind would add rows elsewhere.
        reference_manager::instance().external_drawing_items.clear();
        reference_manager::instance().internal_drawing_items.clear();
    }
    void TearDown() override {
        reference_manager::instance().external_drawing_items.clear();
        reference_manager::instance().internal_drawing_items.clear();
        marker_project_test::TearDown();
    }
    // The other project: the marker project with a section line (both ends, objects 1 and 2) and a
    // detail (object 4), its section view current; open in the host under the module path of its file.
    static host::project_model& open_other_project() {
        host::project_model other;
        marker_project::build(other);
        host::database_model& plan = *other.find_database(1, 0, plan_id);
        line_shape section;
        section.start = 1;
        section.end = 2;
        plan.add(line(first_marker, section));
        plan.add(detail(first_marker + 1, 4));
        // The other project stands on its section while the caller stands on its plan. A test can
        // then see whether answering put each project back where it was.
        other.current_database = {2, section_id, 0};
        GS::UniString path;
        IO::Location(other_file.c_str()).ToPath(&path);
        // Returns the host's own copy, not the local model, so a test can look at the state the
        // answer left behind.
        return host::state().other_projects[IO::posix::utf8_from_utf16(path.units())] = other;
    }
    static void answer_with(GSErrCode (*handler)(UInt64, void*, UInt8)) {
        // Assigned under the command and its version, so a later call in the same test replaces
        // the earlier handler.
        host::state().registered.command_handlers[{back_reference_command, back_reference_version}] = handler;
    }
};

} // namespace

TEST(referenced_item_stream, the_stored_form_and_an_old_stream) {
    referenced_item_external item;
    // The 16-bit 0xFFFF is stored as a signed number widened to four bytes, which gives FF FF FF
    // FF; widened without the sign it would be FF FF 00 00.
    item.database_id.window_index = UInt16(Int16(-1));
    item.database_id.number = 12;
    item.text_1 = "a";
    item.text_2 = "";
    item.view = "v";
    item.project_file = "P";
    item.view_database.number = 5;
    // Numbers take four bytes, low byte first, and each text ends in a zero, so the empty second
    // text is a single zero. That makes 23 bytes for this item.
    const bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0, 'a', 0, 0, 'v',
                            0,    'P',  0,    0,    0,  0, 0, 5, 0,   0, 0};
    EXPECT_EQ(write_record(item, 1), expected);
    auto stream = reader(expected, 1);
    referenced_item_external read(*stream);
    EXPECT_EQ(read.database_id.window_index, item.database_id.window_index);
    EXPECT_EQ(read.project_file, "P");
    EXPECT_EQ(read.view_database.number, 5);
    EXPECT_EQ(write_record(read, 1), expected);

    // The same bytes under version 0: the item keeps its defaults although there is content to
    // read, so the version alone decides.
    auto old = reader(expected, 0);
    referenced_item_external none(*old);
    EXPECT_TRUE(none.text_1.empty());
    EXPECT_EQ(none.database_id.number, 0);
}

TEST(back_reference_exchange, request_bytes_read_back_and_damaged_requests_refused) {
    const referenced_item_external item = section_reference();
    const std::vector<drawing_item_external> items = {drawing_of(story_0, 1), drawing_of(story_1, 2)};
    GSHandle handle = nullptr;
    ASSERT_TRUE(reference_manager::write_back_reference_answer(item, items, handle));
    // The call hands a new handle to its caller, and this frees it at the end of the test.
    BM::owned_handle held(handle);
    // The referenced item, the count, each drawing item: nothing more.
    module_data_stream expected(module_data_stream::writing, 1);
    item.write(expected);
    expected.write_uint(2);
    items[0].write(expected);
    items[1].write(expected);
    const bytes request = handle_bytes(handle);
    EXPECT_EQ(request, written(expected));

    std::unique_ptr<referenced_item_external> read;
    std::vector<drawing_item_external> read_items;
    ASSERT_TRUE(reference_manager::read_back_reference_request(handle, read, read_items));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->view, item.view);
    ASSERT_EQ(read_items.size(), 2u);
    EXPECT_EQ(read_items[1].source_view, items[1].source_view);

    module_data_stream head(module_data_stream::writing, 1);
    item.write(head);
    // The item alone is as long as the offset at which the count begins.
    const std::size_t count_at = std::size_t(head.size());
    bytes hostile = request;
    // The highest byte of the four-byte count: 2 becomes 0x40000002, over a thousand million
    // drawings, while the bytes hold only two. The reader has to refuse this without trying to
    // make room for them.
    hostile[count_at + 3] = 0x40;
    // One byte short, so the first drawing is whole and the second is not.
    bytes cut(request.begin(), request.end() - 1);
    for (const bytes& damaged : {hostile, cut, bytes{}}) {
        BM::owned_handle bad(handle_of(damaged));
        // Filled with an unrelated drawing, so a list that was cleared or half read would show.
        // `read` still holds the item of the good request in the first round, so its null
        // afterwards shows that a refusal resets it.
        read_items = {drawing_of(story_2, 9)};
        EXPECT_FALSE(reference_manager::read_back_reference_request(bad.get(), read, read_items));
        EXPECT_EQ(read, nullptr);
        ASSERT_EQ(read_items.size(), 1u) << "the list stays as it was";
    }
}

TEST_F(back_reference_test, another_project_answers_with_its_view_database_and_markers) {
    const host::project_model& other = open_other_project();
    answer_with(&answer_back_references);
    referenced_item_external item = section_reference();
    std::vector<drawing_item_external> items = {drawing_of(story_0, 4), drawing_of(story_1, 5)};
    // An old marker and a set flag on the second drawing: the answer must replace the markers,
    // here by none, and leave the flag alone.
    items[1].markers.insert({view_id(77), "gone"});
    items[1].inside_only = true;

    ASSERT_TRUE(reference_manager::ask_back_references(item, items));
    EXPECT_EQ(item.view_database.number, section_id);
    // Exactly the request's drawings, in its order, with their fields and new markers.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].drawing_index, 4);
    // Both ends of the section line open the section view and the detail opens its own. Objects 1,
    // 2 and 4 show as marker texts 0, 1 and 3, since the texts count from zero.
    EXPECT_EQ(items[0].markers, (marker_set{{view_id(section_id), marker_text(0)},
                                            {view_id(section_id), marker_text(1)},
                                            {view_id(detail_id), marker_text(3)}}));
    EXPECT_EQ(items[1].drawing_index, 5);
    EXPECT_TRUE(items[1].inside_only);
    EXPECT_TRUE(items[1].markers.empty()) << "story 1 shows neither marker";
    // Both projects are where they were: the caller untouched, the other back on its section.
    EXPECT_EQ(project().current_database.database_id, plan_id);
    EXPECT_EQ(other.current_database.database_id, section_id);
    EXPECT_TRUE(report_lines().empty());
    EXPECT_TRUE(other.report_lines.empty());

    // The rows: the store's drawings of that file, letter case aside, showing the view once each.
    reference_manager& manager = reference_manager::instance();
    manager.external_drawing_items = items;
    manager.external_drawing_items.push_back(drawing_of(story_0, 6, "c:\\PROJECTS\\other.PLN"));
    manager.external_drawing_items.back().markers = items[0].markers;
    manager.external_drawing_items.push_back(drawing_of(story_0, 7, "C:\\Projects\\Third.pln"));
    manager.external_drawing_items.back().markers = items[0].markers;
    const std::vector<back_reference_row> rows = item.back_references();
    // Drawings 4 and 6 remain. Drawing 5 is of the right file but has no markers, and drawing 7
    // has the markers but belongs to a third file. The two section markers of drawing 4 make one
    // row.
    ASSERT_EQ(rows.size(), 2u);
    // A row swaps the second and third texts and the fifth and sixth, then ends with the source
    // view.
    const std::array<std::string, 7> row = {"t1", "t3", "t2", "t4", "t6", "t5", items[0].source_view};
    EXPECT_EQ(rows[0].texts, row);
}

TEST_F(back_reference_test, unanswerable_and_damaged_answers_change_nothing) {
    open_other_project();
    referenced_item_external item = section_reference();
    // A known number in place of the default, so that a failed question can be seen to leave it.
    item.view_database.number = 3;
    std::vector<drawing_item_external> items = {drawing_of(story_0, 4)};
    items[0].markers.insert({view_id(77), "kept"});
    const marker_set kept = items[0].markers;

    answer_with(&answer_cut_short);
    EXPECT_FALSE(reference_manager::ask_back_references(item, items));
    EXPECT_EQ(items[0].markers, kept);
    EXPECT_EQ(item.view_database.number, 3);
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_NE(report_lines()[0].find("was damaged"), std::string::npos);

    // With no handler the command itself fails, which adds a second report line and again changes
    // neither the item nor its drawings.
    host::state().registered.command_handlers.clear();
    EXPECT_FALSE(reference_manager::ask_back_references(item, items));
    EXPECT_EQ(items[0].markers, kept);
    EXPECT_EQ(report_lines().size(), 2u);

    // A view the other project lacks is answered with view database 0; the drawings still refresh.
    answer_with(&answer_back_references);
    // This question does succeed, so the view database goes from 3 to 0 and the kept marker gives
    // way to the three of story 0.
    item.view = "00000000-0000-0000-0000-0000000003E7";
    EXPECT_TRUE(reference_manager::ask_back_references(item, items));
    EXPECT_EQ(item.view_database.number, 0);
    EXPECT_EQ(items[0].markers.size(), 3u);
}

TEST_F(back_reference_test, requests_without_drawings_or_damaged_are_not_answered) {
    const referenced_item_external item = section_reference();
    GSHandle handle = nullptr;
    // A request with the item and a count of zero. It is well formed, so it is passed over without
    // a report, unlike the damaged one below.
    ASSERT_TRUE(reference_manager::write_back_reference_answer(item, {}, handle));
    BM::owned_handle held(handle);
    const bytes request = handle_bytes(handle);
    // Calls the manager directly, without the host's handlers, so the handle can be compared
    // before and after.
    auto post = [](GSHandle h) {
        Archi_frame::addon_command_event event(back_reference_command, 1, UInt64(std::uintptr_t(h)), 0, 0);
        reference_manager::instance().on_back_reference_command(event);
    };
    post(handle);
    EXPECT_EQ(handle_bytes(handle), request);
    EXPECT_TRUE(report_lines().empty());

    // Six bytes end in the middle of the item's second number, so not even the referenced item can
    // be read. The handle keeps its size and one line is reported.
    BM::owned_handle damaged(handle_of(bytes(request.begin(), request.begin() + 6)));
    post(damaged.get());
    EXPECT_EQ(BMGetHandleSize(damaged.get()), GSSize(6));
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_NE(report_lines()[0].find("damaged"), std::string::npos);
}

TEST_F(back_reference_test, internal_rows_come_from_the_internal_store) {
    reference_manager& manager = reference_manager::instance();
    drawing_item_internal shows;
    shows.texts = {"1", "2", "3", "4", "5", "6"};
    shows.source_view = "S";
    shows.markers = {{view_id(section_id), "a"}, {view_id(section_id), "b"}};
    drawing_item_internal other_view;
    // Opens only the detail view, so it must give no row for the section.
    other_view.markers = {{view_id(detail_id), "c"}};
    manager.internal_drawing_items = {shows, other_view};
    referenced_item_internal item;
    item.view_database = view_id(section_id);
    const std::vector<back_reference_row> rows = item.back_references();
    ASSERT_EQ(rows.size(), 1u) << "several markers opening the view make one row";
    EXPECT_EQ(rows[0].texts, (std::array<std::string, 7>{"1", "3", "2", "4", "6", "5", "S"}));
}
