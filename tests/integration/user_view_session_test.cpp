// What a user meets through velmoran-host and the real module: the recipients' copies field on the
// copies column of the selected row, the release page's reasons in the session's language, the
// unreleased revisions' help per row, and a master layout's part brought back whole onto a changed
// copy.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_records.h"

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;
using test_support::file_content;

class user_view_session_test : public test_support::session_folder_test {
protected:
    fs::path write(const std::string& name, const std::string& text) const {
        const fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // The session's output; the host must end it with status 0.
    std::string play(const fs::path& project, const std::string& script) const {
        const fs::path session = write("session.txt", script);
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() + "\" run \"" +
                                    project.string() + "\" \"" + session.string() + "\" 2>&1";
        int status = -1;
        std::string out = test_support::command_output(command, status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("could not be done"), std::string::npos) << out;
        EXPECT_EQ(out.find("not answered"), std::string::npos) << out;
        return out;
    }
    // The transmittal project with its language part naming German in capitals.
    fs::path transmittal_project() const {
        std::string text = file_content(fs::path(VELMORAN_EXAMPLES) / "transmittal_project.json");
        const std::size_t at = text.find("\"German\"");
        EXPECT_NE(at, std::string::npos) << "the language part's second row";
        if (at != std::string::npos) text.replace(at, 8, "\"GERMAN\"");
        return write("transmittal_project.json", text);
    }
    void speak_german() const {
        write("home/Settings/Graphisoft/VelmoranTools/ArchiCAD 14/Velmoran_Language.xml",
              "<?xml version=\"1.0\"?>\n<Language_File><Avaliable_Languages><Avaliable_Language>English"
              "</Avaliable_Language><Avaliable_Language>German</Avaliable_Language></Avaliable_Languages>"
              "<Default_Language>English</Default_Language><Current_Language>German</Current_Language>"
              "<Show_on_Startup>false</Show_on_Startup></Language_File>\n");
    }
};

// Two recipients added (each selected as it comes), the second row chosen and given two copies: the
// copies field sits on that row's copies column, whose edges the list was given; the release page's
// third reason entry is that of the English row of the language part.
TEST_F(user_view_session_test, the_copies_field_follows_the_selected_recipient_and_the_reasons_are_english) {
    const std::string out =
        play(transmittal_project(), "dialog 32411 text 7 \"For tender\" text 10 AQ click 1\n"
                                    "menu Velmoran/Revisions/Initialize Velmoran Revisions...\n"
                                    "dialog 32413 text 4 Smith click 1\n"
                                    "dialog 32413 text 4 Adams click 1\n"
                                    "dialog 32407 page 12 1 click 5 click 5 print rows 4 2 set 3 2 print "
                                    "page 20 1 set 4 3 print page 0 0 click 2\n"
                                    "menu Velmoran/Revisions/Document Transmittal...\n");
    // Adams, added last, is selected and carries the field; then Smith.
    EXPECT_NE(out.find("  3 value 0  (on field 3 of row 1 of item 4)\n"
                       "  4 list of 2 rows, fields 0-390 399-400 401-436\n"
                       "      1 | Adams |  | 0  (selected)\n"
                       "      2 | Smith |  | 0\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  3 value 2  (on field 3 of row 2 of item 4)\n"
                       "  4 list of 2 rows, fields 0-390 399-400 401-436\n"
                       "      1 | Adams |  | 0\n"
                       "      2 | Smith |  | 2  (selected)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  4 pop-up 3 \"For construction\""), std::string::npos) << out;
}

// A German session reads the row of the language part that names German, whatever its letter case.
TEST_F(user_view_session_test, a_german_session_shows_the_german_reasons) {
    speak_german();
    const std::string out =
        play(transmittal_project(), "dialog 32511 text 7 Ausschreibung text 10 AQ click 1\n"
                                    "menu Velmoran/Revisionen/Velmoran Revisions initialisieren...\n"
                                    "dialog 32507 page 20 1 set 4 3 print page 0 0 click 2\n"
                                    "menu Velmoran/Revisionen/Planversand...\n");
    EXPECT_NE(out.find("dialog 32508"), std::string::npos) << "the German page" << out;
    EXPECT_NE(out.find("  4 pop-up 3 \"Zur Ausschreibung\""), std::string::npos) << out;
}

// A new issue while the sample's revision is unreleased: the question lists it, and pointing at its
// row shows its whole description as help.
TEST_F(user_view_session_test, the_unreleased_revisions_rows_give_their_text_as_help) {
    const std::string out = play(fs::path(VELMORAN_EXAMPLES) / "sample_project.json",
                                 "dialog 32414 print click 2\n"
                                 "dialog 32411 text 7 \"For tender\" text 10 AQ click 1 click 2\n"
                                 "dialog 32400 click 25 click 2\n"
                                 "menu Velmoran/Revisions/Amendry...\n");
    const std::string question = between(out, "dialog 32414", "\n  5 ");
    ASSERT_FALSE(question.empty()) << out;
    EXPECT_NE(question.find("      1 | Door schedule revised  help \"Door schedule revised\""),
              std::string::npos)
        << out;
}

std::vector<unsigned char> base64_decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos) continue; // padding
        bits = (bits << 6) | unsigned(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// A copy on a layout that the user turned, put on a locked layer and gave other parameter values: a move
// of the master part brings its angle, mirror and parameters back; the copy keeps its layer, which is
// locked again afterwards.
TEST_F(user_view_session_test, a_moved_master_part_brings_a_changed_copy_back_whole) {
    nlohmann::json project =
        nlohmann::json::parse(file_content(fs::path(VELMORAN_EXAMPLES) / "master_layout_project.json"));
    project["attributes"].push_back({{"type", 2}, {"index", 2}, {"name", "Locked"}, {"flags", 2}});
    nlohmann::json& master_part = project["databases"][1]["elements"][0];
    master_part["angle"] = 0.25;
    master_part["mirrored"] = true;
    master_part["parameters"][1]["value"] = true; // reloadData
    nlohmann::json copy = master_part;
    copy["position"] = {3.0, 3.0};
    copy["angle"] = 1.0;
    copy["mirrored"] = false;
    copy["layer"] = 2;
    copy["locked"] = true;
    copy["parameters"][0]["value"] = true; // apiCreated
    copy["parameters"][1]["value"] = false;
    ASSERT_EQ(project["databases"][2]["name"], "Plans");
    project["databases"][2]["elements"] = nlohmann::json::array({copy});
    const fs::path file = write("master_project.json", project.dump(1));

    play(file, "event open\nmaster move \"Master A1\" 0.70 0.05\nsave saved.json\n");
    const nlohmann::json saved = nlohmann::json::parse(file_content(folder / "saved.json"));
    const nlohmann::json& plans = saved["databases"][2];
    ASSERT_EQ(plans["elements"].size(), 1u) << plans.dump(1);
    const nlohmann::json& kept = plans["elements"][0];
    EXPECT_EQ(kept["layer"], 2);
    EXPECT_EQ(kept["locked"], true);
    EXPECT_EQ(kept["parameters"][0]["value"], true) << "apiCreated";
    EXPECT_EQ(kept["parameters"][1]["value"], true) << "reloadData, the master's";
    const std::vector<unsigned char> record = base64_decode(kept["record"].get<std::string>());
    const std::size_t start = offsetof(API_Element, kind_record);
    ASSERT_GE(record.size() + start, offsetof(API_ObjectRecord, x_ratio));
    double angle = 0;
    std::memcpy(&angle, record.data() + offsetof(API_ObjectRecord, angle) - start, sizeof angle);
    EXPECT_DOUBLE_EQ(angle, 0.25);
    EXPECT_EQ(record[offsetof(API_ObjectRecord, mirrored) - start], 1);
    for (const nlohmann::json& attribute : saved["attributes"])
        if (attribute["type"] == 2 && attribute["index"] == 2) {
            EXPECT_EQ(attribute["flags"], 2) << "locked again";
        }
}

} // namespace
