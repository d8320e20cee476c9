/*
 * Checks the conversion between single bytes of the Western European code page and UTF-16 units,
 * and the case mapping, copying and comparing of such byte texts. Conversions return the number of
 * characters written, without the terminator, or -1 on failure with an empty text left in a usable
 * destination. The first tests establish the mapping in both directions, and unitOf, which
 * converts one byte, then serves as the reference for later ones. The case tests compare bytes
 * with fixed pairs and with the wide-character functions.
 */
#include "platform/gsroot/ch.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_string.h"

namespace {

GS::UniChar unitOf(unsigned char byte) {
    const char c = static_cast<char>(byte);
    // The filler is a unit that no byte should map to, so a conversion that writes nothing shows
    // up in the caller's comparison. The second place leaves room for the terminator.
    GS::UniChar u[2] = {0xFFFF, 0xFFFF};
    EXPECT_EQ(CHANSI2Unicode(&c, 1, u, 2), 1) << "byte " << int(byte);
    return u[0];
}

TEST(CodePage, AllBytesRoundTrip) {
    char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    GS::UniChar units[257];
    // The length is given outright because byte 0 is the first of the source; reading to the
    // terminator would stop there at once.
    ASSERT_EQ(CHANSI2Unicode(bytes, 256, units, 257), 256);
    EXPECT_EQ(units[256], 0) << "terminated when there is room";
    char back[257];
    ASSERT_EQ(CHUnicode2ANSI(units, 256, back, 257), 256);
    EXPECT_EQ(back[256], 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(static_cast<unsigned char>(back[i]), i) << "byte " << i;
}

// Distinct units are what makes the way back unambiguous: if two bytes shared a unit, one of them
// could not survive a round trip.
TEST(CodePage, AllBytesMapToDistinctUnits) {
    std::array<GS::UniChar, 256> units{};
    for (int i = 0; i < 256; ++i)
        units[i] = unitOf(static_cast<unsigned char>(i));
    for (int i = 0; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            EXPECT_NE(units[i], units[j]) << "bytes " << i << " and " << j;
}

TEST(CodePage, KnownMappings) {
    struct Case {
        unsigned char byte;
        GS::UniChar unit;
    };
    // Outside 0x80 to 0x9F a byte keeps its own number, as 0xE9 does. Inside that range most move
    // elsewhere, such as 0x80 to 0x20AC, while 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep theirs.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
        {0x83, 0x0192}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9A, 0x0161},
        {0x9C, 0x0153}, {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xDF, 0x00DF},
        {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unitOf(c.byte), c.unit) << "byte " << int(c.byte);
}

TEST(CodePage, UnmappableUnitsFail) {
    struct Case {
        const char* name;
        std::u16string units;
    };
    // In the first case the bad unit follows a good letter, so the 'a' may already be written when
    // the failure is found. In the second surrogate case a good letter follows, which must not
    // rescue the text.
    const Case cases[] = {
        {"C1 control 0x80 (the byte 0x80 is the euro sign)", u"a\u0080"},
        {"C1 control 0x9F", u"\u009F"},
        {"Latin Extended-A without a byte", u"\u0100"},
        {"Greek", u"\u03A9"},
        {"lone high surrogate", std::u16string(1, char16_t(0xD800))},
        {"lone low surrogate", std::u16string(1, char16_t(0xDC00)) + u"x"},
        {"surrogate pair (outside the code page)", u"\U0001F600"},
        {"noncharacter", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        // Starting from a filled buffer proves that the call itself empties the text, including a
        // part converted before the failure.
        char out[16] = "garbage";
        EXPECT_EQ(CHUnicode2ANSI(c.units.data(), Int32(c.units.size()), out, 16), -1) << c.name;
        EXPECT_EQ(out[0], 0) << c.name << ": empty text on failure";
    }
}

TEST(CodePage, ReverseMapsTheUndefinedBytes) {
    for (GS::UniChar u :
         {GS::UniChar(0x81), GS::UniChar(0x8D), GS::UniChar(0x8F), GS::UniChar(0x90), GS::UniChar(0x9D)}) {
        char out[2];
        ASSERT_EQ(CHUnicode2ANSI(&u, 1, out, 2), 1) << "unit " << int(u);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), u) << "unit " << int(u);
    }
}

TEST(CodePage, AnsiToUnicodeFailures) {
    GS::UniChar out[8] = {u'x'};
    EXPECT_EQ(CHANSI2Unicode(nullptr, 3, out, 8), -1) << "null source";
    EXPECT_EQ(CHANSI2Unicode("abc", 3, nullptr, 8), -1) << "null destination";
    // Three units do not fit into two places, and the text is refused as a whole instead of being
    // cut to "ab".
    EXPECT_EQ(CHANSI2Unicode("abc", 3, out, 2), -1) << "destination too small";
    EXPECT_EQ(out[0], 0) << "empty text after a failure";
    EXPECT_EQ(CHANSI2Unicode("abc", 3, out, 8, GSCharCode(932)), -1) << "unknown character code";
    EXPECT_EQ(CHANSI2Unicode("abc", -2, out, 8), -1) << "negative length";
}

TEST(CodePage, AnsiToUnicodeEdges) {
    GS::UniChar out[4] = {u'x', u'x', u'x', u'x'};
    // Here a missing terminator is no failure, unlike in CHUnicode2ANSI, which by default needs
    // room for it. Callers with an exactly sized buffer must go by the returned count.
    EXPECT_EQ(CHANSI2Unicode("abc", 3, out, 3), 3) << "exact room: no terminator";
    EXPECT_EQ(out[2], u'c');
    EXPECT_EQ(out[3], u'x') << "nothing written beyond dstLen";
    EXPECT_EQ(CHANSI2Unicode("", 0, out, 4), 0) << "empty source";
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(CHANSI2Unicode("\x80z", -1, out, 4), 2) << "-1 reads to the terminator";
    EXPECT_EQ(out[0], 0x20AC);
    EXPECT_EQ(CHANSI2Unicode("abc", 3, out, 4, CC_WestEuropean), 3) << "code page 1252 by number";
}

TEST(CodePage, UnicodeToAnsiFailuresAndRoom) {
    const GS::UniChar text[] = u"\u00E9t\u00E9";
    char out[8];
    EXPECT_EQ(CHUnicode2ANSI(nullptr, 3, out, 8), -1) << "null source";
    EXPECT_EQ(CHUnicode2ANSI(text, 3, nullptr, 8), -1) << "null destination";
    // The source is three letters up to its own terminator, so the result needs four bytes with a
    // terminator. Three bytes fail here and suffice in the next call, which turns the terminator
    // off.
    EXPECT_EQ(CHUnicode2ANSI(text, -1, out, 3), -1) << "no room for the terminator";
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(CHUnicode2ANSI(text, -1, out, 3, CC_Default, false), 3) << "no terminator asked for";
    // The text is built with an explicit length because nothing ended it in the buffer.
    EXPECT_EQ(std::string(out, 3), "\xE9t\xE9");
    EXPECT_EQ(CHUnicode2ANSI(text, -1, out, 4), 3) << "exact room";
    EXPECT_STREQ(out, "\xE9t\xE9");
    EXPECT_EQ(CHUnicode2ANSI(text, -1, out, 8, GSCharCode(932)), -1) << "unknown character code";
    EXPECT_EQ(CHUnicode2ANSI(text, 0, out, 1), 0) << "empty source";
    EXPECT_EQ(out[0], 0);
}

struct CasePair {
    unsigned char lower;
    unsigned char upper;
    const char* name;
};

// No single offset links the two cases: 0xE9 and 0xC9 lie 0x20 apart, 0x9A and 0x8A only 0x10, and
// 0xFF and 0x9F 0x60. Arithmetic on the byte would therefore go wrong for some of these letters.
const CasePair casePairs[] = {
    {'a', 'A', "a"},          {'z', 'Z', "z"},         {0xE0, 0xC0, "a grave"}, {0xE9, 0xC9, "e acute"},
    {0xF6, 0xD6, "o umlaut"}, {0xF8, 0xD8, "o slash"}, {0xFE, 0xDE, "thorn"},   {0xFF, 0x9F, "y umlaut"},
    {0x9A, 0x8A, "s caron"},  {0x9C, 0x8C, "oe"},      {0x9E, 0x8E, "z caron"},
};

TEST(CodePage, CasePairs) {
    for (const CasePair& c : casePairs) {
        char s[2] = {static_cast<char>(c.lower), 0};
        CHtoUpper(s);
        EXPECT_EQ(static_cast<unsigned char>(s[0]), c.upper) << "upper of " << c.name;
        // Lowering starts from the byte that CHtoUpper left, so each pair is checked as a round
        // trip.
        CHtoLower(s);
        EXPECT_EQ(static_cast<unsigned char>(s[0]), c.lower) << "lower of " << c.name;
    }
}

TEST(CodePage, CaselessBytesStay) {
    struct Case {
        unsigned char byte;
        const char* name;
    };
    // Several of these would change under a plain 0x20 offset: 0xD7 and 0xF7 would turn into each
    // other, and 0xDF would be lowered to 0xFF. '@' and '[' stand directly before 'A' and after
    // 'Z' and catch a range that is one too wide.
    const Case cases[] = {
        {0xDF, "sharp s"}, {0xB5, "micro"},     {0x83, "f hook"},  {0xD7, "times"}, {0xF7, "divide"},
        {'5', "digit"},    {0x80, "euro sign"}, {0xAA, "ordinal"}, {'@', "at"},     {'[', "bracket"},
    };
    for (const Case& c : cases) {
        char s[2] = {static_cast<char>(c.byte), 0};
        CHtoUpper(s);
        EXPECT_EQ(static_cast<unsigned char>(s[0]), c.byte) << "upper of " << c.name;
        CHtoLower(s);
        EXPECT_EQ(static_cast<unsigned char>(s[0]), c.byte) << "lower of " << c.name;
    }
}

// The 8-bit and the wide case tables must agree on every byte.
TEST(CodePage, ByteCaseAgreesWithUnitCase) {
    // Byte 0 is left out because it would only be an empty text. As an example, 0xFF is raised to
    // 0x9F, whose unit 0x0178 must be what touupper gives for 0x00FF.
    for (int i = 1; i < 256; ++i) {
        char up[2] = {static_cast<char>(i), 0};
        char low[2] = {static_cast<char>(i), 0};
        CHtoUpper(up);
        CHtoLower(low);
        const GS::UniChar u = unitOf(static_cast<unsigned char>(i));
        EXPECT_EQ(GS::touupper(u), unitOf(static_cast<unsigned char>(up[0]))) << "byte " << i;
        EXPECT_EQ(GS::toulower(u), unitOf(static_cast<unsigned char>(low[0]))) << "byte " << i;
    }
}

TEST(CodePage, CaseLengthArgument) {
    char s[] = "abc";
    CHtoUpper(s, 1);
    EXPECT_STREQ(s, "Abc") << "length 1 capitalises";
    CHtoUpper(s, 0);
    EXPECT_STREQ(s, "Abc") << "length 0 changes nothing";
    CHtoUpper(s, -1);
    EXPECT_STREQ(s, "ABC") << "length -1 to the terminator";
    char embedded[] = {'a', 0, 'b', 0};
    CHtoUpper(embedded, 3);
    EXPECT_EQ(embedded[2], 'B') << "an explicit length passes a zero byte";
    // Null must simply be accepted, with the default length and with an explicit one; returning is
    // the whole check.
    CHtoUpper(nullptr);
    CHtoLower(nullptr, 3);
}

TEST(CodePage, CopyAndCompare) {
    char dst[8] = "xxxxxxx";
    CHCopyC("ab\xE9", dst);
    EXPECT_STREQ(dst, "ab\xE9");
    // Both null calls need only return; what dst holds after a null source is not checked.
    CHCopyC(nullptr, dst);
    CHCopyC("a", nullptr);

    struct Case {
        const char* a;
        const char* b;
        CHCompareMode mode;
        int sign;
        const char* name;
    };
    // The row comparing 0xE9 with "z" guards against signed char: there 0xE9 would be -23 and sort
    // before 'z' at 122, whereas unsigned it is 233 and comes after.
    const Case cases[] = {
        {"abc", "abc", CHCompareMode::CaseSensitive, 0, "equal"},
        {"abc", "ABC", CHCompareMode::CaseSensitive, 1, "lower after upper"},
        {"abc", "ABC", CHCompareMode::CaseInsensitive, 0, "ignoring case"},
        {"\xE9t\xE9", "\xC9T\xC9", CHCompareMode::CaseInsensitive, 0, "accented letters ignoring case"},
        {"\x9C", "\x8C", CHCompareMode::CaseInsensitive, 0, "oe ignoring case"},
        {"\xE9", "z", CHCompareMode::CaseSensitive, 1, "bytes compare unsigned"},
        {"ab", "abc", CHCompareMode::CaseSensitive, -1, "prefix first"},
        {"", "", CHCompareMode::CaseSensitive, 0, "empty texts"},
        {nullptr, "", CHCompareMode::CaseSensitive, 0, "null is empty"},
        {"a", nullptr, CHCompareMode::CaseInsensitive, 1, "null after text"},
    };
    for (const Case& c : cases) {
        const Int32 r = CHCompareTexts(c.a, c.b, c.mode);
        // Only the sign of the result is relied on, so it is reduced to 1, 0 or -1 before
        // comparing; a result of 32, say, counts as 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.name;
    }
}

} // namespace
