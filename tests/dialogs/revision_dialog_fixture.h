// The main revision dialog's and the palette's tests: a register with one issue and a layout book of
// two layouts in a subset, teamwork services the test can turn offline, and a form link that counts
// stores and can stand for a reserving reload.
#pragma once

#include "dialogs/register_form_link.h"
#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"
#include "register/folioset.h"
#include "register/preference_data.h"
#include "register/register_services.h"
#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/register_seed.h"

#include <functional>
#include <string>

class switchable_services : public kept_form_services {
public:
    bool teamwork_available() const override { return teamwork; }
    bool teamwork_online() const override { return online; }
    bool teamwork = false;
    bool online = true;
};

class counting_form_link : public register_form_link {
public:
    bool save(folioset& reg, std::string& failure) override {
        ++saves;
        return register_form_link::save(reg, failure);
    }
    bool reserve_form(folioset& reg) override {
        if (!reload) return false;
        reload(reg);
        return true;
    }
    void update_form_object(folioset&) override { ++form_writes; }
    int saves = 0;
    int form_writes = 0;
    std::function<void(folioset&)> reload;
};

class revision_dialog_test : public register_dialog_test {
protected:
    void SetUp() override {
        register_dialog_test::SetUp();
        folioset::set_services(&services);
        register_form_link::install(&link);
        *preference_data::instance() = preference_data();
        test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        const GS::Guid plans = book().add_subset("Plans");
        ground = add_layout("Ground", "A-101", plans);
        first = add_layout("First", "A-102", plans);
    }
    void TearDown() override {
        register_form_link::install(nullptr);
        folioset::set_services(nullptr);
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

    switchable_services services;
    counting_form_link link;
    Int32 ground = -1;
    Int32 first = -1;
};
