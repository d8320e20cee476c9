// The register in the project through the stand-in host: a project with a layout book and a placed
// transmittal form saved, its two stored halves compared with bytes written out by hand, reopened and
// saved again; older formats read and written; damaged data refused without touching what is stored.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/module_data_block.h"
#include "platform/acapi/records/notifications.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "database/library/archi_object.h"
#include "database/values/user_data.h"

#include "register/form/doc_trans_manager.h"
#include "register/host/host_register_services.h"
#include "register/records/register_texts.h"
#include "register/storage/module_data_stream.h"

#include "host/operations/project_save.h"
#include "host/project/layout_book.h"
#include "host/project/project_file.h"

#include "tests/support/module_wiring.h"
#include "tests/support/register_double.h"

#include "register_fixture.h"

namespace {

using bytes = std::vector<unsigned char>;

// Stored bytes composed field by field: little-endian integers, texts with their zero byte.
struct byte_builder {
    bytes out;
    byte_builder& i32(Int32 v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(UInt8(UInt32(v) >> (8 * k)));
        return *this;
    }
    byte_builder& i16(Int16 v) {
        out.push_back(UInt8(UInt16(v)));
        out.push_back(UInt8(UInt16(v) >> 8));
        return *this;
    }
    byte_builder& text(const std::string& t) {
        out.insert(out.end(), t.begin(), t.end());
        out.push_back(0);
        return *this;
    }
    byte_builder& flag(bool b) {
        out.push_back(b ? 1 : 0);
        return *this;
    }
};

constexpr const char* revision_guid = "6f1c2b9a-1d2e-4f00-8a0b-000000000001";
constexpr const char* form_part_id =
    "{00000077-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";

// The revision of the test register: "Door schedule", drawn JS, approved AB, dated 5000, its baseline
// the same, not modified.
void write_revision(byte_builder& b, Int32 issue, Int32 index) {
    b.text("Door schedule").text("").text("JS").text("AB").i32(5000).flag(false);
    b.text("Door schedule").text("").text("JS").text("AB").i32(5000).flag(false);
    b.text(revision_guid).flag(false).i32(issue).i32(index).flag(false);
}

// The issue: index 0, "1", "First issue" by "MK" on 100, not deleted, numbering from "" ungrouped.
void write_issue_head(byte_builder& b, bool published) {
    b.i32(0).text("1").text("First issue").text("MK").i32(100).flag(false).flag(false).text(" 0");
    b.flag(published).i32(0); // no releases
}

// The internal layout: type 0, index 0, its GUID, no own title or reference, base code "A", not
// deleted, modified, no release entries.
void write_layout_head(byte_builder& b, const std::string& guid) {
    b.i32(0).i32(0).text(guid).text("").text("").text("A").flag(false).flag(true).i32(0);
}

// Its one link: layout 0, issue 0, unreleased, revision 0, code "A", not removed, not modified.
void write_link(byte_builder& b) {
    b.i32(0).i32(0).i32(-1).i32(0).text("A").flag(false).flag(false).flag(false);
}

class project_storage_test : public register_test {
protected:
    void SetUp() override {
        register_test::SetUp();
        // The scripted answers stand in front of the module's own host answers.
        wiring.emplace();
        test_support::put_register_double(services);
        plans = host::add_layout(project(), "Plans", "A-101", 841, 594);
        host::library_part_model form;
        form.name = u"Velmoran Transmittal Form";
        form.own_id = form_part_id;
        form.parameters = {host::make_parameter(Int32(API_ParameterType::integer), "modifiedID"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedBy"),
                           host::make_parameter(Int32(API_ParameterType::text), "modifiedTime")};
        project().library_parts.push_back(form);
        host::element_model placed;
        placed.type_code = 6;
        placed.library_part_id = form_part_id;
        placed.parameters = form.parameters;
        project().databases[0].add(placed);

        issue_record& issue = add_issue("1");
        issue.set_description("First issue");
        issue.set_creator("MK");
        revision_record& revision =
            test_support::append_revision(issue, revision_guid, "Door schedule", 5000);
        revision.commit_baseline();
        layout_record& layout = add_layout(plans.ToString());
        layout_revision link(0, 0, 0);
        link.set_code("A");
        link.commit_baseline();
        layout.add_link(link);
        reg().form_view().set_window(1, 0, 1);
    }
    void TearDown() override {
        wiring.reset();
        register_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;

    static host::element_model& form_object() { return project().databases[0].elements.at(6).back(); }
    static bytes module_bytes() { return project().module_data.at("").bytes; }
    static bytes form_bytes() { return form_object().user_data->bytes; }

    bytes golden_module() const {
        byte_builder b;
        b.i32(1).i16(0).i32(1).i32(1);
        write_revision(b, 0, 0);
        b.i32(1);
        write_link(b);
        return b.out;
    }
    bytes golden_form() const {
        byte_builder b;
        b.text("A").i32(1);
        write_issue_head(b, true);
        b.i32(1);
        write_layout_head(b, plans.ToString());
        b.i32(0).i32(0).i32(1).i32(1).i32(1);
        return b.out;
    }

    // Closes the project in the register and opens it again from the host.
    void reload() {
        reg().close_project();
        std::string message;
        ASSERT_TRUE(reg().load(message)) << message;
    }

    GS::Guid plans;
};

TEST_F(project_storage_test, a_saved_project_gives_the_golden_halves_and_saves_the_same_again) {
    std::string message;
    ASSERT_TRUE(reg().save(message)) << message;
    EXPECT_EQ(project().module_data.at("").version, 4u);
    EXPECT_EQ(project().module_data.at("").platform_sign, 0x5757);
    EXPECT_EQ(module_bytes(), golden_module());
    ASSERT_TRUE(form_object().user_data.has_value());
    EXPECT_EQ(form_object().user_data->version, 4);
    EXPECT_EQ(form_bytes(), golden_form());

    // Through a project file and back, as the host saves and opens it.
    const std::string file = host::write_project(project());
    host::project_model reread;
    std::string error;
    ASSERT_TRUE(host::read_project(file, reread, error)) << error;
    project() = reread;
    reload();
    ASSERT_EQ(reg().issue_count(), 1);
    ASSERT_EQ(reg().phases(0).revisions().size(), 1u);
    EXPECT_EQ(reg().phases(0).revisions()[0].description(), "Door schedule");
    ASSERT_EQ(reg().layout_list().size(), 1u);
    EXPECT_EQ(reg().layouts(0).link_map().size(), 1u);
    EXPECT_TRUE(reg().form_view().is_set());

    ASSERT_TRUE(reg().save(message)) << message;
    EXPECT_EQ(module_bytes(), golden_module());
    EXPECT_EQ(form_bytes(), golden_form());
}

TEST_F(project_storage_test, a_project_without_stored_data_opens_empty) {
    reg().close_project();
    std::string message;
    EXPECT_TRUE(reg().load(message));
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(project().module_data.empty());
}

TEST_F(project_storage_test, saving_without_a_form_view_stores_nothing) {
    reg().form_view().set_window(0, 0, 0);
    std::string message;
    EXPECT_TRUE(reg().save(message));
    EXPECT_TRUE(project().module_data.empty());
    EXPECT_FALSE(form_object().user_data.has_value());
}

TEST_F(project_storage_test, the_layout_book_is_synchronised_after_the_form_is_read) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    host::add_layout(project(), "Sections", "A-201", 841, 594);
    reload();
    ASSERT_EQ(reg().layout_list().size(), 2u);
    EXPECT_EQ(reg().layouts(1).index(), 1);
    EXPECT_EQ(reg().layouts(1).base_code(), "A");
    // A second synchronisation adds nothing.
    reg().layout_list(true);
    EXPECT_EQ(reg().layout_list().size(), 2u);
}

TEST_F(project_storage_test, a_refused_form_write_stores_no_module_data) {
    host::state().fail("element_user_data_set", APIERR_GENERAL);
    std::string message;
    EXPECT_FALSE(reg().save(message));
    EXPECT_EQ(message, register_string(register_text::form_write_error));
    EXPECT_TRUE(project().module_data.empty()) << "the halves never disagree";
}

// The store right after the host's save hands the host nothing it already holds from the store before
// the save, and everything when the register changed between them or the store before failed.
TEST_F(project_storage_test, the_store_after_the_host_s_save_hands_over_only_a_changed_register) {
    reg().save_and_report(false);
    ASSERT_EQ(module_bytes(), golden_module());
    host::state().clear_calls();
    reg().save_and_report(true);
    EXPECT_EQ(calls_of("element_user_data_set"), 0u);
    EXPECT_EQ(calls_of("module_data_store"), 0u);
    EXPECT_EQ(module_bytes(), golden_module());
    EXPECT_EQ(form_bytes(), golden_form());

    // Changed between the two stores.
    reg().save_and_report(false);
    reg().phases(0).set_description("Changed");
    reg().save_and_report(true);
    reg().close_project();
    std::string message;
    ASSERT_TRUE(reg().load(message)) << message;
    EXPECT_EQ(reg().phases(0).description(), "Changed");

    // Only the one store before the save counts: a second store after it stores again.
    host::state().clear_calls();
    reg().save_and_report(true);
    EXPECT_EQ(calls_of("module_data_store"), 1u);

    // A store before the save that failed leaves the one after it to store, and to tell of it again.
    host::state().fail("module_data_store", APIERR_GENERAL);
    reg().save_and_report(false);
    reg().save_and_report(true);
    EXPECT_EQ(host::state().alerts.shown().size(), 2u);
    EXPECT_EQ(calls_of("module_data_store"), 3u);
}

// Told that the module ran nothing since the store before the host's save, the store after it asks the
// host what an equal comparison asks, and nothing more; it still stores when the store before failed or
// the project's teamwork state, which decides the issues' publishing, is not the same.
TEST_F(project_storage_test, an_untouched_register_is_trusted_only_after_a_store_before_the_save_alike) {
    reg().save_and_report(false);
    host::state().clear_calls();
    reg().save_and_report(true);
    const std::vector<std::string> compared = host::state().call_names();
    reg().save_and_report(false);
    host::state().clear_calls();
    reg().save_and_report(true, true);
    EXPECT_EQ(host::state().call_names(), compared);

    host::state().fail("module_data_store", APIERR_GENERAL);
    reg().save_and_report(false);
    host::state().clear_calls();
    reg().save_and_report(true, true);
    EXPECT_EQ(calls_of("module_data_store"), 1u);
    EXPECT_EQ(host::state().alerts.shown().size(), 2u);
    host::state().clear_faults();

    // A new issue stored unpublished in teamwork is published by a store outside it.
    add_issue("2");
    host::state().project.teamwork = true;
    reg().save_and_report(false);
    host::state().project.teamwork = false;
    host::state().clear_calls();
    reg().save_and_report(true, true);
    EXPECT_EQ(calls_of("module_data_store"), 1u);
    EXPECT_TRUE(reg().phases(1).published());
}

TEST_F(project_storage_test, a_refused_module_store_puts_the_form_object_back) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    const bytes stored_form = form_bytes();
    reg().phases(0).set_description("Changed");
    host::state().fail("module_data_store", APIERR_GENERAL);
    EXPECT_FALSE(reg().save(message));
    EXPECT_EQ(message.rfind("An error has occurred while saving", 0), 0u) << message;
    EXPECT_EQ(form_bytes(), stored_form);
    EXPECT_EQ(module_bytes(), golden_module());
}

// The first form object lacks the register's data, a later one carries it, an object of no part lies
// between: a store writes the first form, and a refused one puts back there what the carrying one holds.
TEST_F(project_storage_test, a_store_writes_the_first_form_and_puts_back_what_the_carrying_one_holds) {
    project().databases[0].elements.at(6)[0].user_data.reset();
    host::element_model other;
    other.type_code = 6;
    project().databases[0].add(other);
    host::element_model carrying;
    carrying.type_code = 6;
    carrying.library_part_id = form_part_id;
    carrying.user_data = host::user_data_model{4, 0x5757, 0, 0, {7, 8}};
    project().databases[0].add(carrying);
    const auto& objects = project().databases[0].elements.at(6);

    std::string message;
    host::state().fail("module_data_store", APIERR_GENERAL);
    EXPECT_FALSE(reg().save(message));
    ASSERT_TRUE(objects[0].user_data.has_value());
    EXPECT_EQ(objects[0].user_data->bytes, (bytes{7, 8}));
    EXPECT_FALSE(objects[1].user_data.has_value());

    host::state().clear_faults();
    ASSERT_TRUE(reg().save(message)) << message;
    EXPECT_EQ(objects[0].user_data->bytes, golden_form());
    EXPECT_EQ(objects[2].user_data->bytes, (bytes{7, 8}));
    EXPECT_EQ(module_bytes(), golden_module());
}

TEST_F(project_storage_test, an_unreachable_form_keeps_the_stored_halves_until_the_register_changes) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    const bytes form = form_bytes();
    // The form's view is gone: the module data name a window the project does not hold.
    project().module_data[""].bytes[0] = 5;  // a layout window
    project().module_data[""].bytes[6] = 99; // of a database the project does not hold
    reg().close_project();
    // The register opens empty, and the user is told why.
    EXPECT_FALSE(reg().load(message));
    EXPECT_EQ(message, register_string(register_text::form_view_missing));
    EXPECT_NE(message.find("view that holds the transmittal form"), std::string::npos) << message;
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(reg().store().holds_stored_data());
    const bytes held = module_bytes();
    EXPECT_TRUE(reg().save(message));
    EXPECT_EQ(module_bytes(), held) << "nothing is stored over the unread halves";
    EXPECT_EQ(form_bytes(), form);
}

