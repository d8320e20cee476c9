/*
 * Checks the helpers that test or cut the start and end of a text against tables of edge cases:
 * affixes longer than the text, empty texts, a separator at either end and counts beyond the
 * length.
 */
#include "framework/text_affixes.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(text_affixes, starts_and_ends_with) {
    struct row {
        std::string text;
        std::string affix;
        bool case_insensitive;
        bool starts;
        bool ends;
    };
    // An affix longer than the text does not fit, while an empty one fits "abc" and "" alike. The
    // last row shows that ignoring case also covers code-page letters: 0xE9 is the small form of
    // 0xC9.
    const row rows[] = {
        {"plan.xml", ".XML", false, false, false},
        {"plan.xml", ".XML", true, false, true},
        {"plan.xml", "PLAN", true, true, false},
        {"plan.xml", "plan", false, true, false},
        {"ab", "abc", false, false, false},
        {"ab", "abc", true, false, false},
        {"abc", "", false, true, true},
        {"", "", true, true, true},
        {"", "a", false, false, false},
        {"abc", "abc", false, true, true},
        {"\xC9t\xC9", "\xE9", true, true, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("'" + r.text + "' / '" + r.affix + "'" + (r.case_insensitive ? " any case" : ""));
        EXPECT_EQ(Archi_frame::starts_with(r.text, r.affix, r.case_insensitive), r.starts);
        EXPECT_EQ(Archi_frame::ends_with(r.text, r.affix, r.case_insensitive), r.ends);
    }
}

TEST(text_affixes, text_before_last) {
    struct row {
        std::string text;
        char character;
        bool drop;
        std::string expected;
    };
    // Unless drop is true, the character stays as the last one of the result. If it does not
    // occur, the result is empty, whereas string_before_char returns the whole text.
    const row rows[] = {
        {"a\\b\\c", '\\', false, "a\\b\\"},
        {"a\\b\\c", '\\', true, "a\\b"},
        {"abc", 'x', false, ""},
        {"abc", 'x', true, ""},
        {"", 'x', false, ""},
        // The first character is not searched.
        {"\\abc", '\\', false, "\\"},
        {"\\abc", '\\', true, ""},
        {"x", 'x', false, "x"},
        {"ab\\", '\\', false, "ab\\"},
        {"ab\\", '\\', true, "ab"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("'" + r.text + "' drop " + (r.drop ? "true" : "false"));
        EXPECT_EQ(Archi_frame::text_before_last(r.text, r.character, r.drop), r.expected);
    }
}

TEST(text_affixes, last_chars) {
    struct row {
        std::uint32_t count;
        std::string expected;
    };
    // A count above the length gives the whole text, even at UINT32_MAX.
    const row rows[] = {{5, "abc"}, {3, "abc"}, {1, "c"}, {0, ""}, {UINT32_MAX, "abc"}};
    for (const row& r : rows) {
        SCOPED_TRACE("count " + std::to_string(r.count));
        EXPECT_EQ(Archi_frame::last_chars("abc", r.count), r.expected);
    }
    EXPECT_EQ(Archi_frame::last_chars("", 2), "");
}

} // namespace
