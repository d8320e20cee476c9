// The module data as the register's store writes it, against the same values written one by one with
// the stream's own writers: typed-in revisions of every text length, amid texts that are long or hold a
// zero byte; links with and without codes held in the link; a loaded register, whose untouched
// revisions are copied in runs, after edits that break those runs or change the values inside them; and
// a store that runs out of memory midway.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"

#include "register_fixture.h"
#include "stream_bytes.h"

namespace {

// The module data written value by value: the form view, every revision with its position as its
// index, then the links of internal layouts.
bytes values_written(folioset& reg) {
    module_data_stream stream(module_data_stream::writing, 4);
    reg.form_view().serialize(stream);
    UInt32 count = 0;
    for (const issue_record& issue : reg.issue_list())
        count += UInt32(issue.revisions().size());
    stream.write_uint(count);
    Int32 index = 0;
    for (const issue_record& issue : reg.issue_list())
        for (const revision_record& r : issue.revisions()) {
            stream.write_string(r.description()).write_string(r.notes()).write_string(r.drawn());
            stream.write_string(r.approved()).write_int(Int32(r.date())).write_bool(r.abandoned());
            stream.write_string(r.baseline_description()).write_string(r.baseline_notes());
            stream.write_string(r.baseline_drawn()).write_string(r.baseline_approved());
            stream.write_int(Int32(r.baseline_date())).write_bool(r.baseline_abandoned());
            stream.write_string(r.guid()).write_bool(r.locked()).write_int(r.issue_index());
            stream.write_int(index++).write_bool(r.modified());
        }
    count = 0;
    for (const layout_record& layout : reg.layout_list(false))
        if (layout.type() == layout_record::internal_layout) count += UInt32(layout.link_map().size());
    stream.write_uint(count);
    for (const layout_record& layout : reg.layout_list(false)) {
        if (layout.type() != layout_record::internal_layout) continue;
        for (const layout_revision& link : layout.link_map()) {
            stream.write_int(link.layout_index()).write_int(link.issue_index());
            stream.write_int(link.release_index()).write_int(link.revision_index()).write_string(link.code());
            stream.write_bool(link.is_deleted())
                .write_bool(link.baseline_removed())
                .write_bool(link.is_modified());
        }
    }
    return written(stream);
}

bytes stored(folioset& reg) {
    module_data_stream stream(module_data_stream::writing, 4);
    reg.store().write_module_data(stream);
    return written(stream);
}

class register_store_test : public register_test {
protected:
    // A register loaded from the module data of `from` (its form data too), its texts views of the
    // module data, which it keeps.
    static std::unique_ptr<folioset> loaded_from(folioset& from) {
        module_data_stream form_out(module_data_stream::writing, 4);
        module_data_stream module_out(module_data_stream::writing, 4);
        from.store().write_form_data(form_out);
        from.store().write_module_data(module_out);
        module_data_block block;
        EXPECT_TRUE(form_out.release_to_module_data_block(block));
        GSHandle form = block.data_handle;
        EXPECT_TRUE(module_out.release_to_module_data_block(block));
        GSHandle module = block.data_handle;
        auto loaded = std::make_unique<folioset>();
        EXPECT_GE(load_in_place(*loaded, form, module), 0);
        return loaded;
    }

    // `count` revisions in the issue, their texts of lengths that step through every copy width.
    static void add_revisions(issue_record& issue, int count) {
        for (int i = 0; i < count; ++i) {
            revision_record& revision = issue.new_revision();
            revision.set_description(std::string(std::size_t(i * 7 % 90), char('a' + i % 26)));
            revision.set_notes(std::string(std::size_t(i % 18), 'n'));
            revision.set_drawn(std::string(std::size_t(i % 4), 'w'));
            revision.commit_baseline();
            revision.set_approved(std::string(std::size_t(33 + i % 40), 'p'));
            revision.set_date(UInt32(1300000000 + i));
        }
    }