TEST_F(project_storage_test, damaged_data_open_empty_with_a_message_and_stay_stored) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    const bytes good_module = module_bytes();
    const bytes good_form = form_bytes();
    struct damage {
        const char* what;
        bytes module;
        bytes form;
        UInt16 form_version;
    };
    bytes truncated = good_module;
    truncated.resize(truncated.size() - 5);
    bytes wrong_count = good_module;
    wrong_count[10] = 7; // seven revisions where one is stored
    bytes foreign = {0xDE, 0xAD, 0xBE, 0xEF};
    bytes bad_issue = good_module;
    // The revision's issue index, 0, made 5: no such issue.
    // The form view and the count (14), two times four texts, a date and a flag (52), the GUID (37) and
    // the locked flag.
    const std::size_t issue_at = 14 + 52 + 37 + 1;
    bad_issue[issue_at] = 5;
    const std::vector<damage> cases = {
        {"truncated module data", truncated, good_form, 4},
        {"a wrong count", wrong_count, good_form, 4},
        {"foreign user data", good_module, foreign, 4},
        {"a revision of no issue", bad_issue, good_form, 4},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.what);
        project().module_data[""].bytes = d.module;
        form_object().user_data->bytes = d.form;
        form_object().user_data->version = d.form_version;
        reg().close_project();
        EXPECT_FALSE(reg().load(message));
        EXPECT_EQ(message, register_string(register_text::damaged_data));
        EXPECT_EQ(reg().issue_count(), 0);
        EXPECT_EQ(reg().layout_list().size(), 0u);
        EXPECT_TRUE(reg().save(message));
        EXPECT_EQ(module_bytes(), d.module) << "untouched until the register changes";
        EXPECT_EQ(form_bytes(), d.form);
    }
    // A change by the user stores the register again.
    add_issue("2");
    EXPECT_TRUE(reg().save(message));
    EXPECT_NE(module_bytes(), bad_issue);
}

