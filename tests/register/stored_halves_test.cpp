// The register's two stored halves written straight from its records and read back in place: the same
// bytes as the transfer lists give, the same register as their hand-out gives, and revision texts that
// are views of the loaded bytes, which the register keeps exactly as long as they are needed.
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "register/records/folioset.h"
#include "register/records/register_lists.h"
#include "register/storage/module_data_stream.h"

#include "register_fixture.h"
#include "stream_bytes.h"

namespace {

class stored_halves_test : public register_test {
protected:
    // Two issues with revisions (one text with a zero byte inside), an internal and an external layout
    // with links and a release entry.
    void SetUp() override {
        register_test::SetUp();
        add_issue("I0");
        add_issue("I1");
        issue_record& first = reg().phases(0);
        first.new_revision().set_description("Door schedule revised");
        first.new_revision().set_notes(std::string("cut\0off", 7));
        reg().phases(1).new_revision().set_drawn("JS");
        layout_record& plan = add_layout("6F1C2B9A-1D2E-4F00-8A0B-000000000001");
        plan.link_revision(first.revisions()[0]);
        plan.link_revision(reg().phases(1).revisions()[0]);
        first.add_release().add_layouts({0});
        add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
        reg().layouts(1).add_link(layout_revision(1, 0, 1));
        reg().set_base_code("B");
    }

    // The module data as the transfer lists store it.
    bytes module_data_through_lists() {
        module_data_stream stream(module_data_stream::writing, 4);
        reg().form_view().serialize(stream);
        reg().collect_revisions();
        reg().collect_layout_links();
        serialize_revision_list(reg().stored_revisions(), stream);
        serialize_link_list(reg().stored_links(), stream);
        return written(stream);
    }

