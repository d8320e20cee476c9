/*
 * Covers the UTF-16 text code: conversion between UniString and the 8-bit code page, the unit
 * helpers, the printf-like functions and the number parsers. Most tests are tables of named cases
 * run by one loop, and the name in the message tells which row failed. The formatting rows call
 * the variadic helper format, which passes its arguments on to vsnuprintf, and narrow turns wide
 * results into readable messages. The parser tests check the value and also how many units were
 * consumed, since callers rely on the end pointer to go on reading.
 */
#include "platform/gsroot/gs_string.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/ch.h"

namespace {

std::string narrow(const std::u16string& s) {
    // For failure messages only: ASCII as is, everything else as \uXXXX.
    std::string out;
    // Works unit by unit, so a character outside the basic plane appears as two escapes, one for
    // each surrogate.
    for (char16_t u : s) {
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            // An escape is a backslash, a u and four hex digits, 6 characters; with the terminator
            // it needs 7 of these 8 bytes.
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04X", unsigned(u));
            out += b;
        }
    }
    return out;
}

TEST(UniString, FromCodePageAndBack) {
    // 0xC9 and 0xE9 keep their number as Unicode values, but 0x80 is the euro sign U+20AC and 0x9C
    // is U+0153, as in Windows-1252. Plain widening of the bytes would get the last two wrong.
    const GS::UniString s("\xC9t\xE9 \x80 \x9C");
    EXPECT_EQ(s.units(), u"\u00C9t\u00E9 \u20AC \u0153");
    EXPECT_EQ(s.ToCStr(), "\xC9t\xE9 \x80 \x9C");
    // The casts choose between the 8-bit and the wide constructor; both treat a null pointer as
    // empty text.
    EXPECT_TRUE(GS::UniString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(GS::UniString(static_cast<const GS::UniChar*>(nullptr)).IsEmpty());
    EXPECT_EQ(GS::UniString(u"abcdef", 3).units(), u"abc");
}

TEST(UniString, UnmappableCharactersBecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string expected;
    };
    const Case cases[] = {
        {"Greek", u"a\u03A9b", "a?b"},
        {"pair is one character", u"x\U0001F600y", "x?y"},
        {"lone high surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
        {"lone low surrogate at the end", std::u16string(u"a") + char16_t(0xDC00), "a?"},
        {"C1 control 0x80", u"\u0080", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GS::UniString(c.units).ToCStr(), c.expected) << c.name;
}

// Every unit that is no surrogate converts as the code-page conversion converts it alone, also in the
// middle of a text whose other characters take the common way.
TEST(UniString, EveryUnitConvertsAsTheCodePageSays) {
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (UInt32 u = 0; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const GS::UniChar unit = GS::UniChar(u);
        char b[2] = {};
        // A result other than one byte means the unit has no place in the code page, and the
        // string class must then write a question mark.
        const char expected = CHUnicode2ANSI(&unit, 1, b, 2) == 1 ? b[0] : '?';
        // The unit under test stands between a non-ASCII letter, an ASCII letter and a surrogate
        // pair, so a mistake in switching between kinds of characters shows up too. For the unit
        // 'b' the expected bytes are 0xE9, a, b, ?, z.
        const std::u16string units = std::u16string(u"\u00E9a") + unit + u"\U0001F600z";
        // The literal is split after \xE9 because a hex escape takes in all hex digits that
        // follow, and 'a' is one.
        ASSERT_EQ(GS::UniString(units).ToCStr(), std::string("\xE9"
                                                             "a") +
                                                     expected + "?z")
            << std::hex << u;
    }
}

TEST(UniString, UnitHelpers) {
    const GS::UniChar src[] = u"abc";
    EXPECT_EQ(GS::ucslen(src), 3u);
    EXPECT_EQ(GS::ucslen(nullptr), 0u);
    GS::UniChar dst[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    GS::ucscpy(dst, src);
    EXPECT_EQ(std::u16string(dst), u"abc");
    GS::UniChar padded[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    // Behaves like strncpy: three units are copied, two zeros fill up to n = 5, and the sixth unit
    // stays x. The explicit length 6 in the check keeps the zeros inside the compared strings.
    GS::ucsncpy(padded, src, 5);
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"abc\0\0x", 6)) << "pads with zeros up to n";
    GS::UniChar cut[4] = {u'x', u'x', u'x', u'x'};
    // Here n cuts the source short, so only a and b are written and the caller has to add a
    // terminator.
    GS::ucsncpy(cut, src, 2);
    EXPECT_EQ(std::u16string(cut, 4), u"abxx") << "no terminator when the source is longer";
}

TEST(UniString, UnitCase) {
    struct Case {
        char16_t lower, upper;
        const char* name;
    };
    // The distance between the two cases is not constant: 0x20 for a grave and thorn, 1 for s
    // caron, and y umlaut has its capital at U+0178, far from U+00FF. A fixed offset cannot serve
    // them all.
    const Case pairs[] = {{u'a', u'A', "a"},
                          {u'\u00E0', u'\u00C0', "a grave"},
                          {u'\u00FE', u'\u00DE', "thorn"},
                          {u'\u00FF', u'\u0178', "y umlaut"},
                          {u'\u0161', u'\u0160', "s caron"},
                          {u'\u0153', u'\u0152', "oe"},
                          {u'\u017E', u'\u017D', "z caron"}};
    for (const Case& c : pairs) {
        EXPECT_EQ(GS::touupper(c.lower), c.upper) << c.name;
        EXPECT_EQ(GS::toulower(c.upper), c.lower) << c.name;
    }
    // Must stay as they are in both directions. The division and multiplication signs, U+00F7 and
    // U+00D7, lie 0x20 apart among the accented letters, so a plain range rule would turn one into
    // the other. Greek omega does have a capital in Unicode, but these functions leave it alone.
    for (char16_t u : {u'\u00DF', u'\u00B5', u'\u00F7', u'\u00D7', u'1', u'\u20AC', u'\u03C9'}) {
        EXPECT_EQ(GS::touupper(u), u) << "unit " << int(u);
        EXPECT_EQ(GS::toulower(u), u) << "unit " << int(u);
    }
}

// Being variadic, it applies the usual C promotions: char and short arrive as int and float as
// double, just as in a direct call of the print functions. A negative result is reported, yet the
// function goes on and returns the buffer.
std::u16string format(const GS::UniChar* fmt, ...) {
    GS::UniChar buffer[256];
    va_list args;
    va_start(args, fmt);
    const Int32 n = GS::vsnuprintf(buffer, 256, fmt, args);
    va_end(args);
    EXPECT_GE(n, 0) << narrow(fmt);
    return std::u16string(buffer);
}

TEST(Snuprintf, Formats) {
    struct Case {
        const char* name;
        // Each row needs arguments of other types, which a table cannot hold, so it stores a call
        // instead and the loop runs it.
        std::function<std::u16string()> run;
        std::u16string expected;
    };
    // %s takes 8-bit text in the code page, while %ls and %T take wide text. Length modifiers cut
    // the value down: 70000 - 65536 = 4464 for %hd and 257 - 256 = 1 for %hhu. A negative * width
    // means left alignment with its absolute value. -2.25 is exact in binary, so %.1f meets a tie
    // and rounds to the even digit, -2.2. Unknown or unfinished conversions are copied to the
    // output as they stand.
    const Case cases[] = {
        {"8-bit string", [] { return format(u"<%s>", "abc"); }, u"<abc>"},
        {"8-bit string from the code page", [] { return format(u"%s", "\xE9t\xE9 \x80"); },
         u"\u00E9t\u00E9 \u20AC"},
        {"wide string", [] { return format(u"%ls!", u"wide \u0152"); }, u"wide \u0152!"},
        {"%T wide string", [] { return format(u"%T", u"t"); }, u"t"},
        {"null string", [] { return format(u"%s", static_cast<const char*>(nullptr)); }, u"(null)"},
        {"string width", [] { return format(u"[%5s]", "ab"); }, u"[   ab]"},
        {"string left", [] { return format(u"[%-5s]", "ab"); }, u"[ab   ]"},
        {"string precision", [] { return format(u"[%.2s]", "abcdef"); }, u"[ab]"},
        {"wide string precision", [] { return format(u"[%.1ls]", u"xyz"); }, u"[x]"},
        {"%i", [] { return format(u"%i", -5); }, u"-5"},
        {"%d", [] { return format(u"%d", 42); }, u"42"},
        {"%d width", [] { return format(u"[%5d]", 42); }, u"[   42]"},
        {"%d left", [] { return format(u"[%-5d]", 42); }, u"[42   ]"},
        {"%d zeros", [] { return format(u"%05d", 42); }, u"00042"},
        {"%d sign", [] { return format(u"%+d", 7); }, u"+7"},
        {"%d space", [] { return format(u"% d", 7); }, u" 7"},
        {"%d precision", [] { return format(u"%.3d", 7); }, u"007"},
        {"%u", [] { return format(u"%u", 4294967295u); }, u"4294967295"},
        {"%li", [] { return format(u"%li", -123456789L); }, u"-123456789"},
        {"%lu", [] { return format(u"%lu", static_cast<unsigned long>(UINT32_MAX)); }, u"4294967295"},
        {"%lli", [] { return format(u"%lli", static_cast<long long>(INT64_MIN)); }, u"-9223372036854775808"},
        {"%llu", [] { return format(u"%llu", static_cast<unsigned long long>(UINT64_MAX)); },
         u"18446744073709551615"},
        {"%hd", [] { return format(u"%hd", 70000); }, u"4464"},
        {"%hhu", [] { return format(u"%hhu", 257); }, u"1"},
        {"%zu", [] { return format(u"%zu", std::size_t(12)); }, u"12"},
        {"%x", [] { return format(u"%x", 255u); }, u"ff"},
        {"%X", [] { return format(u"%X", 255u); }, u"FF"},
        {"%#x", [] { return format(u"%#x", 255u); }, u"0xff"},
        {"%08X", [] { return format(u"%08X", 0xBEEFu); }, u"0000BEEF"},
        {"%o", [] { return format(u"%o", 8u); }, u"10"},
        {"%f", [] { return format(u"%f", 1.5); }, u"1.500000"},
        {"%.2f", [] { return format(u"%.2f", 3.14159); }, u"3.14"},
        {"%10.3f", [] { return format(u"[%10.3f]", 3.14159); }, u"[     3.142]"},
        {"%-8.1f", [] { return format(u"[%-8.1f]", -2.25); }, u"[-2.2    ]"},
        {"%g", [] { return format(u"%g", 0.0001); }, u"0.0001"},
        {"%g large", [] { return format(u"%g", 1e20); }, u"1e+20"},
        {"%.14g", [] { return format(u"%.14g", 1.0 / 3.0); }, u"0.33333333333333"},
        {"%.6g of a float", [] { return format(u"%.6g", double(0.1f)); }, u"0.1"},
        {"%e", [] { return format(u"%e", 12345.678); }, u"1.234568e+04"},
        {"%E", [] { return format(u"%.2E", 0.5); }, u"5.00E-01"},
        {"%Lf", [] { return format(u"%.1Lf", 2.5L); }, u"2.5"},
        {"%f infinity", [] { return format(u"%f", HUGE_VAL); }, u"inf"},
        {"%c", [] { return format(u"%c%c", 'A', 'b'); }, u"Ab"},
        {"%c from the code page", [] { return format(u"%c", static_cast<char>(0xE9)); }, u"\u00E9"},
        {"%c width", [] { return format(u"[%3c]", 'x'); }, u"[  x]"},
        {"%lc", [] { return format(u"%lc", u'\u20AC'); }, u"\u20AC"},
        {"%%", [] { return format(u"100%%"); }, u"100%"},
        {"* width", [] { return format(u"[%*d]", 4, 7); }, u"[   7]"},
        {"negative * width", [] { return format(u"[%*d]", -4, 7); }, u"[7   ]"},
        {"* precision", [] { return format(u"%.*f", 1, 2.26); }, u"2.3"},
        {"mixed", [] { return format(u"%s has %i items (%.1f%%)", "List", 3, 37.5); },
         u"List has 3 items (37.5%)"},
        {"wide literal text", [] { return format(u"\u00E9 %d \u0152", 1); }, u"\u00E9 1 \u0152"},
        {"unknown conversion", [] { return format(u"a%yb"); }, u"a%yb"},
        {"format ends inside a conversion", [] { return format(u"abc%-5"); }, u"abc%-5"},
        {"lone percent at the end", [] { return format(u"abc%"); }, u"abc%"},
        {"%n writes nothing",
         [] {
             // A real int stands behind the pointer argument, so the call is valid however %n is
             // handled. The conversion vanishes from the text, unlike the unknown %y, which is
             // kept.
             int n = 0;
             return format(u"a%nb", &n);
         },
         u"ab"},
        {"no conversions", [] { return format(u"plain"); }, u"plain"},
        {"empty", [] { return format(u""); }, u""},
    };
    for (const Case& c : cases) {
        const std::u16string got = c.run();
        EXPECT_EQ(got, c.expected) << c.name << ": got \"" << narrow(got) << "\"";
    }
}

TEST(Snuprintf, LimitAndTruncation) {
    GS::UniChar buffer[8];
    // The limit counts the terminator: "abc" needs 4 units and the result is 3, the length without
    // it.
    EXPECT_EQ(GS::snuprintf(buffer, 4, u"%s", "abc"), 3) << "exact fit";
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // Text that does not fit gives -1, not the needed length that C's snprintf returns. The buffer
    // still holds the first limit - 1 units, here 4, and a terminator.
    EXPECT_EQ(GS::snuprintf(buffer, 5, u"%s", "abcdefgh"), -1) << "too long";
    EXPECT_EQ(std::u16string(buffer), u"abcd") << "truncated and terminated";
    EXPECT_EQ(GS::snuprintf(buffer, 1, u"x"), -1) << "room for the terminator only";
    EXPECT_EQ(buffer[0], 0);
    // With a limit of 1, empty text fits exactly and returns 0, while with a limit of 0 even the
    // terminator has no room.
    EXPECT_EQ(GS::snuprintf(buffer, 1, u""), 0) << "empty text fits a one-unit buffer";
    EXPECT_EQ(GS::snuprintf(buffer, 0, u""), -1) << "limit 0";
    EXPECT_EQ(GS::snuprintf(nullptr, 8, u"x"), -1) << "null buffer";
    // The framework's wide number members print into 50 units.
    GS::UniChar fifty[50];
    // The longest form has a sign, 14 digits, a point and e+308: 1 + 14 + 1 + 5 = 21 units.
    // INT64_MIN below needs a sign and 19 digits, so both stay well under 50.
    EXPECT_EQ(GS::snuprintf(fifty, 50, u"%.14g", -1.7976931348623157e308), 21);
    EXPECT_EQ(GS::snuprintf(fifty, 50, u"%lli", static_cast<long long>(INT64_MIN)), 20);
}

struct NumberCase {
    const char* name;
    std::u16string text;
    double value;
    // Units from the start of the text to the end pointer, leading blanks included; 0 when no
    // number was found.
    std::size_t consumed;
};

TEST(Numbers, Ucstod) {
    // Blanks count only if a number follows: "  -2e3x" uses 2 + 4 = 6 units, whereas three blanks
    // alone put the end pointer back at the start. An exponent without digits is left unread, so
    // "1e+" yields 1 and stops after one unit. Units above 127 neither count as blanks nor as
    // digits, whatever Unicode says about them.
    const NumberCase cases[] = {
        {"decimal", u"3.5", 3.5, 3},
        {"blanks, sign, exponent, tail", u"  -2e3x", -2000.0, 6},
        {"leading plus", u"+0.25", 0.25, 5},
        {"no digits", u"abc", 0.0, 0},
        {"empty", u"", 0.0, 0},
        {"blanks only", u"   ", 0.0, 0},
        {"dot alone", u".", 0.0, 0},
        {"sign alone", u"-", 0.0, 0},
        {"exponent without digits", u"1e", 1.0, 1},
        {"exponent sign without digits", u"1e+", 1.0, 1},
        {"comma is no decimal point", u"1,5", 1.0, 1},
        {"hexadecimal", u"0x10", 16.0, 4},
        {"leading dot", u".5", 0.5, 2},
        {"unit above 127 ends the number", u"12\u00E934", 12.0, 2},
        {"non-breaking space is no blank", u"\u00A05", 0.0, 0},
        {"full-width digit is no digit", u"\uFF15", 0.0, 0},
        {"Arabic-Indic digit ends the number", u"7\u0660", 7.0, 1},
        {"infinity", u"inf", HUGE_VAL, 3},
        {"two numbers", u"1.5 2.5", 1.5, 3},
    };
    for (const NumberCase& c : cases) {
        GS::UniChar* end = nullptr;
        const double v = GS::ucstod(c.text.c_str(), &end);
        EXPECT_EQ(v, c.value) << c.name;
        EXPECT_EQ(std::size_t(end - c.text.c_str()), c.consumed) << c.name;
        EXPECT_EQ(GS::ucstod(c.text.c_str(), nullptr), c.value) << c.name << " without an end pointer";
    }
    // An address no text could have, so the null found after the call must have been written by
    // it.
    GS::UniChar* end = reinterpret_cast<GS::UniChar*>(1);
    EXPECT_EQ(GS::ucstod(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr) << "null text";
    const std::u16string nan = u"nan";
    // NaN is not equal even to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(GS::ucstod(nan.c_str(), nullptr)));
}

TEST(Numbers, UcstodOutOfRange) {
    const std::u16string huge = u"1e999";
    GS::UniChar* end = nullptr;
    // Library functions do not reset errno on success, so an old ERANGE could otherwise let the
    // check below pass.
    errno = 0;
    EXPECT_EQ(GS::ucstod(huge.c_str(), &end), HUGE_VAL);
    EXPECT_EQ(errno, ERANGE) << "errno as strtod sets it";
    // All five units are consumed although the value is out of range.
    EXPECT_EQ(end, huge.c_str() + 5);
}

TEST(Numbers, Ucstol) {
    struct Case {
        const char* name;
        std::u16string text;
        int base;
        long value;
        std::size_t consumed;
    };
    // Base 0 chooses by prefix: 0x1A is 26, and 017 is octal, 1 * 8 + 7 = 15. A bare "0x" is read
    // as the number 0 and stops before the x, so one unit is used. Bases 1 and 37 lie outside the
    // range 2 to 36 and consume nothing. In base 36 both cases of z mean 35. Twenty nines overflow
    // a long of 32 or 64 bits; the result sticks at the limit, but all digits are still consumed.
    const Case cases[] = {
        {"decimal", u"42", 10, 42, 2},
        {"blanks, sign, tail", u" -17z", 10, -17, 4},
        {"hexadecimal", u"ff", 16, 255, 2},
        {"prefix with base 0", u"0x1A", 0, 26, 4},
        {"octal with base 0", u"017", 0, 15, 3},
        {"prefix without digits", u"0x", 16, 0, 1},
        {"decimal point ends", u"3.9", 10, 3, 1},
        {"no digits", u"z", 10, 0, 0},
        {"empty", u"", 10, 0, 0},
        {"sign alone", u"+", 10, 0, 0},
        {"base 1 is refused", u"12", 1, 0, 0},
        {"base 37 is refused", u"12", 37, 0, 0},
        {"base 36", u"Zz", 36, 35 * 36 + 35, 2},
        {"too large", u"99999999999999999999", 10, LONG_MAX, 20},
        {"too small", u"-99999999999999999999", 10, LONG_MIN, 21},
        {"unit above 127 ends the number", u"5\u00B2", 10, 5, 1},
        {"full-width digit is no digit", u"\uFF11", 10, 0, 0},
    };
    for (const Case& c : cases) {
        GS::UniChar* end = nullptr;
        EXPECT_EQ(GS::ucstol(c.text.c_str(), &end, c.base), c.value) << c.name;
        EXPECT_EQ(std::size_t(end - c.text.c_str()), c.consumed) << c.name;
    }
    GS::UniChar* end = reinterpret_cast<GS::UniChar*>(1);
    EXPECT_EQ(GS::ucstol(nullptr, &end, 10), 0);
    EXPECT_EQ(end, nullptr) << "null text";
}

} // namespace