TEST_F(project_storage_test, user_data_of_another_version_is_not_the_register_s) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    form_object().user_data->version = 3;
    reg().close_project();
    EXPECT_FALSE(reg().load(message));
    EXPECT_EQ(message, register_string(register_text::form_unread));
    EXPECT_EQ(reg().issue_count(), 0);
}

TEST_F(project_storage_test, a_newer_format_is_refused_and_the_register_kept) {
    project().module_data[""] = {5, 0x5757, {1, 0, 0, 0}};
    std::string message;
    EXPECT_FALSE(reg().load(message));
    EXPECT_EQ(message, register_string(register_text::newer_version));
    EXPECT_EQ(reg().issue_count(), 1);
}

// Format 1-3 data: everything in the module data, issues with their revisions and layouts with their
// links inline, no form view read.
bytes old_format(UInt32 version, const std::string& layout_guid) {
    byte_builder b;
    b.text("B").i32(1);
    b.i32(0).text("1").text("First issue").text("MK").i32(100).flag(false).flag(false);
    if (version >= 2) b.text("C 1");
    b.flag(true).i32(0);
    b.i32(1);
    write_revision(b, 0, 0);
    b.i32(1);
    b.i32(0).i32(0).text(layout_guid).text("").text("").text("A").flag(false).flag(true).i32(0);
    b.i32(1);
    b.i32(0).i32(0).i32(-1).i32(0).text("D").flag(false).flag(false).flag(false);
    b.i32(0); // packages
    b.i32(1).i32(0).text("Client").flag(false);
    b.i32(2).i32(3).i32(1); // name format
    return b.out;
}

