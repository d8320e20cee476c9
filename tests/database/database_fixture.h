// A stand-in host holding the fixture project, bound to the module's host wrappers, with a fresh
// element-creator registry: every handled type is wrapped by the root class until a test registers a
// class of its own.
#pragma once

#include <memory>

#include "database/elements/archi_drawing.h"
#include "database/elements/element_creators.h"

#include "tests/support/fixture_project.h"

class database_test : public fixture_project_test {
protected:
    void SetUp() override {
        fixture_project_test::SetUp();
        Archi_frame::element_creators::clear();
    }
    void TearDown() override {
        Archi_frame::element_creators::clear();
        fixture_project_test::TearDown();
    }
};

// The same with the fixture project's drawing database open as a plan.
class database_plan_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, true);
    }
    void TearDown() override {
        plan.reset();
        database_test::TearDown();
    }

    std::unique_ptr<Archi_frame::Archi_plan> plan;
};
