// The session's teamwork merge: the open project's add-on data and another member's copy of the
// project handed to the add-on's merge handler, its result kept only when it answers 0.
#include "host/operations/module_data_merge.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/acapi/callbacks.h"
#include "platform/acapi/host_table.h"
#include "platform/acapi/records/module_data_block.h"

#include "host/cli/session_script.h"
#include "host/project/project_file.h"

#include "tests/support/bound_host.h"

namespace {

using bytes = std::vector<unsigned char>;

struct seen_call {
    UInt32 mode = 0;
    bytes first, second;
    UInt32 first_version = 0, second_version = 0;
};
// Shared by the handler and the tests, because the handler is a plain function installed by
// address. SetUp clears it, so a test cannot take the blocks of an earlier merge for its own.
seen_call seen;
GSErrCode handler_answer = NoError;

// Copies the bytes out instead of keeping the handle, so checks made after the merge do not depend
// on the block still living. A null handle gives an empty vector.
bytes bytes_of(const void* block) {
    const auto* b = static_cast<const module_data_block*>(block);
    if (b->data_handle == nullptr) return {};
    const auto* start = reinterpret_cast<const unsigned char*>(*b->data_handle);
    return bytes(start, start + BMGetHandleSize(b->data_handle));
}

// Fills the result in full before returning handler_answer, even when that answer is a refusal. A
// refused merge thus has a result at hand that must not reach the project.
GSErrCode merge_handler(UInt32 mode, UInt64, const void* first, const void* second, void* result) {
    seen = {mode, bytes_of(first), bytes_of(second),
            static_cast<const module_data_block*>(first)->data_version,
            static_cast<const module_data_block*>(second)->data_version};
    auto* out = static_cast<module_data_block*>(result);
    out->data_version = 4;
    out->platform_sign = 0x5757;
    // Exactly 3 bytes, without room for a terminating NUL, so the merged data must compare equal
    // to the three letters and nothing more.
    out->data_handle = BMAllocateHandle(3, 0, 0);
    std::memcpy(*out->data_handle, "mrg", 3);
    return handler_answer;
}

class module_data_merge_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        seen = {};
        handler_answer = NoError;
        ASSERT_EQ(host_install_module_data_merge_handler(reinterpret_cast<void*>(&merge_handler)), NoError);
        host::project_model other;
        // The two sides differ in length and content, three bytes here against two in the open
        // project, so blocks handed over in the wrong order would show.
        other.module_data[""] = {4, 0x5757, {7, 8, 9}};
        // Its own file: ctest runs the tests of this fixture side by side.
        path = ::testing::TempDir() + "theirs_project_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // test reads it.
        std::ofstream(path) << host::write_project(other);
        project().module_data[""] = {4, 0x5757, {1, 2}};
    }
    void TearDown() override {
        std::remove(path.c_str());
        bound_host_test::TearDown();
    }
    std::string path;
};

TEST_F(module_data_merge_test, the_open_project_goes_first_and_takes_the_result) {
    // Starts as something other than NoError, so the check below proves that the merge set it.
    GSErrCode answer = -1;
    std::string error;
    ASSERT_TRUE(host::merge_module_data_from(path, answer, error)) << error;
    EXPECT_EQ(answer, NoError);
    EXPECT_EQ(seen.mode, 11u);
    EXPECT_EQ(seen.first, (bytes{1, 2}));
    EXPECT_EQ(seen.second, (bytes{7, 8, 9}));
    EXPECT_EQ(project().module_data.at("").bytes, (bytes{'m', 'r', 'g'}));
}

TEST_F(module_data_merge_test, a_refused_merge_or_an_unreadable_file_leaves_the_project) {
    handler_answer = APIERR_NOMODULEDATA;
    GSErrCode answer = NoError;
    std::string error;
    // Still true: the return value says that the file was read and the handler asked, while the
    // refusal itself comes back in answer.
    ASSERT_TRUE(host::merge_module_data_from(path, answer, error));
    EXPECT_EQ(answer, APIERR_NOMODULEDATA);
    EXPECT_EQ(project().module_data.at("").bytes, (bytes{1, 2}));

    // Cleared so that a mode of 0 afterwards shows the handler was not called; a real call passes
    // 11.
    seen = {};
    EXPECT_FALSE(host::merge_module_data_from(path + ".missing", answer, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(seen.mode, 0u) << "nothing posted";

    // A project without add-on data gives an empty block.
    project().module_data.clear();
    handler_answer = NoError;
    ASSERT_TRUE(host::merge_module_data_from(path, answer, error));
    EXPECT_TRUE(seen.first.empty());
    EXPECT_EQ(seen.first_version, 0u);
}

TEST(module_data_merge_script, the_merge_step_names_one_file) {
    const host::script_line line = host::read_script_line("merge theirs.json");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.step.what, host::script_step::kind::merge);
    EXPECT_EQ(line.step.text, "theirs.json");
    for (const char* bad : {"merge", "merge a b"})
        EXPECT_NE(host::read_script_line(bad).error, "") << bad;
}

} // namespace
