// The operations over the register's whole layout list.
#include <gtest/gtest.h>

#include "register/records/layout_record.h"

#include "register_fixture.h"

namespace {

class layout_list_test : public register_test {
protected:
    // Returns the register's own list by reference, so layouts appended through it are seen by
    // reg() too.
    add_only_vector<layout_record>& layouts() { return reg().layout_list(false); }
};

TEST_F(layout_list_test, external_layouts_are_appended_with_their_position_and_a_base_code) {
    // One internal layout goes in first, so the added external ones land at positions 1 and 2 and
    // an index counted over external layouts alone would fail.
    add_layout("1A70B001-0000-4000-8000-000000000001");
    reg().set_base_code("3");
    struct row {
        const char* name;
        const char* base_code;
        const char* expected;
    };
    const row rows[] = {
        {"an empty base code takes the register's", "", "3"},
        {"a typed base code stays", "P", "P"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::size_t before = layouts().size();
        layout_record& added = add_external_layout(layouts(), "Survey", "S-1", r.base_code);
        ASSERT_EQ(layouts().size(), before + 1);
        // The returned reference is the element in the list, not a copy, so a caller can go on
        // editing the record through it.
        EXPECT_EQ(&added, &layouts().back());
        EXPECT_EQ(added.index(), Int32(before));
        EXPECT_EQ(added.type(), layout_record::external_layout);
        EXPECT_EQ(added.base_code(), r.expected);
        EXPECT_EQ(added.stored_title(), "Survey");
        EXPECT_EQ(added.stored_reference(), "S-1");
        // A new record counts as modified until its baseline is committed.
        EXPECT_TRUE(added.modified());
        EXPECT_FALSE(added.guid().empty());
    }
    EXPECT_NE(layouts()[1].guid(), layouts()[2].guid());
}

TEST_F(layout_list_test, finding_by_guid_compares_exactly_and_takes_either_type) {
    add_layout("1A70B001-0000-4000-8000-00000000000A");
    add_external_layout(layouts(), "Survey", "S-1", "");
    add_layout("1A70B001-0000-4000-8000-00000000000A"); // a second record with the same text
    const std::string external_guid = layouts()[1].guid();

    // Two records share this text, at positions 0 and 2, and the first one is returned.
    EXPECT_EQ(find_layout_by_guid(layouts(), "1A70B001-0000-4000-8000-00000000000A"), &layouts()[0]);
    // The same digits in lower case do not match.
    EXPECT_EQ(find_layout_by_guid(layouts(), "1a70b001-0000-4000-8000-00000000000a"), nullptr);
    EXPECT_EQ(find_layout_by_guid(layouts(), external_guid), &layouts()[1]);
    EXPECT_EQ(find_layout_by_guid(layouts(), ""), nullptr);
}

TEST_F(layout_list_test, collections_keep_list_order_and_copies_are_deep) {
    // The two types alternate so that each collection has to skip records, and E2 is marked
    // deleted to show that the flag does not keep a layout out of the collection.
    add_external_layout(layouts(), "E0", "", "");
    add_layout("I1");
    add_external_layout(layouts(), "E2", "", "").mark_deleted();
    add_layout("I3");

    std::vector<Int32> external, internal;
    // The index is the position in the whole list, not in the collection, hence 0 and 2 for the
    // external layouts and 1 and 3 for the internal ones.
    for (layout_record* layout : collect_external_layouts(layouts()))
        external.push_back(layout->index());
    for (layout_record* layout : collect_internal_layouts(layouts()))
        internal.push_back(layout->index());
    EXPECT_EQ(external, (std::vector<Int32>{0, 2}));
    EXPECT_EQ(internal, (std::vector<Int32>{1, 3}));

    issue_record& issue = add_issue("I0");
    issue.new_revision();
    layouts()[1].link_revision(issue.revisions()[0]);
    std::vector<layout_record> copy = copy_layout_list(layouts());
    ASSERT_EQ(copy.size(), 4u);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        EXPECT_EQ(copy[i], layouts()[i]);
    }
    // Unlinking in the copy must leave the link in the register's list alone. This would fail if
    // the two lists shared their link records.
    copy[1].unlink_revision(issue.revisions()[0]);
    EXPECT_FALSE(layouts()[1].link_of_revision(issue.revisions()[0])->is_deleted());
    EXPECT_TRUE(copy[2].deleted());
}

} // namespace
