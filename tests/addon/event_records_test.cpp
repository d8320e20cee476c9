/*
 * Checks the event records, which wrap a pointer to a host record and read it through accessors,
 * and the helpers that ask the host about menu items and edit operations. Tests that only read
 * memory build the host structs by hand and run without a fixture. Tests that call the host use
 * the fixture and prepare host::state() first. Throughout, a null record or a refused request must
 * end in a neutral value or false.
 */
#include "addon/event_records.h"

#include <cstring>

#include "platform/io/io_location.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

// A suite name of its own is needed because GoogleTest does not allow TEST and TEST_F in the same
// suite.
class event_records_test : public bound_host_test {};

// The kind comes from the constructor and does not depend on the host data. The neutral value is
// not uniform: ids, types and the data word give 0, but the notification code and both kind2 words
// give -1.
TEST(event_records, records_without_host_data_give_their_neutral_values) {
    menu_event menu(nullptr);
    EXPECT_EQ(menu.kind, 3u);
    EXPECT_EQ(menu.menu_id(), 0);
    EXPECT_EQ(menu.item_index(), 0);

    element_event element(nullptr);
    EXPECT_EQ(element.kind, 8u);
    EXPECT_EQ(element.notification(), -1);
    EXPECT_EQ(element.element_type(), 0);
    EXPECT_EQ(element.element_guid(), API_Guid{});
    EXPECT_EQ(element.host_data_word(), 0u);

    kind2_event k2(nullptr);
    EXPECT_EQ(k2.word_at_0(), -1);
    EXPECT_EQ(k2.word_at_2(), -1);
}

TEST(event_records, accessors_read_the_host_records_at_their_offsets) {
    API_MenuParams params{};
    params.menu_res_id = 32401;
    params.item_index = 3;
    menu_event menu(&params);
    EXPECT_EQ(menu.menu_id(), 32401);
    EXPECT_EQ(menu.item_index(), 3);

    API_NotifyElementType notify{};
    notify.notification_code = 7;
    notify.element_header.type_code = 6;
    notify.element_header.guid.time_low = 0x12345678;
    notify.data_word = 0xABCDEF;
    element_event element(&notify);
    EXPECT_EQ(element.notification(), 7);
    EXPECT_EQ(element.element_type(), 6);
    EXPECT_EQ(element.element_guid().time_low, 0x12345678u);
    EXPECT_EQ(element.host_data_word(), 0xABCDEFu);
    // The caller supplies the buffer, and host_data_block writes into it without being told its
    // size.
    UInt8 block[104];
    element.host_data_block(block);
    Int32 first_word;
    std::memcpy(&first_word, block, 4);
    EXPECT_EQ(first_word, 6); // the block starts at the element header

    // Raw bytes instead of a struct, so the test pins the offsets themselves. The word at 0 is
    // read as unsigned and the one at 4 as signed, which is why -42 must come back negative.
    unsigned char raw[16] = {};
    UInt32 w0 = 0xDEADBEEF;
    Int32 w4 = -42;
    std::memcpy(raw, &w0, 4);
    std::memcpy(raw + 4, &w4, 4);
    kind10_event k10(raw);
    EXPECT_EQ(k10.kind, 10u);
    EXPECT_EQ(k10.word_at_0(), 0xDEADBEEFu);
    EXPECT_EQ(k10.word_at_4(), -42);
}

