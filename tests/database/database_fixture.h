// A stand-in host holding the fixture project, bound to the module's host wrappers, with a fresh
// element-creator registry: every handled type is wrapped by the root class until a test registers a
// class of its own.
#pragma once

#include "database/element_creators.h"
#include "tests/addon/bound_host.h"
#include "tests/database/fixture_project.h"

#include <algorithm>
#include <string>
#include <vector>

class database_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        fixture::build(project());
        Archi_frame::element_creators::clear();
    }
    void TearDown() override {
        Archi_frame::element_creators::clear();
        bound_host_test::TearDown();
    }

    static host::project_model& project() { return host::state().project; }
    static host::database_model& floor_plan() {
        return *project().find_database(1, 0, fixture::floor_plan_id);
    }
    static std::vector<std::string> calls() { return host::state().call_names(); }
    static std::size_t calls_of(const std::string& name) {
        const auto names = calls();
        return std::size_t(std::count(names.begin(), names.end(), name));
    }
    static void clear_calls() { host::state().clear_calls(); }
};
