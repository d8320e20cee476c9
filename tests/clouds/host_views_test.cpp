// The stand-in host's side of the clouds: the view map in project files and its navigator answers
// ('GNIT', 'GNVI'), objects placed by project files, and the session's cloud listing.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/navigator_view.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "host/cli/cloud_listing.h"
#include "host/cli/session_script.h"
#include "host/project/project_file.h"

#include "cloud_project.h"

using namespace cloud_project;

namespace {

// The second view leaves out name, story and layers, so reading it also covers a view with few
// members. The next test searches this text for exact pieces, the section reference of that view
// and its GUID, so a change of spacing or order here must be made there too.
const std::string views_project = R"({
  "attributes": [{"type": 2, "index": 1, "name": "Default Layer"}, {"type": 2, "index": 2, "name": "Notes"}],
  "databases": [
    {"type": "floor plan", "id": 1, "elements": [
      {"type": "object", "position": [3, 2], "level": 0.5, "angle": 0.25, "mirrored": true,
       "stories": {"home": true, "above": 2, "all_below": true}}]},
    {"type": "section", "id": 7}],
  "views": [
    {"guid": "5EE4A1D0-0002-4000-8000-00000000D002", "name": "Ground Floor", "database": {"type": "floor plan", "id": 1},
     "story": 1, "layers": [{"layer": 1}, {"layer": 2, "hidden": true}]},
    {"guid": "5EE4A1D0-0003-4000-8000-00000000D003", "database": {"type": "section", "id": 7},
     "keeps_layers": false, "layer_combination": "Print"}]
})";

class host_views_test : public cloud_project_test {};

TEST_F(host_views_test, project_files_hold_views_and_place_objects) {
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(views_project, read, error)) << error;
    // Views keep the order of the file, which is why the checks below can go by index.
    ASSERT_EQ(read.view_map.size(), 2u);
    const host::view_item_model& ground = read.view_map[0];
    EXPECT_EQ(ground.name, "Ground Floor");
    EXPECT_EQ(ground.story_index, 1);
    // The file says nothing about keeping layers for this view, so true is what a missing
    // "keeps_layers" reads as.
    EXPECT_TRUE(ground.keeps_layers);
    ASSERT_EQ(ground.layer_states.size(), 2u);
    // "hidden": true on layer 2 is stored as flag value 1.
    EXPECT_EQ(ground.layer_states[1].flags, 1);
    EXPECT_EQ(read.view_map[1].database_type, 2);
    EXPECT_FALSE(read.view_map[1].keeps_layers);
    EXPECT_EQ(read.view_map[1].layer_combination, "Print");
    // Placed elements are grouped by type code and then in file order. Their fields are read as
    // raw bytes of the host record at the offset of each member, so the type given to get_field
    // must match the member's own.
    const host::element_model& object = read.databases[0].elements.at(api_object_element)[0];
    // Reading one double at the start of position gives the first coordinate, 3 of [3, 2].
    EXPECT_EQ(host::get_field<double>(object, offsetof(API_ObjectRecord, position)), 3.0);
    EXPECT_EQ(host::get_field<double>(object, offsetof(API_ObjectRecord, level)), 0.5);
    EXPECT_EQ(host::get_field<double>(object, offsetof(API_ObjectRecord, angle)), 0.25);
    EXPECT_EQ(host::get_field<UInt8>(object, offsetof(API_ObjectRecord, mirrored)), 1);
    const auto shown =
        host::get_field<API_StoryVisibility>(object, offsetof(API_ObjectRecord, story_visibility));
    EXPECT_EQ(shown.on_home_story, 1);
    EXPECT_EQ(shown.on_all_below, 1);
    EXPECT_EQ(shown.stories_above, 2);
    // Written and read again, the same project.
    host::project_model again;
    ASSERT_TRUE(host::read_project(host::write_project(read), again, error)) << error;
    // Comparing the written texts covers whatever the writer puts out without an equality on the
    // model. A member the writer dropped would be absent from both texts, so the views are counted
    // separately.
    EXPECT_EQ(host::write_project(again), host::write_project(read));
    EXPECT_EQ(again.view_map.size(), 2u);
}

TEST_F(host_views_test, a_view_must_name_a_database_of_the_project_and_a_guid_of_its_own) {
    const struct {
        const char* caption;
        std::string from, to;
    } cases[] = {
        {"no such database", R"("database": {"type": "section", "id": 7})",
         R"("database": {"type": "section", "id": 8})"},
        {"a GUID twice", "5EE4A1D0-0003-4000-8000-00000000D003", "5EE4A1D0-0002-4000-8000-00000000D002"},
    };
    for (const auto& c : cases) {
        std::string text = views_project;
        const std::size_t at = text.find(c.from);
        // Without this check a case whose text had drifted from the project above would have
        // nothing to replace.
        ASSERT_NE(at, std::string::npos) << c.caption;
        // A single spot changes, so the rest of the project stays valid. In the first case the
        // view asks for section 7's neighbour 8, while the database list, which is written without
        // the "database" key, still holds 7.
        text.replace(at, c.from.size(), c.to);
        host::project_model read;
        std::string error;
        EXPECT_FALSE(host::read_project(text, read, error)) << c.caption;
    }
}

