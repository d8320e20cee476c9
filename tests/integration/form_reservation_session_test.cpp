// The transmittal form's reservation through velmoran-host and the real module, on Ben's copy of the
// teamwork project: the dialogs that change the register show Ada's reservation by her name; on a copy
// where the form is free, each reserves it (its items enabled after), changes the register, releases
// it, and the saved project holds the form stamped by Ben and free again.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_content;

// The printed items of the first dialog `id` shown after `from` in the output.
std::string dialog_block(const std::string& out, const std::string& id, std::size_t from = 0) {
    // The printed dialog starts its line; the line telling it opened is indented.
    std::size_t start = out.find("\ndialog " + id + " \"", from);
    if (start == std::string::npos) return {};
    ++start;
    const std::size_t end = out.find("\n>", start);
    const std::size_t next = out.find("\ndialog ", start + 1);
    return out.substr(start, std::min(end, next) - start);
}

class form_reservation_session_test : public test_support::session_folder_test {
protected:
    // Ben's copy with the form object reserved by nobody.
    std::string free_copy() const {
        std::string project = file_content(examples("teamwork_mine.json"));
        const std::string held = "\"reserved_by\": 1,";
        const std::size_t at = project.find(held);
        if (at != std::string::npos) project.erase(at, held.size());
        return write("free.json", project);
    }
    std::string run(const std::string& project, const std::string& script) const {
        const std::string command = "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" +
                                    (folder / "home").string() + "\" run \"" + project + "\" \"" +
                                    write("session.txt", script) + "\" 2>&1";
        return test_support::command_output_and_exit(command);
    }
    static std::string examples(const std::string& name) {
        return std::string(VELMORAN_EXAMPLES) + "/" + name;
    }
    // The placed form object of the saved project (its layout's name may carry a revision by now).
    static nlohmann::json form_object(const std::string& saved) {
        const nlohmann::json project = nlohmann::json::parse(file_content(saved));
        for (const auto& database : project.at("databases"))
            for (const auto& element : database.value("elements", nlohmann::json::array()))
                if (element.value("library_part", "") == form_part) return element;
        return {};
    }
    static constexpr const char* form_part =
        "{5AC0D643-56F2-43ED-A3A9-B53025D36994}-{F8547B2E-F7FD-449B-A95C-C32B57267F3B}";
    static nlohmann::json parameter(const nlohmann::json& form, const std::string& name) {
        for (const auto& p : form.value("parameters", nlohmann::json::array()))
            if (p.value("name", "") == name) return p.value("value", nlohmann::json());
        return {};
    }
};

TEST_F(form_reservation_session_test, the_dialogs_show_the_form_reserved_by_the_other_member) {
    const std::string out =
        run(examples("teamwork_mine.json"), "dialog 32400 print click 2\n"
                                            "menu Velmoran/Revisions/Amendry...\n"
                                            "dialog 32418 print click 2\n"
                                            "menu Velmoran/Revisions/Annotate Layout Name...\n");
    const std::string amendry = dialog_block(out, "32400");
    EXPECT_NE(amendry.find("35 \"Reserved\""), std::string::npos) << out;
    EXPECT_NE(amendry.find("38 \"by Ada Quist\""), std::string::npos) << out;
    EXPECT_EQ(amendry.find("Free for Reservation"), std::string::npos) << out;
    EXPECT_NE(amendry.find("25 button \"New Issue\" (disabled)"), std::string::npos) << out;
    const std::string format = dialog_block(out, "32418");
    EXPECT_NE(format.find("16 \"Reserved\""), std::string::npos) << out;
    EXPECT_NE(format.find("19 \"by Ada Quist\""), std::string::npos) << out;
    EXPECT_NE(format.find("4 pop-up 1 \"(None)\" (disabled)"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

TEST_F(form_reservation_session_test, a_free_form_is_reserved_changed_released_and_saved_stamped_and_free) {
    struct session_case {
        const char* name;
        const char* dialog;
        // Reserve and print, change the register, Release and print, close.
        const char* steps;
        const char* menu;
        // Printed while the form was the user's, and after the release was asked for.
        const char* while_reserved;
        const char* after_release;
        // What the change left, read again after a reopen.
        const char* check;
        const char* changed;
    };
    const session_case cases[] = {
        {"Amendry", "32400",
         "click 39 print page 9 1 click 15 text 2 \"Gutter detail\" page 0 0 click 40 print click 1",
         "Amendry...", "25 button \"New Issue\"\n", "39 button \"Reserve\"",
         "dialog 32400 page 4 1 print page 0 0 click 2\nmenu Velmoran/Revisions/Amendry...\n",
         "        5 Gutter detail\n"},
        {"Annotate Layout Name", "32418", "click 20 print set 4 3 set 6 2 click 21 print click 1",
         "Annotate Layout Name...", "4 pop-up 1 \"(None)\"\n", "20 button \"Reserve\"",
         "dialog 32418 print click 2\nmenu Velmoran/Revisions/Annotate Layout Name...\n",
         "4 pop-up 3 \"Layout Name - Revision\""},
        {"Document Transmittal (Cancel)", "32407", "click 9 print click 10 print click 2",
         "Document Transmittal...", "26 button \"New Drawing Issue\"\n", "9 button \"Reserve\"", "", ""},
        {"Transmittal History (Cancel)", "32422", "click 20 print click 21 print click 2",
         "Transmittal History...", "21 button \"Release\"", "20 button \"Reserve\"", "", ""},
    };
    for (const session_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = (folder / "saved.json").string();
        const std::string out = run(free_copy(), std::string("dialog ") + c.dialog + " " + c.steps +
                                                     "\nmenu Velmoran/Revisions/" + c.menu + "\nsave \"" +
                                                     saved + "\"\nreopen \"" + saved + "\"\n" + c.check);
        EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
        const std::string reserved = dialog_block(out, c.dialog) + "\n";
        EXPECT_NE(reserved.find(c.while_reserved), std::string::npos) << out;
        EXPECT_EQ(reserved.find("Free for Reservation"), std::string::npos) << out;
        const std::string released = dialog_block(out, c.dialog, out.find(reserved) + 1) + "\n";
        EXPECT_NE(released.find("Free for Reservation"), std::string::npos) << out;
        EXPECT_NE(released.find(c.after_release), std::string::npos) << out;
        if (*c.changed != '\0') {
            const std::size_t reopened = out.find("> reopen");
            ASSERT_NE(reopened, std::string::npos) << out;
            EXPECT_NE(out.find(c.changed, reopened), std::string::npos) << out;
        }

        const nlohmann::json form = form_object(saved);
        ASSERT_FALSE(form.is_null()) << file_content(saved);
        EXPECT_FALSE(form.contains("reserved_by")) << "given back: " << form.dump();
        EXPECT_EQ(parameter(form, "modifiedBy"), "Ben Okafor");
        EXPECT_EQ(parameter(form, "modifiedID"), 2.0);
        EXPECT_NE(parameter(form, "modifiedTime"), "2024-03-18 09:30");
    }
}

} // namespace
