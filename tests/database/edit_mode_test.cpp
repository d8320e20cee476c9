// The edit mode written into the default parameters of the edit-mode library part, from typed values,
// and the rebuild of the front window that follows.
#include <stdexcept>

#include <gtest/gtest.h>

#include "database/elements/archi_environment.h"
#include "database/parameters/edit_mode_value.h"

#include "host/host_state.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// Puts the edit-mode part into the fixture's project before a test runs and reads results from
// closed_parameters, the list the host holds once the module has closed it. The part goes in after
// library_test::SetUp, because it is added to the project that the base prepares.
class edit_mode_test : public library_test {
protected:
    void SetUp() override {
        library_test::SetUp();
        add_edit_mode_part();
    }
    static void add_edit_mode_part() {
        // The starting values differ from what the tests write, so an untouched parameter can be
        // told from a written one: after an integer write of 7, EditModeRealVal must still read -1
        // and EditModeStrVal "untouched".
        host::library_part_model mode = part(u"velm_edit_mode", api_object_part, id_of(30), object_subtype);
        const Int32 real = Int32(API_ParameterType::real_number);
        mode.parameters = {text("EditModeName", u"none"),        text("EditModeType", u"none"),
                           number(real, "EditModeIntVal", -1),   number(real, "EditModeRealVal", -1),
                           text("EditModeStrVal", u"untouched"), number(real, "EditModeSet", 0)};
        add(project(), mode);
    }
    // The edit-mode part's list as the module left it when it closed it.
    static const host::parameter_model& written(const std::string& name) {
        // If no list has been closed yet, value() throws, so a lookup made too early fails the
        // test instead of reading an empty list.
        for (const host::parameter_model& p : host::state().closed_parameters.value().parameters)
            if (p.name == name) return p;
        throw std::runtime_error("no parameter " + name);
    }
    static double number_of(const std::string& name) { return written(name).numbers.at(0); }
    static std::u16string text_of(const std::string& name) { return written(name).texts.at(0); }
};

TEST_F(edit_mode_test, each_kind_writes_its_own_value_parameter_and_the_set_flag) {
    // Counted before the call, so that a handle left allocated by the call shows up as a higher
    // count afterwards.
    const Int64 blocks = BMLiveBlockCount();
    ASSERT_EQ(environment().set_edit_mode_int("Revisions", 7), NoError);
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "both parameter lists read are released";
    EXPECT_EQ(text_of("EditModeName"), u"Revisions");
    EXPECT_EQ(text_of("EditModeType"), u"Integer");
    EXPECT_EQ(number_of("EditModeIntVal"), 7.0) << "the integer as a real number";
    EXPECT_EQ(number_of("EditModeRealVal"), -1.0);
    EXPECT_EQ(text_of("EditModeStrVal"), u"untouched");
    EXPECT_EQ(number_of("EditModeSet"), 1.0);

    // The part's defaults are the starting point again: EditModeIntVal is back at -1 here although
    // the call before wrote 7.
    ASSERT_EQ(environment().set_edit_mode_real("Scale", 0.25), NoError);
    EXPECT_EQ(text_of("EditModeType"), u"Real");
    EXPECT_EQ(number_of("EditModeRealVal"), 0.25);
    EXPECT_EQ(number_of("EditModeIntVal"), -1.0);

    ASSERT_EQ(environment().set_edit_mode_text("Stage", "Tender"), NoError);
    EXPECT_EQ(text_of("EditModeType"), u"String");
    EXPECT_EQ(text_of("EditModeStrVal"), u"Tender");
}

TEST_F(edit_mode_test, a_text_fills_the_value_field_to_255_characters_and_a_longer_one_is_cut) {
    const std::string fits(255, 'a');
    ASSERT_EQ(environment().set_edit_mode_text("Stage", fits), NoError);
    EXPECT_EQ(text_of("EditModeStrVal"), std::u16string(255, u'a')) << "whole, with its terminator";

    edit_mode_value value;
    // 304 characters go in and the first 255 stay, so "tail" is lost and the last place of the
    // field is left for the terminator.
    value.set_text(std::string(300, 'b') + "tail");
    EXPECT_EQ(value.text_value(), std::string(255, 'b'));
    EXPECT_EQ(value.value.back(), 0) << "the terminator fits";
    ASSERT_EQ(environment().set_edit_mode_text("Stage", std::string(400, 'c')), NoError);
    EXPECT_EQ(text_of("EditModeStrVal"), std::u16string(255, u'c'));

    edit_mode_value copy = value;
    // Setting an integer does not clear the rest of the field, so byte 200 still holds the b that
    // came over with the copy.
    copy.set_integer(3);
    EXPECT_EQ(copy.integer_value(), 3);
    EXPECT_EQ(copy.value[200], 'b') << "the whole field is copied, whatever the kind";
}

TEST_F(edit_mode_test, the_window_kind_chooses_the_rebuild) {
    struct window_case {
        const char* what;
        Int32 type;
        Int32 id;
        const char* last_call;
    };
    const window_case cases[] = {
        {"floor plan", 1, fixture::floor_plan_id, "automation_request"},
        {"section", 2, fixture::section_id, "database_request"},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Front window and current database are set to the same place, so the last call recorded
        // depends on the window kind alone.
        project().front_window = {c.type, c.id, 0};
        project().current_database = {c.type, c.id, 0};
        // The plan is asked for before the calls are cleared, which keeps its own host calls out
        // of the record.
        environment().plan(plan_scan::none);
        clear_calls();
        ASSERT_EQ(environment().set_edit_mode_int("Revisions", 1), NoError);
        EXPECT_EQ(calls().back(), c.last_call);
    }
}

TEST_F(edit_mode_test, refusals_change_what_they_must_and_answer_the_window_read) {
    // No such part: the search's answer, nothing opened, no rebuild.
    project().library_parts.pop_back();
    // The pop_back above removes the edit-mode part because SetUp added it last. A part added
    // after it in the fixture would be removed in its place.
    clear_calls();
    EXPECT_NE(environment().set_edit_mode_int("Revisions", 1), NoError);
    EXPECT_EQ(calls_of("utility_request"), 0u);
    EXPECT_EQ(calls_of("automation_request"), 0u);
    EXPECT_FALSE(host::state().closed_parameters.has_value());
    add_edit_mode_part();

    // A refused open skips the changes, but the front window is still read and rebuilt.
    host::state().fail("utility_request", APIERR_GENERAL);
    clear_calls();
    EXPECT_EQ(environment().set_edit_mode_int("Revisions", 1), NoError) << "the window read's answer";
    EXPECT_EQ(calls_of("automation_request"), 1u);
    // A fault stays armed over later calls, so it has to be lifted before the next case, which
    // needs the open to succeed.
    host::state().clear_faults();

    host::state().fail("database_request", APIERR_GENERAL);
    clear_calls();
    EXPECT_EQ(environment().set_edit_mode_int("Revisions", 2), APIERR_GENERAL);
    EXPECT_EQ(calls_of("automation_request"), 0u) << "no window, no rebuild";
    // The write comes before the window read, so an error answer does not mean that the parameters
    // are unchanged: here the call fails and 2 is stored all the same.
    EXPECT_EQ(number_of("EditModeIntVal"), 2.0) << "the parameters were written before";
}

} // namespace