TEST_F(project_storage_test, older_formats_load_whole_from_the_module_data) {
    for (UInt32 version : {1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        project().module_data[""] = {version, 0x5757, old_format(version, plans.ToString())};
        reg().close_project();
        std::string message;
        ASSERT_TRUE(reg().load(message)) << message;
        EXPECT_EQ(reg().base_code(), "B");
        ASSERT_EQ(reg().issue_count(), 1);
        ASSERT_EQ(reg().phases(0).revisions().size(), 1u);
        EXPECT_EQ(reg().phases(0).revisions()[0].drawn(), "JS");
        ASSERT_EQ(reg().layout_list().size(), 1u);
        EXPECT_EQ(reg().layouts(0).link_map().size(), 1u);
        ASSERT_EQ(reg().recipient_list().size(), 1u);
        EXPECT_EQ(reg().name_format().format(), 2);
        EXPECT_FALSE(reg().form_view().is_set()) << "older formats hold no form view";
        // Version 1 takes the numbering start from the layouts' lowest code in the issue.
        EXPECT_EQ(reg().phases(0).number_revisions_from(), version == 1 ? "D" : "C");
    }
}

TEST_F(project_storage_test, the_older_format_save_writes_version_3_whole) {
    module_data_table table;
    EXPECT_FALSE(reg().save_old_format(40, &table));
    EXPECT_TRUE(table.blocks.empty());
    ASSERT_TRUE(reg().save_old_format(39, &table));
    ASSERT_EQ(table.blocks.count(""), 1u);
    module_data_block& block = table.blocks.at("");
    EXPECT_EQ(block.data_version, 3u);
    EXPECT_EQ(block.platform_sign, 0x5757);
    // Filed again, the entry's block is replaced.
    ASSERT_TRUE(reg().save_old_format(39, &table));
    EXPECT_EQ(table.blocks.size(), 1u);

    folioset loaded;
    ASSERT_TRUE(loaded.load_from_module_data_block(table.blocks.at("")));
    ASSERT_EQ(loaded.issue_count(), 1);
    EXPECT_EQ(loaded.phases(0).revisions().size(), 1u);
    EXPECT_EQ(loaded.layouts(0).link_map().size(), 1u);
    EXPECT_FALSE(loaded.form_view().is_set());
    for (auto& [name, filed] : table.blocks)
        BMKillHandle(&filed.data_handle);
}

TEST_F(project_storage_test, module_data_with_links_but_no_revisions_load_without_links) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    byte_builder b;
    b.i32(1).i16(0).i32(1).i32(0).i32(1);
    write_link(b);
    project().module_data[""].bytes = b.out;
    reload();
    ASSERT_EQ(reg().layout_list().size(), 1u);
    EXPECT_TRUE(reg().layouts(0).link_map().empty());
}