// The host records hold pointers to the locations and the name, so these locals have to outlive
// the events that read them. A file can be absent in two ways, no record at all or a record with
// null pointers, and both must give an empty location.
TEST(event_records, file_accessors_open_what_the_host_record_points_to) {
    IO::Location opened("\\projects\\plan.pln");
    IO::Location saved("\\backup\\plan.bak");
    IO::Name name(GS::UniString(std::u16string(u"Pl\u00E4ne")));

    API_Kind1EventRecord one{};
    one.file = &opened;
    API_Kind2EventRecord two{};
    two.word_at_0 = -3;
    two.word_at_2 = 12;
    two.file = &saved;
    two.file_name = &name;
    EXPECT_EQ(kind1_event(&one).file_at_16().path(), "\\projects\\plan.pln");
    const kind2_event k2(&two);
    EXPECT_EQ(k2.file_at_8().path(), "\\backup\\plan.bak");
    EXPECT_EQ(k2.file_name(), u"Pl\u00E4ne");
    EXPECT_EQ(k2.word_at_0(), -3);
    EXPECT_EQ(k2.word_at_2(), 12);

    struct none_case {
        const char* name;
        const void* record;
    };
    const API_Kind1EventRecord no_location_1{};
    const API_Kind2EventRecord no_location_2{};
    for (const none_case& c :
         {none_case{"no host record", nullptr}, none_case{"null pointers", &no_location_2}}) {
        SCOPED_TRACE(c.name);
        const kind2_event empty(c.record);
        // The null host location marks an absent file; the path is merely empty.
        EXPECT_EQ(empty.file_at_8().host_location(), nullptr);
        EXPECT_EQ(empty.file_at_8().path(), "");
        EXPECT_EQ(empty.file_name(), u"");
    }
    EXPECT_EQ(kind1_event(nullptr).file_at_16().host_location(), nullptr);
    EXPECT_EQ(kind1_event(&no_location_1).file_at_16().host_location(), nullptr);
}

