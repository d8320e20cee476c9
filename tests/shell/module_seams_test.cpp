// The table of the module's seams: the module's initialisation fills every registry it names, its free
// empties every one again, and the free entry refuses to finish quietly when one is left holding
// something.
#include "shell/module_seams.h"

#include <string>
#include <vector>

#include "framework/exceptions.h"
#include "framework/language_file.h"
#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "database/elements/element_creators.h"

#include "register/records/folioset.h"

#include "dialogs/cloud_maintenance.h"

#include "shell/module_entries.h"

#include "tests/shell/shell_fixture.h"

using namespace Archi_frame;

namespace {

// Checks the table of seams against what is really installed: module_seams() lists the rows,
// installed_module_seams() names the filled ones, and check_no_seam_left() raises when there are
// some. The names are compared as vectors, so their order counts and has to be that of the table.
// What is installed outlasts a test, so every test must start from empty slots and TearDown clears
// them again.
std::vector<std::string> all_rows() {
    std::vector<std::string> names;
    for (const seam_row& row : module_seams())
        names.emplace_back(row.name);
    return names;
}

class module_seams_test : public installed_module_test {
protected:
    void TearDown() override {
        uninstall_module_seams();
        for (auto* task : the_application.registered_tasks())
            the_application.remove_task(task), delete task;
        installed_module_test::TearDown();
    }
};

TEST_F(module_seams_test, initialisation_fills_every_row_and_free_empties_every_one) {
    // Without an empty start, the full list after initialising would not show that initialising
    // filled it.
    ASSERT_EQ(installed_module_seams(), std::vector<std::string>{});
    ASSERT_EQ(initialize_addon(), NoError);
    EXPECT_EQ(installed_module_seams(), all_rows());
    EXPECT_EQ(free_addon_data(), NoError);
    EXPECT_EQ(installed_module_seams(), std::vector<std::string>{});
}

TEST_F(module_seams_test, each_row_left_installed_is_named_by_the_check) {
    for (const seam_row& left : module_seams()) {
        SCOPED_TRACE(left.name);
        install_module_seams();
        // Rows are told apart by address, which needs module_seams() to hand out the same table on
        // each call. From a fresh copy no address would match, and the row meant to stay would be
        // emptied too.
        for (const seam_row& row : module_seams())
            if (&row != &left) row.uninstall();
        EXPECT_EQ(installed_module_seams(), std::vector<std::string>{left.name});
        left.uninstall();
    }
}

TEST_F(module_seams_test, a_creator_registered_by_hand_counts_as_left) {
    // One registration is enough to make the whole row count as filled. The creator is never
    // called here, so it may return null.
    element_creators::register_creator(
        5, [](const API_Element&, Archi_drawing*, const API_Neig*) -> Archi_element* { return nullptr; });
    EXPECT_EQ(installed_module_seams(), std::vector<std::string>{"element creators"});
}

TEST_F(module_seams_test, the_check_at_free_raises_naming_what_is_left) {
    EXPECT_NO_THROW(check_no_seam_left());
    // What is installed does not matter, only that two slots are filled. Two are needed to show
    // how the message joins the names: a comma between them and a full stop at the end.
    folioset::user_seam().install(&folioset::user());
    cloud_maintenance_seam().install(&cloud_maintenance::current());
    try {
        check_no_seam_left();
        ADD_FAILURE() << "nothing raised";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(), "Left installed at free: register user questions, cloud maintenance.");
    }
}

TEST_F(module_seams_test, describing_puts_the_language_location_in_place_unless_one_is_there) {
    write_language("German");
    // Emptied first, so that a location found afterwards must have been put there by
    // describe_addon(). The offset of 100 then shows that the German setting was read.
    Archi_language_file::own_location_seam().uninstall();
    API_EnvirParams record{};
    EXPECT_EQ(describe_addon(&record), 2);
    EXPECT_NE(Archi_language_file::own_location_seam().installed(), nullptr);
    EXPECT_EQ(language_offset, 100);
}

} // namespace
