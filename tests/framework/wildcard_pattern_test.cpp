/*
 * Checks which texts a wildcard_pattern accepts and refuses, and what pattern text it gives back
 * after compiling. The wildcard is a constructor argument, so a star can match freely or stand for
 * itself; matching respects case and covers the whole text.
 */
#include "framework/wildcard_pattern.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Archi_frame::wildcard_pattern;

struct pattern_case {
    std::string pattern;
    std::string text; // rebuilt pattern text
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

TEST(wildcard_pattern, compiles_and_matches) {
    // Of four literal parts, the first two and the last survive compiling: "a*b*c*d" becomes
    // "a*b*d". So "abcd" matches with its c taken by the second star, while "acd" is refused for
    // want of a b.
    const pattern_case cases[] = {
        {"", "*", {"", "anything", "*"}, {}},
        {"*", "*", {"", "anything"}, {}},
        {"gsm", "gsm", {"gsm"}, {"", "GSM", "gsm2", "xgsm"}},
        {"*.gsm", "*.gsm", {"a.gsm", ".gsm"}, {"a.gsm2", "gsm", "", "a.GSM"}},
        {"ab*", "ab*", {"ab", "abc"}, {"xab", "a", ""}},
        {"a*c", "a*c", {"ac", "abc", "abbbc"}, {"ab", "a", "c", "ca"}},
        {"a*b*c", "a*b*c", {"abc", "axbyc", "abbc"}, {"ac", "acb", "abd"}},
        {"*b*", "*b*", {"b", "abc", "bb"}, {"ac", ""}},
        {"a*b*c*d", "a*b*d", {"abd", "abxd", "abcd"}, {"ad", "acd"}},
        // The prefix and the suffix may not share characters.
        {"ab*ba", "ab*ba", {"abba", "abxba"}, {"aba", "ab"}},
        {"**", "*", {"", "x"}, {}},
    };
    for (const pattern_case& c : cases) {
        SCOPED_TRACE("pattern '" + c.pattern + "'");
        const wildcard_pattern pattern(c.pattern, "*");
        EXPECT_EQ(pattern.text(), c.text);
        for (const std::string& t : c.accepted)
            EXPECT_TRUE(pattern.matches(t)) << "text '" << t << "'";
        for (const std::string& t : c.refused)
            EXPECT_FALSE(pattern.matches(t)) << "text '" << t << "'";
    }
}

TEST(wildcard_pattern, default_and_copies) {
    const wildcard_pattern any;
    EXPECT_TRUE(any.matches(""));
    EXPECT_TRUE(any.matches("x.gsm"));
    // A default pattern has an empty text, whereas one compiled from an empty pattern with the
    // star as wildcard reports "*".
    EXPECT_EQ(any.text(), "");

    wildcard_pattern copy = any;
    copy = wildcard_pattern("*.gsm", "*");
    const wildcard_pattern second(copy);
    EXPECT_TRUE(second.matches("a.gsm"));
    EXPECT_FALSE(second.matches("a.gdl"));
    EXPECT_EQ(second.text(), "*.gsm");
}

TEST(wildcard_pattern, empty_wildcard_matches_the_pattern_only) {
    // With no wildcard given, the star is an ordinary character, so "ab" does not fit.
    const wildcard_pattern pattern("a*", "");
    EXPECT_TRUE(pattern.matches("a*"));
    EXPECT_FALSE(pattern.matches("ab"));
    EXPECT_EQ(pattern.text(), "a*");
    EXPECT_TRUE(wildcard_pattern("", "").matches("anything"));
}

} // namespace
