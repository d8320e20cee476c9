// The pick-list dialog marks every pick, none (and cancels), or the rows the user selected.
#include <memory>
#include <vector>

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/selection/archi_pick_dialog.h"
#include "database/selection/archi_select.h"

#include "tests/database/database_fixture.h"
#include "tests/dialog_base/dialog_fixture.h"
#include "tests/support/module_resources.h"

using namespace Archi_frame;

namespace {

class pick_dialog_test : public dialog_fixture {
protected:
    std::string resources() const override { return test_support::module_resource_text(); }
    void SetUp() override {
        // The dialog fixture is set up before the host project is filled, and the plan is made
        // after that, since its elements are looked up by guid below.
        dialog_fixture::SetUp();
        fixture::build(host::state().project);
        element_creators::clear();
        plan = std::make_unique<Archi_plan>(nullptr, true);
        picks = std::make_unique<Archi_select>(plan.get(), 5);
        // The order fixes the pick numbers the cases rely on: the walls become picks 0 to 2 and
        // the arcs picks 3 and 4.
        for (UInt32 n : {fixture::wall_1, fixture::wall_2, fixture::wall_3, fixture::arc_1, fixture::arc_2})
            picks->add_element(plan->element_by_guid(fixture::fixture_guid(n), 0), false);
        ASSERT_EQ(picks->count(), 5);
        picks->pick_at(0)->set_mark(true);
    }
    void TearDown() override {
        // picks was built on a pointer to the plan, so it goes first.
        picks.reset();
        plan.reset();
        element_creators::clear();
        dialog_fixture::TearDown();
    }
    std::vector<bool> marks() const {
        std::vector<bool> out;
        for (Int32 i = 0; i < picks->count(); ++i)
            out.push_back(picks->pick_at(i)->is_marked());
        return out;
    }

    std::unique_ptr<Archi_plan> plan;
    std::unique_ptr<Archi_select> picks;
};

TEST_F(pick_dialog_test, all_none_or_the_selected_rows) {
    struct pick_case {
        const char* name;
        std::vector<step> steps;
        bool run;
        std::vector<bool> marks;
    };
    // Rows count from 1 and marks from 0, so selecting rows 2 and 4 sets marks 1 and 3. An empty
    // selection still makes run return true, unlike a cancel.
    const std::vector<pick_case> cases = {
        {"all", {step::click(1)}, true, {true, true, true, true, true}},
        {"cancel unmarks every pick", {step::click(2)}, false, {false, false, false, false, false}},
        {"the close box cancels too", {step::close()}, false, {false, false, false, false, false}},
        {"rows 2 and 4 mark picks 1 and 3",
         {step::select_rows(4, {2, 4}), step::click(3)},
         true,
         {false, true, false, true, false}},
        {"no row selected", {step::click(3)}, true, {false, false, false, false, false}},
    };
    for (const pick_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with pick 0 alone marked. Cases that expect no marks therefore fail if
        // the dialog leaves old marks in place.
        picks->set_marks(false);
        picks->pick_at(0)->set_mark(true);
        std::size_t rows = 0;
        std::string prompt;
        // Runs ahead of the case's own steps, while the dialog is still open, and saves what it
        // shows for the checks after run.
        std::vector<step> steps = {step::inspect([&](Int16 id) {
            rows = item(id, 4).rows.size();
            prompt = item(id, 5).text;
        })};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        // The script has to be in place before run, which returns only once the dialog has been
        // answered.
        answer(32445, steps);
        Archi_pick_dialog dialog(*picks);
        dialog.set_prompt("Which walls?");
        EXPECT_EQ(dialog.run(), c.run) << ::testing::PrintToString(reports());
        EXPECT_EQ(rows, 5u);
        EXPECT_EQ(prompt, "Which walls?");
        EXPECT_EQ(marks(), c.marks);
    }
}

} // namespace