// Settings take two requests: a GUID gives the item, and that item is then the key for the view's
// settings.
TEST_F(host_views_test, the_navigator_answers_a_views_item_and_settings) {
    API_Guid guid = fixture::fixture_guid(story_1);
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    ASSERT_EQ(host_environment_request(api_environment::navigator_item, &guid, &item, nullptr), NoError);
    EXPECT_EQ(item.story_index, 1);
    EXPECT_EQ(item.database.type_code, 1);
    EXPECT_EQ(item.database.database_id, plan_id);
    API_NavigatorView view;
    std::memset(&view, 0, sizeof view);
    ASSERT_EQ(host_environment_request(api_environment::navigator_view, &item, &view, nullptr), NoError);
    EXPECT_EQ(view.save_layers, 1);
    EXPECT_STREQ(view.layer_combination, "");
    // The number of layer states is known only from the size of the handle, here three entries.
    ASSERT_EQ(BMGetHandleSize(view.layer_stats), GSSize(3 * sizeof(API_LayerStateEntry)));
    API_LayerStateEntry third;
    // The handle points to a pointer to the entries, so one dereference gives the first, and two
    // entry sizes further on lies the third.
    std::memcpy(&third, *view.layer_stats + 2 * sizeof third, sizeof third);
    EXPECT_EQ(third.layer_index, 3);
    EXPECT_EQ(third.flags, 1);
    // The layer states come in a handle the caller must free, and this has to happen before view
    // is used for another request.
    BMKillHandle(&view.layer_stats);
    // From here the item is still good but its settings cannot be had, so the second request fails
    // on its own.
    project().view_map[1].settings_unreadable = true;
    EXPECT_NE(host_environment_request(api_environment::navigator_view, &item, &view, nullptr), NoError);
    API_Guid unknown = fixture::fixture_guid(999);
    EXPECT_NE(host_environment_request(api_environment::navigator_item, &unknown, &item, nullptr), NoError);
}

TEST_F(host_views_test, the_navigator_follows_views_added_removed_and_moved_after_a_look_up) {
    // Asks afresh on each call and gives -1 when the request is refused, a value none of the
    // stories used here has.
    const auto story_of = [](UInt32 number) {
        API_Guid guid = fixture::fixture_guid(number);
        API_NavigatorItem item;
        std::memset(&item, 0, sizeof item);
        if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError)
            return -1;
        return int(item.story_index);
    };
    // This first look-up comes before the edits, so that anything remembered about the view's
    // place is out of date afterwards.
    ASSERT_EQ(story_of(story_1), 1);
    // The edits go straight into the model's vector and nobody tells the navigator, so its answers
    // must follow the vector as it stands.
    auto& views = project().view_map;
    // A view put in front moves every other one along.
    host::view_item_model added = views[1];
    added.guid = fixture::gs_guid(500);
    added.story_index = 7;
    views.insert(views.begin(), added);
    EXPECT_EQ(story_of(story_1), 1);
    EXPECT_EQ(story_of(500), 7);
    // A view that leaves is not found, nor is another one in its place.
    views.erase(views.begin());
    EXPECT_EQ(story_of(500), -1);
    EXPECT_EQ(story_of(story_1), 1);
    // A view that takes another GUID answers to it and no longer to the old one.
    for (host::view_item_model& view : views)
        if (view.guid == fixture::gs_guid(story_1)) view.guid = fixture::gs_guid(501);
    // The view kept its story and changed only its GUID, hence -1 for the old one and 1 for 501.
    EXPECT_EQ(story_of(story_1), -1);
    EXPECT_EQ(story_of(501), 1);
}

TEST_F(host_views_test, the_session_lists_the_clouds_of_the_views_the_layouts_show) {
    EXPECT_EQ(host::read_script_line("clouds").step.what, host::script_step::kind::clouds);
    // The command takes no arguments, so a further word is an error and not ignored.
    EXPECT_FALSE(host::read_script_line("clouds now").error.empty());
    placement at;
    at.x = 2;
    at.y = 3;
    floor_plan().add(cloud(first_cloud, at, u"6f1c2b9a-1d2e-4f00-8a0b-00000000000a"));
    // A second placed object, of another library part and with an empty revision. The expected
    // listing below does not mention it.
    placement chair;
    chair.part_id = chair_id;
    floor_plan().add(cloud(first_cloud + 1, chair, u""));
    // The indent passed in stands before the layout's line, and the cloud's line goes two spaces
    // deeper.
    const std::string listing = host::cloud_listing(project(), "  ");
    EXPECT_EQ(listing, "  layout 'Layout A1', drawing " + fixture::gs_guid(drawing_of_story_0).ToString() +
                           ": view 'Ground Floor' (story 0)\n    cloud " +
                           fixture::gs_guid(first_cloud).ToString() +
                           " at (2, 3), story 0, layer 1, revision 6f1c2b9a-1d2e-4f00-8a0b-00000000000a\n");
}

} // namespace
