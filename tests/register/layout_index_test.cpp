// The register's internal layouts by the layout book's GUIDs: found from its index, added when the book
// knows them, and never answered from a stale index after the list was reloaded, restored or merged.
#include "register/records/layout_index.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text.h"

#include "database/elements/layout_book.h"

#include "register/records/folioset.h"
#include "register/records/register_lists.h"

#include "tests/support/register_double.h"

#include "layout_book_fixture.h"
#include "stream_bytes.h"

namespace {

// The book holds Plan, Sections and Details; the register knows Plan and Sections, in that order.
class layout_index_test : public layout_book_test {
protected:
    void SetUp() override {
        layout_book_test::SetUp();
        plan = host::add_layout(project(), "Plan", "A-100", 841, 594).ToString();
        sections = host::add_layout(project(), "Sections", "S-200", 841, 594).ToString();
        details_item = host::add_layout(project(), "Details", "D-300", 841, 594);
        details = details_item.ToString();
        add_layout(plan);
        add_layout(sections);
    }

    // The layout that the register answers for the GUID is its layout at `position`.
    static void expect_found(folioset& target, const std::string& guid, Int32 position) {
        layout_record* found = target.find_internal_layout(guid);
        ASSERT_NE(found, nullptr) << guid;
        EXPECT_EQ(found, &target.layouts(position)) << guid;
    }

    std::string plan, sections, details;
    GS::Guid details_item;
};

TEST_F(layout_index_test, book_layouts_are_found_or_added_once) {
    expect_found(reg(), sections, 1);
    EXPECT_EQ(reg().find_internal_layout(details), nullptr);

    layout_record* added = reg().find_or_add_internal_layout(details);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, &reg().layouts(2));
    EXPECT_EQ(added->index(), 2);
    EXPECT_EQ(added->owner(), &reg());
    EXPECT_EQ(added->type(), layout_record::internal_layout);
    EXPECT_EQ(reg().find_or_add_internal_layout(details), added);

    // Neither an unknown GUID nor an empty text adds anything.
    for (const std::string& unknown : {std::string("6f1c2b9a-1d2e-4f00-8a0b-00000000abcd"), std::string()}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(reg().find_or_add_internal_layout(unknown), nullptr);
    }
    EXPECT_EQ(reg().layout_list().size(), 3u);
}

TEST_F(layout_index_test, an_external_layout_with_a_book_guid_is_not_the_books_layout) {
    struct fixed_guid : scripted_services {
        std::string create_uuid_string() const override { return guid; }
        std::string guid;
    } same;
    same.guid = details;
    test_support::put_register_double(same);
    add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
    test_support::put_register_double(services);
    ASSERT_EQ(reg().layouts(2).guid(), details);

    EXPECT_EQ(reg().find_internal_layout(details), nullptr);
    layout_record* added = reg().find_or_add_internal_layout(details);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, &reg().layouts(3));
    EXPECT_EQ(added->type(), layout_record::internal_layout);
}

TEST_F(layout_index_test, layouts_of_the_book_are_found_by_their_database) {
    const host::layout_book_item* item = book().find(details_item);
    ASSERT_NE(item, nullptr);
    layout_record* found = reg().find_layout_by_database({0, item->window_index, item->database_id});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->guid(), details);
    EXPECT_EQ(found, &reg().layouts(2));
    EXPECT_EQ(reg().find_layout_by_database({0, 0, 9999}), nullptr);
    EXPECT_EQ(reg().layout_list().size(), 3u);
}

TEST_F(layout_index_test, a_search_hit_the_book_no_longer_knows_gives_way_to_the_next) {
    const host::layout_book_item* item = book().find(details_item);
    ASSERT_NE(item, nullptr);
    const API_DatabaseUnId database{0, item->window_index, item->database_id};
    GS::Guid gone;
    gone.Generate();
    book().stale_search_items.push_back({item->window_index, item->database_id, gone});
    ASSERT_EQ(Archi_frame::Archi_layout_book::layout_items_of(database).size(), 2u);

    layout_record* found = reg().find_layout_by_database(database);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->guid(), details);
    EXPECT_EQ(reg().layout_list().size(), 3u);
    EXPECT_EQ(reg().find_internal_layout(gone.ToString()), nullptr);
}

TEST_F(layout_index_test, a_reloaded_restored_or_merged_list_is_answered_afresh) {
    expect_found(reg(), plan, 0);
    expect_found(reg(), sections, 1);

    // Reloaded from stored data that holds the layouts the other way round.
    folioset stored;
    stored.layout_list(false).push_back(layout_record(&stored, sections));
    stored.layout_list(false).push_back(layout_record(&stored, plan));
    module_data_stream out(module_data_stream::writing, current_format_version);
    serialize_layout_list(stored.layout_list(false), out);
    serialize_layout_list(reg().layout_list(false), *reader(written(out), current_format_version));
    expect_found(reg(), sections, 0);
    expect_found(reg(), plan, 1);

    // The dialog snapshot put back.
    reg().take_snapshot();
    reg().find_or_add_internal_layout(details);
    expect_found(reg(), details, 2);
    reg().restore_snapshot();
    EXPECT_EQ(reg().find_internal_layout(details), nullptr);
    expect_found(reg(), plan, 1);

    // A merge's layouts taken over.
    folioset merged;
    merged.layout_list(false).push_back(layout_record(&merged, details));
    merged.layout_list(false).push_back(layout_record(&merged, plan));
    reg().adopt_layouts(merged);
    expect_found(reg(), details, 0);
    expect_found(reg(), plan, 1);
    EXPECT_EQ(reg().find_internal_layout(sections), nullptr);
}

