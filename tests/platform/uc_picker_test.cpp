// The material picker of the user-control library: its function table, the index array it keeps and
// hands back, and the user's opening of a picker, which asks the owner's callback for the size and
// then for the list.
#include <cstring>
#include <string>
#include <vector>

#include "platform/dg/dg_dialog.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/uc/uc.h"

#include "tests/platform/dg_test_support.h"

namespace {

const char picker_dialog[] = R"(DIALOG 32450 modeless 300 200 "Materials"
1 user 10 10 110 30 ""
END
)";

// What the owner's callback was asked, and how it answers.
struct owner {
    // Static because the callback is a plain function with no pointer to an owner; SetUp resets
    // both so that no test sees another's requests or size.
    static inline std::vector<UCMaterialRequest> requests;
    static inline Int32 size = 12;
    static void callback(UCMaterialRequest* request) {
        // The request is copied before it is answered, so a recorded size request shows what the
        // library sent and not the size filled in below.
        requests.push_back(*request);
        if (request->kind == UC_size_request) request->buffer_size = size;
        if (request->kind == UC_fill_request && request->buffer != nullptr)
            std::memset(request->buffer, 'm', std::size_t(request->buffer_size));
    }
};

// Builds the array in the form the picker expects: the count first, then the indexes, so {4, 7}
// becomes 2, 4, 7 in 12 bytes. Setting it on a picker passes ownership to the picker.
UInt32* index_array(std::vector<UInt32> indexes) {
    auto* array = reinterpret_cast<UInt32*>(BMAllocatePtr(GSSize((indexes.size() + 1) * 4), 0, 0));
    array[0] = UInt32(indexes.size());
    std::copy(indexes.begin(), indexes.end(), array + 1);
    return array;
}

// The table holds untyped entries, so the type named by the caller must match the index; the
// compiler cannot notice a wrong pairing.
template <typename F> F function(Int32 index) {
    return reinterpret_cast<F>(ucFt[index]);
}

class uc_picker_test : public dg_test::fixture {
protected:
    const char* resources() const override { return picker_dialog; }
    void SetUp() override {
        fixture::SetUp();
        // Pickers are cleared before the blocks are counted, so arrays left from earlier do not
        // enter the baseline.
        UC::reset();
        owner::requests.clear();
        owner::size = 12;
        blocks_before = BMLiveBlockCount();
        id = DGModelessInit(32450, &dg_test::receiver::callback, target.user_data(), 1);
        ASSERT_NE(id, 0);
    }
    void TearDown() override {
        // The reset releases arrays still held by pickers, and only then can the count be compared
        // with the one from SetUp.
        UC::reset();
        EXPECT_EQ(BMLiveBlockCount(), blocks_before) << "the arrays the pickers held are released";
        fixture::TearDown();
    }
    // Sets the array first and the callback second; a picker needs both before it opens.
    void attach(std::vector<UInt32> indexes) {
        function<UCSetMaterialIndexes>(UC_set_material_indexes)(id, 1, index_array(std::move(indexes)));
        ASSERT_EQ(function<UCSetMaterialCallback>(UC_set_material_callback)(id, 1, &owner::callback),
                  NoError);
    }

    Int16 id = 0;
    Int64 blocks_before = 0;
};

TEST_F(uc_picker_test, the_table_serves_the_callback_the_index_array_and_the_detach_only) {
    for (Int32 index = 0; index < UC_function_count; ++index) {
        SCOPED_TRACE("function " + std::to_string(index));
        // The other entries of the table are expected to be null, so a caller must test an entry
        // before calling through it.
        const bool served = index == UC_set_material_callback || index == UC_set_material_indexes ||
                            index == UC_detach_material_picker;
        EXPECT_EQ(ucFt[index] != nullptr, served);
    }
    EXPECT_EQ(function<UCSetMaterialCallback>(UC_set_material_callback)(id, 1, nullptr), ErrParam);
    EXPECT_FALSE(UCIsMaterialPicker(id, 1)) << "a null callback makes no picker";
}