    // Four issues (one longer than two runs, one shorter than a run, one empty and one of a single
    // revision), layouts with links.
    void fill() {
        add_revisions(add_issue("I0"), 150);
        add_revisions(add_issue("I1"), 17);
        add_issue("I2");
        add_revisions(add_issue("I3"), 1);
        layout_record& plan = add_layout("6F1C2B9A-1D2E-4F00-8A0B-000000000001");
        for (int i = 0; i < 40; i += 3)
            plan.link_revision(reg().phases(0).revisions()[std::size_t(i)]);
        add_layout("6F1C2B9A-1D2E-4F00-8A0B-000000000002"); // no links
        add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
        reg().layouts(2).add_link(layout_revision(2, 0, 1));
        layout_record& section = add_layout("6F1C2B9A-1D2E-4F00-8A0B-000000000003");
        for (int i = 0; i < 17; ++i)
            section.link_revision(reg().phases(1).revisions()[std::size_t(i)]);
    }
};

TEST_F(register_store_test, typed_in_revisions_and_links_store_as_their_values_write_them) {
    fill();
    // Texts that are long, or hold a zero byte, amid and at the ends of runs.
    auto& first = reg().phases(0).revisions();
    first[0].set_notes(std::string(20000, 'L'));
    first[5].set_drawn(std::string("J\0S", 3));
    first[15].set_description(std::string(16383, 'x'));
    first[16].set_approved(std::string("\0hidden", 7));
    first[149].set_notes(std::string(16382, 'y'));
    reg().phases(1).revisions()[16].set_drawn(std::string(40000, 'z'));
    // Codes of every length held in the link, with a zero byte, and longer ones on the heap.
    const std::string codes[] = {"",
                                 "A",
                                 "P1",
                                 "ABCD",
                                 "ABCDEFGH",
                                 "ABCDEFGHIJK",
                                 "ABCDEFGHIJKL",
                                 std::string("a\0b", 3),
                                 "A longer code than a link holds"};
    for (std::size_t i = 0; i < 17; ++i)
        reg()
            .layouts(3)
            .link_of_revision(reg().phases(1).revisions()[i])
            ->set_code(codes[i % std::size(codes)]);
    layout_revision& removed = *reg().layouts(0).link_of_revision(first[0]);
    removed.mark_removed();
    removed.set_code("A much longer code than eleven bytes");

    const bytes expected = values_written(reg());
    EXPECT_EQ(stored(reg()), expected);
    // Again, into room sized from the first store.
    EXPECT_EQ(stored(reg()), expected);
}

TEST_F(register_store_test, a_loaded_register_stores_as_its_values_write_them_after_edits) {
    fill();
    const bytes original = stored(reg());
    struct edit {
        const char* what;
        std::function<void(folioset&)> apply;
    };
    const edit edits[] = {
        {"nothing", [](folioset&) {}},
        {"a description typed in", [](folioset& r) { r.phases(0).revisions()[40].set_description("New"); }},
        {"a later text typed in", [](folioset& r) { r.phases(0).revisions()[63].set_notes("Other notes"); }},
        {"the GUID renewed", [](folioset& r) { r.phases(1).revisions()[0].renew_guid(); }},
        {"a text grown long",
         [](folioset& r) { r.phases(0).revisions()[64].set_drawn(std::string(17000, 'q')); }},
        {"values inside a run",
         [](folioset& r) {
             r.phases(0).revisions()[2].set_date(1400000000);
             r.phases(0).revisions()[3].lock();
             r.phases(0).revisions()[3].set_modified(false);
             r.phases(0).revisions()[100].set_abandoned(true);
         }},
        {"the baseline committed", [](folioset& r) { r.phases(0).revisions()[70].commit_baseline(); }},
        {"a revision added before the rest",
         [](folioset& r) { r.phases(0).new_revision().set_notes("Added"); }},
        {"each revision's value changed",
         [](folioset& r) {
             for (issue_record& issue : r.issue_list())
                 for (revision_record& revision : issue.revisions())
                     revision.set_date(revision.date() + 1);
         }},
        {"each other kind of change",
         [](folioset& r) {
             auto& revisions = r.phases(0).revisions();
             revisions[5].set_locked(true);
             revisions[6].relock_from_layouts();
             revisions[7].abandon_moved();
             delete_revision(revisions[8]);
             conflict_list conflicts;
             revision_record incoming = revisions[9];
             incoming.set_drawn("Merged in");
             revisions[9].merge_from(incoming, conflicts);
             incoming = revisions[12];
             incoming.set_date(1500000000);
             revisions[12].merge_from(incoming, conflicts);
             revisions[10].set_date(revisions[10].date());
             revisions[11].set_approved(revisions[11].approved().str());
         }},
        {"a link's code set",
         [](folioset& r) { r.layouts(0).link_of_revision(r.phases(0).revisions()[3])->set_code("B"); }},
    };
    for (const edit& each : edits) {
        SCOPED_TRACE(each.what);
        std::unique_ptr<folioset> loaded = loaded_from(reg());
        ASSERT_FALSE(loaded->phases(0).revisions()[0].texts().owns_its_bytes());
        each.apply(*loaded);
        const bytes expected = values_written(*loaded);
        if (std::string(each.what) == "nothing") {
            EXPECT_EQ(expected, original);
        }
        EXPECT_EQ(stored(*loaded), expected);
        EXPECT_EQ(stored(*loaded), expected);
    }
}

// Links whose codes change length from one to the next, as the load guesses each from the one before:
// shorter, longer, none after some, as long as the guess can test and longer, and holding a zero byte.
TEST_F(register_store_test, links_load_whole_whatever_their_codes_lengths) {
    fill();
    const std::string codes[] = {"A",
                                 "A",
                                 "",
                                 "P12",
                                 "P1",
                                 "ABCDEFGHIJK",
                                 "",
                                 "",
                                 std::string("AB\0CD", 5),
                                 "ABCDEFGHIJKLMNO",
                                 "ABCDEFGHIJKLMNOP",
                                 "ABCDEFGHIJKLMNOPQ",
                                 "B",
                                 "A longer code than a link holds",
                                 "C",
                                 "P10",
                                 ""};
    for (std::size_t i = 0; i < 17; ++i)
        reg().layouts(3).link_of_revision(reg().phases(1).revisions()[i])->set_code(codes[i]);
    const bytes expected = values_written(reg());
    std::unique_ptr<folioset> loaded = loaded_from(reg());
    EXPECT_EQ(values_written(*loaded), expected);
    ASSERT_EQ(loaded->layouts(3).link_map().size(), 17u);
    EXPECT_EQ(loaded->layouts(3).link_of_revision(loaded->phases(1).revisions()[8])->code(), "AB");
}

// Memory failing at any one allocation of the store of a loaded, partly edited register: the store
// raises the out-of-memory exception, and once memory suffices it writes every byte.
TEST_F(register_store_test, a_store_that_runs_out_of_memory_raises_and_then_stores_everything) {
    fill();
    const bytes expected = [&] {
        std::unique_ptr<folioset> loaded = loaded_from(reg());
        loaded->phases(0).revisions()[10].set_description("Typed in");
        return values_written(*loaded);
    }();
    // The register as loaded, and a copy of it, whose texts are all its own.
    bool stored_as_loaded = false, stored_as_copy = false;
    for (long countdown = 0; countdown < 200 && !(stored_as_loaded && stored_as_copy); ++countdown) {
        std::unique_ptr<folioset> loaded = loaded_from(reg());
        loaded->phases(0).revisions()[10].set_description("Typed in");
        folioset copy = *loaded;
        for (folioset* the_register : {loaded.get(), &copy}) {
            module_data_stream stream(module_data_stream::writing, 4);
            GS::SetAllocationFailureCountdown(countdown);
            try {
                the_register->store().write_module_data(stream);
                GS::SetAllocationFailureCountdown(-1);
                EXPECT_EQ(written(stream), expected);
                (the_register == &copy ? stored_as_copy : stored_as_loaded) = true;
            } catch (const GS::OutOfMemoryException&) {
                GS::SetAllocationFailureCountdown(-1);
            }
        }
    }
    EXPECT_TRUE(stored_as_loaded);
    EXPECT_TRUE(stored_as_copy);
}

// The stream's copies and zero searches for texts of every length up to past the widths they take
// at once, at every alignment.
TEST(store_text_copies, every_length_is_copied_and_searched_whole) {
    std::vector<char> source(200), target(220);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = char('A' + i % 50);
    for (std::size_t n = 1; n <= 140; ++n)
        for (std::size_t offset : {0, 1, 7}) {
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(offset));
            std::fill(target.begin(), target.end(), '.');
            memo_stream::copy_text(target.data() + 1, source.data() + offset, n);
            EXPECT_EQ(std::string(target.data() + 1, n), std::string(source.data() + offset, n));
            EXPECT_EQ(target[0], '.');
            EXPECT_EQ(target[n + 1], '.');
            EXPECT_EQ(memo_stream::nul_position(source.data() + offset, n), n);
            std::vector<char> with_zero(source.begin() + std::ptrdiff_t(offset),
                                        source.begin() + std::ptrdiff_t(offset + n));
            with_zero[n - 1] = '\0';
            EXPECT_EQ(memo_stream::nul_position(with_zero.data(), n), n - 1);
            with_zero[n / 2] = '\0';
            EXPECT_EQ(memo_stream::nul_position(with_zero.data(), n), n / 2);
        }
}

} // namespace
