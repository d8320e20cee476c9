// The scripted user acting at once in the palette or modeless dialog of a resource: found only while it
// is open and not modal, its actions done in order, and a report for what could not be done.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dg/dg.h"
#include "platform/dg/dg_model.h"
#include "platform/dg/dg_user.h"
#include "platform/gsroot/rs.h"

#include "host/user/dialog_driver.h"

namespace {

const char resources[] = R"(DIALOG 32460 modeless 200 100 "Tools"
1 edit 10 10 190 30 ""
2 button 10 40 90 60 "Apply"
END
DIALOG 32461 modal 200 100 "Question"
1 button 10 40 90 60 "OK"
END
)";

using step = host::dialog_step;

class modeless_operation_test : public ::testing::Test {
protected:
    void SetUp() override {
        DG::reset();
        host::dialogs().reset();
        std::string error;
        module = RSRegisterModule(resources, sizeof resources - 1, &error);
        ASSERT_NE(module, InvalidResModule) << error;
        previous = RSSetActiveModule(module);
    }
    void TearDown() override {
        DG::reset();
        host::dialogs().reset();
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
    }

    static Int16 clicks(Int16 message, Int16, Int16 item, DGUserData user_data, DGMessageData) {
        if (message == DG_MSG_CLICK) reinterpret_cast<std::vector<Int16>*>(user_data)->push_back(item);
        return 0;
    }

    GSResModule module = InvalidResModule;
    GSResModule previous = InvalidResModule;
    std::vector<Int16> clicked;
};

TEST_F(modeless_operation_test, nothing_is_done_when_no_such_dialog_is_open) {
    EXPECT_EQ(host::dialog_user::find_modeless(32460), 0);
    EXPECT_FALSE(host::dialogs().operate_modeless(32460, {step::click(2)}));
    ASSERT_FALSE(host::dialogs().reports().empty());
    EXPECT_EQ(host::dialogs().reports().back(), "palette 32460: not open");
    // A modal dialog of the resource is played from its queue, never reached as a palette.
    Int16 found = -1;
    host::dialogs().answer_next(
        32461, {step::inspect([&](Int16) { found = host::dialog_user::find_modeless(32461); })});
    DGModalDialog(32461, &clicks, reinterpret_cast<DGUserData>(&clicked));
    EXPECT_EQ(found, 0);
}

TEST_F(modeless_operation_test, the_actions_are_done_now_in_the_open_dialog) {
    const Int16 id = DGModelessInit(32460, &clicks, reinterpret_cast<DGUserData>(&clicked), 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(host::dialog_user::find_modeless(32460), id);
    ASSERT_TRUE(host::dialogs().operate_modeless(32460, {step::set_text(1, "abc"), step::click(2)}))
        << ::testing::PrintToString(host::dialogs().reports());
    char text[16] = {};
    DGGetItemText(id, 1, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(clicked, std::vector<Int16>{2});
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1) << "a modeless dialog stays open after its actions";

    // The first action that cannot be done stops the rest and is reported.
    EXPECT_FALSE(host::dialogs().operate_modeless(32460, {step::click(9), step::click(2)}));
    EXPECT_EQ(host::dialogs().reports().back(), "dialog 32460: step 1 (click item 9) could not be done");
    EXPECT_EQ(clicked.size(), 1u);
    DGHideModelessDialog(id);
    EXPECT_FALSE(host::dialogs().operate_modeless(32460, {step::click(2)}))
        << "a hidden dialog takes no clicks";
    EXPECT_EQ(clicked.size(), 1u);
    DGModelessClose(id);
    EXPECT_EQ(host::dialog_user::find_modeless(32460), 0);
}

} // namespace