    static GSHandle handle_of(module_data_stream& stream) {
        module_data_block block;
        EXPECT_TRUE(stream.release_to_module_data_block(block));
        EXPECT_EQ(block.data_version, 4u);
        return block.data_handle;
    }
};

TEST_F(stored_halves_test, the_module_data_is_the_transfer_lists_byte_for_byte) {
    module_data_stream stream(module_data_stream::writing, 4);
    reg().store().write_module_data(stream);
    EXPECT_EQ(written(stream), module_data_through_lists());
    // A second store, into a handle sized from the first, writes the same.
    module_data_stream again(module_data_stream::writing, 4);
    reg().store().write_module_data(again);
    GSHandle handle = handle_of(again);
    const auto* start = reinterpret_cast<const unsigned char*>(*handle);
    EXPECT_EQ(bytes(start, start + BMGetHandleSize(handle)), module_data_through_lists());
    BMKillHandle(&handle);
}

TEST_F(stored_halves_test, a_load_in_place_gives_the_register_the_hand_out_gives) {
    module_data_stream form_out(module_data_stream::writing, 4);
    module_data_stream module_out(module_data_stream::writing, 4);
    reg().store().write_form_data(form_out);
    reg().store().write_module_data(module_out);
    const bytes form_bytes = written(form_out);
    const bytes module_bytes = written(module_out);
    GSHandle form = handle_of(form_out);
    GSHandle module = handle_of(module_out);

    folioset loaded;
    ASSERT_EQ(load_in_place(loaded, form, module), 0);

    // The same bytes loaded through the transfer lists and handed out.
    folioset handed_out;
    auto form_copy = reader(form_bytes, 4);
    std::string base_code;
    form_copy->read_string(base_code);
    serialize_issue_list(handed_out.issue_list(), *form_copy);
    serialize_layout_list(handed_out.layout_list(false), *form_copy);
    auto module_copy = reader(module_bytes, 4);
    handed_out.form_view().serialize(*module_copy);
    serialize_revision_list(handed_out.stored_revisions(), *module_copy);
    serialize_link_list(handed_out.stored_links(), *module_copy);
    handed_out.distribute_revisions();
    handed_out.distribute_layout_links();

    EXPECT_EQ(loaded.base_code(), "B");
    EXPECT_EQ(loaded.issue_list(), handed_out.issue_list());
    EXPECT_EQ(loaded.layout_list(), handed_out.layout_list());
    EXPECT_EQ(loaded.phases(1).revisions()[0].drawn(), "JS");
    EXPECT_TRUE(loaded.layouts(1).link_map().empty()); // an external layout's links are not stored
    const revision_record& cut = loaded.phases(0).revisions()[1];
    EXPECT_EQ(cut.notes(), "cut"); // a stored text ends at its first zero byte
    EXPECT_EQ(cut.owner(), &loaded);
    EXPECT_EQ(loaded.layouts(0).link_map().begin()->owner(), &loaded);
    // The texts are the loaded bytes themselves.
    const char* text = loaded.phases(0).revisions()[0].description().data();
    EXPECT_TRUE(text >= *module && text < *module + BMGetHandleSize(module));
    // Editing a text gives the revision its own copy.
    loaded.phases(0).revisions()[0].set_description("Door schedule re-revised");
    EXPECT_EQ(loaded.phases(0).revisions()[0].description(), "Door schedule re-revised");
}

// A register whose texts are views of its loaded bytes stores what the register it was loaded from
// stores, after the same changes to values around and inside those bytes.
TEST_F(stored_halves_test, a_loaded_register_stores_its_changed_values_as_the_built_one) {
    module_data_stream form_out(module_data_stream::writing, 4);
    module_data_stream module_out(module_data_stream::writing, 4);
    reg().store().write_form_data(form_out);
    reg().store().write_module_data(module_out);
    GSHandle form = handle_of(form_out);
    GSHandle module = handle_of(module_out);
    folioset loaded;
    ASSERT_GE(load_in_place(loaded, form, module), 0);

    for (folioset* the_register : {&reg(), &loaded}) {
        the_register->phases(0).revisions()[0].lock();
        the_register->phases(0).revisions()[1].set_date(1300000000);
        the_register->phases(0).revisions()[1].set_abandoned(true);
        the_register->phases(1).revisions()[0].set_approved("KL");
        the_register->phases(1).revisions()[0].commit_baseline();
    }
    module_data_stream built(module_data_stream::writing, 4);
    reg().store().write_module_data(built);
    module_data_stream from_views(module_data_stream::writing, 4);
    loaded.store().write_module_data(from_views);
    EXPECT_EQ(written(from_views), written(built));
}

// Texts of every length around the sixteen and sixty-four bytes that a load looks at at once, so that
// their ends fall everywhere in what it looks at, and the last revisions lie close to the data's end.
TEST_F(stored_halves_test, texts_of_any_length_load_as_the_hand_out_reads_them) {
    issue_record& issue = reg().phases(1);
    for (std::size_t n : {0, 1, 15, 16, 17, 31, 47, 63, 64, 65, 70, 127, 128, 129, 200, 2, 0, 5}) {
        revision_record& revision = issue.new_revision();
        revision.set_description(std::string(n, 'd'));
        revision.set_notes(std::string(n / 2, 'n'));
        revision.set_approved(std::string(64 - n % 64, 'a'));
        revision.commit_baseline();
        revision.set_drawn(std::string(n % 7, 'w'));
    }
    module_data_stream form_out(module_data_stream::writing, 4);
    module_data_stream module_out(module_data_stream::writing, 4);
    reg().store().write_form_data(form_out);
    reg().store().write_module_data(module_out);
    const bytes module_bytes = written(module_out);
    GSHandle form = handle_of(form_out);
    GSHandle module = handle_of(module_out);

    folioset loaded;
    ASSERT_EQ(load_in_place(loaded, form, module), 0);

    std::vector<revision_record> handed_out;
    auto module_copy = reader(module_bytes, 4);
    transmittal_form_view view;
    view.serialize(*module_copy);
    UInt32 count = 0;
    module_copy->read_uint(count);
    for (UInt32 i = 0; i < count; ++i)
        handed_out.emplace_back(*module_copy);
    ASSERT_FALSE(module_copy->failed());
    std::size_t i = 0;
    for (const issue_record& each : loaded.issue_list())
        for (const revision_record& revision : each.revisions()) {
            ASSERT_LT(i, handed_out.size());
            const revision_record& wanted = handed_out[i++];
            for (auto text : {&revision_record::description, &revision_record::notes, &revision_record::drawn,
                              &revision_record::approved, &revision_record::baseline_description,
                              &revision_record::baseline_notes, &revision_record::baseline_drawn,
                              &revision_record::baseline_approved, &revision_record::guid})
                EXPECT_EQ((revision.*text)(), (wanted.*text)()) << "revision " << i;
            EXPECT_EQ(revision.date(), wanted.date());
            EXPECT_EQ(revision.locked(), wanted.locked());
            EXPECT_EQ(revision.modified(), wanted.modified());
        }
    EXPECT_EQ(i, handed_out.size());
    EXPECT_EQ(loaded.phases(1).revisions()[9].description(), std::string(64, 'd'));
}

TEST_F(stored_halves_test, loaded_bytes_live_until_a_later_load_replaces_their_revisions) {
    module_data_stream form_out(module_data_stream::writing, 4);
    module_data_stream module_out(module_data_stream::writing, 4);
    reg().store().write_form_data(form_out);
    reg().store().write_module_data(module_out);
    const bytes form_bytes = written(form_out);
    GSHandle module = handle_of(module_out);

    const Int64 before = BMLiveBlockCount();
    {
        folioset loaded;
        loaded.store().read_form_data(*reader(form_bytes, 4));
        module_data_stream module_in(module_data_stream::reading, 4);
        module_in.attach_handle_in_place(module, true);
        loaded.store().read_module_data(module_in);
        loaded.store().keep_loaded_bytes(module);
        // A copy holds texts of its own, so the loaded register may go first.
        const folioset copy(loaded);
        EXPECT_EQ(BMLiveBlockCount(), before);
        // A form-data half that fails leaves the issues, and the bytes their revisions name.
        auto damaged = reader(bytes(form_bytes.begin(), form_bytes.begin() + 12), 4);
        loaded.store().read_form_data(*damaged);
        EXPECT_TRUE(damaged->failed());
        EXPECT_EQ(BMLiveBlockCount(), before);
        EXPECT_EQ(loaded.phases(0).revisions()[0].description(), "Door schedule revised");
        // A whole one replaces them, and the bytes go.
        loaded.store().read_form_data(*reader(form_bytes, 4));
        EXPECT_EQ(BMLiveBlockCount(), before - 1);
        EXPECT_TRUE(loaded.phases(0).revisions().empty());
        EXPECT_EQ(copy.phases(0).revisions()[0].description(), "Door schedule revised");
    }
}

TEST_F(stored_halves_test, flat_lists_naming_no_issue_or_layout_raise_and_damaged_ones_fail) {
    module_data_stream form_out(module_data_stream::writing, 4);
    module_data_stream module_out(module_data_stream::writing, 4);
    reg().store().write_form_data(form_out);
    reg().store().write_module_data(module_out);
    const bytes form_bytes = written(form_out);
    const bytes module_bytes = written(module_out);
    // Into a register without issues or layouts.
    folioset empty;
    EXPECT_THROW(empty.store().read_module_data(*reader(module_bytes, 4)),
                 Archi_frame::Archi_except_badindex);
    for (std::size_t n = 10; n < module_bytes.size(); n += 7) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
        folioset loaded;
        loaded.store().read_form_data(*reader(form_bytes, 4));
        auto stream = reader(bytes(module_bytes.begin(), module_bytes.begin() + std::ptrdiff_t(n)), 4);
        loaded.store().read_module_data(*stream);
        EXPECT_TRUE(stream->failed());
    }
}

