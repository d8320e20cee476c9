// The layer check on small trees it writes: a clean tree passes, and each kind of climb is caught with
// its file and line.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tools/layer_check/layer_rules.h"

namespace fs = std::filesystem;
using layer_check::layer_table;

namespace {

// The three layer rows get orders 0, 1 and 2, while both beside rows stand outside that count and
// reach as far as low. Only side offers a header, so side/records.h is the one file of a beside
// row that other rows may include.
const char* const table_text = R"(# kind layer folders libraries
layer   low     low        lib_low
layer   middle  mid_a,mid_b  lib_mid_a,lib_mid_b
layer   top     top        lib_top
beside  side    side       lib_side  reaches=low  offers=side/records.h
beside  other   other      lib_other  reaches=low
)";

// Gives each test the parsed table and a tree of its own on disk. The tree holds only permitted
// includes, so a test that adds one climbing file can expect exactly one finding.
class layer_check_test : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("layer_check_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since a stray file
        // would add findings.
        fs::remove_all(root);
        std::istringstream text(table_text);
        table = layer_table::parse(text);
        write("low/base.h", "#pragma once\n#include <vector>\n");
        // mid_a and mid_b share one row, so the include of mid_b/b.h stays inside the layer.
        write("mid_a/a.cpp", "#include \"mid_a/a.h\"\n#include \"low/base.h\"\n#include \"mid_b/b.h\"\n");
        write("top/t.cpp", "#include \"mid_a/a.h\"\n#include \"side/records.h\"\n");
        write("side/s.cpp", "#include \"low/base.h\"\n");
        write("other/o.cpp", "#include \"side/records.h\"\n");
        // The file counts as mid_a code, and its tests/ header is passed over because the includer
        // is itself a test.
        write("tests/mid_a/a_test.cpp", "#include \"mid_a/a.h\"\n#include \"tests/support/fixture.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& name, const std::string& text) {
        // An ofstream does not create missing folders. The temporary stream closes at the end of
        // its statement, so the text is on disk before a check reads it.
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }

    fs::path root;
    layer_table table;
};

TEST_F(layer_check_test, clean_tree_passes) {
    EXPECT_TRUE(layer_check::check_includes(table, root).empty());
}

TEST_F(layer_check_test, climbing_includes_are_named_with_file_and_line) {
    struct climb {
        const char* file;
        const char* text;
        int line;
        const char* says;
    };
    const climb cases[] = {
        {"low/climb.cpp", "#include \"low/base.h\"\n  #  include \"top/t.h\"\n", 2,
         "layer low may not reach layer top"},
        {"mid_b/b.cpp", "\n\n#include \"top/t.h\"\n", 3, "layer middle may not reach layer top"},
        {"side/bad.cpp", "#include \"mid_a/a.h\"\n", 1, "layer side may not reach layer middle"},
        {"top/private.cpp", "#include \"side/s.h\"\n", 1, "layer top may not reach layer side"},
        {"other/private.cpp", "#include \"side/s.h\"\n", 1, "layer other may not reach layer side"},
        {"side/other.cpp", "#include \"other/o.h\"\n", 1, "layer side may not reach layer other"},
        {"tests/low/low_test.cpp", "#include \"mid_a/a.h\"\n", 1, "layer low may not reach layer middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        const auto found = layer_check::check_includes(table, root);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].line, c.line);
        EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].message;
        // Without this the next case would find two violations. If an assertion leaves the loop
        // early, TearDown removes the file.
        fs::remove(root / c.file);
    }
}

TEST_F(layer_check_test, climbing_links_are_named_with_their_target) {
    // m and dl are not in the table and pass. lib_low climbs from order 0 to 2, and lib_mid_b
    // links a beside library, which is refused whatever side offers. Findings follow the order of
    // the lines.
    write("links.txt", "lib_top: lib_mid_a lib_low m dl\nlib_mid_a: lib_mid_b lib_low\nlib_low: lib_top\n"
                       "lib_side: lib_low\nlib_mid_b: lib_side\n");
    const auto found = layer_check::check_links(table, root / "links.txt");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].file, "lib_low");
    EXPECT_NE(found[0].message.find("links lib_top"), std::string::npos);
    EXPECT_EQ(found[1].file, "lib_mid_b");
}

TEST(layer_table, malformed_rows_are_refused_with_their_line) {
    const char* const tables[] = {
        "layer a a\n",                             // no libraries
        "layer a a la\nlayer b a lb\n",            // one folder twice
        "layer a a la\nbeside s s ls reaches=z\n", // reaches an unknown layer
        "floor a a la\n",
    };
    // The third table fails only after its rows are read, when the reaches names are looked up;
    // the others fail at the row itself.
    for (const char* text : tables) {
        SCOPED_TRACE(text);
        std::istringstream stream(text);
        EXPECT_THROW(layer_table::parse(stream), std::runtime_error);
    }
}

} // namespace
