/*
 * Exercises UUID creation, conversion to text and release of that text. UuidToStringA allocates
 * the text it hands out, so successful conversions are paired with RpcStringFreeA, which also
 * nulls the caller's pointer. The live block count taken before and after the loop proves the
 * pairing leaves no memory behind.
 */
#include "platform/win/rpc.h"

#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

namespace {

TEST(Rpc, CreateAndText) {
    const Int64 before = BMLiveBlockCount();
    // The third group must start with 4 and the fourth with 8, 9, a or b: the version and variant
    // digits of a random UUID.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        UUID uuid{};
        ASSERT_EQ(UuidCreate(&uuid), RPC_S_OK);
        unsigned char* text = nullptr;
        ASSERT_EQ(UuidToStringA(&uuid, &text), RPC_S_OK);
        ASSERT_NE(text, nullptr);
        const std::string s(reinterpret_cast<char*>(text));
        EXPECT_TRUE(std::regex_match(s, form)) << s;
        seen.insert(s);
        EXPECT_EQ(RpcStringFreeA(&text), RPC_S_OK);
        EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(BMLiveBlockCount(), before) << "every text freed";
}

TEST(Rpc, TextOfKnownFields) {
    const UUID uuid{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    unsigned char* text = nullptr;
    ASSERT_EQ(UuidToStringA(&uuid, &text), RPC_S_OK);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "01234567-89ab-cdef-0123-456789abcdef");
    RpcStringFreeA(&text);
}

TEST(Rpc, Failures) {
    EXPECT_EQ(UuidCreate(nullptr), RPC_S_INVALID_ARG);
    UUID uuid{};
    unsigned char* text = nullptr;
    EXPECT_EQ(UuidToStringA(nullptr, &text), RPC_S_INVALID_ARG);
    EXPECT_EQ(UuidToStringA(&uuid, nullptr), RPC_S_INVALID_ARG);
    EXPECT_EQ(RpcStringFreeA(nullptr), RPC_S_INVALID_ARG);
    EXPECT_EQ(RpcStringFreeA(&text), RPC_S_OK) << "freeing a null text";
    // A countdown of 0 makes the allocation inside the next conversion fail; it goes back to -1
    // before anything else runs.
    GS::SetAllocationFailureCountdown(0);
    EXPECT_EQ(UuidToStringA(&uuid, &text), RPC_S_OUT_OF_MEMORY);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_EQ(text, nullptr);
}

} // namespace
