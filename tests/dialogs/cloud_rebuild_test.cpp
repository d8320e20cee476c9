// The rebuild dialog on the module's own cloud manager, not a stand-in: the choice made in the dialog
// reaches the manager, and what the rebuild left undone is told once, by the manager, after its
// progress window has closed.
#include <string>

#include <gtest/gtest.h>

#include "platform/acapi/records/menu_item_ref.h"

#include "addon/event_records.h"

#include "dialogs/cloud_maint_dlg.h"

#include "host/user/dialog_driver.h"

#include "tests/clouds/cloud_manager_fixture.h"

namespace {

using namespace cloud_manager_project;
using step = host::dialog_step;

class cloud_rebuild_dialog_test : public cloud_manager_test {
protected:
    // The user chooses all layouts with external drawings and OK; the point accepts the label settings.
    static void choose_rebuild() {
        host::dialogs().answer_next(32434, {step::click(6), step::click(7), step::click(1)});
        host::state().input.answers.push_back({{{0, 0, 0}}, false, 0});
        cloud_maint_rebuild_dlg dialog;
        API_MenuParams params{};
        params.menu_res_id = 32401;
        params.item_index = 8;
        Archi_frame::menu_event event(&params);
        EXPECT_TRUE(dialog.on_menu_command(event));
        EXPECT_EQ(host::dialogs().pending_answers(), 0u);
    }
};

TEST_F(cloud_rebuild_dialog_test, labels_reserved_by_another_member_are_told_once_by_the_manager) {
    choose_rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u);
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u) << "external drawings were included";
    project().teamwork = project().teamwork_available = project().teamwork_online = true;
    project().current_user = 1;
    const_cast<host::element_model*>(labels_on(layout_id)[0])->teamwork_owner = 2;

    alert_watch alerts;
    choose_rebuild();
    EXPECT_EQ(labels_on(layout_id)[0]->teamwork_owner, 2);
    ASSERT_EQ(alerts.seen.size(), 1u) << ::testing::PrintToString(alert_texts());
    EXPECT_EQ(alerts.seen[0].text, "Some labels are reserved by other team members and were not updated.");
    EXPECT_FALSE(alerts.seen[0].progress_open) << "the progress window closes first";
    EXPECT_FALSE(host::state().progress.open);
}

} // namespace