TEST_F(project_storage_test, an_open_reads_the_revisions_texts_where_the_host_handed_them_over) {
    std::string message;
    ASSERT_TRUE(reg().save(message)) << message;
    reload();
    // The host's copy may change or go; the register holds the bytes it read.
    project().module_data.at("").bytes.assign(project().module_data.at("").bytes.size(), 0xEE);
    ASSERT_EQ(reg().phases(0).revisions().size(), 1u);
    const revision_record& loaded = reg().phases(0).revisions()[0];
    EXPECT_FALSE(loaded.texts().owns_its_bytes());
    EXPECT_EQ(loaded.description(), "Door schedule");
    EXPECT_EQ(loaded.guid(), revision_guid);

    // Edited, the texts are the revision's own.
    reg().phases(0).revisions()[0].set_description("Door schedule, rev. 2");
    EXPECT_TRUE(loaded.texts().owns_its_bytes());
    EXPECT_EQ(loaded.guid(), revision_guid);
    ASSERT_TRUE(reg().save(message)) << message;
    reload();
    EXPECT_EQ(reg().phases(0).revisions()[0].description(), "Door schedule, rev. 2");
}

TEST_F(project_storage_test, long_texts_are_read_in_place_and_stored_again_byte_for_byte) {
    // Sizes around the longest one a text holds beside its address.
    const std::string description(20000, 'd'), notes(16383, 'n'), drawn(16382, 'w');
    revision_record& revision = reg().phases(0).revisions()[0];
    revision.set_description(description);
    revision.set_notes(notes);
    revision.set_drawn(drawn);
    std::string message;
    ASSERT_TRUE(reg().save(message)) << message;
    const auto stored = project().module_data.at("").bytes;
    reload();
    const revision_record& loaded = reg().phases(0).revisions()[0];
    EXPECT_FALSE(loaded.texts().owns_its_bytes());
    EXPECT_EQ(loaded.description(), description);
    EXPECT_EQ(loaded.notes(), notes);
    EXPECT_EQ(loaded.drawn(), drawn);
    EXPECT_EQ(loaded.guid(), revision_guid);
    ASSERT_TRUE(reg().save(message)) << message;
    EXPECT_EQ(project().module_data.at("").bytes, stored);
}

