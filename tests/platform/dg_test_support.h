// A fixture for the dialog manager's tests: a small resource module made active, a fresh dialog
// manager, a callback that logs and answers as the test says, and a user driver that runs the test's
// own steps for each modal dialog; and the same with a modeless dialog open.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_model.h"
#include "platform/dg/dg_user.h"
#include "platform/gsroot/rs.h"

namespace dg_test {

// One message as the test's callback saw it: (message, item), with the dialog and data.
struct seen {
    Int16 message;
    Int16 dialog_id;
    Int16 item;
    DGMessageData data;
};

// The callback's user data: answers through `answer` (0 when not set) and logs every message.
struct receiver {
    std::function<Int16(const seen&)> answer;
    std::vector<seen> log;

    static Int16 callback(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                          DGMessageData data) {
        auto* self = reinterpret_cast<receiver*>(user_data);
        seen s{message, dialog_id, item, data};
        self->log.push_back(s);
        return self->answer ? self->answer(s) : Int16(0);
    }
    DGUserData user_data() { return reinterpret_cast<DGUserData>(this); }

    // The (message, item) pairs logged, in order.
    std::vector<std::pair<Int16, Int16>> messages() const {
        std::vector<std::pair<Int16, Int16>> out;
        for (const seen& s : log)
            out.emplace_back(s.message, s.item);
        return out;
    }
};

class driver : public DG::dialog_driver {
public:
    std::function<void(Int16 dialog_id)> play;
    std::vector<std::pair<Int16, Int16>> unanswered_dialogs; // (resource id, result)

    void play_modal(Int16 dialog_id) override {
        if (play) play(dialog_id);
    }
    void unanswered(Int16, Int16 resource_id, Int16 result) override {
        unanswered_dialogs.emplace_back(resource_id, result);
    }
};

class fixture : public ::testing::Test {
protected:
    // The resources the test's dialogs come from.
    virtual const char* resources() const = 0;

    void SetUp() override {
        DG::reset();
        std::string error;
        const char* text = resources();
        module = RSRegisterModule(text, std::char_traits<char>::length(text), &error);
        ASSERT_NE(module, InvalidResModule) << error;
        previous_module = RSSetActiveModule(module);
        previous_driver = DG::current_dialog_driver();
        DG::set_dialog_driver(&user);
    }
    void TearDown() override {
        DG::set_dialog_driver(previous_driver);
        DG::reset();
        RSSetActiveModule(previous_module);
        RSUnregisterModule(module);
    }

    const DG::item_state& item(Int16 dialog_id, Int16 number) const {
        const DG::dialog_state* d = DG::find_dialog(dialog_id);
        EXPECT_NE(d, nullptr) << "dialog " << dialog_id << " is not open";
        static const DG::item_state none;
        if (d == nullptr || d->item(number) == nullptr) return none;
        return *d->item(number);
    }

    GSResModule module = InvalidResModule;
    GSResModule previous_module = InvalidResModule;
    DG::dialog_driver* previous_driver = nullptr;
    driver user;
    receiver target;
};

// The same with dialog 32450 of the test's resources open as a modeless dialog, `id`.
class modeless_fixture : public fixture {
protected:
    void SetUp() override {
        fixture::SetUp();
        id = DGModelessInit(32450, &receiver::callback, target.user_data(), 1);
        ASSERT_NE(id, 0);
    }
    void TearDown() override {
        DGModelessClose(id);
        fixture::TearDown();
    }

    Int16 id = 0;
};

} // namespace dg_test
