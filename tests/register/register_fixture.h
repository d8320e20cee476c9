// A fresh register for each test on a fresh stand-in host with the module's resources, with scripted
// services: teamwork state, the form object's owner and stamp, numbered GUID texts and a fixed clock.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/ti.h"

#include "framework/exceptions.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"

#include "tests/support/register_double.h"
#include "tests/support/register_seed.h"

#include "register_host_fixture.h"

// The message of the Archi_except_badindex that `action` raises; empty when it raises none.
inline std::string raised_by(const std::function<void()>& action) {
    try {
        action();
    } catch (const Archi_frame::Archi_except_badindex& e) {
        return e.message();
    }
    return {};
}

// The message of an Archi_except_badindex raised by the accessor `name`.
inline std::string badindex_text(const std::string& name) {
    return "Attempt to use invalid array index.  Error rasied by class " + name + ".";
}

class scripted_services : public test_support::register_double {
public:
    bool teamwork_available() const override { return teamwork; }
    bool teamwork_online() const override { return online; }
    Int32 current_user_id() const override { return user_id; }
    form_object_facts read_form_object(const transmittal_form_view&) const override { return form; }
    Int32 ask_unreleased_revisions() override { return unreleased_answer; }
    void show_conflicts(const conflict_list& conflicts) override { shown = conflicts; }
    std::string create_uuid_string() const override {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", ++uuid_count);
        return text;
    }

    bool teamwork = false;
    bool online = true;
    Int32 user_id = 0;
    form_object_facts form;
    Int32 unreleased_answer = 2;
    conflict_list shown;
    mutable int uuid_count = 0;
};

class register_test : public register_host_test {
protected:
    static constexpr GSTime fixed_time = 1262304000; // 2010-01-01 00:00:00

    void SetUp() override {
        register_host_test::SetUp();
        *folioset::instance() = folioset();
        test_support::put_register_double(services);
        TISetTimeOverride(&fixed_time);
    }
    void TearDown() override {
        TISetTimeOverride(nullptr);
        test_support::take_register_double();
        *folioset::instance() = folioset();
        register_host_test::TearDown();
    }

    folioset& reg() { return *folioset::instance(); }

    // Appends an issue, numbered by its position.
    issue_record& add_issue(const std::string& code) {
        return test_support::append_issue(reg(), code, code + " description", "creator", 100, false);
    }
    // Appends an internal layout, numbered by its position.
    layout_record& add_layout(const std::string& guid) { return test_support::append_layout(reg(), guid); }

    scripted_services services;
};
