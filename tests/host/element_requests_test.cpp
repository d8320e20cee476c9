// The stand-in host's element requests and shapes: a drawing's link ('GDLN'), a wall's plan polygon
// ('POLY'), the coordinate of a selection record ('NTOC'), a section line's own coordinates, and the
// shapes project files give elements.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/drawing_link.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host/operations/elements.h"
#include "host/project/element_shapes.h"
#include "host/project/project_file.h"

#include "tests/support/bound_host.h"
#include "tests/support/fixture_project.h"

namespace {

// Works on the fixture project inside a bound host and adds elements of its own, numbered from 80,
// to the floor plan. The helpers are static and reach the project through the host's state.
class element_requests_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        fixture::build(project());
    }
    static host::project_model& project() { return host::state().project; }
    // Dereferences the result without a check, so it needs the floor plan that SetUp builds.
    static host::database_model& plan() { return *project().find_database(1, 0, fixture::floor_plan_id); }
    // Takes the element by value and returns the stored one. Later changes to the caller's
    // variable don't reach the plan, so tests fill the element in before they add it.
    static host::element_model& add(host::element_model element) { return plan().add(std::move(element)); }
    // Copies a handle's contents into a vector. The entry count is the byte size divided by the
    // entry size, with a partial entry at the end dropped. An empty vector may have a null data
    // pointer, which memcpy must not be given even for zero bytes.
    template <typename Entry> static std::vector<Entry> entries(const char* const* handle) {
        std::vector<Entry> out(std::size_t(BMGetHandleSize(handle)) / sizeof(Entry));
        if (!out.empty()) std::memcpy(out.data(), *handle, out.size() * sizeof(Entry));
        return out;
    }
};

TEST_F(element_requests_test, a_drawing_link_hands_over_its_file_and_memory) {
    host::element_model drawing = fixture::element(fixture::placed_drawing, 80);
    host::drawing_link_model link;
    link.kind = 2;
    link.item = fixture::gs_guid(81);
    link.file_path = "\\work\\Other.pln";
    // Longer than the record's title field, to show that the host cuts it: 255 characters arrive,
    // followed by a zero.
    link.title_1 = std::string(300, 't');
    link.flag = true;
    link.value = 12;
    drawing.drawing_link = link;
    add(drawing);
    API_Guid guid = fixture::fixture_guid(80);
    API_DrawingLinkInfo info{};
    ASSERT_EQ(host_database_request(api_database::get_drawing_link, &guid, &info, nullptr), NoError);
    EXPECT_EQ(info.link_kind, 2);
    EXPECT_EQ(info.item, fixture::fixture_guid(81));
    ASSERT_NE(info.location, nullptr);
    EXPECT_EQ(*info.location, IO::Location("\\work\\Other.pln"));
    EXPECT_EQ(std::string(info.title_1).size(), 255u);
    EXPECT_EQ(info.flag, 1);
    EXPECT_EQ(info.value, 12);
    EXPECT_NE(info.host_pointer, nullptr);
    // Both now belong to the caller and are released in different ways: the location is a C++
    // object, the other a block from the memory manager.
    delete info.location;
    BMKillPtr(&info.host_pointer);

    guid = fixture::fixture_guid(fixture::drawing_a1);
    EXPECT_NE(host_database_request(api_database::get_drawing_link, &guid, &info, nullptr), NoError)
        << "a drawing without link, and not in the current database";
    guid = fixture::fixture_guid(fixture::wall_1);
    EXPECT_EQ(host_database_request(api_database::get_drawing_link, &guid, &info, nullptr), APIERR_BADID)
        << "no drawing";
    // The delete above left the old address in the record, so a null here shows that a failed
    // request clears its outputs and a caller can't release the location twice.
    EXPECT_EQ(info.location, nullptr);
    EXPECT_EQ(info.host_pointer, nullptr);
}

