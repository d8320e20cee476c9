/*
 * Feeds resource text to the parser and reads the results back through the lookup calls. The
 * fixture registers one sample module and makes it the active one, so a lookup can name it either
 * by its handle or by CurrentResModule. Strings are found by table id, 1-based index and table
 * type, dialogs by id, blobs by kind and id. The parse tests register their own text without the
 * fixture and check that bad input gives InvalidResModule plus a reason.
 */
#include "platform/gsroot/rs.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// In a raw string the backslashes stay as written, so the parser itself has to resolve the escaped
// quote and tab, and the umlaut escape remains six plain characters until sample_text replaces it.
const char sample[] = R"(# a comment
STR# 32400 "Names"
1 "Velmoran Revisions"
2 "Gr\u00fc"
3 "quote \" tab \t end"
END
FSTR 32000
1 "fixed"
END
DIALOG 32431 modal 300 120 "Revision Cloud"
1 button 10 80 90 100 "OK" default
2 edit 10 10 290 30 "" maxlen=40 readonly
END
BLOB schema 32460 "schema.xsd"
<a>
  <b/>
END
)";

std::string sample_text() {
    std::string text = sample;
    // A German umlaut as UTF-8 bytes, stored as one code-page byte.
    std::size_t at = text.find("\\u00fc");
    // The six characters of the escape give way to the two UTF-8 bytes C3 BC, which the lookup
    // later returns as the single byte FC.
    text.replace(at, 6, "\xC3\xBC");
    return text;
}

class rs_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = sample_text();
        module = RSRegisterModule(text.data(), text.size(), &error);
        ASSERT_NE(module, InvalidResModule) << error;
        previous = RSSetActiveModule(module);
    }
    void TearDown() override {
        // The former active module is put back before this one is unregistered, so the active
        // module never names one that is gone.
        RSSetActiveModule(previous);
        RSUnregisterModule(module);
    }
    GSResModule module = InvalidResModule, previous = InvalidResModule;
    std::string error;
};

TEST_F(rs_test, strings_by_table_index_and_type) {
    char buffer[256];
    ASSERT_TRUE(RSGetIndString(buffer, sizeof buffer, 32400, 1, CurrentResModule, RS_LocalizedString));
    EXPECT_STREQ(buffer, "Velmoran Revisions");
    ASSERT_TRUE(RSGetIndString(buffer, sizeof buffer, 32400, 2, module, RS_LocalizedString));
    EXPECT_STREQ(buffer, "Gr\xFC"); // Windows-1252
    ASSERT_TRUE(RSGetIndString(buffer, sizeof buffer, 32400, 3, module, RS_LocalizedString));
    EXPECT_STREQ(buffer, "quote \" tab \t end");
    ASSERT_TRUE(RSGetIndString(buffer, sizeof buffer, 32000, 1, module, RS_FixedString));
    EXPECT_STREQ(buffer, "fixed");
    struct miss {
        const char* name;
        Int16 id;
        Int32 index;
        Int32 type;
        USize size;
    };
    // Each row breaks one condition of a lookup that would otherwise succeed. In the last,
    // "Velmoran Revisions" needs 19 bytes with its terminator and only 5 are offered.
    for (const miss& m : {miss{"index 0", 32400, 0, RS_LocalizedString, 256},
                          miss{"index past the end", 32400, 4, RS_LocalizedString, 256},
                          miss{"no such table", 32401, 1, RS_LocalizedString, 256},
                          miss{"fixed table asked as localised", 32000, 1, RS_LocalizedString, 256},
                          miss{"buffer too small", 32400, 1, RS_LocalizedString, 5}}) {
        SCOPED_TRACE(m.name);
        // Old content is planted first, so the empty string afterwards proves that a failed lookup
        // clears the buffer.
        std::strcpy(buffer, "old");
        EXPECT_FALSE(RSGetIndString(buffer, m.size, m.id, m.index, module, m.type));
        EXPECT_STREQ(buffer, "");
    }
}

TEST_F(rs_test, dialogs_and_blobs) {
    const RS_dialog* dialog = RSGetDialog(CurrentResModule, 32431);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind, "modal");
    EXPECT_EQ(dialog->title, "Revision Cloud");
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].kind, "button");
    EXPECT_TRUE(dialog->items[0].has_flag("default"));
    EXPECT_EQ(dialog->items[1].flag_value("maxlen"), "40");
    EXPECT_TRUE(dialog->items[1].has_flag("readonly"));
    EXPECT_EQ(dialog->items[1].right, 290);
    EXPECT_EQ(RSGetDialog(module, 1), nullptr);

    const RS_blob* blob = RSGetBlob(module, "schema", 32460);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->name, "schema.xsd");
    // Line ends come back as CR LF although the sample has bare LF, and the END line is not part
    // of the text.
    EXPECT_EQ(blob->text, "<a>\r\n  <b/>\r\n");
}

TEST(rs_parse, malformed_text_is_refused_with_its_line) {
    struct bad_case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // Reasons are matched as substrings, and lines count from 1. The id 40000 is beyond a signed
    // 16-bit id; the bad item has three coordinates instead of four; C1 A1 would decode to 'a'
    // (0x61), which must be written in one byte; E4 B8 80 is U+4E00, which Windows-1252 cannot
    // hold.
    const bad_case cases[] = {
        {"unknown keyword", "MENU 1\nEND\n", "line 1: unknown resource keyword"},
        {"missing end", "STR# 1\n1 \"a\"\n", "missing END"},
        {"out of order", "STR# 1\n2 \"a\"\nEND\n", "line 2: string 2 out of order"},
        {"unclosed quote", "STR# 1\n1 \"a\nEND\n", "line 2: bad string line"},
        {"id too large", "STR# 40000\nEND\n", "bad string table id"},
        {"twice", "STR# 1\nEND\nSTR# 1\nEND\n", "twice"},
        {"bad item", "DIALOG 5 modal 1 1 \"t\"\n1 button 1 2 3 \"x\"\nEND\n", "line 2: bad dialog item"},
        {"bad utf-8", "STR# 1\n1 \"\xC3\"\nEND\n", "bad string line"},
        {"overlong utf-8", "STR# 1\n1 \"\xC1\xA1\"\nEND\n", "bad string line"},
        {"outside code page", "STR# 1\n1 \"\xE4\xB8\x80\"\nEND\n", "bad string line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(RSRegisterModule(c.text, std::strlen(c.text), &error), InvalidResModule);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(rs_parse, an_unregistered_module_answers_nothing) {
    const char text[] = "STR# 1\n1 \"a\"\nEND\n";
    // The length leaves out the terminating zero of the array.
    GSResModule module = RSRegisterModule(text, sizeof text - 1);
    RSUnregisterModule(module);
    char buffer[8];
    EXPECT_FALSE(RSGetIndString(buffer, sizeof buffer, 1, 1, module, RS_LocalizedString));
    EXPECT_EQ(RSGetResources(module), nullptr);
}

} // namespace
