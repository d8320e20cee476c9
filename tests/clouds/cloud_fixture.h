// A stand-in host for the cloud tests, bound to the module's host wrappers, with the module's own
// resources and the module's seams installed as the shell installs them (the element and attribute
// wrappers, the application's environment made by the database model, ...); the module's register is
// empty before and after each test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "addon/archi_application.h"

#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_creators.h"

#include "register/records/folioset.h"

#include "host/host_state.h"

#include "tests/support/bound_host.h"
#include "tests/support/module_resources.h"
#include "tests/support/module_wiring.h"
#include "tests/support/register_seed.h"

class cloud_host_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        wiring.emplace();
        *folioset::instance() = folioset();
    }
    void TearDown() override {
        *folioset::instance() = folioset();
        wiring.reset();
        bound_host_test::TearDown();
    }
    void rebind() override {
        resources.offer();
        bound_host_test::rebind();
    }

    static folioset& reg() { return *folioset::instance(); }

    std::optional<test_support::module_wiring> wiring;
    static const std::vector<std::string>& report_lines() { return project().report_lines; }
    // The texts of the alerts shown so far.
    static std::vector<std::string> alert_texts() {
        std::vector<std::string> texts;
        for (const auto& shown : host::state().alerts.shown())
            texts.push_back(shown.alert.text.value_or(""));
        return texts;
    }

    test_support::module_resources resources;
};