TEST_F(element_requests_test, a_walls_polygon_is_found_through_its_record_block) {
    host::element_model wall = fixture::element(fixture::wall, 82);
    // Writes straight into the element's record at the offset of the named field, so the host sees
    // the same bytes it would hand to a module.
    host::put_field(wall, offsetof(API_WallType, start), API_Coord2D{0, 0});
    host::put_field(wall, offsetof(API_WallType, end), API_Coord2D{4, 0});
    host::put_field(wall, offsetof(API_WallType, thickness), 0.3);
    host::put_field(wall, offsetof(API_WallType, offset), 0.1);
    add(wall);
    API_Element record{};
    record.header.type_code = fixture::wall;
    record.header.guid = fixture::fixture_guid(82);
    ASSERT_EQ(host_element_get(&record), NoError);
    API_WallType part;
    // Copies the bytes out rather than casting, which avoids reading the record through a type it
    // was not declared as.
    std::memcpy(&part, &record, sizeof part);
    EXPECT_EQ(part.polygon.contour_count, 1);
    // Four corners and the first one repeated at the end to close the contour.
    EXPECT_EQ(part.polygon.coordinate_count, 5);
    API_ElementMemo memo{};
    // The request takes the address of a block inside the record and not of the record itself, so
    // this needs the record as the host filled it in.
    char* block = reinterpret_cast<char*>(&record) + api_wall_polygon_block_offset;
    ASSERT_EQ(host_database_request(api_database::wall_polygon, block, &memo, nullptr), NoError);
    EXPECT_EQ(entries<Int32>(memo.polygon_ends), (std::vector<Int32>{0, 5}));
    const auto coords = entries<API_Coord2D>(memo.coords);
    // One more than the five coordinates: entry 0 is unused and the contour runs from 1 to 5,
    // which matches the ends {0, 5}.
    ASSERT_EQ(coords.size(), 6u);
    // The wall runs along y = 0 from x = 0 to 4. The offset of 0.1 puts its near side at y = 0.1,
    // and the thickness of 0.3 puts the far side at 0.1 + 0.3 = 0.4.
    EXPECT_DOUBLE_EQ(coords[1].y, 0.1);
    EXPECT_DOUBLE_EQ(coords[3].x, 4.0);
    EXPECT_DOUBLE_EQ(coords[3].y, 0.4);
    host_dispose_element_memo(&memo);

    // A zeroed block names no wall, so the host can't find an element for it.
    char unknown[api_wall_polygon_block_size] = {};
    EXPECT_EQ(host_database_request(api_database::wall_polygon, unknown, &memo, nullptr), APIERR_BADID);
}

TEST_F(element_requests_test, a_selection_record_names_a_point_or_a_vertex) {
    host::element_model object = fixture::element(fixture::object, 83);
    object.points = {{1.5, 2.5}, {3.0, 4.0}};
    add(object);
    host::element_model slab = fixture::element(8, 84);
    host::put_polygon(slab, offsetof(API_SlabType, polygon), {{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}});
    add(slab);
    API_Neig neig{};
    neig.guid = fixture::fixture_guid(83);
    // Counts from 1: for the object, 2 is the point (3, 4), and for the slab further down it is
    // the corner (5, 0).
    neig.sub_index = 2;
    API_Coord2D c{};
    ASSERT_EQ(host_utility_request(api_utility::neig_to_coordinate, &neig, &c, nullptr), NoError);
    EXPECT_DOUBLE_EQ(c.x, 3.0);
    neig.guid = fixture::fixture_guid(84);
    ASSERT_EQ(host_utility_request(api_utility::neig_to_coordinate, &neig, &c, nullptr), NoError);
    EXPECT_DOUBLE_EQ(c.x, 5.0) << "the slab's second vertex";
    // Past the slab's three corners, so the host must refuse it rather than read beyond them.
    neig.sub_index = 9;
    EXPECT_NE(host_utility_request(api_utility::neig_to_coordinate, &neig, &c, nullptr), NoError);
}