TEST_F(project_storage_test, loading_twice_gives_the_links_of_one_load) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    ASSERT_TRUE(reg().load(message));
    ASSERT_TRUE(reg().load(message));
    EXPECT_EQ(reg().layouts(0).link_map().size(), 1u);
    EXPECT_EQ(reg().phases(0).revisions().size(), 1u);
}

} // namespace

namespace {

using form_object_test = project_storage_test;

TEST_F(form_object_test, the_menu_items_follow_the_register_s_state) {
    const Int32 menu = 32401;
    for (Int16 item = 1; item <= 13; ++item)
        host::state().menu_item_flags[{menu, item}] = 0;
    for (bool initialised : {false, true}) {
        SCOPED_TRACE(initialised);
        reg().form_view().enable_menu_items(initialised);
        auto disabled = [&](Int16 item) {
            return (host::state().menu_item_flags.at({menu, item}) & API_MenuItemDisabled) != 0;
        };
        EXPECT_EQ(disabled(1), initialised);
        for (Int16 item : {3, 4, 5, 6, 8, 10, 11, 13})
            EXPECT_EQ(disabled(item), !initialised) << item;
        for (Int16 item : {2, 7, 9, 12})
            EXPECT_FALSE(disabled(item)) << "separator " << item;
    }
}

TEST_F(form_object_test, the_teamwork_state_table) {
    struct row {
        const char* what;
        bool teamwork, online, release;
        form_object_facts form;
        Int32 user;
        Int32 state;
        const char* member;
    };
    const std::vector<row> rows = {
        {"no teamwork", false, true, false, {true, 3, 0, true}, 3, 1, ""},
        {"offline", true, false, false, {true, 3, 0, true}, 3, 6, ""},
        {"release requested", true, true, true, {true, 3, 0, true}, 3, 2, ""},
        {"database not reached", true, true, false, {false, 0, 0, false}, 3, 2, ""},
        {"no form object", true, true, false, {false, 0, 0, true}, 3, 5, ""},
        {"free", true, true, false, {true, 0, 0, true}, 3, 2, ""},
        {"another member", true, true, false, {true, 7, 0, true}, 3, 4, "Seven"},
        {"the user", true, true, false, {true, 3, 0, true}, 3, 3, ""},
        {"the user, negative owner id", true, true, false, {true, -5, 0, true}, 5, 3, ""},
    };
    struct named_services : scripted_services {
        std::string user_name(Int16 id) const override { return id == 7 ? "Seven" : "?"; }
    } named;
    test_support::put_register_double(named);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        named.teamwork = r.teamwork;
        named.online = r.online;
        named.form = r.form;
        named.user_id = r.user;
        transmittal_form_view view;
        view.set_window(1, 0, 1);
        if (r.release) view.request_release();
        std::string member;
        EXPECT_EQ(view.teamwork_state(named, member), r.state);
        EXPECT_EQ(member, r.member);
        // The same owner rule for the reservation query.
        EXPECT_EQ(view.is_reserved_by_user(named), r.state == 1 || r.state == 3);
    }
    test_support::put_register_double(services);
}

