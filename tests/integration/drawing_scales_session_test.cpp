// The drawing scales that the register answers for its layouts, through velmoran-host and the real
// module, on the sample project with drawings whose records carry scale factors that give no scale: a
// second factor of 0, a first factor of 0, both factors negative. They are left out of the text; the
// sound drawings beside them keep theirs.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/element_records.h"

#include "host/project/project.h"
#include "host/project/project_file.h"

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_content;

// The factors of the layout's `n`th placed drawing, written into its record as a damaged file holds them.
bool set_factors(host::project_model& project, const std::u16string& layout, std::size_t n, double s1,
                 double s2) {
    for (host::database_model& database : project.databases) {
        if (database.name != layout) continue;
        std::vector<host::element_model>& drawings = database.elements[api_placed_drawing_element];
        if (n >= drawings.size()) return false;
        std::vector<UInt8>& record = drawings[n].kind_record;
        const std::size_t head = offsetof(API_Element, kind_record);
        record.resize(std::max(record.size(), offsetof(API_DrawingType, scale_factor_2) + sizeof s2 - head));
        std::memcpy(&record[offsetof(API_DrawingType, scale_factor_1) - head], &s1, sizeof s1);
        std::memcpy(&record[offsetof(API_DrawingType, scale_factor_2) - head], &s2, sizeof s2);
        return true;
    }
    return false;
}

TEST(drawing_scales_session, factors_that_give_no_scale_are_left_out) {
    const test_support::temporary_folder scratch("velmoran_scales");
    const std::filesystem::path folder = scratch.path();
    fs::create_directories(folder / "home");

    host::project_model project;
    std::string error;
    ASSERT_TRUE(
        host::read_project(file_content(fs::path(VELMORAN_EXAMPLES) / "sample_project.json"), project, error))
        << error;
    ASSERT_TRUE(set_factors(project, u"Ground Floor Plan", 0, 0.01, 0));
    ASSERT_TRUE(set_factors(project, u"Sections", 0, 0, 1));
    ASSERT_TRUE(set_factors(project, u"Site Plan", 0, -1, -0.01));
    std::ofstream(folder / "project.json") << host::write_project(project);
    std::ofstream(folder / "session.txt") << "gdl RELEASE_LAYOUTS\n";

    const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                "\" --home home run project.json session.txt 2>&1";
    int status = -1;
    const std::string out = test_support::command_output(command, status);
    ASSERT_EQ(status, 0) << out;

    EXPECT_NE(out.find("| Ground Floor Plan |  |  | Custom |  |"), std::string::npos) << out;
    EXPECT_NE(out.find("| Sections |  |  | Custom | 1:10, 1:50 |"), std::string::npos) << out;
    EXPECT_NE(out.find("| Site Plan |  |  | Custom | 1:200 |"), std::string::npos) << out;
    EXPECT_EQ(out.find(":inf"), std::string::npos) << out;
}

} // namespace
