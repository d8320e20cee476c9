/*
 * Tests IO::Location as a list of names that can be read from path text, changed at its end and
 * written back, and the conversions between it and file-system paths. Path text comes out with
 * backslashes whichever separator went in, while the posix side uses slashes and UTF-8. The tables
 * give the expected form on each side, and the way back is checked by comparing locations.
 */
#include "platform/io/io_location.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_posix.h"

namespace {

// Ignores the status of ToPath, so a location without a path shows up as an empty text.
std::string path_text(const IO::Location& location) {
    GS::UniString path;
    location.ToPath(&path);
    return path.ToCStr();
}

TEST(IoLocation, PathTextsMapToLocalNamesAndBack) {
    struct row {
        const char* text;
        bool absolute;
        std::vector<std::string> names;
        const char* path;  // the module's path text
        const char* posix; // the file-system path
    };
    // Repeated and trailing separators vanish, so the third row yields just tmp and a. A lone
    // separator is the root: absolute, with no names, and different from an empty location. In the
    // last row the single byte E9 becomes the two UTF-8 bytes C3 A9 on the posix side.
    const row rows[] = {
        {"\\tmp\\a\\b.xml", true, {"tmp", "a", "b.xml"}, "\\tmp\\a\\b.xml", "/tmp/a/b.xml"},
        {"/tmp/a", true, {"tmp", "a"}, "\\tmp\\a", "/tmp/a"},
        {"\\\\tmp\\\\a\\", true, {"tmp", "a"}, "\\tmp\\a", "/tmp/a"},
        {"a\\b", false, {"a", "b"}, "a\\b", "a/b"},
        {"\\", true, {}, "\\", "/"},
        {"\\tmp\\caf\xE9.xml", true, {"tmp", "caf\xE9.xml"}, "\\tmp\\caf\xE9.xml", "/tmp/caf\xC3\xA9.xml"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        IO::Location location(r.text);
        EXPECT_EQ(location.IsAbsolute(), r.absolute);
        std::vector<std::string> names;
        for (const IO::Name& name : location.local_names())
            names.push_back(name.ToString().ToCStr());
        EXPECT_EQ(names, r.names);
        EXPECT_EQ(path_text(location), r.path);
        EXPECT_EQ(IO::posix::path_of(location).string(), r.posix);
        EXPECT_EQ(IO::posix::location_of(r.posix), location) << "and back from the file-system path";
    }
}

TEST(IoLocation, EmptyLocationHasNoPathAndNoNames) {
    IO::Location empty("");
    EXPECT_TRUE(empty.IsEmpty());
    // Filled beforehand to show that a failing ToPath clears its output and does not leave the old
    // text standing.
    GS::UniString path(u"left over");
    EXPECT_EQ(empty.ToPath(&path), IO::EntryNotFound);
    EXPECT_TRUE(path.IsEmpty());
    IO::Name name;
    EXPECT_EQ(empty.GetLastLocalName(&name), IO::EntryNotFound);
    EXPECT_EQ(empty.DeleteLastLocalName(), IO::EntryNotFound);
    EXPECT_TRUE(IO::posix::path_of(empty).empty());
}

TEST(IoLocation, LastNameIsReadDeletedAndAppended) {
    IO::Location location("\\home\\user\\file.txt");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString().ToCStr(), "file.txt");
    ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    EXPECT_EQ(path_text(location), "\\home\\user");
    ASSERT_EQ(location.AppendToLocal(IO::Name("other.xml")), NoError);
    EXPECT_EQ(path_text(location), "\\home\\user\\other.xml");
}

// A name with a separator inside would turn into several names on the next trip through path text,
// so it is refused, as is the empty name. The location must stay as it was after a refusal.
TEST(IoLocation, AppendRefusesNamesThatAreNoSingleName) {
    const char* bad[] = {"", "a\\b", "a/b"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        IO::Location location("\\tmp");
        EXPECT_EQ(location.AppendToLocal(IO::Name(name)), IO::BadName);
        EXPECT_EQ(path_text(location), "\\tmp") << "unchanged";
    }
    // The explicit length 3 is needed: built from the literal alone, the string would end at the
    // zero and be the valid name "a".
    IO::Location location("\\tmp");
    EXPECT_EQ(location.AppendToLocal(IO::Name(GS::UniString(std::u16string(u"a\0b", 3)))), IO::BadName)
        << "zero";
}

TEST(IoLocation, Utf8ConversionsOfFileNames) {
    struct row {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // The last row lies above U+FFFF, so one four-byte UTF-8 sequence stands against two UTF-16
    // units, D83D and DE00.
    const row rows[] = {
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IO::posix::utf16_from_utf8(r.utf8), r.utf16);
        EXPECT_EQ(IO::posix::utf8_from_utf16(r.utf16), r.utf8);
    }
    // A byte that starts no sequence is read as a code-page character (0xE9 is é), overlong forms too.
    EXPECT_EQ(IO::posix::utf16_from_utf8("caf\xE9"), u"caf\u00E9");
    // Decoded loosely, C0 AF would give 2F, a slash. Read as two characters it cannot bring a
    // separator into a name.
    EXPECT_EQ(IO::posix::utf16_from_utf8("\xC0\xAF"), u"\u00C0\u00AF");
    // Half a surrogate pair has no UTF-8 form and becomes U+FFFD, so this conversion cannot be
    // undone.
    EXPECT_EQ(IO::posix::utf8_from_utf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD")
        << "lone surrogate";
}

} // namespace