TEST_F(form_object_test, an_update_writes_stamps_and_stores_in_one_step_and_releases_once) {
    project().teamwork = project().teamwork_available = project().teamwork_online = true;
    project().current_user = 5;
    project().members.push_back({u"", u"Mira", 5, true});
    form_object().teamwork_owner = -5; // the same member, by absolute value
    form_object().user_data = host::user_data_model{4, 0x5757, 0, 0, {}};
    reg().form_view().request_release();
    EXPECT_TRUE(reg().form_view().update_form_object(reg(), folioset::host()));
    EXPECT_FALSE(reg().form_view().is_release_requested()) << "the host carried the release out";
    EXPECT_EQ(form_bytes().size(), golden_form().size()) << "written: -5 is the user";
    EXPECT_TRUE(reg().phases(0).published());
    ASSERT_TRUE(form_object().parameters.has_value());
    auto value = [&](const char* name) -> const host::parameter_model& {
        for (const host::parameter_model& p : *form_object().parameters)
            if (p.name == name) return p;
        throw std::runtime_error(name);
    };
    EXPECT_EQ(value("modifiedID").numbers[0], -5.0);
    EXPECT_EQ(value("modifiedBy").texts[0], u"Mira");
    EXPECT_FALSE(value("modifiedTime").texts[0].empty());
    ASSERT_EQ(project().undo_steps.size(), 1u);
    EXPECT_EQ(project().undo_steps[0].title, "Update Transmittal Form");
    EXPECT_TRUE(project().undo_steps[0].closed);

    // Reserved under the user's own id, the requested release is carried out.
    form_object().teamwork_owner = 5;
    reg().form_view().request_release();
    EXPECT_TRUE(reg().form_view().update_form_object(reg(), folioset::host()));
    EXPECT_EQ(form_object().teamwork_owner, 0) << "released";

    // Without a new request the next update writes but does not release.
    form_object().teamwork_owner = 5;
    project().refuse_undo_steps = true;
    reg().phases(0).set_description("Second");
    EXPECT_FALSE(reg().form_view().update_form_object(reg(), folioset::host()));
    EXPECT_EQ(form_object().teamwork_owner, 5);
    EXPECT_EQ(project().undo_steps.size(), 2u) << "a refused step: written all the same, nothing closed";
    EXPECT_NE(form_bytes().size(), golden_form().size());
}

TEST_F(form_object_test, a_release_request_stays_until_the_release_is_done) {
    project().teamwork = project().teamwork_available = project().teamwork_online = true;
    project().current_user = 5;
    form_object().teamwork_owner = 8; // another member's
    form_object().user_data = host::user_data_model{4, 0x5757, 0, 0, {}};
    reg().form_view().request_release();
    EXPECT_FALSE(reg().form_view().update_form_object(reg(), folioset::host()));
    EXPECT_TRUE(reg().form_view().is_release_requested());
    EXPECT_TRUE(form_object().user_data->bytes.empty()) << "nothing written for another member's form";
    // Reserving takes the request back without asking the host.
    host::state().clear_calls();
    EXPECT_TRUE(reg().form_view().reserve_form(reg(), folioset::host()));
    EXPECT_FALSE(reg().form_view().is_release_requested());
    EXPECT_EQ(calls_of("teamwork_reserve_elements"), 0u);
}