TEST_F(element_requests_test, a_section_lines_memo_carries_the_hosts_section_coordinates) {
    host::element_model line = fixture::element(fixture::cut_plane, 85);
    host::put_cut_line(line, {{0, 0}, {6, 0}, {6, 2}});
    add(line);
    API_Guid guid = fixture::fixture_guid(85);
    API_ElementMemo memo{};
    ASSERT_EQ(host_element_get_memo(&guid, &memo, api_memo_all_parts), NoError);
    ASSERT_NE(memo.section_coords, nullptr);
    // A flat array of x and y by turns: the point at position n, from 0, lies at 2n and 2n + 1.
    // Entries 4 and 5 are therefore the third point, (6, 2).
    EXPECT_DOUBLE_EQ(memo.section_coords[4], 6.0);
    EXPECT_DOUBLE_EQ(memo.section_coords[5], 2.0);
    host_dispose_element_memo(&memo);

    // A record that counts more points than the memo holds: the host's coordinates hold them all.
    host::put_field(*plan().find(fixture::gs_guid(85)), offsetof(API_CutPlaneType, point_count), UInt16(5));
    ASSERT_EQ(host_element_get_memo(&guid, &memo, api_memo_all_parts), NoError);
    EXPECT_EQ(BMGetHandleSize(memo.coords), GSSize(5 * sizeof(API_Coord2D)));
    // Entry 9 is 2 * 4 + 1, the y of the fifth point. The line has three points, so the two that
    // are merely counted read as zero.
    EXPECT_DOUBLE_EQ(memo.section_coords[9], 0.0);
    host_dispose_element_memo(&memo);
}

TEST(project_shapes, project_files_give_elements_outlines_lines_links_and_texts) {
    // One text with a kind of element per branch of the reader. In a raw string the doubled
    // backslashes reach the JSON reader as they are, and it turns each pair into one; the ordinary
    // strings compared below hold single ones too.
    const std::string text = R"({"databases": [
      {"type": "floor plan", "id": 1, "elements": [
        {"type": "slab", "guid": "00000001-0000-4000-8000-000000000001", "thickness": 0.3,
         "outline": [[0, 0], [4, 0, 1.5], [4, 3], [0, 3]], "holes": [[[1, 1], [2, 1], [2, 2]]]},
        {"type": "cut plane", "line": [[0, 0], [10, 0]], "view": {"type": "section", "id": 2},
         "start_marker": 1, "texts": ["A-A", "Section A"], "depth": [1, 4.5]},
        {"type": "detail", "outline": [[0, 0], [1, 0], [1, 1]], "view": {"type": "detail", "id": 3}, "marker": 2},
        {"type": "text", "text": "Notes"}]},
      {"type": "section", "id": 2}, {"type": "detail", "id": 3},
      {"type": "layout", "id": 4, "elements": [
        {"type": "placed drawing", "guid": "00000002-0000-4000-8000-000000000002", "position": [10, 5],
         "scale_factors": [0.5, 0.1], "angle": 0.25, "title": "Ground floor",
         "link": {"view": "00000003-0000-4000-8000-000000000003", "file": "\\work\\Other.pln"},
         "outline": [[0, 0], [2, 0], [2, 1], [0, 1]]}]}]})";
    host::project_model project;
    std::string error;
    ASSERT_TRUE(host::read_project(text, project, error)) << error;
    host::database_model& plan = *project.find_database(1, 0, 1);
    // Elements are kept by type and then by position from 0, while indexes in requests start at 1.
    const host::element_model& slab = plan.elements.at(api_slab_element).at(0);
    const auto summary = host::get_field<API_PolygonSummary>(slab, offsetof(API_SlabType, polygon));
    // A contour repeats its first corner to close: the outline gives 4 + 1 and the hole 3 + 1,
    // together 9. The single arc is the third number of [4, 0, 1.5].
    EXPECT_EQ(summary.coordinate_count, 9);
    EXPECT_EQ(summary.contour_count, 2);
    EXPECT_EQ(summary.arc_count, 1);
    EXPECT_DOUBLE_EQ(host::get_field<double>(slab, offsetof(API_SlabType, thickness)), 0.3);
    host::shape_polygon polygon;
    ASSERT_TRUE(host::get_polygon(slab, offsetof(API_SlabType, polygon), polygon));
    ASSERT_EQ(polygon.size(), 2u);
    // Contour 0 is the outline, and its vertices count from 0 here, so this is the second corner.
    EXPECT_DOUBLE_EQ(polygon[0][1].arc, 1.5);

    const host::element_model& section = plan.elements.at(api_cut_plane_element).at(0);
    EXPECT_EQ(host::get_field<UInt16>(section, offsetof(API_CutPlaneType, point_count)), 2);
    // The floor plan names this view before the section database itself appears in the text, so
    // the reference must not depend on the order of the databases.
    EXPECT_EQ(host::get_field<API_DatabaseUnId>(section, offsetof(API_CutPlaneType, view_database)).number,
              2);
    EXPECT_EQ(host::get_field<Int32>(section, offsetof(API_CutPlaneType, start_marker)), 1);
    // The file sets the marker alone; showing it follows from that.
    EXPECT_EQ(host::get_field<UInt8>(section, offsetof(API_CutPlaneType, start_marker_shown)), 1);
    EXPECT_EQ(host::get_field<UInt8>(section, offsetof(API_CutPlaneType, direction_flag)), 1);
    // Reads just the first character of the second text, "Section A".
    EXPECT_EQ(host::get_field<char16_t>(section, offsetof(API_CutPlaneType, text_2)), u'S');
    EXPECT_DOUBLE_EQ(host::get_field<double>(section, offsetof(API_CutPlaneType, far_depth)), 4.5);
    const host::element_model& detail = plan.elements.at(api_detail_element).at(0);
    EXPECT_EQ(host::get_field<Int32>(detail, offsetof(API_DetailType, marker_index)), 2);
    // The text is kept as bytes in memo part 12 with a terminating zero: five letters make six
    // bytes.
    EXPECT_EQ(plan.elements.at(api_text_element).at(0).memo.at(12),
              (std::vector<UInt8>{'N', 'o', 't', 'e', 's', 0}));

    const host::element_model& drawing =
        project.find_database(5, 0, 4)->elements.at(api_placed_drawing_element).at(0);
    ASSERT_TRUE(drawing.drawing_link.has_value());
    EXPECT_EQ(drawing.drawing_link->kind, 2) << "a file makes the link external";
    EXPECT_DOUBLE_EQ(host::get_field<double>(drawing, offsetof(API_DrawingType, scale_factor_2)), 0.1);
    // The file gives the drawing a title, and the mode has to say so.
    EXPECT_EQ(host::get_field<Int32>(drawing, offsetof(API_DrawingType, title_1_mode)),
              api_drawing_own_title);

    // The link goes back into the file and comes out the same; the shapes ride in the record and memo.
    host::project_model again;
    ASSERT_TRUE(host::read_project(host::write_project(project), again, error)) << error;
    const host::element_model& reread =
        again.find_database(5, 0, 4)->elements.at(api_placed_drawing_element).at(0);
    ASSERT_TRUE(reread.drawing_link.has_value());
    EXPECT_EQ(reread.drawing_link->file_path, "\\work\\Other.pln");
    // Compares the record byte for byte, so a field lost or changed on the way through the file
    // shows up without being named here.
    EXPECT_EQ(reread.kind_record, drawing.kind_record);
    EXPECT_NE(
        host::project_summary(again).find("placed drawing of view 00000003-0000-4000-8000-000000000003 in "
                                          "\\work\\Other.pln"),
        std::string::npos);
}

