// A record's text as its own copy or as a view of loaded bytes.
#include "register/stored_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(stored_text, views_stay_views_until_copied_or_changed) {
    const char bytes[] = "first\0second";
    stored_text view = stored_text::view_of(bytes, 5);
    EXPECT_EQ(view, "first");
    EXPECT_EQ(view.data(), bytes);
    EXPECT_EQ(view.stored_size(), 5u);
    // A copy is a copy of its own; a move takes the view over.
    const stored_text copy = view;
    EXPECT_EQ(copy, view);
    EXPECT_NE(copy.data(), bytes);
    stored_text moved = std::move(view);
    EXPECT_EQ(moved.data(), bytes);
    EXPECT_TRUE(view.empty());
    // A new value is copied in.
    std::string value = "other";
    moved = value;
    value[0] = 'X';
    EXPECT_EQ(moved, "other");
    EXPECT_NE(moved.data(), bytes);
    // Self-assignment changes nothing.
    stored_text& same = moved;
    moved = same;
    EXPECT_EQ(moved, "other");
    moved = moved.view();
    EXPECT_EQ(moved, "other");
}

TEST(stored_text, a_text_with_a_zero_byte_stores_its_first_part_and_keeps_the_rest) {
    const stored_text text(std::string_view("cut\0off", 7));
    EXPECT_EQ(text.size(), 7u);
    EXPECT_EQ(text.stored_size(), 3u);
    EXPECT_EQ(text.str(), std::string("cut\0off", 7));
    EXPECT_EQ(std::string(text.c_str()), "cut");
    EXPECT_EQ(stored_text().stored_size(), 0u);
    EXPECT_STREQ(stored_text().c_str(), "");
    EXPECT_LT(stored_text("a"), "b");
}

TEST(stored_text, sizes_and_stored_parts_hold_through_copies_moves_and_views) {
    const std::string long_text(70000, 'x');
    // Around the longest size held beside the address, and a long text with a zero byte in it.
    const std::string below_long(16382, 'b'), at_long(16383, 'c'), above_long(16384, 'd');
    std::string long_with_zero(20000, 'z');
    long_with_zero[17000] = '\0';
    const struct {
        std::string_view text;
        std::size_t stored;
    } cases[] = {
        {"", 0},
        {"JS", 2},
        {"seven..", 7},
        {"eight...", 8},
        {std::string_view("a\0b", 3), 1},
        {std::string_view("\0", 1), 0},
        {long_text, long_text.size()},
        {below_long, below_long.size()},
        {at_long, at_long.size()},
        {above_long, above_long.size()},
        {long_with_zero, 17000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        // A view names bytes up to their first zero byte, as a load makes it.
        const std::string bytes(c.text);
        const stored_text view = stored_text::view_of(bytes.c_str(), c.stored);
        EXPECT_EQ(view.data(), bytes.c_str());
        const stored_text own(c.text);
        for (const stored_text* text : {&view, &own}) {
            const std::string_view expected = text == &view ? c.text.substr(0, c.stored) : c.text;
            stored_text copy = *text;
            stored_text moved = std::move(copy);
            for (const stored_text* t : {text, static_cast<const stored_text*>(&moved)}) {
                EXPECT_EQ(t->size(), expected.size());
                EXPECT_EQ(t->view(), expected);
                EXPECT_EQ(t->stored_size(), c.stored);
                EXPECT_EQ(t->c_str()[c.stored], '\0');
            }
            EXPECT_TRUE(copy.empty());
        }
    }
}

} // namespace
