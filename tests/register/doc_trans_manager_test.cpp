// The keeper of the placed transmittal form while the form's window is in front: copies lose the
// register's data under either part name, a deleted form is placed again with its alert once and
// receives the register at the next pass, and a refused undoable step places nothing.
#include "register/form/doc_trans_manager.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/notifications.h"

#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "tests/support/module_wiring.h"

#include "register_fixture.h"

namespace {

// Both parts are loaded in every test. A form placed anew must carry this id; the second one is
// only recognised on forms already there.
constexpr const char* form_id =
    "{00000077-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
constexpr const char* old_form_id =
    "{00000078-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";

class doc_trans_manager_test : public register_test {
protected:
    void SetUp() override {
        register_test::SetUp();
        // The module's host answers, the scripted user's questions.
        wiring.emplace();
        // Done after the wiring is in place, so that the fixture's scripted answers are the ones
        // that stay.
        test_support::module_wiring::swap(folioset::user_seam(), &services);
        add_part(u"Velmoran Transmittal Form", form_id);
        add_part(u"Transmittal Form", old_form_id);
        add_issue("1");
        reg().form_view().set_window(1, 0, 1);
        // The same window as the one recorded for the form: set_window takes its last two numbers
        // in the other order, so (1, 0, 1) belongs to {1, 1, 0}.
        project().front_window = {1, 1, 0};
    }
    void TearDown() override {
        wiring.reset();
        register_test::TearDown();
    }
    // Optional, so that it starts after the base SetUp and ends before the base TearDown instead
    // of living as long as the fixture.
    std::optional<test_support::module_wiring> wiring;
    static void add_part(const std::u16string& name, const char* id) {
        host::library_part_model form;
        form.name = name;
        form.own_id = id;
        form.parent_id = "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
        form.parameters = {host::make_parameter(Int32(API_ParameterType::boolean), "update"),
                           host::make_parameter(Int32(API_ParameterType::integer), "modifiedID"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedBy"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedTime")};
        project().library_parts.push_back(form);
    }
    // Needs at least one loaded part, since it takes the parameters of the last one. The reference
    // points into the vector of objects, so placing another object may make it invalid; the tests
    // ask `objects()` again instead.
    static host::element_model& place(const char* id) {
        host::element_model placed;
        placed.type_code = 6;
        placed.library_part_id = id;
        placed.parameters = project().library_parts.back().parameters;
        project().databases[0].add(placed);
        return project().databases[0].elements.at(6).back();
    }
    // Can also be asked before any object is placed, and then gives an empty list.
    static std::vector<host::element_model>& objects() { return project().databases[0].elements[6]; }

    void send(Int32 code, const host::element_model* element = nullptr) { send(manager, code, element); }
    // Without an element the header stays zero, as the tests send it for code -2. The manager acts
    // on the event but must answer false each time.
    static void send(doc_trans_manager& to, Int32 code, const host::element_model* element = nullptr) {
        API_NotifyElementType notify{};
        notify.notification_code = code;
        if (element != nullptr) {
            notify.element_header.type_code = 6;
            notify.element_header.guid = to_api_guid(element->guid);
        }
        Archi_frame::element_event event(&notify);
        EXPECT_FALSE(to.on_element_event(event)) << "never claimed";
    }
    static std::size_t alert_count() { return host::state().alerts.shown().size(); }

