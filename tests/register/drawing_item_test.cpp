// Drawing items: their stored form, the marker filter's story and layer tests, and the refresh that
// scans a source view for section, elevation and detail markers.
#include "register/drawing/drawing_item.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/library/archi_object.h"
#include "database/selection/archi_select.h"

#include "marker_project.h"
#include "stream_bytes.h"

using namespace marker_project;

namespace {

// The bytes of the stored form, written out by hand.
struct byte_builder {
    bytes out;
    // An integer becomes four bytes, lowest first, whatever the byte order of the machine: 70000
    // is 0x00011170 and is written as 70 11 01 00. The cast to UInt32 comes before the shift, so
    // -2 gives FE FF FF FF.
    byte_builder& i32(Int32 v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(UInt32(v) >> (8 * k)));
        return *this;
    }
    // The closing zero is the sole mark of a text's end. There is no length in front, so an empty
    // text still takes one byte.
    byte_builder& text(const std::string& t) {
        out.insert(out.end(), t.begin(), t.end());
        out.push_back(0);
        return *this;
    }
    byte_builder& f64(double v) {
        unsigned char b[8];
        std::memcpy(b, &v, 8);
        out.insert(out.end(), b, b + 8);
        return *this;
    }
    byte_builder& byte(unsigned char b) {
        out.push_back(b);
        return *this;
    }
};

// The window is unsigned inside the id, so a negative one wraps: -2 is held as 0xFFFE. The head
// stays 0 from the empty braces.
API_DatabaseUnId id_of(Int16 window, Int32 number) {
    API_DatabaseUnId id{};
    id.window_index = UInt16(window);
    id.number = number;
    return id;
}

drawing_item_external sample_item() {
    drawing_item_external item;
    item.database_id = id_of(-2, 70000);
    item.texts = {"A-101", "Plan", "Sheet", "1:100", "Rev C", "Notes"};
    item.drawing_index = 7;
    item.source_view = "00000000-0000-0000-0000-000000000065";
    item.source_file = "C:\\Projects\\Main.pln";
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.5}})
        item.boundary.add_point(Archi_frame::Archi_point(x, y, 0.0), -1, false);
    item.inside_only = true;
    // Inserted out of order: the set keeps them by view, then by text.
    item.markers.insert({id_of(0, 3), "B"});
    item.markers.insert({id_of(-1, 9), "Z"});
    item.markers.insert({id_of(0, 3), "A"});
    return item;
}

// The expected form of sample_item(), so a change to one needs the same change to the other. The
// order is the id, six texts, drawing index, view, file, vertex count with three doubles a vertex,
// the inside flag as one byte, then the marker count and the markers. The head of an id has no
// place in it.
bytes sample_bytes() {
    byte_builder b;
    b.i32(-2).i32(70000);
    for (const char* t : {"A-101", "Plan", "Sheet", "1:100", "Rev C", "Notes"})
        b.text(t);
    b.i32(7).text("00000000-0000-0000-0000-000000000065").text("C:\\Projects\\Main.pln");
    b.i32(3);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.5}})
        b.f64(x).f64(y).f64(0.0);
    b.byte(1).i32(3);
    // The markers follow the order of the set and not that of insertion: window -1 comes before 0,
    // although it is held as 0xFFFF, and within one view A comes before B.
    b.i32(-1).i32(9).text("Z");
    b.i32(0).i32(3).text("A");
    b.i32(0).i32(3).text("B");
    return b.out;
}

} // namespace

