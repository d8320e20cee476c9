// The merge's GUID index answers every GUID text as the register's own search does: bare GUIDs by their
// bytes, whatever their letter case, and every other text (braced, renamed, not a GUID at all) by its
// lower-cased text, the newest issue's revision first and, in an issue, the first one.
#include "register/records/revision_guid_index.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text.h"

#include "register_fixture.h"

namespace {

using namespace std::string_literals;

class revision_guid_index_test : public register_test {
protected:
    void SetUp() override {
        register_test::SetUp();
        issue_record& older = add_issue("I1");
        for (const std::string& guid : older_guids)
            test_support::append_revision(older, guid, "older " + guid, 5000);
        issue_record& newest = add_issue("I2");
        for (const std::string& guid : newest_guids)
            test_support::append_revision(newest, guid, "newest " + guid, 6000);
    }

    // What the register's walk finds, null for nothing.
    revision_record* searched(const std::string& guid) {
        revision_record* found = nullptr;
        return reg().find_revision(guid, found) ? found : nullptr;
    }

    // Every GUID text held, as held and in both cases, braced and unbraced.
    std::vector<std::string> queries() {
        std::vector<std::string> texts = {"",
                                          "6f1c2b9a-1d2e-4f00-8a0b-0000000000ff",
                                          "guid-door",
                                          "GUID-DOOR",
                                          "{guid-door}",
                                          "6f1c2b9a-1d2e-4f00-8a0b-000000000001\0"s,
                                          "6f1c2b9a-1d2e-4f00-8a0b-000000000001\0other"s};
        for (const issue_record& issue : reg().issue_list())
            for (const revision_record& revision : issue.revisions()) {
                const std::string held = revision.guid().str();
                const std::string lower = Archi_frame::to_lower(held);
                const std::string upper = Archi_frame::to_upper(held);
                for (const std::string& text : {held, lower, upper, "{" + lower + "}", "{" + upper + "}"})
                    texts.push_back(text);
                if (held.size() == 38) texts.push_back(held.substr(1, 36));
            }
        return texts;
    }

    void expect_as_searched() {
        const revision_guid_index index(reg());
        for (const std::string& text : queries()) {
            SCOPED_TRACE("GUID text \"" + text + "\"");
            EXPECT_EQ(index.find(text), searched(text));
        }
    }

    const std::vector<std::string> older_guids = {
        "6f1c2b9a-1d2e-4f00-8a0b-00000000000a",
        "{6F1C2B9A-1D2E-4F00-8A0B-00000000000B}",
        "guid-door",
        // Also in the newest issue, upper-cased: that one is found.
        "6f1c2b9a-1d2e-4f00-8a0b-00000000000c",
        "6f1c2b9a-1d2e-4f00-8a0b-00000000000e-Abandoned",
        // Read as far as its zero byte, as the search reads it.
        "6f1c2b9a-1d2e-4f00-8a0b-000000000001\0tail"s,
    };
    const std::vector<std::string> newest_guids = {
        "6F1C2B9A-1D2E-4F00-8A0B-00000000000C",
        "6f1c2b9a-1d2e-4f00-8a0b-00000000000d",
        // The same GUID again in the issue: the first one is found.
        "6F1c2b9a-1d2e-4f00-8a0b-00000000000D",
        "6f1c2b9a-1d2e-4f00-8a0b-0000000000g0",
        "6f1c2b9a_1d2e-4f00-8a0b-00000000000f",
        "6f1c2b9a-1d2e-4f00-8a0b-00000000000",
        "{6f1c2b9a-1d2e-4f00-8a0b-00000000000e",
        // Neither is a digit, though the first folds to one with the letters' case bit and the second
        // is one with its high bit cleared: nothing searched for finds them.
        "6f1c2b9a-1d2e-4f00-8a0b-00000000\x10\x10"
        "ff",
        "6f1c2b9a-1d2e-4f00-8a0b-0000000000\xB0"
        "f",
    };
};

TEST_F(revision_guid_index_test, finds_what_the_register_s_search_finds) {
    expect_as_searched();
}

TEST_F(revision_guid_index_test, finds_noted_revisions_first_however_many_are_added) {
    issue_record& newest = reg().phases(1);
    revision_guid_index index(reg());
    // Enough for the table to grow several times.
    std::vector<std::string> added;
    for (int i = 0; i < 300; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "A0B1C2D3-0000-4000-8000-%012X", i);
        added.push_back(i % 3 == 0 ? "{"s + text + "}" : text);
        index.note(test_support::append_revision(newest, added.back(), "added", 7000));
    }
    // A text that is no GUID, and a GUID an older issue's revision holds: the noted ones are found.
    revision_record& renamed = test_support::append_revision(newest, "guid-late", "late", 7000);
    index.note(renamed);
    revision_record& again =
        test_support::append_revision(newest, "6F1C2B9A-1D2E-4F00-8A0B-00000000000A", "again", 7000);
    index.note(again);

    for (const std::string& text : added) {
        SCOPED_TRACE(text);
        ASSERT_NE(index.find(Archi_frame::to_lower(text)), nullptr);
        EXPECT_EQ(index.find(Archi_frame::to_lower(text)), searched(text));
    }
    EXPECT_EQ(index.find("GUID-LATE"), &renamed);
    EXPECT_EQ(index.find("6f1c2b9a-1d2e-4f00-8a0b-00000000000a"), &again);
    EXPECT_EQ(index.find("{6f1c2b9a-1d2e-4f00-8a0b-00000000000a}"), nullptr);
    EXPECT_EQ(index.find("6f1c2b9a-1d2e-4f00-8a0b-0000000000ff"), nullptr);
}

} // namespace