TEST(project_shapes, shapes_a_kind_cannot_hold_are_refused_with_their_place) {
    // Pairs an element the reader must refuse with a piece of the message expected for it. The
    // rest of the wording stays free to change.
    const struct {
        const char* element;
        const char* cause;
    } cases[] = {
        {R"({"type": "line", "outline": [[0, 0], [1, 0], [1, 1]]})", "has no outline"},
        {R"({"type": "slab", "outline": [[0, 0], [1, 0]]})", "three or more vertices"},
        {R"({"type": "slab", "holes": [[[0, 0], [1, 0], [1, 1]]]})", "holes need an outline"},
        {R"({"type": "wall", "thickness": 1})", "only a slab"},
        {R"({"type": "cut plane", "line": [[0, 0]]})", "two or more points"},
        {R"({"type": "placed drawing", "position": [1, "a"]})", "a point is two numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Made anew for each case, so a message left from the case before can't satisfy the
        // checks.
        host::project_model project;
        std::string error;
        // The case becomes the sole element of a floor plan, so the message has to give its place
        // as "element 1", counted from 1.
        EXPECT_FALSE(host::read_project(
            std::string(R"({"databases": [{"type": "floor plan", "elements": [)") + c.element + "]}]}",
            project, error));
        EXPECT_NE(error.find("element 1"), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

} // namespace
