// The user drawing with an add-on's tool: the session step, and the element the host places from the
// tool's library part, which the add-on is told of.
#include "host/operations/tool_placement.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/notifications.h"
#include "platform/gsroot/rs.h"

#include "host/cli/session_script.h"
#include "host/host_state.h"
#include "host/operations/library.h"

#include "tests/support/bound_host.h"

namespace {

// Two GUIDs joined by a hyphen. The same text goes into the part's resource as own_id and is
// expected back as the placed element's library part id.
constexpr const char* part_id =
    "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";
// The bytes 51 54 43 4C spell QTCL, the name under which scripts and error messages give this
// tool.
constexpr UInt32 cloud_tool = 0x5154434C;

// Lives outside the fixture because the handler is a plain function pointer and has no object in
// which to keep what it receives.
std::vector<API_NotifyElementType> told;
GSErrCode record_notification(const API_NotifyElementType* notify) {
    told.push_back(*notify);
    return NoError;
}

// The numbers are read in pairs as corners. The refused lines have only two corners, an odd count
// of numbers, a tool name shorter than four characters, and a coordinate that is not finite.
TEST(tool_step, reads_the_tool_and_its_outline_or_refuses_the_line) {
    const host::script_line line = host::read_script_line("tool QTCL 2 2 5 2 5 4.5 2 4");
    ASSERT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.step.what, host::script_step::kind::tool);
    EXPECT_EQ(line.step.text, "QTCL");
    EXPECT_EQ(line.step.outline, (std::vector<std::pair<double, double>>{{2, 2}, {5, 2}, {5, 4.5}, {2, 4}}));
    for (const char* bad :
         {"tool QTCL 1 2 3 4", "tool QTCL 1 2 3 4 5 6 7", "tool QT 1 2 3 4 5 6", "tool QTCL 1 2 3 4 5 nan"})
        EXPECT_FALSE(host::read_script_line(bad).error.empty()) << bad;
}

class tool_placement_test : public bound_host_test {
protected:
    void SetUp() override {
        // The base class sets up first, since the lines below write to the host's state and the
        // project.
        bound_host_test::SetUp();
        const std::string text =
            std::string("BLOB FILE 32451 \"Velmoran Revision Cloud\"\ntype=object\nown_id=") + part_id +
            "\nsize_a=1\nsize_b=1\n" +
            "array=real_number cloudPgonXY 1 2 0 0\nparameter=integer cloudPgonN 0\n" +
            "parameter=text revisionGuid \"\"\nEND\n";
        std::string error;
        module = RSRegisterModule(text.data(), text.size(), &error);
        ASSERT_NE(module, InvalidResModule) << error;
        host::state().addon_resource_module = module;
        host::library_part_model part;
        ASSERT_TRUE(host::read_builtin_part(*RSGetBlob(module, "FILE", 32451), part, error)) << error;
        // From here on the project's library holds the cloud part, read from the same FILE
        // resource 32451 that the tool is later registered with.
        project().library_parts.push_back(part);
        host::state().registered.element_notification = &record_notification;
        // The list outlives each test, so notifications of an earlier one must not be counted.
        told.clear();
    }
    void TearDown() override {
        RSUnregisterModule(module);
        bound_host_test::TearDown();
    }
    GSResModule module = InvalidResModule;
};

// Two refusals come first, with no tool registered and then with an unknown one; the placement
// that follows uses the same host state.
TEST_F(tool_placement_test, the_tool_places_its_part_with_the_outline_and_tells_the_add_on) {
    GS::Guid placed;
    std::string error;
    EXPECT_FALSE(host::place_with_tool(cloud_tool, {{0, 0}, {1, 0}, {1, 1}}, placed, error));
    EXPECT_EQ(error, "no tool 'QTCL' is registered; the add-on registered none");
    host::state().registered.tools.push_back({cloud_tool, 32451, 32411, 32449, 32436});
    // 0x58595A57 spells XYZW, which the message shows in place of the number.
    EXPECT_FALSE(host::place_with_tool(0x58595A57, {{0, 0}, {1, 0}, {1, 1}}, placed, error));
    EXPECT_EQ(error, "no tool 'XYZW' is registered; the registered tools are 'QTCL'");
    ASSERT_TRUE(host::place_with_tool(cloud_tool, {{2, 2}, {5, 2}, {5, 4}}, placed, error)) << error;
    const host::element_model* cloud = project().databases[0].find(placed);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->library_part_id, part_id);
    EXPECT_EQ(cloud->variation, cloud_tool);
    ASSERT_TRUE(cloud->parameters.has_value());
    for (const host::parameter_model& p : *cloud->parameters) {
        if (p.name == "cloudPgonXY") {
            // The array is declared with one row of two columns and grows to one row for each
            // corner.
            EXPECT_EQ(p.rows, 3);
            // The corners are stored row by row, x before y.
            EXPECT_EQ(p.numbers, (std::vector<double>{2, 2, 5, 2, 5, 4}));
        }
        if (p.name == "cloudPgonN") {
            EXPECT_EQ(p.numbers.at(0), 3.0);
        }
    }
    API_ObjectRecord record{};
    // The kind record holds only what follows the common element head, so it is copied in behind
    // the head, and the size is reduced by as much.
    std::memcpy(reinterpret_cast<UInt8*>(&record) + sizeof(API_Elem_Head), cloud->kind_record.data(),
                sizeof record - sizeof(API_Elem_Head));
    EXPECT_EQ(record.x_ratio, 1.0);
    EXPECT_EQ(record.story_visibility.on_home_story, 1);
    // Exactly one notification also proves that the two refused attempts told the add-on nothing.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].notification_code, 1);
    EXPECT_EQ(told[0].element_header.type_code, 6u);
    EXPECT_EQ(to_gs_guid(told[0].element_header.guid), placed);
}

} // namespace
