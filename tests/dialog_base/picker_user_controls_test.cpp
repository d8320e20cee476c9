// The host's attribute user controls: each set-up operation sends 'SUCC' with the control kind it
// stands for, the dialog and the item, and two zero values.
#include <functional>
#include <string>
#include <vector>

#include "platform/uc/uc.h"

#include "dialog_base/archi_dialog.h"

#include "host/operations/function_table.h"
#include "host/user/user_controls.h"

#include "tests/dialog_base/dialog_fixture.h"

using namespace Archi_frame;

namespace {

// Item 2 serves the one-operation cases and item 1 the attribute kinds, so the second test can
// still check that item 2 had nothing set up on it.
const char control_resources[] = R"(DIALOG 32450 modeless 300 200 "Attributes"
1 user 10 10 110 30 ""
2 user 10 40 110 60 ""
END
)";

// The host's interface requests pass through here: 'SUCC' goes to the host's user controls, the rest
// on to the host's own handler.
struct interface_requests {
    struct request {
        UInt32 selector;
        const void* second;
        const void* third;
    };
    // Holds the host's own entry from the function table. It is null until SetUp saves it, so
    // intercept must not be bound before that: any selector other than 'SUCC' is called through
    // this pointer.
    static inline host_function_interface_request host_handler = nullptr;
    static inline std::vector<request> seen;
    // Logs the request before choosing where it goes, so forwarded requests are counted as well as
    // 'SUCC'. Only the second and third pointers are kept, because the tests want them null; p1
    // carries the set-up record and is checked through what the host's controls stored.
    static GSErrCode intercept(API_AddonToken token, UInt32 selector, void* p1, void* p2, void* p3) {
        seen.push_back({selector, p2, p3});
        if (selector == four_char_code("SUCC")) return host::set_up_user_control(p1, p2, p3);
        return host_handler(token, selector, p1, p2, p3);
    }
};

class attribute_dialog : public Archi_dialog {
public:
    attribute_dialog() : Archi_dialog(32450, false) {}
    std::string name() const override { return "attributes"; }
};

class picker_user_controls_test : public dialog_fixture {
protected:
    std::string resources() const override { return control_resources; }
    // The order matters: the host's handler is read from its slot before intercept overwrites it,
    // otherwise intercept would forward to itself without end. The changed table is bound before
    // the dialog opens, so the dialog already runs against it.
    void SetUp() override {
        dialog_fixture::SetUp();
        host::controls().reset();
        interface_requests::seen.clear();
        auto table = host::function_table();
        interface_requests::host_handler =
            reinterpret_cast<host_function_interface_request>(table[host_slot_interface_request]);
        table[host_slot_interface_request] = reinterpret_cast<void*>(&interface_requests::intercept);
        ASSERT_TRUE(host_binding::bind(table.data(), Int32(table.size())));
        ASSERT_TRUE(dialog.open_modeless(true));
    }
    // The dialog closes first, while the fixture's host is still up.
    void TearDown() override {
        dialog.close_modeless();
        host::controls().reset();
        dialog_fixture::TearDown();
    }

    attribute_dialog dialog;
};

TEST_F(picker_user_controls_test, each_operation_sets_up_its_control_kind_on_the_item) {
    struct control_case {
        const char* name;
        std::function<void(attribute_dialog&)> set_up;
        UInt32 kind;
    };
    // In each paired operation, false gives the lower kind and true the one above:
    // user_control_14_15 sends 14 for false and 15 for true. Operations 12 and 13 take no switch
    // and send one fixed kind.
    const std::vector<control_case> cases = {
        {"user_control_0_1 off", [](attribute_dialog& d) { d.user_control_0_1(2, false); }, 0},
        {"user_control_0_1 on", [](attribute_dialog& d) { d.user_control_0_1(2, true); }, 1},
        {"user_control_10_11 off", [](attribute_dialog& d) { d.user_control_10_11(2, false); }, 10},
        {"user_control_10_11 on", [](attribute_dialog& d) { d.user_control_10_11(2, true); }, 11},
        {"user_control_12", [](attribute_dialog& d) { d.user_control_12(2); }, 12},
        {"user_control_13", [](attribute_dialog& d) { d.user_control_13(2); }, 13},
        {"user_control_14_15 off", [](attribute_dialog& d) { d.user_control_14_15(2, false); }, 14},
        {"user_control_14_15 on", [](attribute_dialog& d) { d.user_control_14_15(2, true); }, 15},
    };
    for (const control_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping what earlier cases logged lets the size check below mean that this operation
        // sent exactly one request, and makes seen[0] that request.
        interface_requests::seen.clear();
        c.set_up(dialog);
        ASSERT_EQ(interface_requests::seen.size(), 1u);
        const auto& r = interface_requests::seen[0];
        EXPECT_EQ(r.selector, four_char_code("SUCC"));
        EXPECT_EQ(r.second, nullptr);
        EXPECT_EQ(r.third, nullptr);
        // The controls are not reset between cases, so the newest set-up is the one that belongs
        // to this case. The check for emptiness must stop the test, as back() on an empty vector
        // is undefined.
        ASSERT_FALSE(host::controls().setups().empty());
        const API_UserControlSetup& setup = host::controls().setups().back();
        EXPECT_EQ(setup.control_kind, c.kind);
        EXPECT_EQ(setup.dialog_id, dialog.dialog_id());
        EXPECT_EQ(setup.item, 2);
    }
}

TEST_F(picker_user_controls_test, attribute_kinds_map_to_their_controls_and_others_to_kind_0) {
    // The mapping follows no order, so each pair is listed: 0 gives 5, 3 gives 8, 7 gives 9. The
    // values 8 and -1 lie just outside the range 0 to 7 on either side, and both fall back to 0.
    const std::vector<std::pair<Int16, UInt32>> kinds = {{0, 5}, {1, 2}, {2, 6}, {3, 8}, {4, 7},
                                                         {5, 3}, {6, 4}, {7, 9}, {8, 0}, {-1, 0}};
    for (const auto& [attribute_kind, control_kind] : kinds) {
        SCOPED_TRACE("attribute kind " + std::to_string(attribute_kind));
        // Item 1 is set up again on each pass, so a later kind has to replace the earlier one for
        // the next line to hold.
        dialog.attribute_user_control(1, attribute_kind);
        EXPECT_EQ(host::controls().control_kind(Int16(dialog.dialog_id()), 1), Int64(control_kind));
    }
    // The answer for an item without a set-up is -1, which keeps it apart from the real kind 0.
    EXPECT_EQ(host::controls().control_kind(Int16(dialog.dialog_id()), 2), -1) << "nothing set up on item 2";
}

} // namespace
