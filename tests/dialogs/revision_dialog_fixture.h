// The main revision dialog's and the palette's tests: a register with one issue and a layout book of
// two layouts in a subset, and teamwork services the test can turn offline or hand the form to a member.
#pragma once

#include <functional>
#include <string>

#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"
#include "platform/gsroot/iv.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/preference_data.h"

#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/register_double.h"
#include "tests/support/register_seed.h"

// Teamwork as the register sees it through its services: the placed form object held by nobody, by
// the user (Ben, id 2) or by Ada (id 1); it keeps the form's half it is given, reads it back on a
// reservation, and counts the form object's updates and releases.
class switchable_services : public kept_form_services {
public:
    static constexpr Int16 ben = 2;
    static constexpr Int16 ada = 1;

    bool teamwork_available() const override { return teamwork; }
    bool teamwork_online() const override { return online; }
    bool is_teamwork_project() const override { return teamwork; }
    Int32 current_user_id() const override { return ben; }
    std::string user_name(Int16 id) const override { return id == ada ? "Ada Quist" : "Ben Okafor"; }
    form_object_facts read_form_object(const transmittal_form_view&) const override {
        form_object_facts facts;
        facts.found = true;
        facts.owner_id = owner;
        return facts;
    }
    form_user_data read_form_user_data(const transmittal_form_view&) const override {
        form_user_data data;
        if (form_bytes.empty()) return data;
        data.result = form_user_data::outcome::read;
        data.version = 4;
        data.platform_sign = UInt16(GS::Win_Platform_Sign);
        data.bytes.assign(form_bytes.begin(), form_bytes.end());
        return data;
    }
    bool reserve_form_object(const transmittal_form_view&, bool& found) const override {
        found = true;
        if (owner != 0 && owner != ben) return false;
        owner = ben;
        return true;
    }
    form_update update_form_object(folioset&, bool release) const override {
        ++form_updates;
        if (teamwork && owner != ben) return form_update::not_written;
        if (!release) return form_update::written;
        owner = 0;
        ++releases;
        return form_update::released;
    }

    bool teamwork = false;
    bool online = true;
    mutable Int16 owner = 0;
    mutable int form_updates = 0;
    mutable int releases = 0;
};

class revision_dialog_test : public register_dialog_test {
protected:
    void SetUp() override {
        register_dialog_test::SetUp();
        test_support::put_register_double(services);
        *preference_data::instance() = preference_data();
        test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        const GS::Guid plans = book().add_subset("Plans");
        ground = add_layout("Ground", "A-101", plans);
        first = add_layout("First", "A-102", plans);
    }
    void TearDown() override {
        test_support::take_register_double();
        register_dialog_test::TearDown();
    }
    // The page's dialog id under the tab control of an open dialog.
    static Int16 page_of(Int16 dialog_id, Int16 tab_item) {
        return DGTabControlGetTabPageId(dialog_id, tab_item, 1);
    }
    // The tree item of a page's tree whose text is `text`; -1 when none.
    static Int32 tree_item(Int16 page, Int16 tree, const std::string& text) {
        for (const auto& [n, node] : item(page, tree).nodes)
            if (n != 0 && node.text == text) return n;
        return -1;
    }
    static const DG::tree_node* tree_node(Int16 page, Int16 tree, const std::string& text) {
        const Int32 n = tree_item(page, tree, text);
        return n == -1 ? nullptr : &item(page, tree).nodes.at(n);
    }
    static issue_record& latest() { return reg().phases(reg().issue_count() - 1); }
    // The form object's half as another member left it: the register with `change` made, while the
    // live register stays as it is.
    void colleague_form(const std::function<void(folioset&)>& change) {
        const folioset before = reg();
        change(reg());
        ASSERT_TRUE(reg().write_to_form_object());
        reg() = before;
    }

    switchable_services services;
    Int32 ground = -1;
    Int32 first = -1;
};
