/*
 * Checks a string of at most 255 characters: building, comparing, appending, character access and
 * setting the length. Text that does not fit is cut off silently, whereas a bad index or length
 * raises an exception and leaves the string as it was. The length alone decides which characters
 * count; those behind it stay stored and can come back.
 */
#include "framework/pascal_string.h"

#include <string>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

namespace {

using Archi_frame::Archi_pascal_string;

const std::string bad_index_message =
    "Attempt to use invalid array index.  Error rasied by class Archi_pascal_string.";

// Runs `action`, which must raise the index exception of the class.
template <typename Action> void expect_bad_index(Action action) {
    try {
        action();
        // Reached only when the action returns normally. An exception of another type is not
        // caught here and makes the test fail through the test framework.
        ADD_FAILURE() << "no exception";
    } catch (const Archi_frame::Archi_except_badindex& e) {
        EXPECT_EQ(e.message(), bad_index_message);
    }
}

TEST(pascal_string, construction_keeps_at_most_255_characters) {
    struct row {
        const char* name;
        std::string text;
        std::int32_t length;
    };
    // Of the 300 characters, the 200 a's and the first 55 b's remain.
    const row rows[] = {
        {"empty", "", 0},
        {"short", "abc", 3},
        {"255", std::string(255, 'x'), 255},
        {"300", std::string(200, 'a') + std::string(100, 'b'), 255},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_pascal_string p(r.text);
        EXPECT_EQ(p.length(), r.length);
        EXPECT_EQ(p.text(), r.text.substr(0, static_cast<std::size_t>(r.length)));
        Archi_pascal_string assigned;
        assigned = r.text;
        EXPECT_EQ(assigned, p);
    }
}

TEST(pascal_string, comparisons) {
    // The last byte lies above 127, so the comparison has to treat it as an ordinary character.
    const Archi_pascal_string high("caf\xE9");
    EXPECT_TRUE(high == std::string("caf\xE9"));
    EXPECT_FALSE(high == std::string("cafe"));
    EXPECT_FALSE(high == std::string("caf"));
    EXPECT_TRUE(Archi_pascal_string("abc") == Archi_pascal_string("abc"));
    EXPECT_FALSE(Archi_pascal_string("abc") == Archi_pascal_string("abcd"));

    // Bytes past the length do not count.
    Archi_pascal_string cut("abcd");
    // The d is still stored behind the new length, yet must not make the strings unequal.
    cut.set_length(3);
    EXPECT_TRUE(cut == Archi_pascal_string("abc"));
    EXPECT_TRUE(cut == std::string("abc"));
}

TEST(pascal_string, appending_stops_at_255) {
    struct row {
        const char* name;
        std::string left;
        std::string right;
        std::string expected;
    };
    // After 250 characters there is room for five more, so 01234 is kept and 56789 is lost; a full
    // string takes nothing.
    const row rows[] = {
        {"abc + de", "abc", "de", "abcde"},
        {"empty + abc", "", "abc", "abc"},
        {"abc + empty", "abc", "", "abc"},
        {"250 + 10", std::string(250, 'x'), "0123456789", std::string(250, 'x') + "01234"},
        {"255 + 1", std::string(255, 'x'), "y", std::string(255, 'x')},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_pascal_string left(r.left);
        const Archi_pascal_string right(r.right);
        EXPECT_EQ((left + right).text(), r.expected);
        EXPECT_EQ((left + r.right).text(), r.expected);
        Archi_pascal_string in_place(r.left);
        in_place += right;
        EXPECT_EQ(in_place.text(), r.expected);
        // Assigning starts afresh, so the second form of += is checked on the same left side.
        in_place = r.left;
        in_place += r.right;
        EXPECT_EQ(in_place.text(), r.expected);
        EXPECT_EQ(left.text(), r.left.substr(0, 255)) << "operator+ changed its left side";
    }
}

TEST(pascal_string, appending_to_itself) {
    Archi_pascal_string p("abc");
    // Source and target are the same object, so the amount to copy has to be settled before the
    // length grows.
    p += p;
    EXPECT_EQ(p.text(), "abcabc");
    Archi_pascal_string long_one(std::string(200, 'a') + "z");
    long_one += long_one;
    // The string holds 201 characters, which leaves room for 54, all of them a's from its
    // beginning.
    EXPECT_EQ(long_one.text(), std::string(200, 'a') + "z" + std::string(54, 'a'));
}

TEST(pascal_string, character_access) {
    Archi_pascal_string p("abc");
    EXPECT_EQ(p.at(2), 'c');
    // The returned reference writes into the string itself.
    p.at(0) = 'x';
    EXPECT_EQ(p.text(), "xbc");
    const Archi_pascal_string& read_only = p;
    EXPECT_EQ(read_only.at(1), 'b');

    // For abc the valid indexes are 0 to 2. The limit is the current length, so 3 is refused
    // although there is storage behind it.
    for (const std::int32_t index : {3, -1, 255}) {
        SCOPED_TRACE("index " + std::to_string(index));
        expect_bad_index([&] { p.at(index); });
        expect_bad_index([&] { read_only.at(index); });
    }
    SCOPED_TRACE("empty string");
    expect_bad_index([] { Archi_pascal_string().at(0); });
}

TEST(pascal_string, set_length) {
    Archi_pascal_string p("abc");
    for (const std::int32_t n : {-1, 256, 1000}) {
        SCOPED_TRACE("length " + std::to_string(n));
        expect_bad_index([&] { p.set_length(n); });
        // The range is checked before the length is stored.
        EXPECT_EQ(p.text(), "abc") << "changed before the exception";
    }
    p.set_length(1);
    EXPECT_EQ(p.text(), "a");
    // Lengthening brings b and c back, because shortening to 1 only changed the length.
    p.set_length(3);
    EXPECT_EQ(p.text(), "abc") << "characters are not touched";
    // 255 is the largest length allowed; 256 was refused above.
    p.set_length(255);
    EXPECT_EQ(p.length(), 255);
}

} // namespace
