// The markers step: each layout drawing's source view with its sections, elevations and details.
#include "host/cli/marker_listing.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "host/project/element_shapes.h"
#include "host/project/project.h"

#include "tests/support/fixture_project.h"

// The listing has to join data from three databases and the view map: drawing to view, section to
// the database it opens, and marker number to the placed object.
TEST(marker_listing, a_drawing_lists_the_markers_of_its_view) {
    host::project_model project;
    host::database_model plan = fixture::database(1, 1, u"Floor Plan");
    plan.add(fixture::element(api_object_element, 1));
    plan.add(fixture::element(api_object_element, 2));
    // The last two arguments come back in the expected text as story 0 and layer 2.
    host::element_model section = fixture::element(api_cut_plane_element, 3, 0, 2);
    section.kind_record.clear();
    // Number 2 ties the section to the database named Section A created further down, which gives
    // "opens 'Section A'".
    API_DatabaseUnId opens{};
    opens.number = 2;
    host::put_field(section, offsetof(API_CutPlaneType, view_database), opens);
    // The casts fix the width of each value, since a bare 1 would be passed as an int even for the
    // one-byte flag.
    host::put_field(section, offsetof(API_CutPlaneType, start_marker), Int32(1));
    host::put_field(section, offsetof(API_CutPlaneType, start_marker_shown), UInt8(1));
    // The second object exists and the end marker refers to it, but its shown flag is never set,
    // so its absence from the listing comes from the flag and not from a failed lookup.
    host::put_field(section, offsetof(API_CutPlaneType, end_marker), Int32(2));
    plan.add(section);
    host::database_model layout = fixture::database(5, 10, u"A1");
    host::element_model drawing = fixture::element(api_placed_drawing_element, 4);
    drawing.drawing_link = host::drawing_link_model{};
    // The drawing finds its view by this guid, which must equal the one given to the view below.
    drawing.drawing_link->item = fixture::gs_guid(100);
    layout.add(drawing);
    host::element_model other = fixture::element(api_placed_drawing_element, 5);
    other.drawing_link = host::drawing_link_model{};
    other.drawing_link->kind = 2;
    other.drawing_link->file_path = "\\other.pln";
    layout.add(other);
    // The braces copy the databases, so elements have to be added before this line to reach the
    // project.
    project.databases = {plan, fixture::database(2, 2, u"Section A"), layout};
    host::view_item_model view;
    view.guid = fixture::gs_guid(100);
    view.name = "Ground Floor";
    project.view_map = {view};

    const std::string expected = "layout 'A1', drawing 1: view 'Ground Floor' (story 0)\n"
                                 "  section " +
                                 fixture::gs_guid(3).ToString() +
                                 ", story 0, layer 2, opens 'Section A'; marker " +
                                 fixture::gs_guid(1).ToString() +
                                 "\n"
                                 "layout 'A1', drawing 2: a view of \\other.pln\n";
    EXPECT_EQ(host::marker_listing(project, ""), expected) << "the end marker is not shown";
    host::project_model empty;
    empty.databases.clear();
    // The second argument is put in front of the line as indentation.
    EXPECT_EQ(host::marker_listing(empty, "  "), "  (no drawing on a layout shows a view)\n");
}