TEST_F(layout_index_test, a_copied_register_answers_with_its_own_layouts) {
    expect_found(reg(), sections, 1);
    folioset copy(reg());
    expect_found(copy, sections, 1);
    folioset assigned;
    assigned = reg();
    expect_found(assigned, plan, 0);
    expect_found(reg(), sections, 1);
}

API_Guid guid_of(const std::string& text) {
    GS::Guid guid;
    EXPECT_EQ(guid.ConvertFromString(text.c_str()), NoError);
    return to_api_guid(guid);
}

TEST_F(layout_index_test, the_binary_guid_finds_the_layout_of_its_host_text_only) {
    const API_Guid plan_guid = guid_of(plan);
    EXPECT_EQ(reg().find_internal_layout(plan_guid), &reg().layouts(0));
    // The text is matched byte for byte: a layout stored with the same GUID in lower case is another.
    std::string lower = plan;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    add_layout(lower);
    expect_found(reg(), lower, 2);
    EXPECT_EQ(reg().find_internal_layout(plan_guid), &reg().layouts(0));
    // A GUID of the book that the register lacks is added with the host's text.
    layout_record* added = reg().find_or_add_internal_layout(to_api_guid(details_item));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->guid(), details);
    EXPECT_EQ(reg().find_internal_layout(details), added);
    EXPECT_EQ(reg().find_or_add_internal_layout(guid_of("6F1C2B9A-1D2E-4F00-8A0B-00000000ABCD")), nullptr);
}

// Enough layouts to grow the index several times: each GUID, as text and as binary, finds its own
// layout; a second layout of the same text is never the one answered; a GUID the list lacks finds
// nothing, and neither does one whose layout was given another text in place.
TEST_F(layout_index_test, a_large_list_answers_the_first_layout_of_each_guid) {
    std::vector<std::string> guids;
    for (unsigned i = 0; i < 300; ++i) {
        char text[40];
        std::snprintf(text, sizeof text, "%08X-1D2E-4F00-8A0B-%012X", i * 2654435761u, i);
        guids.push_back(text);
    }
    for (const std::string& guid : guids)
        add_layout(guid);
    add_layout(guids[7]);
    add_layout(guids[299]);
    for (std::size_t i = 0; i < guids.size(); ++i) {
        expect_found(reg(), guids[i], Int32(i + 2));
        EXPECT_EQ(reg().find_internal_layout(guid_of(guids[i])), &reg().layouts(Int32(i + 2))) << guids[i];
    }
    EXPECT_EQ(reg().find_internal_layout(guid_of("6F1C2B9A-1D2E-4F00-8A0B-00000000ABCD")), nullptr);
    // The first layout of a text given another text in place: the later layout of the old text answers.
    reg().layouts(9) = layout_record(&reg(), "6F1C2B9A-1D2E-4F00-8A0B-00000000ABCD");
    EXPECT_EQ(reg().find_internal_layout(guid_of(guids[7])), &reg().layouts(302));
    EXPECT_EQ(reg().find_internal_layout(guid_of("6F1C2B9A-1D2E-4F00-8A0B-00000000ABCD")), &reg().layouts(9));
}

} // namespace

// Only the host's own form of a GUID text is read, each field big-endian as it is written; any other
// text is no GUID of the index.
TEST(layout_index_text, the_host_form_alone_is_read_as_a_guid) {
    API_Guid guid;
    ASSERT_TRUE(layout_index::parse_host_form("0123ABCD-4567-89EF-FEDC-BA9876543210", guid));
    EXPECT_EQ(guid.time_low, 0x0123ABCDu);
    EXPECT_EQ(guid.time_mid, 0x4567);
    EXPECT_EQ(guid.time_hi_and_version, 0x89EF);
    EXPECT_EQ(guid.clock_seq_hi_and_reserved, 0xFE);
    EXPECT_EQ(guid.clock_seq_low, 0xDC);
    const unsigned char node[6] = {0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    EXPECT_EQ(std::memcmp(guid.node, node, sizeof node), 0);
    EXPECT_EQ(Archi_frame::guid_to_string(guid), "0123ABCD-4567-89EF-FEDC-BA9876543210");

    for (const char* text : {"0123abcd-4567-89EF-FEDC-BA9876543210", "0123ABCD-4567-89EF-FEDC-BA987654321G",
                             "0123ABCD-4567-89EF-FEDC-BA987654321", "0123ABCD-4567-89EF-FEDC+BA9876543210",
                             "{0123ABCD-4567-89EF-FEDC-BA98765432}",
                             "0123ABCD-4567-89EF-FEDC-BA98765432\xC1"
                             "0",
                             "0123ABC -4567-89EF-FEDC-BA9876543210", ""})
        EXPECT_FALSE(layout_index::parse_host_form(text, guid)) << text;
}
