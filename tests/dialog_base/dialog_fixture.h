// A bound stand-in host whose add-on resource module is the test's own resource text, a fresh dialog
// manager and a fresh scripted dialog user.
#pragma once

#include <string>
#include <vector>

#include "platform/dg/dg_model.h"
#include "platform/gsroot/rs.h"

#include "host/user/dialog_driver.h"

#include "tests/support/bound_host.h"

class dialog_fixture : public bound_host_test {
protected:
    using step = host::dialog_step;

    // The test's resources; registered as the add-on's own module.
    virtual std::string resources() const = 0;

    void SetUp() override {
        bound_host_test::SetUp();
        DG::reset();
        host::dialogs().reset();
        const std::string text = resources();
        std::string error;
        module = RSRegisterModule(text.data(), text.size(), &error);
        ASSERT_NE(module, InvalidResModule) << error;
        host::state().addon_resource_module = module;
    }
    void TearDown() override {
        DG::reset();
        host::dialogs().reset();
        RSUnregisterModule(module);
        bound_host_test::TearDown();
    }

    void answer(Int16 resource_id, std::vector<step> steps) {
        host::dialogs().answer_next(resource_id, std::move(steps));
    }
    const std::vector<std::string>& reports() const { return host::dialogs().reports(); }

    static const DG::item_state& item(Int16 dialog_id, Int16 number) {
        static const DG::item_state none;
        const DG::dialog_state* d = DG::find_dialog(dialog_id);
        if (d == nullptr || d->item(number) == nullptr) {
            ADD_FAILURE() << "no item " << number << " in dialog " << dialog_id;
            return none;
        }
        return *d->item(number);
    }

    GSResModule module = InvalidResModule;
};