TEST(drawing_item_stream, the_stored_form_is_written_field_by_field_and_read_back_byte_for_byte) {
    drawing_item_external item = sample_item();
    const bytes stored = write_record(item, 1);
    EXPECT_EQ(stored, sample_bytes());

    auto stream = reader(stored, 1);
    drawing_item_external read(*stream);
    EXPECT_FALSE(stream->failed());
    EXPECT_EQ(stream->remaining(), 0);
    EXPECT_EQ(read.texts, item.texts);
    EXPECT_EQ(read.database_id.window_index, UInt16(Int16(-2)));
    EXPECT_EQ(read.database_id.head, 0);
    EXPECT_EQ(read.boundary.point_count(0), 3);
    EXPECT_EQ(read.markers, item.markers);
    EXPECT_EQ(write_record(read, 1), stored);
}

TEST(drawing_item_stream, old_empty_repeated_and_cut_short_streams) {
    // Version 0 reads nothing: the defaults.
    auto old = reader(sample_bytes(), 0);
    drawing_item_external none(*old);
    EXPECT_EQ(none.drawing_index, 0);
    EXPECT_TRUE(none.source_view.empty());
    EXPECT_FALSE(none.boundary.has_points());
    EXPECT_FALSE(none.inside_only);
    EXPECT_TRUE(none.markers.empty());

    // No vertices, no markers; a marker stored twice is kept once.
    byte_builder b;
    b.i32(0).i32(0);
    for (int k = 0; k < 6; ++k)
        b.text("");
    // After the id and the six texts come drawing index 0, two empty texts, a vertex count of -4,
    // the flag 0 and two equal markers. No vertex bytes follow the count, so a reader that took
    // even one vertex would misread what comes after it.
    b.i32(0).text("").text("").i32(-4).byte(0).i32(2).i32(0).i32(3).text("A").i32(0).i32(3).text("A");
    auto plain = reader(b.out, 1);
    drawing_item_external twice(*plain);
    EXPECT_FALSE(plain->failed());
    EXPECT_FALSE(twice.boundary.has_points()) << "a negative vertex count reads no vertex";
    EXPECT_EQ(twice.markers.size(), 1u);

    // Cut anywhere, or promising more than is there: the stream fails and the item stays as it was.
    const bytes whole = sample_bytes();
    // Cut at 3, the stream ends inside the first integer. Cut at 40, it ends inside Notes, which
    // starts at byte 37. One byte short of the whole, it lacks just the closing zero of the last
    // marker's text.
    for (std::size_t cut : {std::size_t(3), std::size_t(40), whole.size() - 1}) {
        auto shorter = reader(bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)), 1);
        drawing_item_external item = sample_item();
        // 99 differs from the 7 in the stream. With the longest cut the reader has already passed
        // that 7, so a serialize that assigned its fields while reading would leave 7 here.
        item.drawing_index = 99;
        item.serialize(*shorter);
        EXPECT_TRUE(shorter->failed()) << cut;
        EXPECT_EQ(item.drawing_index, 99) << cut;
    }
    bytes hostile = whole;
    // A marker takes ten bytes: two integers, one letter and its zero. Three of them make 30,
    // written here as 3 * 9 + 3, and the four bytes before them are the marker count.
    const std::size_t count_at = whole.size() - (3 * 9 + 3) - 4;
    // Raising the highest byte turns the count 3 into 0x7F000003, which is still positive, so it
    // has to be refused because the stream cannot hold that many markers.
    hostile[count_at + 3] = 0x7F;
    auto promising = reader(hostile, 1);
    drawing_item_external refused(*promising);
    EXPECT_TRUE(promising->failed());
    EXPECT_TRUE(refused.markers.empty());
}

