// A revision's nine texts as one block in their stored form: views of loaded bytes until changed or
// copied, a block of their own otherwise, with the values' room between the texts.
#include "register/records/revision_texts.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Stored bytes of nine texts with the values' room filled with marks, and each text's end.
struct stored_form {
    std::string bytes;
    revision_texts::ends ends{};

    explicit stored_form(const revision_texts::views& texts) {
        for (int i = 0; i < revision_texts::count; ++i) {
            bytes += texts[std::size_t(i)];
            ends[i] = std::uint32_t(bytes.size());
            bytes += '\0';
            bytes.append(revision_texts::values_after(i), '#');
        }
    }
};

const revision_texts::views sample{"Door schedule", "See notes", "JS", "AB", "Door", "", "JS", "", "guid-1"};

void expect_texts(const revision_texts& texts, const revision_texts::views& expected) {
    for (int i = 0; i < revision_texts::count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i], expected[std::size_t(i)]);
        EXPECT_EQ(texts[i].c_str()[texts[i].size()], '\0');
    }
}

TEST(revision_texts, loaded_texts_stay_views_until_copied_or_changed) {
    const stored_form form(sample);
    revision_texts view = revision_texts::view_of(form.bytes.data(), form.ends);
    expect_texts(view, sample);
    EXPECT_FALSE(view.owns_its_bytes());
    EXPECT_EQ(view.bytes(), form.bytes.data());
    EXPECT_EQ(view.size(), form.bytes.size());

    // A copy is its own; a move takes the view over and leaves nine empty texts.
    const revision_texts copy = view;
    EXPECT_TRUE(copy.owns_its_bytes());
    EXPECT_EQ(copy, view);
    EXPECT_EQ(std::string(copy.bytes(), copy.size()), form.bytes);
    revision_texts moved = std::move(view);
    EXPECT_EQ(moved.bytes(), form.bytes.data());
    expect_texts(view, {});
    EXPECT_EQ(view.size(), revision_texts::least_size);

    // A new value makes a block of its own; the others keep their values, also when the value is one
    // of the texts themselves.
    moved.set(5, moved[0]);
    EXPECT_TRUE(moved.owns_its_bytes());
    revision_texts::views changed = sample;
    changed[5] = "Door schedule";
    expect_texts(moved, changed);
    EXPECT_EQ(moved.end(5) - moved.end(4) - 1, changed[5].size());
    moved = moved;
    expect_texts(moved, changed);
    EXPECT_NE(moved, copy);
    const revision_texts own = revision_texts::copy_of(form.bytes.data(), form.ends);
    EXPECT_TRUE(own.owns_its_bytes());
    EXPECT_EQ(own, copy);
}

TEST(revision_texts, a_block_of_its_own_is_the_stored_form_unless_a_text_holds_a_zero_byte) {
    std::string long_text(70000, 'x');
    const struct {
        const char* what;
        revision_texts::views texts;
        bool stored_as_held;
    } cases[] = {
        {"empty", {}, true},
        {"short", sample, true},
        {"long", {long_text, "", "", "", long_text, "", "", "", "g"}, true},
        {"zero inside", {"a", std::string_view("cut\0off", 7), "", "", "", "", "", "", ""}, false},
        {"zero alone", {"", "", "", "", "", "", "", "", std::string_view("\0", 1)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const revision_texts texts(c.texts);
        expect_texts(texts, c.texts);
        EXPECT_EQ(texts.stored_as_held(), c.stored_as_held);
        if (c.stored_as_held) {
            // With the values' room cleared: the bytes a store copies.
            stored_form form(c.texts);
            for (char& byte : form.bytes)
                if (byte == '#') byte = '\0';
            EXPECT_EQ(std::string(texts.bytes(), texts.size()), form.bytes);
        }
        const revision_texts copy = texts;
        EXPECT_EQ(copy.stored_as_held(), c.stored_as_held);
        expect_texts(copy, c.texts);
    }
}

} // namespace