TEST_F(form_object_test, the_first_form_object_that_passes_is_found_by_its_exact_names) {
    host::element_model& first = form_object();
    first.user_data.reset();
    project().library_parts[0].name = u"Transmittal Form";
    host::library_part_model lower = project().library_parts[0];
    lower.name = u"transmittal form";
    lower.own_id = "{00000078-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
    project().library_parts.push_back(lower);
    host::element_model other;
    other.type_code = 6;
    other.library_part_id = lower.own_id;
    other.user_data = host::user_data_model{4, 0x5757, 0, 0, {1}};
    project().databases[0].add(other);
    host::element_model second;
    second.type_code = 6;
    second.library_part_id = form_part_id;
    second.user_data = host::user_data_model{4, 0x5757, 0, 0, {2}};
    project().databases[0].add(second);

    auto found_data = [&](bool require) {
        const auto object = find_form_object(require);
        if (object == nullptr) return -1;
        element_user_data record;
        Archi_frame::init_user_data(record, 4);
        if (!object->get_user_data(record)) return 0;
        const int byte = BMGetHandleSize(record.data_handle) > 0 ? (*record.data_handle)[0] : 0;
        BMKillHandle(&record.data_handle);
        return byte;
    };
    EXPECT_EQ(found_data(false), 0) << "the first, without user data";
    EXPECT_EQ(found_data(true), 2) << "the first with the register's data, of the right name";
}

// A placed drawing on the layout at the scale factors; `skipped` marks it for the clouds only.
void place_drawing(host::database_model& layout, double s1, double s2, bool skipped = false) {
    host::element_model drawing;
    drawing.type_code = 30;
    drawing.kind_record.assign(600, 0);
    std::memcpy(&drawing.kind_record[640 - 104], &s1, sizeof s1);
    std::memcpy(&drawing.kind_record[656 - 104], &s2, sizeof s2);
    drawing.kind_record[688 - 104] = skipped ? 1 : 0;
    layout.add(drawing);
}

TEST_F(form_object_test, drawing_scales_of_a_layout) {
    host::database_model* layout = nullptr;
    for (host::database_model& database : project().databases)
        if (database.type_code == 5) layout = &database;
    ASSERT_NE(layout, nullptr);
    place_drawing(*layout, 1, 0.01);
    place_drawing(*layout, 1, 0.01);
    place_drawing(*layout, 1, 0.02);
    place_drawing(*layout, 1, 1);
    place_drawing(*layout, 1, 2);
    place_drawing(*layout, 0.5, 1);
    place_drawing(*layout, 1, 1.0 / 3);
    place_drawing(*layout, 1, 0.005, true);
    const host::window_info before = project().current_database;
    the_host_register_services().refresh_drawing_scales(reg().layouts(0));
    EXPECT_EQ(reg().layouts(0).drawing_scales_text(), "0.5:1, 1:1, 1:100, 1:3, 1:50, 2:1");
    EXPECT_EQ(project().current_database.database_id, before.database_id) << "the database is restored";

    add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
    reg().layouts(1).set_drawing_scales_text("stale");
    the_host_register_services().refresh_drawing_scales(reg().layouts(1));
    EXPECT_EQ(reg().layouts(1).drawing_scales_text(), "");
}

} // namespace

namespace {

TEST_F(form_object_test, a_form_copied_in_the_form_window_loses_the_register_s_data) {
    std::string message;
    ASSERT_TRUE(reg().save(message));
    host::element_model& form = form_object();
    form.watched = true;
    API_NotifyElementType notify{};
    notify.element_header.type_code = 6;
    notify.element_header.guid = to_api_guid(form.guid);
    doc_trans_manager manager(reg());
    for (Int32 code : {4, 2}) {
        SCOPED_TRACE(code);
        notify.notification_code = code;
        Archi_frame::element_event event(&notify);
        // Another window in front: nothing happens.
        project().front_window = {5, 3, 0};
        EXPECT_FALSE(manager.on_element_event(event));
        EXPECT_TRUE(form_object().user_data.has_value());
        project().front_window = {1, 1, 0};
        EXPECT_FALSE(manager.on_element_event(event));
        EXPECT_EQ(form_object().user_data.has_value(), code == 4);
    }
    EXPECT_FALSE(form_object().watched);
}

} // namespace
