// The real GDL extension, loaded by the stand-in interpreter, with and without an add-on module beside it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/gdl/gdl_interpreter.h"

namespace {

using rows = std::vector<std::vector<std::string>>;
using host::gdl_value;

// Fixture that holds the add-on's library handle and the interpreter. Each test calls load()
// first, since gdl is empty until then, and locate() is a separate step that the tests make
// themselves.
class extension_test : public ::testing::Test {
protected:
    // Opens the add-on, when asked for, ahead of the extension, so it is already in the process by
    // the time a test calls locate().
    void load(const std::string& folder, bool with_module) {
        if (with_module) {
            // RTLD_NOW resolves the symbols here, so a missing one fails with a dlerror() text
            // instead of at a later call; RTLD_LOCAL keeps the module's symbols out of the global
            // lookup.
            module = dlopen((folder + "/Velmoran Revisions.apx").c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(module, nullptr) << dlerror();
        }
        std::string error;
        gdl = host::gdl_interpreter::load(folder + "/" + GDL_EXTENSION_NAME, error);
        ASSERT_TRUE(gdl) << error;
    }
    void TearDown() override {
        // The reverse of the load order: the interpreter goes while the add-on is still mapped.
        gdl.reset();
        // Null when the test runs without the add-on or dlopen failed.
        if (module) dlclose(module);
    }
    void* module = nullptr;
    std::unique_ptr<host::gdl_interpreter> gdl;
};

TEST_F(extension_test, forwards_input_requests_and_packs_the_answers) {
    load(GDL_WITH_ADDON, true);
    EXPECT_EQ(gdl->locate(), 0);
    host::gdl_answer one = gdl->input("ONE");
    EXPECT_EQ(one.count, 1);
    ASSERT_EQ(one.values.size(), 1u); // a single cell alone
    EXPECT_EQ(one.values[0].text, "only");

    // A request that succeeds with no rows still delivers its two sizes, 0 and 0, which sets it
    // apart from a failed one with count -1.
    host::gdl_answer none = gdl->input("NONE");
    EXPECT_EQ(none.count, 2);
    ASSERT_EQ(none.values.size(), 2u);
    EXPECT_EQ(none.values[0].number, 0);
    EXPECT_EQ(none.values[1].number, 0);

    host::gdl_answer grid = gdl->input("GRID");
    // Two sizes and then 2 x 3 cells: 2 + 6 = 8.
    EXPECT_EQ(grid.count, 8);
    EXPECT_EQ(host::answer_rows(grid), (rows{{"a", "b", "c"}, {"d", "e", "f"}}));
}

TEST_F(extension_test, failed_and_throwing_requests_deliver_nothing) {
    load(GDL_WITH_ADDON, true);
    gdl->locate();
    // The module adds a row before it fails in both cases, so an empty answer shows that the
    // partial table is dropped and that the exception stops short of the interpreter.
    for (const char* name : {"UNKNOWN", "THROW"}) {
        SCOPED_TRACE(name);
        host::gdl_answer answer = gdl->input(name);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.count, -1); // the count is not written
        EXPECT_TRUE(answer.values.empty());
    }
}

TEST_F(extension_test, ragged_answers_are_packed_as_a_full_grid) {
    load(GDL_WITH_ADDON, true);
    gdl->locate();
    host::gdl_answer answer = gdl->input("RAGGED");
    EXPECT_EQ(answer.count, Int32(answer.values.size()));
    // The first row has one cell and is filled up with an empty text to the width of the second,
    // so the count is 2 + 2 x 2 = 6.
    EXPECT_EQ(host::answer_rows(answer), (rows{{"a", ""}, {"b", "c"}}));
}

// The interpreter keeps its value arrays from request to request: a smaller answer after a larger one,
// and a failed one, must carry nothing of the one before.
TEST_F(extension_test, each_answer_holds_only_its_own_values) {
    load(GDL_WITH_ADDON, true);
    gdl->locate();
    struct step {
        const char* name;
        Int32 count;
        rows answer;
    };
    const step steps[] = {
        {"GRID", 8, {{"a", "b", "c"}, {"d", "e", "f"}}}, {"ONE", 1, {{"only"}}}, {"UNKNOWN", -1, {}},
        {"RAGGED", 6, {{"a", ""}, {"b", "c"}}},          {"NONE", 2, {}},
    };
    // The second round starts with arrays already used by every kind of answer and by the output
    // request.
    for (int round = 0; round < 2; ++round) {
        for (const step& s : steps) {
            SCOPED_TRACE(s.name);
            host::gdl_answer answer = gdl->input(s.name);
            EXPECT_EQ(answer.count, s.count);
            EXPECT_EQ(answer.values.size(), std::size_t(s.count < 0 ? 0 : s.count));
            // Copied before the move below, because the answer can't be relied on once it has been
            // handed over.
            const rows copied = host::answer_rows(answer);
            EXPECT_EQ(copied, s.answer);
            EXPECT_EQ(host::answer_rows(std::move(answer)), copied) << "taken over, the same rows";
        }
        // An output request in between uses the same arrays for its own values.
        EXPECT_EQ(gdl->output("LAYOUT_REVISIONS",
                              {gdl_value::of_integer(1), gdl_value::of_text("L"), gdl_value::of_text("N")}),
                  0);
    }
}

TEST_F(extension_test, output_parameters_survive_input_requests) {
    load(GDL_WITH_ADDON, true);
    gdl->locate();
    EXPECT_EQ(gdl->output("LAYOUT_REVISIONS",
                          {gdl_value::of_real(2.5), gdl_value::of_text("L1"), gdl_value::of_text("A")}),
              0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // 2.5 is rounded to 3. ECHO gives the number as its first row and each text as a row of
        // its own; asking twice shows that reading the parameters doesn't use them up.
        EXPECT_EQ(host::answer_rows(gdl->input("ECHO")), (rows{{"3"}, {"L1"}, {"A"}}));
    }
    EXPECT_EQ(gdl->output("unknown", {}), -7003); // still clears the parameters
    // With the number back at 0 and no texts left, ECHO has just its first row.
    EXPECT_EQ(host::answer_rows(gdl->input("ECHO")), (rows{{"0"}}));
}

// Texts beyond ASCII cross to the module and back as the code page's own bytes, at any place in the
// text; a text of ASCII alone beside them is unchanged.
TEST_F(extension_test, texts_of_the_code_page_come_back_byte_for_byte) {
    load(GDL_WITH_ADDON, true);
    gdl->locate();
    // Bytes above 0x7F stand first, last, alone and past the sixteenth byte. The last literal is
    // split because "\x9Ce" would be read as one longer hex escape.
    const char* const texts[][2] = {
        {"\x80", "plain"},
        {"Caf\xE9 \x9C", "0123456789abcdef\x8A"},
        {"0123456789abcdefghij", "\xFF"},
        {"\x80\x80\x80\x80", "abcd\x9C"
                             "efghi"},
    };
    for (const auto& pair : texts) {
        SCOPED_TRACE(pair[1]);
        ASSERT_EQ(gdl->output("LAYOUT_REVISIONS", {gdl_value::of_integer(1), gdl_value::of_text(pair[0]),
                                                   gdl_value::of_text(pair[1])}),
                  0);
        EXPECT_EQ(host::answer_rows(gdl->input("ECHO")), (rows{{"1"}, {pair[0]}, {pair[1]}}));
    }
}

TEST_F(extension_test, without_a_located_module_requests_deliver_nothing) {
    load(GDL_WITH_ADDON, true);
    // The add-on is loaded, but locate() hasn't been called, so even a name it knows gets no
    // answer.
    host::gdl_answer before_locate = gdl->input("ONE");
    EXPECT_EQ(before_locate.result, 0);
    EXPECT_TRUE(before_locate.values.empty());
}

TEST_F(extension_test, without_the_add_on_module_in_its_folder) {
    load(GDL_WITHOUT_ADDON, false);
    // Also 0 with no add-on present, so this result doesn't tell whether one was found.
    EXPECT_EQ(gdl->locate(), 0);
    host::gdl_answer answer = gdl->input("ISSUE_LIST");
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.count, -1);
    EXPECT_TRUE(answer.values.empty());
    EXPECT_EQ(gdl->output("BACK_REFERENCE_DATA", {}), 0); // output requests keep their own rules
    // This name takes no values at all or rows of seven texts, so a single text is refused, add-on
    // or not.
    EXPECT_EQ(gdl->output("BACK_REFERENCE_DATA", {gdl_value::of_text("x")}), -7003);
}

TEST(gdl_interpreter, refuses_a_file_that_is_no_extension) {
    std::string error;
    // The other tests open this same file with dlopen, so it is refused as a loadable library that
    // isn't an extension, not as a missing file.
    EXPECT_FALSE(host::gdl_interpreter::load(std::string(GDL_WITH_ADDON) + "/Velmoran Revisions.apx", error));
    EXPECT_NE(error.find("is not a GDL extension"), std::string::npos) << error;
}

} // namespace