// The wide values have bits set above the lower 32. Squeezed through a 32-bit field,
// 0x1122334455667788 would come back as 0x55667788. `answer` is set after construction, so the
// copy must take over later changes too.
TEST(event_records, copies_keep_every_field) {
    dialog_event original(11, 32420, 5, std::uintptr_t(0x1122334455667788ull), 99);
    original.answer = 4;
    dialog_event copy = original;
    EXPECT_EQ(copy.kind, 11u);
    EXPECT_EQ(copy.answer, 4u);
    EXPECT_EQ(copy.message, 11);
    EXPECT_EQ(copy.dialog_id, 32420);
    EXPECT_EQ(copy.item, 5);
    EXPECT_EQ(copy.user_data, std::uintptr_t(0x1122334455667788ull));
    EXPECT_EQ(copy.message_data, 99u);

    broadcast_event b(broadcast_cloud_dialog_data, std::uintptr_t(0xFFFF'0000'1234'5678ull));
    EXPECT_EQ(b.value, std::uintptr_t(0xFFFF'0000'1234'5678ull)); // a full 64-bit address
}

// Each change reads the flags, alters one bit and writes them back, so two changes make four
// requests. Starting from disabled, the mark adds the checked bit; enabling the item then leaves
// the checked bit alone.
TEST_F(event_records_test, item_mark_and_disable_flip_only_their_own_bit) {
    host::state().menu_item_flags[{32401, 2}] = API_MenuItemDisabled;
    API_MenuParams params{};
    params.menu_res_id = 32401;
    params.item_index = 2;
    menu_event menu(&params);
    EXPECT_TRUE(menu.set_item_mark(true));
    EXPECT_EQ((host::state().menu_item_flags[{32401, 2}]), API_MenuItemDisabled | API_MenuItemChecked);
    EXPECT_TRUE(menu_event::set_item_disabled(32401, 2, false));
    EXPECT_EQ((host::state().menu_item_flags[{32401, 2}]), API_MenuItemChecked);
    EXPECT_EQ(host::state().call_names(),
              (std::vector<std::string>{"interface_request", "interface_request", "interface_request",
                                        "interface_request"}));
}

// Without the current flags there is nothing to combine the new bit with, so a refused read ends
// the call with false.
TEST_F(event_records_test, item_mark_fails_when_the_host_refuses_the_read) {
    host::state().fail("interface_request", APIERR_GENERAL);
    menu_event menu(nullptr);
    EXPECT_FALSE(menu.set_item_mark(true));
}

// The array reference takes exactly four characters and the terminator, so a code of another
// length does not compile. The values all differ, which makes a read from the wrong slot show up.
API_EditOperation host_operation(const char (&kind)[5]) {
    API_EditOperation op{};
    op.kind = four_char_code(kind);
    for (int i = 0; i < 19; ++i)
        op.values[i] = i + 1; // h0 = 1, h1 = 2, ... h8 = 9
    return op;
}

// Stored as plain bytes with the size of the struct, so the operation must be trivially copyable.
void put_edit_operation(const API_EditOperation& op) {
    auto& store = host::state().edit_operation;
    store.resize(sizeof op);
    std::memcpy(store.data(), &op, sizeof op);
}

// The expected numbers name the slots. DRAG moves by h0, h1, h8 = 1, 2, 9. ROTZ has its origin at
// h4, h5 = 5, 6, its first vector one unit further along x at 6, 6, and its second at the origin
// plus h6, h7 = 12, 14. MIRR starts at h4, h5 and adds h2, h3, giving 8, 10. An unknown kind
// becomes 0 with zero vectors but still counts as valid.
TEST_F(event_records_test, edit_operation_translates_each_kind) {
    struct edit_case {
        const char* name;
        API_EditOperation op;
        UInt32 kind;
        double first[3];
        double second[3];
        double origin[2];
    };
    const edit_case cases[] = {
        {"DRAG", host_operation("DRAG"), four_char_code("DRAG"), {0, 0, 0}, {1, 2, 9}, {0, 0}},
        {"ROTZ", host_operation("ROTZ"), four_char_code("ROTZ"), {6, 6, 0}, {5 + 7, 6 + 8, 0}, {5, 6}},
        {"MIRR", host_operation("MIRR"), four_char_code("MIRR"), {5, 6, 0}, {5 + 3, 6 + 4, 0}, {0, 0}},
        {"ELEV", host_operation("ELEV"), four_char_code("ELEV"), {0, 0, 0}, {0, 0, 9}, {0, 0}},
        {"STRE", host_operation("STRE"), four_char_code("STRE"), {0, 0, 0}, {1, 2, 0}, {0, 0}},
        {"PHST", host_operation("PHST"), four_char_code("PHST"), {0, 0, 0}, {0, 0, 9}, {0, 0}},
        {"GENE", host_operation("GENE"), four_char_code("GENE"), {0, 0, 0}, {0, 0, 0}, {0, 0}},
        {"XXXX", host_operation("XXXX"), 0, {0, 0, 0}, {0, 0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_edit_operation(c.op);
        edit_operation_record out{};
        ASSERT_TRUE(element_event::edit_operation(out));
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.valid, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(out.first_vector[i], c.first[i]) << "first[" << i << "]";
            EXPECT_DOUBLE_EQ(out.second_vector[i], c.second[i]) << "second[" << i << "]";
        }
        EXPECT_DOUBLE_EQ(out.origin[0], c.origin[0]);
        EXPECT_DOUBLE_EQ(out.origin[1], c.origin[1]);
    }
}

// The record is filled with leftovers first, to show that a failed call clears it and a caller
// cannot mistake old contents for an answer.
TEST_F(event_records_test, edit_operation_fails_cleared_when_the_host_has_none) {
    edit_operation_record out{};
    out.kind = 123;
    out.valid = 1;
    EXPECT_FALSE(element_event::edit_operation(out));
    EXPECT_EQ(out.kind, 0u);
    EXPECT_EQ(out.valid, 0);
}

// The type is not read from the record but requested from the host, hence the fixture.
TEST_F(event_records_test, kind9_element_type_is_zero_when_the_host_has_no_answer) {
    unsigned char raw[24] = {};
    kind9_event k9(raw);
    EXPECT_EQ(k9.element_type(), 0); // the stand-in host has no 'NTOE'
}

} // namespace
