/*
 * Runs the text helpers through tables of inputs and expected results: number formatting and
 * parsing, case, code-page conversion, XML escaping, trimming, cutting and path shortening. Many
 * rows check the narrow and the wide variant of a helper against one expected text, which is
 * widened either byte by byte with units_of or through the code page with ansi_to_unicode; the
 * choice matters for bytes above 127.
 */
#include "framework/text.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/ti.h"

namespace {

using Archi_frame::wide_string;

// Each byte as the unit of the same value (no sign extension).
wide_string units_of(const std::string& bytes) {
    wide_string units;
    // Where char is signed, byte 0xE9 is negative and would widen to 0xFFE9; going through
    // unsigned char keeps it 0x00E9.
    for (const char c : bytes)
        units.push_back(static_cast<unsigned char>(c));
    return units;
}

// Resets the allocator's failure hook even when a test fails half-way.
struct allocation_failure_guard {
    explicit allocation_failure_guard(long countdown) { GS::SetAllocationFailureCountdown(countdown); }
    ~allocation_failure_guard() { GS::SetAllocationFailureCountdown(-1); }
};

TEST(text_formatting, numbers_in_both_sets) {
    struct row {
        const char* name;
        std::string narrow;
        wide_string wide;
        std::string expected;
    };
    using namespace Archi_frame;
    // Doubles are written with 14 significant digits, so one third shows fourteen threes and the
    // largest double stops at 8623. The integer rows sit at the limits of their types, where code
    // that negates the minimum would overflow.
    const row rows[] = {
        {"int -5", int_to_string(-5), int_to_wide(-5), "-5"},
        {"int min", int_to_string(INT32_MIN), int_to_wide(INT32_MIN), "-2147483648"},
        {"float 0.1", float_to_string(0.1f), float_to_wide(0.1f), "0.1"},
        {"float 1e20", float_to_string(1e20f), float_to_wide(1e20f), "1e+20"},
        {"double 1/3", double_to_string(1.0 / 3.0), double_to_wide(1.0 / 3.0), "0.33333333333333"},
        {"double max", double_to_string(std::numeric_limits<double>::max()),
         double_to_wide(std::numeric_limits<double>::max()), "1.7976931348623e+308"},
        {"int64 min", int64_to_string(INT64_MIN), int64_to_wide(INT64_MIN), "-9223372036854775808"},
        {"uint32 max", ulong_to_string(UINT32_MAX), ulong_to_wide(UINT32_MAX), "4294967295"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.narrow, r.expected);
        EXPECT_EQ(r.wide, units_of(r.expected));
    }
}

TEST(text_formatting, time_and_guid_texts) {
    using namespace Archi_frame;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, here added to one full day. Without the
    // flag the text ends after the date.
    EXPECT_EQ(time_to_string(86400 + 3723, TI_TIME_FLAG), "1970-01-02 01:02:03");
    EXPECT_EQ(time_to_string(86400, 0), "1970-01-02");
    EXPECT_EQ(time_to_wide(86400, 0), u"1970-01-02");

    // The single bytes 0xFE and 0xDC form the fourth group and the six array bytes the last one;
    // leading zeros are written.
    const API_Guid guid{0x0123ABCD, 0x4567, 0x89EF, 0xFE, 0xDC, {0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(guid_to_string(guid), "0123ABCD-4567-89EF-FEDC-BA9876543210");
    EXPECT_EQ(guid_to_wide(guid), u"0123ABCD-4567-89EF-FEDC-BA9876543210");
    EXPECT_EQ(to_api_guid(to_gs_guid(guid)), guid);
}

TEST(text_numbers, string_to_long_never_overflows) {
    struct row {
        const char* text;
        std::int32_t expected;
    };
    // Parsing skips leading blanks, takes one sign and stops at the first character that is no
    // decimal digit: "12abc" gives 12, "0x10" gives 0 at the x and "--5" gives 0 at the second
    // sign. Values past either end are held at the limit, so 2147483648 comes back as 2147483647.
    const row rows[] = {
        {"42", 42},
        {"  -17", -17},
        {"+7", 7},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"--5", 0},
        {"0x10", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("text '") + r.text + "'");
        EXPECT_EQ(Archi_frame::string_to_long(r.text), r.expected);
        EXPECT_EQ(Archi_frame::wide_to_long(units_of(r.text)), r.expected);
    }
}

TEST(text_numbers, doubles_from_texts) {
    struct row {
        const char* text;
        double expected;
        std::size_t consumed;
    };
    // The consumed count includes leading blanks, so "  -2e3" uses 6. An exponent mark without
    // digits is left over, so "1e" uses 1, and a text with no number leaves the end pointer at its
    // start. Overflow gives HUGE_VAL with the number's sign and underflow gives 0, yet both
    // consume the whole number.
    const row rows[] = {
        {"3.5rest", 3.5, 3}, {"  -2e3", -2000.0, 6}, {"abc", 0.0, 0},
        {"", 0.0, 0},        {".", 0.0, 0},          {"1e", 1.0, 1},
        {"-", 0.0, 0},       {"1e999", HUGE_VAL, 5}, {"-1e999", -HUGE_VAL, 6},
        {"1e-999", 0.0, 6},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("text '") + r.text + "'");
        EXPECT_EQ(Archi_frame::string_to_double(r.text), r.expected);

        char* end = nullptr;
        EXPECT_EQ(Archi_frame::cstr_to_double(r.text, &end), r.expected);
        EXPECT_EQ(end - r.text, static_cast<std::ptrdiff_t>(r.consumed));

        const wide_string wide = units_of(r.text);
        EXPECT_EQ(Archi_frame::wide_to_double(wide), r.expected);
        GS::UniChar* wide_end = nullptr;
        EXPECT_EQ(Archi_frame::wide_cstr_to_double(wide.c_str(), &wide_end), r.expected);
        EXPECT_EQ(wide_end - wide.c_str(), static_cast<std::ptrdiff_t>(r.consumed));
    }
}

TEST(text_case, eight_bit_and_wide_sets) {
    struct row {
        const char* name;
        std::string input;
        std::string upper;
        std::string lower;
        std::string capitalised;
    };
    // Capitalising touches the first character alone, so "aBc dEf" becomes "ABc dEf". The bytes
    // 0xE9 and 0xC9 are the two cases of one accented letter, which plain ASCII rules would leave
    // unchanged.
    const row rows[] = {
        {"plain", "abc", "ABC", "abc", "Abc"},
        {"mixed", "aBc dEf", "ABC DEF", "abc def", "ABc dEf"},
        {"empty", "", "", "", ""},
        {"code page letters", "\xE9t\xE9", "\xC9T\xC9", "\xE9t\xE9", "\xC9t\xE9"},
        {"digits only", "123", "123", "123", "123"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_frame::to_upper(r.input), r.upper);
        EXPECT_EQ(Archi_frame::to_lower(r.input), r.lower);
        EXPECT_EQ(Archi_frame::capitalise(r.input), r.capitalised);
        const wide_string wide = Archi_frame::ansi_to_unicode(r.input);
        EXPECT_EQ(Archi_frame::to_upper_wide(wide), Archi_frame::ansi_to_unicode(r.upper));
        EXPECT_EQ(Archi_frame::to_lower_wide(wide), Archi_frame::ansi_to_unicode(r.lower));
        EXPECT_EQ(Archi_frame::capitalise_wide(wide), Archi_frame::ansi_to_unicode(r.capitalised));
    }
}

TEST(text_case, eight_bit_set_cuts_at_embedded_zero) {
    // The length is passed because the literal alone would end at its zero byte. to_upper stops
    // there, while string_as_is keeps all five characters.
    const std::string text("ab\0cd", 5);
    EXPECT_EQ(Archi_frame::to_upper(text), "AB");
    EXPECT_EQ(Archi_frame::string_as_is(text), text);
}

TEST(text_code_page, round_trips_the_code_page) {
    struct row {
        const char* name;
        std::string narrow;
        wide_string wide;
    };
    // Bytes 0x80, 0x93 and 0x94 map to characters far above 255, so a conversion that merely
    // widened bytes would pass the Latin-1 row but fail these.
    const row rows[] = {
        {"empty", "", u""},
        {"ascii", "Plan 1", u"Plan 1"},
        {"latin-1 range", "caf\xE9 \xFC\xDF", u"caf\u00E9 \u00FC\u00DF"},
        {"euro sign", "\x80", u"\u20AC"},
        {"quotes of the code page", "\x93x\x94", u"\u201Cx\u201D"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_frame::ansi_to_unicode(r.narrow), r.wide);
        EXPECT_EQ(Archi_frame::unicode_to_ansi(r.wide), r.narrow);
        EXPECT_EQ(Archi_frame::wide_from_cstr(r.narrow.c_str()), r.wide);
        EXPECT_EQ(Archi_frame::narrow_from_wide_cstr(r.wide.c_str()), r.narrow);
    }
}

TEST(text_code_page, unconvertible_wide_text_gives_empty_text) {
    struct row {
        const char* name;
        wide_string wide;
    };
    // One unconvertible character empties the whole result: the "ab" before the lone surrogate is
    // lost too. An empty result can therefore mean an empty input or a failed conversion.
    const row rows[] = {
        {"lone high surrogate", u"ab\xD800"}, {"lone low surrogate", u"\xDC00z"},
        {"reversed pair", u"\xDC00\xD800"},   {"pair outside the code page", u"x\U0001F600"},
        {"CJK character", u"\u4E2D"},         {"Cyrillic character", u"\u0416"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_frame::unicode_to_ansi(r.wide), "");
        EXPECT_EQ(Archi_frame::narrow_from_wide(r.wide), "");
    }
}

TEST(text_code_page, conversions_stop_at_embedded_zero) {
    EXPECT_EQ(Archi_frame::ansi_to_unicode(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(Archi_frame::unicode_to_ansi(wide_string(u"ab\0cd", 5)), "ab");
}

TEST(text_code_page, allocation_failure_gives_empty_text) {
    const std::string text = "some text long enough to need the heap";
    const wide_string wide(text.begin(), text.end());
    {
        SCOPED_TRACE("ansi_to_unicode");
        // The guard ends with its block, so the hook is off again before the next check; the last
        // line of the test shows that a failure does not spoil later conversions.
        const allocation_failure_guard fail_next(0);
        EXPECT_EQ(Archi_frame::ansi_to_unicode(text), u"");
    }
    {
        SCOPED_TRACE("unicode_to_ansi");
        const allocation_failure_guard fail_next(0);
        EXPECT_EQ(Archi_frame::unicode_to_ansi(wide), "");
    }
    SCOPED_TRACE("after the failure");
    EXPECT_EQ(Archi_frame::ansi_to_unicode(text), wide);
}

TEST(text_xml, escaping) {
    struct row {
        const char* name;
        std::string input;
        bool markup;
        std::string expected;
    };
    // Without markup, the ampersand and bytes from 128 up are rewritten; with it, angle brackets
    // and both quotes are as well. The numbers are raw byte values, so 0x80 becomes 128 and not
    // 8364, its Unicode number. An ampersand is escaped even where it already begins an entity.
    const row rows[] = {
        {"plain text", "abc", false, "abc"},
        {"ampersand only without markup", "a<b & 'c'", false, "a<b &amp; 'c'"},
        {"markup", "a<b & 'c'", true, "a&lt;b &amp; &apos;c&apos;"},
        {"double quote and greater-than", "\"x\">", true, "&quot;x&quot;&gt;"},
        {"byte 233", "caf\xE9", false, "caf&#233;"},
        {"bytes 128 and 255", "\x80\xFF", true, "&#128;&#255;"},
        {"existing entity", "&amp;", false, "&amp;amp;"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_frame::xml_escape(r.input, r.markup), r.expected);
        EXPECT_EQ(Archi_frame::xml_escape_wide(units_of(r.input), r.markup), units_of(r.expected));
    }
}

TEST(text_xml, wide_escaping_numbers_every_unit) {
    EXPECT_EQ(Archi_frame::xml_escape_wide(u"\u20AC", false), u"&#8364;");
    // The character is stored as the surrogates 0xD83D and 0xDE00, and each unit gets its own
    // number, 55357 and 56832. xml_text_escape, in contrast, joins such a pair into one reference.
    EXPECT_EQ(Archi_frame::xml_escape_wide(u"\U0001F600", false), u"&#55357;&#56832;");
}

TEST(text_xml, reserved_escaping) {
    struct row {
        std::string input;
        std::string expected;
    };
    // Byte 0xE9 passes through unchanged here, unlike in xml_escape.
    const row rows[] = {
        {"&lt;", "&amp;lt;"},
        {"<a href='x'>\"&\"</a>", "&lt;a href=&apos;x&apos;&gt;&quot;&amp;&quot;&lt;/a&gt;"},
        {"&&", "&amp;&amp;"},
        {"", ""},
        {"caf\xE9", "caf\xE9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("input '" + r.input + "'");
        EXPECT_EQ(Archi_frame::xml_escape_reserved(r.input), r.expected);
        EXPECT_EQ(Archi_frame::xml_escape_reserved_wide(Archi_frame::ansi_to_unicode(r.input)),
                  Archi_frame::ansi_to_unicode(r.expected));
    }
}

TEST(text_trim, blanks) {
    struct row {
        const char* name;
        std::string input;
        bool also_line_feeds;
        std::string expected;
    };
    // Space, tab, carriage return and the zero character count as blanks. Trimming stops at the
    // first other character from each end: when line feeds are not included, the final one shields
    // the carriage return before it, so both stay.
    const row rows[] = {
        {"final line feed stops the back", " \tabc\r\n", false, "abc\r\n"},
        {"line feeds too", " \tabc\r\n", true, "abc"},
        {"zero characters", std::string("\0a b\0", 5), false, "a b"},
        {"blanks only", " \t\r ", false, ""},
        {"line feed only, kept", "\n", false, "\n"},
        {"empty", "", true, ""},
        {"inner blanks kept", "a \t b", false, "a \t b"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_frame::string_trim(r.input, r.also_line_feeds), r.expected);
    }
}

TEST(text_substrings, mid_and_wide_substring) {
    struct row {
        std::int32_t position;
        std::int32_t count;
        std::string expected;
    };
    // A start outside the text or a count below 1 gives an empty text; position -1 is not moved up
    // to 0. A count past the end is cut, so 1 with 10 gives "bc". The row with INT32_MAX twice
    // would catch a 32-bit sum of position and count, which overflows.
    const row rows[] = {
        {5, 2, ""},          {3, 1, ""},  {1, 10, "bc"},
        {0, 3, "abc"},       {1, 1, "b"}, {-1, 2, ""},
        {0, 0, ""},          {0, -1, ""}, {INT32_MAX, INT32_MAX, ""},
        {2, INT32_MAX, "c"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("position " + std::to_string(r.position) + ", count " + std::to_string(r.count));
        EXPECT_EQ(Archi_frame::string_mid("abc", r.position, r.count), r.expected);
        EXPECT_EQ(Archi_frame::wide_substring(u"abc", r.position, r.count), units_of(r.expected));
    }
}

TEST(text_substrings, before_and_after_char) {
    struct row {
        std::string input;
        char character;
        bool drop;
        std::string before;
        std::string after;
    };
    // The split is at the first occurrence, so "a.b.c" gives "a" and "b.c". A character that is
    // kept appears in both halves, "name." and ".ext". If it is missing, the front is the whole
    // text and the back is empty, whatever drop says.
    const row rows[] = {
        {"name.ext", '.', true, "name", "ext"}, {"name.ext", '.', false, "name.", ".ext"},
        {"a.b.c", '.', true, "a", "b.c"},       {"noext", '.', true, "noext", ""},
        {"noext", '.', false, "noext", ""},     {"", '.', false, "", ""},
        {".start", '.', false, ".", ".start"},  {"end.", '.', true, "end", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("'" + r.input + "' drop " + (r.drop ? "true" : "false"));
        EXPECT_EQ(Archi_frame::string_before_char(r.input, r.character, r.drop), r.before);
        EXPECT_EQ(Archi_frame::string_after_char(r.input, r.character, r.drop), r.after);
    }
}

TEST(text_substrings, spaces_and_counted_copies) {
    EXPECT_EQ(Archi_frame::make_spaces(3), "   ");
    EXPECT_EQ(Archi_frame::make_spaces(0), "");
    EXPECT_EQ(Archi_frame::make_spaces(-4), "");
    EXPECT_EQ(Archi_frame::make_string_n("abcdef", 4), "abcd");
    EXPECT_EQ(Archi_frame::make_string_n("abc", 0), "");
    EXPECT_EQ(Archi_frame::make_string_n("abc", -1), "");
}

TEST(text_paths, remove_path_levels) {
    struct row {
        std::string path;
        std::int32_t levels;
        std::string expected;
    };
    // A level is the last name together with its trailing backslash, if it has one, so both
    // spellings of the first two rows give the same result. The backslash before the removed name
    // stays until the next level is taken. Asking for more levels than exist ends at an empty
    // path, and 0 or fewer change nothing.
    const row rows[] = {
        {"C:\\a\\b\\c", 1, "C:\\a\\b\\"},
        {"C:\\a\\b\\c\\", 1, "C:\\a\\b\\"},
        {"C:\\a\\b\\c", 2, "C:\\a\\"},
        {"C:\\a\\b\\c", 3, "C:\\"},
        {"C:\\a\\b\\c", 4, ""},
        {"C:\\a\\b\\c", 5, ""},
        {"C:\\a\\b\\c", INT32_MAX, ""},
        {"\\a\\b", 2, "\\"},
        {"\\a\\b", 3, ""},
        {"a", 1, ""},
        {"\\", 1, ""},
        {"", 1, ""},
        {"", 0, ""},
        {"C:\\a\\b", 0, "C:\\a\\b"},
        {"C:\\a\\b", -2, "C:\\a\\b"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("'" + r.path + "' levels " + std::to_string(r.levels));
        std::string path = r.path;
        EXPECT_EQ(Archi_frame::remove_path_levels(path, r.levels), r.expected);
        // The path is shortened in place as well as returned.
        EXPECT_EQ(path, r.expected);
    }
}

TEST(text_adapters, assigning_adapters_change_the_target) {
    std::string target = "old";
    EXPECT_EQ(&Archi_frame::assign_cstring(target, "new"), &target);
    EXPECT_EQ(target, "new");
    Archi_frame::string_assign_from_wide(target, u"caf\u00E9");
    EXPECT_EQ(target, "caf\xE9");
    // Source and target are one object here, so an assignment that cleared the target first would
    // lose the text.
    Archi_frame::narrow_assign(target, target);
    EXPECT_EQ(target, "caf\xE9");
    EXPECT_EQ(Archi_frame::concat_cstring(Archi_frame::concat_strings("a", "b"), "c"), "abc");
}

} // namespace