TEST_F(stored_halves_test, stored_links_out_of_order_are_sorted_and_a_repeated_key_keeps_the_first) {
    module_data_stream out(module_data_stream::writing, 4);
    reg().form_view().serialize(out);
    out.write_uint(0);
    out.write_uint(3);
    for (const auto& [revision, code] :
         {std::pair{1, "first"}, std::pair{0, "second"}, std::pair{1, "again"}}) {
        layout_revision link(0, 0, revision);
        link.set_code(code);
        link.write(out);
    }
    folioset loaded;
    loaded.issue_list().push_back(issue_record("I0", "", "", 0, false));
    loaded.layout_list(false).push_back(layout_record(&loaded, "6F1C2B9A-1D2E-4F00-8A0B-000000000001"));
    auto in = reader(written(out), 4);
    loaded.store().read_module_data(*in);
    ASSERT_FALSE(in->failed());
    std::vector<std::string> codes;
    for (const layout_revision& link : loaded.layouts(0).link_map()) {
        codes.emplace_back(link.code());
        EXPECT_EQ(link.owner(), &loaded);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"second", "first"}));
}

// A layout's links stored in runs apart, other layouts' between them, all reach it in key order: a later
// run's keys below those it holds, or repeating one, included.
TEST_F(stored_halves_test, a_layouts_links_stored_apart_all_reach_it) {
    module_data_stream out(module_data_stream::writing, 4);
    reg().form_view().serialize(out);
    out.write_uint(0);
    const std::pair<Int32, Int32> links[] = {{0, 1}, {0, 2}, {1, 0}, {0, 0}, {0, 2}, {2, 0}, {2, 1}, {0, 3}};
    out.write_uint(UInt32(std::size(links)));
    for (const auto& [layout, revision] : links)
        layout_revision(layout, 0, revision).write(out);
    folioset loaded;
    loaded.issue_list().push_back(issue_record("I0", "", "", 0, false));
    for (const char* guid : {"6F1C2B9A-1D2E-4F00-8A0B-000000000001", "6F1C2B9A-1D2E-4F00-8A0B-000000000002",
                             "6F1C2B9A-1D2E-4F00-8A0B-000000000003"})
        loaded.layout_list(false).push_back(layout_record(&loaded, guid));
    auto in = reader(written(out), 4);
    loaded.store().read_module_data(*in);
    ASSERT_FALSE(in->failed());
    const std::size_t expected[] = {4, 1, 2};
    for (Int32 l = 0; l < 3; ++l) {
        SCOPED_TRACE(l);
        const auto& map = loaded.layouts(l).link_map();
        ASSERT_EQ(map.size(), expected[l]);
        Int32 revision = 0;
        for (const layout_revision& link : map) {
            EXPECT_EQ(link.layout_index(), l);
            EXPECT_EQ(link.revision_index(), revision++);
        }
    }
}

} // namespace
