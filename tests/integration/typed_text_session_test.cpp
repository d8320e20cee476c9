// Letters a session types reach the module as the host's code page holds them: the register stores the
// code-page bytes, and the GDL answers and the three exports give back the same letters.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/project/project.h"
#include "host/project/project_file.h"

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_content;

// Every byte the project stores for the add-on: its module data and the user data of its elements.
std::string stored_bytes(const host::project_model& project) {
    std::string bytes;
    for (const auto& [name, block] : project.module_data)
        bytes.append(block.bytes.begin(), block.bytes.end());
    for (const auto& database : project.databases)
        for (const auto& [type, elements] : database.elements)
            for (const auto& element : elements)
                if (element.user_data)
                    bytes.append(element.user_data->bytes.begin(), element.user_data->bytes.end());
    return bytes;
}

TEST(typed_text_session, umlauts_and_the_euro_sign_reach_the_register_and_every_export_unchanged) {
    const test_support::temporary_folder scratch("velmoran_typed");
    const std::filesystem::path folder = scratch.path();
    fs::create_directories(folder / "home");
    const std::string script =
        "dialog 32414 click 1\n"
        "dialog 32411 text 7 \"Ausgabe für Müller\" text 10 AQ click 1\n"
        "dialog 32400 click 25 page 9 1 click 15 type 2 \"Tür um 5 € versetzt\" text 8 AQ "
        "page 8 1 check 2 2 page 0 0 click 1\n"
        "menu Velmoran/Revisions/Amendry...\n"
        "gdl ISSUE_LIST\n"
        "file general.xml 0\nmenu Velmoran/Revisions/Export Data...\n"
        "file access.xml 1\nmenu Velmoran/Revisions/Export Data...\n"
        "file workbook.xml 2\nmenu Velmoran/Revisions/Export Data...\n";
    std::ofstream(folder / "s.txt", std::ios::binary) << script;
    const std::string out = test_support::command_output_and_exit(
        "cd \"" + folder.string() + "\" && \"" + VELMORAN_HOST_PATH + "\" --seed 1 --home home run \"" +
        VELMORAN_EXAMPLES + "/sample_project.json\" s.txt --save saved.json 2>&1");
    ASSERT_TRUE(out.size() >= 6 && out.compare(out.size() - 6, 6, "exit 0") == 0) << out;
    EXPECT_NE(out.find("| Ausgabe für Müller | AQ |"), std::string::npos) << out;

    host::project_model saved;
    std::string error;
    ASSERT_TRUE(host::load_project_file((folder / "saved.json").string(), saved, error)) << error;
    const std::string stored = stored_bytes(saved);
    EXPECT_NE(stored.find("Ausgabe f\xFCr M\xFCller"), std::string::npos);
    EXPECT_NE(stored.find("T\xFCr um 5 \x80 versetzt"), std::string::npos);
    // The clock is pinned (--seed): the stored times are bytes too, and one could be 0xC3.
    EXPECT_EQ(stored.find("\xC3"), std::string::npos) << "no UTF-8 byte taken for a letter of its own";

    for (const char* file : {"general.xml", "access.xml", "workbook.xml"}) {
        SCOPED_TRACE(file);
        const std::string exported = file_content(folder / file);
        EXPECT_NE(exported.find("M&#252;ller"), std::string::npos);
        EXPECT_NE(exported.find("T&#252;r um 5 &#8364; versetzt"), std::string::npos);
        EXPECT_EQ(exported.find("&#195;"), std::string::npos);
    }
}

} // namespace