    // Made before SetUp runs, so the issue and the form window set there reach it only through the
    // register it was given.
    doc_trans_manager manager{reg()};
};

TEST_F(doc_trans_manager_test, copies_under_either_name_lose_the_register_data_only_in_the_form_window) {
    for (const char* id : {form_id, old_form_id}) {
        SCOPED_TRACE(id);
        // Forms left by the first id are marked deleted, so the pass below finds only the new one.
        for (host::element_model& e : objects())
            e.deleted = true;
        place(id);
        manager.keep_form_object();
        ASSERT_TRUE(objects().back().user_data.has_value());
        // Set by hand, so that the copies start out watched and losing this can be seen.
        objects().back().watched = true;
        // A copy by value: adding to the vector of objects could leave a reference dangling.
        const host::element_model original = objects().back();
        for (Int32 code : {2, 14}) {
            SCOPED_TRACE(code);
            host::element_model copy = original;
            copy.guid.Generate();
            const auto data = copy.user_data;
            // The data is put on the stored element after it was added, so the copy is certain to
            // start with it.
            project().databases[0].add(copy).user_data = data;
            project().front_window = {5, 3, 0};
            send(code, &objects().back());
            EXPECT_TRUE(objects().back().user_data.has_value()) << "another window in front";
            project().front_window = {1, 1, 0};
            send(code, &objects().back());
            EXPECT_FALSE(objects().back().user_data.has_value());
            EXPECT_FALSE(objects().back().watched);
            send(code, &objects().back());
            EXPECT_FALSE(objects().back().user_data.has_value()) << "a form without data is left alone";
        }
    }
}

TEST_F(doc_trans_manager_test, a_deleted_form_comes_back_with_one_alert_and_then_gets_the_register) {
    // No form exists yet, which is the same to the manager as a deleted one.
    send(-2);
    ASSERT_EQ(objects().size(), 1u) << "placed again";
    const host::element_model& form = objects().back();
    EXPECT_EQ(form.library_part_id, form_id);
    EXPECT_FALSE(form.user_data.has_value()) << "the register arrives at the next pass";
    API_ObjectRecord sizes{};
    // The kind record holds the object without its common head, so it is copied in behind the
    // head. The smaller size limits the copy, and a short record leaves zeros that fail the checks
    // below.
    std::memcpy(reinterpret_cast<UInt8*>(&sizes) + sizeof(API_Elem_Head), form.kind_record.data(),
                std::min(form.kind_record.size(), sizeof sizes - sizeof(API_Elem_Head)));
    EXPECT_EQ(sizes.x_ratio, 0.1);
    EXPECT_EQ(sizes.y_ratio, 0.2);
    ASSERT_TRUE(form.parameters.has_value());
    for (const host::parameter_model& p : *form.parameters)
        if (p.name == "update") {
            EXPECT_EQ(p.numbers.at(0), 1.0);
        }
    ASSERT_EQ(alert_count(), 1u);
    const host::shown_alert& alert = host::state().alerts.shown().back();
    EXPECT_EQ(alert.alert.heading.value_or(""), "Cannot Delete Transmittal Form");
    EXPECT_EQ(
        alert.alert.text.value_or(""),
        "The Transmittal Form Object holds the revision and release information, it can not be deleted.");
    ASSERT_EQ(project().undo_steps.size(), 1u) << "placed inside its own undoable step";
    EXPECT_TRUE(project().undo_steps[0].closed);

    // The second pass finds the form in place, writes the register into it and watches it; the
    // third changes nothing.
    send(-2);
    EXPECT_EQ(objects().size(), 1u);
    EXPECT_TRUE(objects().back().user_data.has_value());
    EXPECT_TRUE(objects().back().watched);
    EXPECT_EQ(alert_count(), 1u) << "the alert is shown once";
    send(-2);
    EXPECT_EQ(objects().size(), 1u);
    EXPECT_EQ(alert_count(), 1u);
}

TEST_F(doc_trans_manager_test, the_manager_keeps_the_form_of_the_register_it_was_given) {
    // The module's register records no form; the one the manager keeps has its form in front.
    folioset own;
    own.form_view().set_window(1, 0, 1);
    // With its form view emptied, the module's register cannot be the reason a form is placed;
    // only `own` can.
    reg().form_view() = transmittal_form_view();
    doc_trans_manager keeper(own);
    send(keeper, -2);
    ASSERT_EQ(objects().size(), 1u);
    send(keeper, -2);
    ASSERT_TRUE(objects().back().user_data.has_value()) << "the kept register's half is written";
    // The fixture's manager keeps a register that records no form, so it adds no second one.
    send(manager, -2);
    EXPECT_EQ(objects().size(), 1u);
}

TEST_F(doc_trans_manager_test, no_form_is_placed_or_told_without_its_part_a_step_or_the_form_window) {
    // Each hindrance is tried alone: the window is put back before the step is refused, and steps
    // are allowed again before the parts are removed.
    project().front_window = {5, 3, 0};
    send(-2);
    EXPECT_TRUE(objects().empty()) << "another window in front";
    project().front_window = {1, 1, 0};
    project().refuse_undo_steps = true;
    send(-2);
    EXPECT_TRUE(objects().empty()) << "the host refused the step";
    // The alert belongs to a form that was really placed again, so a refused step must not show
    // it.
    EXPECT_EQ(alert_count(), 0u);
    project().refuse_undo_steps = false;
    project().library_parts.clear();
    send(-2);
    EXPECT_TRUE(objects().empty()) << "the part is not loaded";
    EXPECT_EQ(alert_count(), 0u);
}

} // namespace
