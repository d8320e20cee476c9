/*
 * Pins down how GS::Guid turns into text and back, how it compares, how its bytes lie in memory
 * and what Generate produces. The parsing and formatting tests share one constant, sample, while
 * the random tests make fresh values and send them through ToString and ConvertFromString. A
 * refused text must leave the target as it was, so the failure table starts each case from a known
 * other value. The last test checks the text against printf, so that the formatter is not judged
 * by its own parser alone.
 */
#include "platform/gsroot/gs_guid.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Together with data1 to data3 these bytes make each half of the text read 0123456789ABCDEF, so
// two groups or bytes swapped within a half show up at once.
const UInt8 sampleBytes[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const GS::Guid sample(0x01234567, 0x89AB, 0xCDEF, sampleBytes);

TEST(Guid, TextForm) {
    // 32 digits, 4 hyphens and the terminator make 37, the smallest size that ConvertToString
    // accepts.
    char buffer[37];
    ASSERT_EQ(sample.ConvertToString(buffer, sizeof buffer), NoError);
    EXPECT_STREQ(buffer, "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(sample.ToString(), "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(GS::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, ConvertToStringRefusesSmallBuffers) {
    // The start text must survive the refused call, so the size has to be checked before the first
    // character is written.
    char buffer[40] = "untouched";
    EXPECT_NE(sample.ConvertToString(buffer, 36), NoError) << "no room for the terminator";
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_NE(sample.ConvertToString(nullptr, 40), NoError) << "null buffer";
    EXPECT_EQ(sample.ConvertToString(buffer, 255), NoError) << "a larger buffer";
}

TEST(Guid, AcceptedTexts) {
    // Letter case may vary from digit to digit, and braces are allowed as a matching pair; each
    // form must give the same value.
    const char* cases[] = {
        "01234567-89AB-CDEF-0123-456789ABCDEF",   "01234567-89ab-cdef-0123-456789abcdef",
        "01234567-89aB-CdEf-0123-456789AbCdEf",   "{01234567-89AB-CDEF-0123-456789ABCDEF}",
        "{01234567-89ab-cdef-0123-456789abcdef}",
    };
    for (const char* text : cases) {
        GS::Guid g;
        EXPECT_EQ(g.ConvertFromString(text), NoError) << text;
        EXPECT_EQ(g, sample) << text;
    }
}

TEST(Guid, MalformedTextsLeaveTheGuidUnchanged) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Many of these keep the right length of 36, or 38 with braces, so a length check alone would
    // let them in. The sign, the 0x prefix and the blank after the brace are things strtoul would
    // accept at the start of a group, so each character has to be tested as a hex digit.
    const Case cases[] = {
        {"null", nullptr},
        {"empty", ""},
        {"open brace only", "{01234567-89AB-CDEF-0123-456789ABCDEF"},
        {"close brace only", "01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {"braces swapped", "}01234567-89AB-CDEF-0123-456789ABCDEF{"},
        {"parentheses", "(01234567-89AB-CDEF-0123-456789ABCDEF)"},
        {"one digit short", "01234567-89AB-CDEF-0123-456789ABCDE"},
        {"one digit more", "01234567-89AB-CDEF-0123-456789ABCDEF0"},
        {"trailing blank", "01234567-89AB-CDEF-0123-456789ABCDEF "},
        {"leading blank", " 01234567-89AB-CDEF-0123-456789ABCDEF"},
        {"hyphen moved", "0123456-789AB-CDEF-0123-456789ABCDEF"},
        {"no hyphens", "0123456789ABCDEF0123456789ABCDEF"},
        {"underscores", "01234567_89AB_CDEF_0123_456789ABCDEF"},
        {"letter G", "01234567-89AB-CDEF-0123-456789ABCDEG"},
        {"sign in a group", "+1234567-89AB-CDEF-0123-456789ABCDEF"},
        {"hex prefix", "0x234567-89AB-CDEF-0123-456789ABCDEF"},
        {"blank in a group", "01234567-89AB-CD F-0123-456789ABCDEF"},
        {"extra hyphen in the last group", "01234567-89AB-CDEF-0123-4567-9ABCDEF"},
        {"non-ASCII byte", "01234567-89AB-CDEF-0123-456789ABCDE\xC9"},
        {"braced with blank inside", "{ 1234567-89AB-CDEF-0123-456789ABCDEF}"},
        {"double braces", "{{01234567-89AB-CDEF-0123-456789ABCDEF}}"},
    };
    const UInt8 other[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    // Differs from sample in all four fields, so a parser that stored the valid leading groups
    // before meeting the error would be caught.
    const GS::Guid before(0xCAFEBABE, 0x1234, 0x5678, other);
    for (const Case& c : cases) {
        GS::Guid g = before;
        EXPECT_NE(g.ConvertFromString(c.text), NoError) << c.name;
        EXPECT_EQ(g, before) << c.name;
    }
}

TEST(Guid, TextRoundTrip) {
    for (int i = 0; i < 100; ++i) {
        GS::Guid g;
        g.Generate();
        GS::Guid back;
        ASSERT_EQ(back.ConvertFromString(g.ToString().c_str()), NoError) << g.ToString();
        EXPECT_EQ(back, g) << g.ToString();
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid during the call.
        ASSERT_EQ(back.ConvertFromString(("{" + g.ToString() + "}").c_str()), NoError) << g.ToString();
        EXPECT_EQ(back, g) << "braced " << g.ToString();
    }
}

TEST(Guid, GenerateMakesRandomVersion4) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        GS::Guid g;
        g.Generate();
        EXPECT_FALSE(g.IsNull());
        // The top four bits of data3 hold the version: 0x4ABC >> 12 is 4. That digit is character
        // 14 of the text, after 8 digits, a hyphen, 4 digits and a hyphen.
        EXPECT_EQ(g.data3 >> 12, 4) << g.ToString();
        // The variant is the top two bits, binary 10, so the byte lies between 0x80 and 0xBF.
        EXPECT_EQ(g.data4[0] & 0xC0, 0x80) << g.ToString();
        EXPECT_EQ(g.ToString()[14], '4') << "version digit in the text of " << g.ToString();
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, NullClearAndOrder) {
    GS::Guid g = sample;
    EXPECT_FALSE(g.IsNull());
    g.Clear();
    EXPECT_TRUE(g.IsNull());
    EXPECT_EQ(g, GS::Guid());

    const UInt8 low[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    const UInt8 high[8] = {0, 0, 0, 0, 0, 0, 0, 2};
    struct Case {
        const char* name;
        GS::Guid a, b;
    };
    // In the first three pairs the later fields are ordered the other way round, so a comparison
    // that looked at them too early would give the wrong answer.
    const Case ordered[] = {
        {"data1 first", GS::Guid(1, 9, 9, high), GS::Guid(2, 0, 0, low)},
        {"then data2", GS::Guid(1, 1, 9, high), GS::Guid(1, 2, 0, low)},
        {"then data3", GS::Guid(1, 1, 1, high), GS::Guid(1, 1, 2, low)},
        {"then data4", GS::Guid(1, 1, 1, low), GS::Guid(1, 1, 1, high)},
    };
    for (const Case& c : ordered) {
        EXPECT_TRUE(c.a < c.b) << c.name;
        EXPECT_FALSE(c.b < c.a) << c.name;
        // A value must not be less than itself, or ordered containers such as std::set would
        // misbehave.
        EXPECT_FALSE(c.a < c.a) << c.name;
    }
}

TEST(Guid, ByteLayout) {
    // data1, data2 and data3 are native integers in the first eight bytes; data4 follows as text order.
    unsigned char bytes[16];
    std::memcpy(bytes, &sample, 16);
    UInt32 d1;
    // Read back as a native integer, so the check holds for either byte order.
    std::memcpy(&d1, bytes, 4);
    EXPECT_EQ(d1, 0x01234567u);
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[15], 0xEF);
}

} // namespace

TEST(Guid, TextsOfRandomGuidsMatchThePrintfFormAndReadBack) {
    for (int i = 0; i < 200; ++i) {
        GS::Guid guid;
        guid.Generate();
        char expected[64];
        std::snprintf(expected, sizeof expected, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                      unsigned(guid.data1), unsigned(guid.data2), unsigned(guid.data3), guid.data4[0],
                      guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                      guid.data4[6], guid.data4[7]);
        ASSERT_EQ(guid.ToString(), expected);
        char buffer[40];
        // With no zero byte left in the buffer, the string comparison can pass only if
        // ConvertToString writes the terminator itself at index 36.
        std::memset(buffer, 'x', sizeof buffer);
        ASSERT_EQ(guid.ConvertToString(buffer, 37), NoError);
        ASSERT_STREQ(buffer, expected) << "terminated at 36";
        GS::Guid back;
        ASSERT_EQ(back.ConvertFromString(buffer), NoError);
        ASSERT_EQ(back, guid);
    }
}