TEST_F(uc_picker_test, opening_asks_for_the_size_then_fills_a_buffer_of_that_size) {
    attach({4, 7});
    std::vector<char> list;
    ASSERT_TRUE(UCUserOpenMaterialPicker(id, 1, list));
    ASSERT_EQ(owner::requests.size(), 2u);
    EXPECT_EQ(owner::requests[0].kind, UC_size_request);
    EXPECT_EQ(owner::requests[1].kind, UC_fill_request);
    // The 12 the owner answered to the size request comes back as the length of the buffer to
    // fill.
    EXPECT_EQ(owner::requests[1].buffer_size, 12);
    for (const UCMaterialRequest& r : owner::requests) {
        SCOPED_TRACE("request kind " + std::to_string(r.kind));
        ASSERT_NE(r.indexes, nullptr);
        // Both requests carry the whole array, with the count 2 in front of the indexes 4 and 7.
        EXPECT_EQ((std::vector<UInt32>(r.indexes, r.indexes + 3)), (std::vector<UInt32>{2, 4, 7}));
    }
    EXPECT_EQ(list, std::vector<char>(12, 'm'));
}

TEST_F(uc_picker_test, a_picker_does_not_open_without_callback_open_dialog_or_a_sound_size) {
    // The list starts with an entry so that finding it empty proves a refused opening clears it.
    std::vector<char> list{'x'};
    EXPECT_FALSE(UCUserOpenMaterialPicker(id, 1, list)) << "no picker";
    EXPECT_TRUE(list.empty());
    function<UCSetMaterialIndexes>(UC_set_material_indexes)(id, 1, index_array({1}));
    EXPECT_FALSE(UCUserOpenMaterialPicker(id, 1, list)) << "an array but no callback";

    attach({1});
    // The size request is still sent, as the size is known to be bad only once the owner has
    // answered; hence exactly one request.
    owner::size = -1;
    EXPECT_FALSE(UCUserOpenMaterialPicker(id, 1, list)) << "a negative size";
    EXPECT_EQ(owner::requests.size(), 1u) << "no fill request follows";

    // The size is made valid again, so the closed dialog is the one remaining reason to refuse,
    // and the owner is not asked at all.
    owner::size = 12;
    DGModelessClose(id);
    owner::requests.clear();
    EXPECT_FALSE(UCUserOpenMaterialPicker(id, 1, list)) << "the dialog is closed";
    EXPECT_TRUE(owner::requests.empty());
}

TEST_F(uc_picker_test, detaching_hands_the_array_back_and_a_new_array_releases_the_old) {
    attach({3});
    // Counted with one array held. Were the old array kept when the new one is set, the count
    // would be one higher.
    const Int64 with_one = BMLiveBlockCount();
    function<UCSetMaterialIndexes>(UC_set_material_indexes)(id, 1, index_array({5, 6}));
    EXPECT_EQ(BMLiveBlockCount(), with_one) << "the replaced array is released";
    ASSERT_NE(UCMaterialPickerIndexes(id, 1), nullptr);
    EXPECT_EQ(UCMaterialPickerIndexes(id, 1)[0], 2u);

    // Detaching ends the picker and hands its current array to the caller, here the count 2
    // followed by 5 and 6; a second detach finds nothing and answers null.
    UInt32* array = function<UCDetachMaterialPicker>(UC_detach_material_picker)(id, 1);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array[1], 5u);
    EXPECT_FALSE(UCIsMaterialPicker(id, 1));
    EXPECT_EQ(UCMaterialPickerIndexes(id, 1), nullptr);
    EXPECT_EQ(function<UCDetachMaterialPicker>(UC_detach_material_picker)(id, 1), nullptr)
        << "detached already";
    // The array now belongs to the test, out of reach of UC::reset, so it must be released here or
    // the count in TearDown would not match.
    GSPtr block = reinterpret_cast<GSPtr>(array);
    BMKillPtr(&block);
}

} // namespace
