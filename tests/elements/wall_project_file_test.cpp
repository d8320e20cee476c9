// Walls, their openings and zones as a project file writes them reach the wrappers, and survive a
// save and a load.
#include <memory>
#include <string>

#include "elements/polygons/archi_zone.h"
#include "elements/walls/archi_joinery.h"
#include "elements/walls/archi_wall.h"

#include "host/project/project_file.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;

namespace {

// Feeds a small project file through the reader, the writer and the reader again, then looks at
// the result through the element wrappers. SetUp leaves the twice-read model as the current
// project, and get fetches an element from its plan by guid and type. A field dropped on either
// the way in or the way out therefore shows as a wrong value in the test.
const char* const project_text = R"({
  "databases": [
    {"type": "floor plan", "id": 1, "name": "Floor Plan",
     "elements": [
       {"type": "wall", "guid": "5EE4A1D0-0003-4000-8000-00000000A001",
        "wall": {"start": [0, 8], "end": [12, 8], "thickness": 0.25, "height": 2.7, "offset": 0.05,
                 "location": 2, "materials": [2, 1, 1]}},
       {"type": "window", "guid": "5EE4A1D0-0003-4000-8000-00000000B001",
        "opening": {"wall": "5EE4A1D0-0003-4000-8000-00000000A001", "position": 4,
                    "width": 1.2, "height": 1.4, "bottom": 0.9}},
       {"type": "zone", "guid": "5EE4A1D0-0003-4000-8000-00000000C001",
        "outline": [[0, 0], [12, 0], [12, 8], [0, 8]]}
     ]}
  ]
})";

class wall_project_file_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        std::string error;
        // The first read goes into a model of its own, so the project is filled from the written
        // text alone.
        host::project_model read;
        ASSERT_TRUE(host::read_project(project_text, read, error)) << error;
        // Once through a save, so that what is written back is what is read.
        ASSERT_TRUE(host::read_project(host::write_project(read), project(), error)) << error;
        // Set after the second read, which fills the same project object and could otherwise
        // overwrite it.
        project().current_database = project().front_window = {1, 1, 0};
    }
    template <typename Kind> std::unique_ptr<Kind> get(const char* guid, UInt32 type) {
        GS::Guid id;
        id.ConvertFromString(guid);
        std::unique_ptr<Archi_element> e(plan().element_by_guid(to_api_guid(id), type));
        // The cast gives null both for an element that was not found and for one of another kind;
        // in the second case e still owns the element and frees it.
        if (dynamic_cast<Kind*>(e.get()) == nullptr) return nullptr;
        // Ownership is given up only once the kind is known to be right.
        return std::unique_ptr<Kind>(static_cast<Kind*>(e.release()));
    }
};

TEST_F(wall_project_file_test, the_wall_its_window_and_the_zone_come_through) {
    auto wall = get<Archi_wall>("5EE4A1D0-0003-4000-8000-00000000A001", api_wall_element);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->start_point(), Archi_point(0, 8, 0));
    EXPECT_EQ(wall->end_point(), Archi_point(12, 8, 0));
    EXPECT_DOUBLE_EQ(wall->thickness(), 0.25);
    EXPECT_DOUBLE_EQ(wall->offset(), 0.05);
    EXPECT_EQ(wall->location_code(), 2);
    EXPECT_EQ(wall->kind_part().reference_material, 2);
    // The file gives the wall no flags; that it has windows follows from the window that names it.
    EXPECT_TRUE(wall->has_windows());
    EXPECT_FALSE(wall->has_doors());

    auto window = get<Archi_window>("5EE4A1D0-0003-4000-8000-00000000B001", api_window_element);
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->wall_position(), 4.0);
    EXPECT_DOUBLE_EQ(window->opening_width(), 1.2);
    EXPECT_DOUBLE_EQ(window->bottom_height(), 0.9);
    Archi_point centre;
    ASSERT_TRUE(window->centre(centre));
    // Four along from (0, 8) on the reference line; the wall's thickness does not shift the point.
    EXPECT_EQ(centre, Archi_point(4, 8, 0));

    auto zone = get<Archi_zone>("5EE4A1D0-0003-4000-8000-00000000C001", api_zone_element);
    ASSERT_NE(zone, nullptr);
    double length = 0.0;
    ASSERT_TRUE(zone->length(length));
    // The longer side of the 12 by 8 outline, not its perimeter of 40.
    EXPECT_DOUBLE_EQ(length, 12.0);
}

} // namespace
