// Roofs' and meshes' shapes in project files: outlines into their polygon summaries, a mesh's level
// lines into its memo's level part, kept through a save and a load.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/memo_entries.h"

#include "host/project/element_shapes.h"
#include "host/project/project_file.h"

namespace {

// The memo part is raw bytes, so the entries are copied out with memcpy instead of being read
// through a cast pointer, and Entry must be trivially copyable. Trailing bytes that do not fill an
// entry are dropped by the division, and a slot the element lacks makes at() throw.
template <typename Entry> std::vector<Entry> entries(const host::element_model& element, Int32 slot) {
    const std::vector<UInt8>& bytes = element.memo.at(slot);
    std::vector<Entry> out(bytes.size() / sizeof(Entry));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Entry));
    return out;
}

TEST(mesh_roof_shapes, a_roof_and_a_mesh_take_outlines_and_a_mesh_level_lines_through_save_and_load) {
    const std::string text = R"({"databases": [{"type": "floor plan", "id": 1, "elements": [
        {"type": "roof", "outline": [[0, 0], [10, 0], [10, 4], [0, 4]]},
        {"type": "mesh", "outline": [[0, 0], [6, 0], [6, 2]],
         "levels": [[[0, 0, 1], [6, 0, 2]], [[1, 1, 3], [2, 1, 4], [6, 2, 5]]]}]}]})";
    // Everything checked below comes from the second read, so a value lost in either the save or
    // the load fails the test.
    host::project_model first;
    std::string error;
    ASSERT_TRUE(host::read_project(text, first, error)) << error;
    host::project_model project;
    ASSERT_TRUE(host::read_project(host::write_project(first), project, error)) << error;
    host::database_model& plan = *project.find_database(1, 0, 1);

    const host::element_model& roof = plan.elements.at(api_roof_element).at(0);
    // Four corners give five coordinates, because the closing point is counted too.
    EXPECT_EQ(host::get_field<API_PolygonSummary>(roof, offsetof(API_RoofType, polygon)).coordinate_count, 5);
    const host::element_model& mesh = plan.elements.at(api_mesh_element).at(0);
    EXPECT_EQ(host::get_field<API_PolygonSummary>(mesh, offsetof(API_MeshType, polygon)).contour_count, 1);
    const auto levels = host::get_field<API_MeshLevelSummary>(mesh, offsetof(API_MeshType, levels));
    // The total runs over both lines: 2 points plus 3.
    EXPECT_EQ(levels.coordinate_count, 5);
    EXPECT_EQ(levels.line_count, 2);
    // Each entry is the running count of points at the end of its line, so the second line covers
    // the points at indexes 2 to 4.
    EXPECT_EQ(entries<Int32>(mesh, 9), (std::vector<Int32>{2, 5}));
    const auto points = entries<API_MeshLevelCoord>(mesh, 8);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_DOUBLE_EQ(points[4].z, 5.0);
    // Vertex ids run on from one line to the next: the last point is third in its own line but has
    // id 5. Its height is also 5, by the choice of input only.
    EXPECT_EQ(points[4].vertex_id, 5);
}

// Each case breaks a different level of the nesting: an empty line, a point with two numbers, a
// point with a text, and a number in place of the list.
TEST(mesh_roof_shapes, level_lines_a_file_cannot_hold_are_refused_with_their_place) {
    const struct {
        const char* element;
        const char* cause;
    } cases[] = {
        {R"({"type": "mesh", "levels": [[]]})", "one or more points"},
        {R"({"type": "mesh", "levels": [[[0, 0]]]})", "three finite numbers"},
        {R"({"type": "mesh", "levels": [[[0, 0, "a"]]]})", "three finite numbers"},
        {R"({"type": "mesh", "levels": 3})", "element 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        host::project_model project;
        std::string error;
        EXPECT_FALSE(host::read_project(
            std::string(R"({"databases": [{"type": "floor plan", "elements": [)") + c.element + "]}]}",
            project, error));
        // The message must name the element as well as the cause. For the last case both checks
        // look for the same words, so only the place is tested there.
        EXPECT_NE(error.find("element 1"), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

} // namespace