// The order of the set, and with it the stored bytes, rests on this comparison. The window of a is
// held as 0xFFFF but must sort as -1, ahead of 0. The number -1 of d must sort as 4294967295,
// behind 1.
TEST(drawing_item_stream, markers_compare_by_view_then_text) {
    const marker_entry a{id_of(-1, 5), "B"}, b{id_of(0, 1), "A"}, c{id_of(0, 1), "B"}, d{id_of(0, -1), "A"};
    EXPECT_TRUE(a < b) << "the window index is signed";
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(c < d) << "the number is unsigned";
    API_DatabaseUnId with_head = id_of(0, 1);
    with_head.head = 7;
    // The extra parentheses keep the comma inside the braces from splitting the expression into
    // two macro arguments.
    EXPECT_TRUE((marker_entry{with_head, "A"} == b)) << "the head plays no part";

    drawing_item_external item;
    item.markers = {a, c};
    EXPECT_TRUE(item.refers_to(id_of(0, 1)));
    EXPECT_FALSE(item.refers_to(id_of(1, 1)));
    EXPECT_FALSE(item.markers_changed({a, c}));
    EXPECT_TRUE(item.markers_changed({a}));
    // The size and the two views are the same as before. The text alone differs, A for B, and that
    // counts as a change.
    EXPECT_TRUE(item.markers_changed({a, b}));
}

class marker_filter_test : public marker_project_test {};

// A marker has to pass two tests: its layer shows in the view, and its element shows on the view's
// story. For section and elevation lines the story mode decides: 0 takes any story, 1 the home
// story, 2 a story wholly between low and high, 3 a story that overlaps that range, and 4 none. A
// detail goes by its home story. The heights in the rows fit story 0 from 0 to 3 and story 1 from
// 3 to 6.
TEST_F(marker_filter_test, the_filter_table) {
    struct row {
        const char* caption;
        UInt32 type;
        UInt32 story_mode;
        double low, high;
        Int16 home, layer;
        UInt32 view;
        bool accepted;
    };
    const UInt32 section = api_cut_plane_element, elevation = api_elevation_element,
                 detail = api_detail_element;
    const std::vector<row> rows = {
        {"all stories", section, 0, 0, 0, 2, 1, story_0, true},
        {"home story, its own", section, 1, 0, 0, 1, 1, story_1, true},
        {"home story, another", elevation, 1, 0, 0, 1, 1, story_0, false},
        {"story within the range", section, 2, 0.0, 6.0, 0, 1, story_1, true},
        {"story reaching above the range", section, 2, 0.0, 5.0, 0, 1, story_1, false},
        {"story starting below the range", section, 2, 1.0, 6.0, 0, 1, story_0, false},
        // The topmost story is taken as high as the one below it: from 6 to 9.
        {"topmost story within a range to 9", section, 2, 6.0, 9.0, 0, 1, story_2, true},
        {"topmost story beyond a range to 8", section, 2, 6.0, 8.0, 0, 1, story_2, false},
        {"story touching the range", elevation, 3, 2.0, 4.0, 0, 1, story_0, true},
        {"story only meeting the range's end", elevation, 3, 3.0, 4.0, 0, 1, story_0, false},
        {"an unknown story mode", section, 4, 0, 0, 0, 1, story_0, false},
        {"detail on its home story", detail, 0, 0, 0, 1, 1, story_1, true},
        {"detail on another story", detail, 0, 0, 0, 1, 1, story_0, false},
        {"hidden layer", section, 0, 0, 0, 0, 3, story_0, false},
        {"layer hidden by the combination", section, 0, 0, 0, 0, 2, story_0_print, false},
        {"layer shown by the combination", section, 0, 0, 0, 0, 1, story_0_print, true},
        {"a view without layer settings shows nothing", section, 0, 0, 0, 0, 1, story_0_no_layers, false},
    };
    UInt32 number = first_marker;
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        host::element_model e;
        if (r.type == detail) {
            // The name is qualified because the local constant `detail` hides the function of that
            // name. The row's story mode and range are not passed on for a detail.
            e = marker_project::detail(++number, 1, r.home, r.layer);
        } else {
            line_shape s;
            s.type = r.type;
            s.story_mode = r.story_mode;
            s.low = r.low;
            s.high = r.high;
            s.story = r.home;
            s.layer = r.layer;
            e = line(++number, s);
        }
        const GS::Guid guid = floor_plan().add(e).guid;
        std::unique_ptr<Archi_frame::Archi_element> element(
            plan().element_by_guid(to_api_guid(guid), r.type));
        ASSERT_NE(element, nullptr);
        drawing_item::marker_filter filter(view_text(r.view));
        EXPECT_EQ(filter.accepts(*element), r.accepted);
    }
}

