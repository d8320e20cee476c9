/*
 * Checks the alert classes against a scripted host user. Archi_error and Archi_message bring their
 * own kind (-1 and -3) and heading to show and confirm, while ask and ask_with_help take both from
 * the caller. Queued answers are used up one per alert, in order, and the alerts are recorded, so
 * a test queues first, makes its calls, then reads the record.
 */
#include "dialog_base/notify.h"

#include <optional>
#include <string>

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

using text = std::optional<std::string>;

class notify_test : public bound_host_test {
protected:
    const std::vector<host::shown_alert>& shown() const { return host::state().alerts.shown(); }
    void answer(Int16 button) { host::state().alerts.answer_next(button); }
};

TEST_F(notify_test, show_puts_the_text_under_the_heading_with_one_ok_button) {
    // One answer for two alerts: the second is left unscripted, since no result of show is looked
    // at.
    answer(1);
    Archi_error("Error").show("The register could not be loaded.");
    Archi_message("Information").show("");
    ASSERT_EQ(shown().size(), 2u);
    const DG::alert_request& error = shown()[0].alert;
    EXPECT_EQ(error.kind, -1);
    EXPECT_EQ(error.heading, text("Error"));
    EXPECT_EQ(error.text, text("The register could not be loaded."));
    EXPECT_EQ(error.help, std::nullopt);
    EXPECT_EQ(error.buttons[0], text("OK"));
    EXPECT_EQ(error.buttons[1], std::nullopt);
    EXPECT_EQ(error.buttons[2], std::nullopt);
    EXPECT_EQ(shown()[1].alert.kind, -3);
    EXPECT_EQ(shown()[1].alert.text, text("")) << "an empty text is still a text";
}

TEST_F(notify_test, confirm_is_true_only_for_ok) {
    Archi_message message("Information");
    // Queued in the order of use: button 1 is OK and gives true, button 2 is Cancel and gives
    // false.
    answer(1);
    answer(2);
    EXPECT_TRUE(message.confirm("Go on?"));
    EXPECT_FALSE(message.confirm("Go on?"));
    EXPECT_EQ(shown()[0].alert.buttons[1], text("Cancel"));
    EXPECT_TRUE(shown()[1].scripted);
}

TEST_F(notify_test, ask_passes_blank_texts_as_none_and_answers_the_button) {
    struct row {
        const char* case_name;
        std::string button1, button2, button3;
        std::array<text, 3> passed;
    };
    // Blank means empty or made of spaces, tabs, carriage returns and zero bytes; a line feed is
    // passed on as a label. The explicit length keeps the zero byte in the second button of the
    // third row.
    const row rows[] = {
        {"blank third button",
         "Choose Layer",
         "Cancel",
         " ",
         {text("Choose Layer"), text("Cancel"), std::nullopt}},
        {"empty third button",
         "Choose Layer",
         "Cancel",
         "",
         {text("Choose Layer"), text("Cancel"), std::nullopt}},
        {"all blank", " \t", std::string("\0\r", 2), "", {std::nullopt, std::nullopt, std::nullopt}},
        {"a line feed is no blank", "OK", "\n", "", {text("OK"), text("\n"), std::nullopt}},
    };
    Archi_error error("Error");
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        // A new user clears the record, so shown()[0] belongs to this row.
        host::state().alerts = host::alert_user();
        answer(1);
        EXPECT_EQ(
            error.ask(-2, "Velmoran Revisions", "The layer is locked.", r.button1, r.button2, r.button3), 1);
        ASSERT_EQ(shown().size(), 1u);
        const DG::alert_request& alert = shown()[0].alert;
        EXPECT_EQ(alert.kind, -2) << "the caller's kind, not the object's";
        EXPECT_EQ(alert.heading, text("Velmoran Revisions"));
        EXPECT_EQ(alert.help, std::nullopt);
        EXPECT_EQ(alert.buttons, r.passed);
    }
    host::state().alerts = host::alert_user();
    answer(3);
    // Empty heading and text arrive as empty strings, whereas an empty button label arrives as
    // none.
    EXPECT_EQ(error.ask_with_help(-3, "", "", "Some help", "A", "B", "C"), 3);
    EXPECT_EQ(shown()[0].alert.heading, text(""));
    EXPECT_EQ(shown()[0].alert.text, text(""));
    EXPECT_EQ(shown()[0].alert.help, text("Some help"));
}

TEST_F(notify_test, an_unanswered_alert_takes_the_first_button_and_is_reported) {
    Archi_error error("Error");
    EXPECT_EQ(error.ask(-1, "Heading", "No answer scripted.", "First", "Second", ""), 1);
    // A two-button alert has no button 3, so the first button is taken and a report is made; the
    // check for no pending answers shows that the answer was still used up.
    answer(3);
    EXPECT_EQ(error.ask(-1, "Heading", "Only two buttons.", "First", "Second", ""), 1);
    ASSERT_EQ(host::state().alerts.reports().size(), 2u);
    EXPECT_NE(host::state().alerts.reports()[0].find("No answer scripted."), std::string::npos);
    EXPECT_NE(host::state().alerts.reports()[1].find("button 3 is not shown"), std::string::npos);
    EXPECT_FALSE(shown()[0].scripted);
    EXPECT_EQ(host::state().alerts.pending_answers(), 0u);
}

TEST_F(notify_test, an_alert_is_a_task_named_notify_only_by_inheritance) {
    Archi_message message("Information");
    // Binding the references is a check in itself: it compiles only while Archi_task and
    // Archi_pane are accessible, unambiguous bases.
    Archi_task& task = message;
    EXPECT_EQ(task.name(), "Notify");
    menu_event menu(nullptr);
    EXPECT_FALSE(task.on_menu_command(menu));
    Archi_pane& pane = message;
    (void)pane;
    EXPECT_EQ(message.kind(), -3);
    EXPECT_EQ(message.heading(), "Information");
}

} // namespace
