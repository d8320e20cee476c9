// The material picker: the list its data callback writes for the picker, byte for byte, and the
// attaching and detaching of the picker on a dialog item.
#include <cstring>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"
#include "platform/uc/uc.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/material_picker.h"

#include "host/host_state.h"
#include "host/user/user_controls.h"

#include "tests/dialog_base/dialog_fixture.h"

using namespace Archi_frame;

namespace {

// Item 1 is the user item the picker is attached to; the number 32450 must match the one
// material_dialog passes to its base.
const char picker_resources[] = R"(DIALOG 32450 modeless 300 200 "Materials"
1 user 10 10 110 30 ""
END
)";

// The type part of an attribute record (from byte 296), written at the record offsets of the host.
class type_part {
public:
    // Offsets are those of the whole record, so 296 is taken off: offset 320 lands at byte 24.
    // Writes must stay within record bytes 296 to 967, which the 672 stored bytes cover.
    type_part& at(std::size_t record_offset, const void* data, std::size_t size) {
        std::memcpy(bytes_.data() + record_offset - 296, data, size);
        return *this;
    }
    type_part& real(std::size_t offset, double value) { return at(offset, &value, sizeof value); }
    type_part& i16(std::size_t offset, Int16 value) { return at(offset, &value, sizeof value); }
    type_part& i32(std::size_t offset, Int32 value) { return at(offset, &value, sizeof value); }
    // Copies the terminating zero as well, hence size + 1 units.
    type_part& wide(std::size_t offset, const std::u16string& text) {
        return at(offset, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    std::vector<UInt8> bytes() const { return bytes_; }

private:
    std::vector<UInt8> bytes_ = std::vector<UInt8>(672, 0);
};

std::vector<UInt8> material(double red, double green, double blue, Int16 fill, Int16 flags,
                            const std::u16string& texture) {
    return type_part()
        .real(320, red)
        .real(328, green)
        .real(336, blue)
        .i16(392, fill)
        .i16(400, flags)
        .wide(440, texture)
        .bytes();
}

// Eight rising pattern bytes, so a shifted or swapped copy shows: fill(0, 1) gives 1 to 8.
std::vector<UInt8> fill(Int32 kind, UInt8 first_pattern_byte) {
    UInt8 pattern[8];
    for (int n = 0; n < 8; ++n)
        pattern[n] = UInt8(first_pattern_byte + n);
    return type_part().i32(296, kind).at(304, pattern, sizeof pattern).bytes();
}

UInt32 get32(const std::vector<char>& list, std::size_t at) {
    UInt32 value = 0;
    std::memcpy(&value, list.data() + at, 4);
    return value;
}

UInt16 get16(const std::vector<char>& list, std::size_t at) {
    UInt16 value = 0;
    std::memcpy(&value, list.data() + at, 2);
    return value;
}

std::vector<UInt8> bytes(const std::vector<char>& list, std::size_t at, std::size_t count) {
    return std::vector<UInt8>(list.begin() + std::ptrdiff_t(at), list.begin() + std::ptrdiff_t(at + count));
}

std::string texts(const std::vector<char>& list, std::size_t at, std::size_t count) {
    return std::string(list.data() + at, count);
}

// Marks bytes the callback has not written; zero would not do, since zero is also a value it
// writes.
constexpr char untouched = char(0xAA);

class material_dialog : public Archi_dialog {
public:
    material_dialog() : Archi_dialog(32450, false) {}
    std::string name() const override { return "materials"; }
};

class picker_material_test : public dialog_fixture {
protected:
    std::string resources() const override { return picker_resources; }
    void SetUp() override {
        dialog_fixture::SetUp();
        UC::reset();
        auto& attributes = host::state().project.attributes;
        // Type 6 holds the materials, type 4 the fills they name by index. Brick points to fill 2,
        // Glass to fill 3, a symbol, and Steel to fill 9, which does not exist. Brick alone has
        // flag 0x1000, so the texture name of Glass must not show up in the list.
        attributes[6] = {
            {1, 0, "Brick", {}, material(0.5, 0.25, 0.0, 2, 0x1000, u"Brick texture")},
            {2, 0, "Glass", {}, material(1.0, 0.999, 0.0039, 3, 0, u"unused")},
            {3, 0, "Steel", {}, material(0.0, 0.0, 0.0, 9, 0, u"")},
        };
        attributes[4] = {{2, 0, "Hatch", {}, fill(0, 1)}, {3, 0, "Symbol", {}, fill(3, 11)}};
    }
    void TearDown() override {
        UC::reset();
        dialog_fixture::TearDown();
    }

    // The callback's answer to one request over these indexes, into a buffer of `size` bytes of
    // 0xAA; a size request answers in `size`.
    std::vector<char> ask(UInt8 kind, std::vector<UInt32> indexes, Int32& size) {
        // The index array starts with its own length: {1, 2} is passed as {2, 1, 2}. The request
        // holds plain pointers to array and list, so both must live until the callback returns.
        std::vector<UInt32> array{UInt32(indexes.size())};
        array.insert(array.end(), indexes.begin(), indexes.end());
        std::vector<char> list(std::size_t(std::max(size, 0)), untouched);
        UCMaterialRequest request;
        request.kind = kind;
        request.indexes = array.data();
        request.buffer_size = size;
        request.buffer = list.data();
        material_picker_callback(&request);
        size = request.buffer_size;
        return list;
    }
};

TEST_F(picker_material_test, a_size_request_asks_room_for_every_index) {
    struct size_case {
        const char* name;
        UInt8 kind;
        std::vector<UInt32> indexes;
        Int32 size;
    };
    // A list is 176 bytes of header plus 3336 per index: one gives 3512, two give 6848. An index
    // without a material counts too, so the size is an upper bound.
    const std::vector<size_case> cases = {{"two indexes", 1, {1, 2}, 6848},
                                          {"request kind 3", 3, {1, 2}, 6848},
                                          {"one index, missing or not", 1, {7}, 3512},
                                          {"an unknown request kind is not answered", 5, {1, 2}, -9}};
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.name);
        // No real size is negative, so a value still at -9 means the request was not answered.
        Int32 size = -9;
        ask(c.kind, c.indexes, size);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(picker_material_test, the_list_holds_the_general_entry_and_every_readable_material) {
    // 5 names no material; the buffer is the size for all five indexes.
    Int32 size = 4 * 3336 + 3512;
    const std::vector<char> list = ask(2, {0, 1, 5, 2, 3}, size);

    EXPECT_EQ(get32(list, 0), 128u);
    EXPECT_EQ(get32(list, 4), 0u);
    EXPECT_EQ(get32(list, 8), 4u) << "the missing material has no entry";
    EXPECT_EQ(texts(list, 48, 8), std::string("MISSING\0", 8));
    EXPECT_EQ(bytes(list, 12, 36), std::vector<UInt8>(36, 0xAA)) << "other header bytes are left alone";
    EXPECT_EQ(bytes(list, 56, 120), std::vector<UInt8>(120, 0xAA));

    struct entry_case {
        const char* name;
        std::string texts;
        std::vector<UInt8> colour;
        std::vector<UInt8> pattern;
        UInt32 flags;
        UInt16 index;
    };
    // The colours fit times 256, cut to a whole number and capped at 255: 0.5 gives 128, 1.0 would
    // give 256 and becomes 255, 0.0039 gives 0.998 and so 0. The texts are name, fill name and
    // texture name, each ended by a zero, so a missing one leaves a lone zero.
    const std::vector<entry_case> entries = {
        {"general", std::string("GENERAL\0", 8), {0, 0, 0}, std::vector<UInt8>(8, 0), 0x80010000, 0},
        {"brick: fill and texture",
         std::string("Brick\0Hatch\0Brick texture\0", 26),
         {128, 64, 0},
         {1, 2, 3, 4, 5, 6, 7, 8},
         0x80050000 | 0x80000 | 0x20000,
         1},
        {"glass: a symbol fill is no fill, full colour is 255",
         std::string("Glass\0\0\0", 8),
         {255, 255, 0},
         std::vector<UInt8>(8, 0),
         0x80050000,
         2},
        {"steel: its fill is missing",
         std::string("Steel\0\0\0", 8),
         {0, 0, 0},
         std::vector<UInt8>(8, 0),
         0x80050000,
         3},
    };
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const entry_case& e = entries[n];
        SCOPED_TRACE(e.name);
        // Entries close up over the missing index 5: Glass, fourth in the request, sits in slot 2
        // at 176 + 2 * 3336 = 6848.
        const std::size_t at = 176 + n * 3336;
        EXPECT_EQ(texts(list, at, e.texts.size()), e.texts);
        EXPECT_EQ(bytes(list, at + 2048, 3), e.colour);
        EXPECT_EQ(bytes(list, at + 2916, 8), e.pattern);
        EXPECT_EQ(get32(list, at + 3300), e.flags);
        if (e.index != 0) {
            EXPECT_EQ(get16(list, at + 3314), e.index);
            EXPECT_EQ(get16(list, at + 3316), e.index);
        }
    }
    // The buffer was sized for five entries; the last, from 13520 to the end at 16856, must keep
    // its filler.
    const std::size_t unused = 176 + 4 * 3336;
    EXPECT_EQ(bytes(list, unused, 3336), std::vector<UInt8>(3336, 0xAA)) << "the fifth slot stays unwritten";
}

TEST_F(picker_material_test, an_unterminated_texture_name_ends_where_the_texture_location_begins) {
    // The name fills its whole field; the location pointer after it must not be read as text.
    const std::u16string full(256, u'w');
    std::vector<UInt8> part = material(0, 0, 0, 0, 0x1000, u"");
    // 256 units of 2 bytes from 440 end at 952, exactly where the 'p' bytes begin, and no
    // terminator is copied; a reader that just looks for a zero would run into them.
    std::memcpy(part.data() + 440 - 296, full.data(), full.size() * sizeof(char16_t));
    std::memset(part.data() + 952 - 296, 'p', 8);
    host::state().project.attributes[6].push_back({4, 0, "Wall", {}, part});

    Int32 size = 3512;
    const std::vector<char> list = ask(2, {4}, size);
    ASSERT_EQ(get32(list, 8), 1u);
    // Wall and its zero, a lone zero for the absent fill, 256 letters and a terminator the
    // callback adds: 263 bytes.
    EXPECT_EQ(texts(list, 176, 6 + 256 + 1),
              std::string("Wall\0\0", 6) + std::string(256, 'w') + std::string(1, '\0'));
}

TEST_F(picker_material_test, a_buffer_smaller_than_the_list_gets_nothing) {
    // One byte short of the 10184 that three entries need; the buffer has to stay untouched rather
    // than take the two that would fit.
    Int32 size = 2 * 3336 + 3512 - 1;
    const std::vector<char> list = ask(2, {1, 2, 3}, size);
    EXPECT_EQ(list, std::vector<char>(list.size(), untouched));

    // Claims plenty of room but sets no buffer, so the size alone must not let the callback write.
    // This call and the one with a null request pass by returning.
    UCMaterialRequest no_buffer;
    no_buffer.kind = 2;
    no_buffer.buffer_size = 100000;
    material_picker_callback(&no_buffer);
    material_picker_callback(nullptr);
}

TEST_F(picker_material_test, an_attached_picker_lists_its_materials_and_detaching_releases_its_array) {
    material_dialog dialog;
    ASSERT_TRUE(dialog.open_modeless(true));
    const auto id = Int16(dialog.dialog_id());
    // Counted after opening, so the dialog's own blocks do not disturb the comparison.
    const Int64 blocks = BMLiveBlockCount();

    EXPECT_EQ(dialog.attach_material_picker(1, {2, 1}), NoError);
    EXPECT_EQ(dialog.attach_material_picker(1, {2, 1, 0}), NoError) << "attached again";
    const UInt32* array = UCMaterialPickerIndexes(id, 1);
    ASSERT_NE(array, nullptr);
    // The replacing array begins with its count of 3, then keeps the caller's order.
    EXPECT_EQ((std::vector<UInt32>(array, array + 4)), (std::vector<UInt32>{3, 2, 1, 0}));

    std::vector<host::picker_material> shown;
    // Opening the picker lists the entries in the order of the indexes given, with 0 shown as
    // GENERAL.
    ASSERT_TRUE(host::open_material_picker(id, 1, shown));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, "Glass");
    EXPECT_EQ(shown[1].name, "Brick");
    EXPECT_EQ(shown[1].texture, "Brick texture");
    EXPECT_EQ(shown[2].name, "GENERAL");

    // Detached before the block count is compared and while the dialog is still open, so the
    // release is the work of detaching, not of closing.
    dialog.detach_material_picker(1);
    EXPECT_FALSE(UCIsMaterialPicker(id, 1));
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the array is released, the replaced one too";
    dialog.close_modeless();
}

TEST_F(picker_material_test, a_picker_without_indexes_lists_every_material_of_the_project) {
    if (host::slot_of("attribute_get_count") < 0) GTEST_SKIP() << "the host table has no attribute count yet";
    material_dialog dialog;
    ASSERT_TRUE(dialog.open_modeless(true));
    // An empty index list stands for the whole project; unlike an explicit 0, it brings no GENERAL
    // entry.
    EXPECT_EQ(dialog.attach_material_picker(1, {}), NoError);
    std::vector<host::picker_material> shown;
    ASSERT_TRUE(host::open_material_picker(Int16(dialog.dialog_id()), 1, shown));
    std::vector<std::string> names;
    for (const host::picker_material& m : shown)
        names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Brick", "Glass", "Steel"}));
    dialog.detach_material_picker(1);
    dialog.close_modeless();
}

} // namespace