TEST_F(marker_filter_test, outside_floor_plans_only_the_layer_counts_and_failures_keep_the_defaults) {
    // A section line shown nowhere on the plan, read while a section is current.
    line_shape s;
    // Mode 4 is refused on a floor plan, as the table above shows, so acceptance further down
    // means that the story test was left out.
    s.story_mode = 4;
    const GS::Guid guid = floor_plan().add(line(first_marker, s)).guid;
    std::unique_ptr<Archi_frame::Archi_element> element(
        plan().element_by_guid(to_api_guid(guid), api_cut_plane_element));
    ASSERT_NE(element, nullptr);
    // The element is fetched before the current database changes and the filter is built after it,
    // so the filter alone sees the section as current.
    project().current_database = {2, section_id, 0};
    drawing_item::marker_filter in_section(view_text(section_view));
    EXPECT_FALSE(in_section.floor_plan);
    EXPECT_TRUE(in_section.accepts(*element));

    drawing_item::marker_filter unknown("not a view");
    EXPECT_EQ(unknown.story, 0);
    EXPECT_TRUE(unknown.layers.empty());
    // The element accepted a moment ago is now refused: with an empty layer list no layer shows,
    // so an unreadable view hides its markers.
    EXPECT_FALSE(unknown.accepts(*element));
    ASSERT_FALSE(report_lines().empty());
    EXPECT_EQ(report_lines().back(),
              "Amendry: Failed in method drawing_item::marker_filter::record_view_setting() "
              "during a call to 'APIEnv_GetNavigatorItemID'.");
    // This view can be found, so the failure moves one call further, to the reading of its
    // settings, and the message names that call.
    project().view_map[0].settings_unreadable = true;
    drawing_item::marker_filter unreadable(view_text(story_0));
    EXPECT_TRUE(unreadable.layers.empty());
    EXPECT_EQ(report_lines().back(),
              "Amendry: Failed in method drawing_item::marker_filter::record_view_setting() "
              "during a call to 'APIEnv_GetNavigatorViewID'.");
}

class drawing_refresh_test : public marker_project_test {
protected:
    // A section with both markers (objects 1 and 2), an elevation (object 3), a detail (object 4).
    void place_markers() {
        line_shape section;
        section.start = 1;
        section.end = 2;
        floor_plan().add(line(first_marker, section));
        line_shape elevation;
        elevation.type = api_elevation_element;
        elevation.view = elevation_id;
        // Objects 5 and 6 sit at the ends of the elevation and must not turn up in the result,
        // which takes its middle object 3.
        elevation.start = 5;
        elevation.middle = 3;
        elevation.end = 6;
        floor_plan().add(line(first_marker + 1, elevation));
        floor_plan().add(detail(first_marker + 2, 4));
    }
    static drawing_item_external item_of(UInt32 view) {
        drawing_item_external item;
        item.source_view = view_text(view);
        return item;
    }
};

TEST_F(drawing_refresh_test, sections_give_their_shown_ends_elevations_their_middle_details_their_object) {
    place_markers();
    drawing_item_external item = item_of(story_0);
    EXPECT_TRUE(item.refresh());
    // Objects count from 1 and their texts from 0, so object 1 goes with marker_text(0) and object
    // 4 with marker_text(3).
    const marker_set expected = {{view_id(section_id), marker_text(0)},
                                 {view_id(section_id), marker_text(1)},
                                 {view_id(elevation_id), marker_text(2)},
                                 {view_id(detail_id), marker_text(3)}};
    EXPECT_EQ(item.markers, expected);
    EXPECT_TRUE(item.refers_to(view_id(elevation_id)));
    EXPECT_FALSE(item.refresh()) << "nothing changed in between";
    EXPECT_TRUE(report_lines().empty());

    // A hidden end marker drops out.
    host::put_field(floor_plan().elements[api_cut_plane_element][0],
                    offsetof(API_CutPlaneType, end_marker_shown), UInt8(0));
    EXPECT_TRUE(item.refresh());
    EXPECT_EQ(item.markers.size(), 3u);
    EXPECT_EQ(item.markers.count({view_id(section_id), marker_text(1)}), 0u);
}

