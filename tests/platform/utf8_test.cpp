/*
 * Runs a table of byte strings through the UTF-8 decoder under three rules for invalid bytes and
 * compares each result with the row. One output string passes through the three calls of a row, so
 * each call has to replace what the last one left. Which rows the refusing rule must accept is
 * worked out from the expected text, and those rows must also encode back to their own bytes.
 */
#include "platform/gsroot/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using GS::utf8_invalid;

struct decode_case {
    const char* name;
    // A string with its own length, so that a row can carry a zero byte.
    std::string utf8;
    std::u16string replaced;  // utf8_invalid::replace
    // One unit for each invalid byte: 0x80 becomes the euro sign U+20AC, while 0x90 stays U+0090.
    std::u16string code_page; // utf8_invalid::code_page
};

// A valid text decodes the same under every rule; an invalid byte is taken alone under each.
const decode_case decode_cases[] = {
    {"empty", "", u"", u""},
    {"ASCII with a zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600",
     u"\u00E9\u20AC\U0001F600"},
    {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", u"\U0010FFFF"},
    {"a stray continuation byte", "a\x80z", u"a\uFFFDz", u"a\u20ACz"},
    {"a sequence cut short at the end", "a\xE2\x82", u"a\uFFFD\uFFFD", u"a\u00E2\u201A"},
    {"a broken sequence goes on at the next byte",
     "\xC3"
     "A",
     u"\uFFFD"
     "A",
     u"\u00C3"
     "A"},
    {"an overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD", u"\u00C0\u00AF"},
    {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", u"\u00E0\u20AC\u00AF"},
    {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", u"\u00ED\u00A0\u20AC"},
    {"past the last plane", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", u"\u00F4\u0090\u20AC\u20AC"},
    {"a lead byte no sequence has", "\xFF", u"\uFFFD", u"\u00FF"},
};

TEST(Utf8, DecodesUnderEachRuleForInvalidBytes) {
    for (const decode_case& c : decode_cases) {
        SCOPED_TRACE(c.name);
        // Not empty at the start, so the empty row shows that old content is dropped.
        std::u16string out = u"old";
        EXPECT_TRUE(GS::utf16_from_utf8(c.utf8, out, utf8_invalid::replace));
        EXPECT_EQ(out, c.replaced);
        EXPECT_TRUE(GS::utf16_from_utf8(c.utf8, out, utf8_invalid::code_page));
        EXPECT_EQ(out, c.code_page);
        // A row with a properly encoded U+FFFD would be taken for invalid here, so the table must
        // hold none.
        const bool valid = c.replaced.find(u'\uFFFD') == std::u16string::npos;
        EXPECT_EQ(GS::utf16_from_utf8(c.utf8, out, utf8_invalid::refuse), valid);
        EXPECT_EQ(out, valid ? c.replaced : u"") << "a refused text leaves nothing";
        if (valid) {
            EXPECT_EQ(GS::utf8_from_utf16(out), c.utf8) << "and encodes back";
        }
    }
}

} // namespace