TEST_F(drawing_refresh_test, inside_only_keeps_markers_inside_the_boundary_or_on_its_outline) {
    place_markers();
    drawing_item_external item = item_of(story_0);
    item.inside_only = true;
    // Objects 1 and 2 at (1, 1) and (2, 1): one inside, one on the outline; 3 and 4 outside.
    for (const auto& [x, y] : {std::pair{0.5, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.5, 2.0}})
        item.boundary.add_point(Archi_frame::Archi_point(x, y, 0.0), -1, false);
    // The boundary runs from 0.5 to 2 in x and from 0 to 2 in y, and its first corner is not
    // repeated at the end. Point (1, 1) is inside; (2, 1) lies on the right-hand side and still
    // counts.
    item.refresh();
    EXPECT_EQ(item.markers,
              (marker_set{{view_id(section_id), marker_text(0)}, {view_id(section_id), marker_text(1)}}));
    item.inside_only = false;
    item.refresh();
    EXPECT_EQ(item.markers.size(), 4u);
}

TEST_F(drawing_refresh_test, an_external_item_out_of_reach_ends_with_no_markers) {
    place_markers();
    drawing_item_external item = item_of(story_0);
    // This refresh fills the item with four markers. Without it the failing one below would find
    // nothing to remove and have no change to answer true for.
    item.refresh();
    item.source_view = "00000000-0000-0000-0000-0000000003E7";
    EXPECT_TRUE(item.refresh());
    EXPECT_TRUE(item.markers.empty());
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_EQ(report_lines()[0],
              "Amendry: Failed in method drawing_item::switch_to_source_view() during a call "
              "to 'APIEnv_GetNavigatorItemID'.");
}

TEST_F(drawing_refresh_test, an_internal_item_follows_the_drawing_link) {
    place_markers();
    host::database_model& layout = *project().find_database(5, 0, layout_id);
    layout.add(drawing(drawing_number + 1, story_0, true));
    layout.add(drawing(drawing_number + 2, story_0, false, 2));
    auto refreshed = [&](Int32 index, bool& answer) {
        project().current_database = {5, layout_id, 0};
        drawing_item_internal item;
        item.drawing_index = index;
        item.source_view = view_text(story_0);
        // This marker matches none of those placed in the project. If it is still there
        // afterwards, the set was left alone; if it is gone, the set was emptied or rebuilt.
        item.markers.insert({view_id(99), "old"});
        answer = item.refresh();
        return item.markers;
    };
    bool answer = false;
    EXPECT_EQ(refreshed(1, answer).size(), 4u);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(refreshed(2, answer).empty()) << "a set link flag shows no markers";
    EXPECT_TRUE(answer);
    EXPECT_EQ(refreshed(3, answer), (marker_set{{view_id(99), "old"}})) << "another project's view";
    EXPECT_FALSE(answer);
    // A view of another project is passed over in silence, while an index without a drawing is
    // reported. Both keep the old markers and answer false.
    EXPECT_TRUE(report_lines().empty());
    EXPECT_EQ(refreshed(9, answer), (marker_set{{view_id(99), "old"}})) << "no such drawing";
    EXPECT_FALSE(answer);
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_EQ(report_lines()[0], "Amendry: Failed in method drawing_item::refresh() during call to "
                                 "APIDb_GetDrawingLinkID.");
}
