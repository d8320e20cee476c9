// The register's storage when memory runs out at any one allocation: its store into the project's
// module data and the form object's bytes, its load from them, and the preference record's load. Each
// is run with the allocation countdown at every value up to the first that lets it through: a failed
// run leaks no block and leaves the project and the register as they were; a run that gets through
// stores or loads everything.
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "register/host/register_services.h"
#include "register/records/preference_data.h"
#include "register/records/register_lists.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/register_double.h"

#include "layout_book_fixture.h"
#include "stream_bytes.h"

namespace {

// Ends the loop for an operation that never gets through. It has to stay above the number of
// allocations the largest operation makes, or a sound operation is reported as a failure.
constexpr long countdown_limit = 1000;

// Holds the countdown for one scope. The destructor sets it back to -1, the same value TearDown
// uses, whether the scope ends by a return value or after an exception.
struct failing_allocations {
    explicit failing_allocations(long countdown) { GS::SetAllocationFailureCountdown(countdown); }
    ~failing_allocations() { GS::SetAllocationFailureCountdown(-1); }
};

// The parts of the register that its two stored halves carry.
struct register_lists {
    std::string base_code;
    add_only_vector<issue_record> issues;
    add_only_vector<layout_record> layouts;
    add_only_vector<package_record> packages;
    add_only_vector<recipient_record> recipients;
    // These two come from the register's stored lists, not from its issues and layouts. They are
    // current only after collect_revisions and collect_layout_links, so a snapshot taken without
    // those calls shows what was collected or read last.
    std::vector<revision_record> revisions;
    std::vector<layout_revision> links;

    // Copies the lists into the snapshot's own members, so it can still be compared after the
    // register is replaced by an empty one. It asks for the layouts with the same `false` as the
    // store and the load do.
    static register_lists of(folioset& reg) {
        return {reg.base_code(),      reg.issue_list(),       reg.layout_list(false), reg.package_list(),
                reg.recipient_list(), reg.stored_revisions(), reg.stored_links()};
    }
    // Compares member by member, so a new field joins the comparison by itself, but it must also
    // be filled in `of`, in the order of declaration.
    bool operator==(const register_lists&) const = default;
};

// Gives every test a register with records of each kind, the two halves of its storage as plain
// functions, and the loop that runs an operation under each countdown. The stored halves live in
// the host's project and in `form_data`.
class allocation_failure_test : public layout_book_test {
protected:
    void SetUp() override {
        layout_book_test::SetUp();
        reg().set_base_code("P1");
        reg().recipient_list().push_back(recipient_record("Structural engineer"));
        reg().recipient_list().back().set_index(0);
        reg().package_list().push_back(package_record("Tender", {0}));
        reg().package_list().back().set_index(0);
        for (int i = 0; i < 2; ++i) {
            issue_record& issue = add_issue("T" + std::to_string(i + 1));
            for (int j = 0; j < 3; ++j) {
                // The last two digits are the issue and the revision counted from zero: the third
                // revision of the second issue ends in 12. All six revisions therefore have
                // different ids.
                revision_record& revision = issue.add_revision_for_guid(
                    "5A0C0000-0000-4000-8000-0000000000" + std::to_string(i) + std::to_string(j));
                revision.set_description("Revised door schedule " + std::to_string(j));
            }
            issue.add_release().set_copies_by_index(0, 2);
        }
        for (int l = 0; l < 3; ++l) {
            layout_record& layout = add_layout("7B000000-0000-4000-8000-00000000000" + std::to_string(l));
            layout.add_link(layout_revision(l, 1, l));
        }
        reg().form_view().set_window(5, 0, 3);
    }
    void TearDown() override {
        // Switched off first, so that nothing in the cleanup runs out of memory.
        GS::SetAllocationFailureCountdown(-1);
        // Still null in a test that never calls `store`.
        BMKillHandle(&form_data);
        layout_book_test::TearDown();
    }

    // Both halves as the register stores them: the module data into the project, the rest into the
    // bytes of the form object (here `form_data`). False, or OutOfMemoryException, when it cannot.
    bool store() {
        module_data_stream module(module_data_stream::writing, current_format_version);
        // The order of the writes is the format: `load` has to read the form view, revisions and
        // links from this stream in the same order, and the base code and four lists from the
        // other.
        reg().form_view().serialize(module);
        // Both collecting calls come before the stored lists are written; otherwise the module
        // data would carry the lists of an earlier collection and miss later changes to issues and
        // layouts.
        reg().collect_revisions();
        reg().collect_layout_links();
        serialize_revision_list(reg().stored_revisions(), module);
        serialize_link_list(reg().stored_links(), module);
        module_data_stream form(module_data_stream::writing, current_format_version);
        form.write_string(reg().base_code());
        serialize_issue_list(reg().issue_list(), form);
        serialize_layout_list(reg().layout_list(false), form);
        serialize_package_list(reg().package_list(), form);
        serialize_recipient_list(reg().recipient_list(), form);
        GSHandle written = nullptr;
        // The new form bytes go into a handle of their own. Until the module data is stored as
        // well, `form_data` keeps the old bytes, so a refusal on either side leaves the two halves
        // matching.
        if (!form.copy_to_handle(written)) return false;
        std::string message;
        if (!module.store_module_data(message)) {
            // The new handle has no other owner yet, and the loop over the countdowns would count
            // it as a leaked block.
            BMKillHandle(&written);
            return false;
        }
        // Nothing from here on can be refused: the old handle goes and the new one takes its
        // place.
        BMKillHandle(&form_data);
        form_data = written;
        return true;
    }

    // Both halves read back; the register's lists change only when everything could be read.
    bool load() {
        module_data_stream module(module_data_stream::reading, current_format_version);
        module_data_stream form(module_data_stream::reading, current_format_version);
        std::string message;
        // Returns before anything in the register has been touched.
        if (!module.read_module_data(message)) return false;
        // The handle remains the fixture's: the same one is attached again at the next countdown
        // and is freed in TearDown.
        form.attach_handle(form_data);
        reg().form_view().serialize(module);
        serialize_revision_list(reg().stored_revisions(), module);
        serialize_link_list(reg().stored_links(), module);
        std::string base_code;
        form.read_string(base_code);
        reg().set_base_code(base_code);
        serialize_issue_list(reg().issue_list(), form);
        serialize_layout_list(reg().layout_list(false), form);
        serialize_package_list(reg().package_list(), form);
        serialize_recipient_list(reg().recipient_list(), form);
        // Asked once, after all reads, and of both streams, since damage in either half makes the
        // whole load fail.
        if (!module.check_intact(message) || !form.check_intact(message)) return false;
        // The reverse of the collecting calls in `store`. It needs the stored lists and the issues
        // and layouts they belong to, so it comes last and only for intact streams.
        reg().distribute_revisions();
        reg().distribute_layout_links();
        return true;
    }

    // Runs the operation at every countdown until it gets through; `check` sees each outcome. Answers
    // the number of failed runs.
    template <typename Operation, typename Check> long at_every_countdown(Operation operation, Check check) {
        long failures = 0;
        for (long countdown = 0; countdown < countdown_limit; ++countdown) {
            SCOPED_TRACE("countdown " + std::to_string(countdown));
            // Counted anew for each run, so a leak is reported under the countdown that caused it.
            const Int64 blocks = BMLiveBlockCount();
            // Stays false when the operation throws, so an exception and a returned false count
            // alike as a failed run.
            bool done = false;
            {
                // The inner block ends the countdown before `check` and the expectations run,
                // because their own allocations must not fail.
                failing_allocations failing(countdown);
                try {
                    done = operation();
                } catch (const GS::OutOfMemoryException&) {
                }
            }
            check(done);
            // Leaves before the block count is compared, since a run that gets through may rightly
            // keep new blocks. If countdown 7 is the first to succeed, runs 0 to 6 failed and the
            // answer is 7.
            if (done) return failures;
            EXPECT_EQ(BMLiveBlockCount(), blocks) << "a failed run leaks nothing";
            ++failures;
        }
        ADD_FAILURE() << "no countdown let the operation through";
        return failures;
    }

    // Owned by the fixture: null until the first store, then replaced by each store that succeeds.
    GSHandle form_data = nullptr;
};

TEST_F(allocation_failure_test, a_store_that_runs_out_of_memory_keeps_the_stored_register) {
    ASSERT_TRUE(store());
    const bytes first_module = host::state().project.module_data.at("").bytes;
    // Copied out, because a successful store frees the handle these bytes come from.
    const bytes first_form(*form_data, *form_data + BMGetHandleSize(form_data));

    // Makes the new form bytes differ from the first ones; without a change, a finished store and
    // a failed one would look the same.
    reg().issue_list()[1].set_description("Issued for construction");
    // The loop does not compare blocks for the run that succeeds, so this outer count covers it.
    const Int64 blocks = BMLiveBlockCount();
    const long failures =
        at_every_countdown([&] { return store(); },
                           [&](bool done) {
                               const bytes form(*form_data, *form_data + BMGetHandleSize(form_data));
                               if (done) {
                                   EXPECT_NE(form, first_form) << "the changed issue is stored";
                                   return;
                               }
                               EXPECT_EQ(host::state().project.module_data.at("").bytes, first_module)
                                   << "nothing half-stored";
                               EXPECT_EQ(form, first_form);
                           });
    EXPECT_GT(failures, 0) << "the store allocates";
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the new form bytes replaced the old";

    const register_lists stored = register_lists::of(reg());
    // Emptied, so that whatever matches the snapshot afterwards can only have come from the load.
    reg() = folioset();
    ASSERT_TRUE(load());
    EXPECT_TRUE(register_lists::of(reg()) == stored) << "what got through reads back whole";
}

TEST_F(allocation_failure_test, a_load_that_runs_out_of_memory_leaves_the_register_as_it_was) {
    ASSERT_TRUE(store());
    const register_lists stored = register_lists::of(reg());
    reg() = folioset();
    // An issue that the stored register lacks. It tells an untouched register from an emptied one,
    // and it must be gone after a full load.
    add_issue("Z9");
    const register_lists before = register_lists::of(reg());

    const long failures = at_every_countdown([&] { return load(); },
                                             [&](bool done) {
                                                 const register_lists now = register_lists::of(reg());
                                                 EXPECT_TRUE(now == (done ? stored : before))
                                                     << (done ? "loaded whole" : "nothing half-loaded");
                                             });
    EXPECT_GT(failures, 0) << "the load allocates";
}

// The form object as the host answers: the bytes in a handle of the host's, made before memory runs out.
struct form_object_double : public test_support::register_double {
    // The returned value shares the one handle through its shared pointer, so a load under a
    // countdown takes no new block for the form's bytes here.
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    bool write_form_user_data(const transmittal_form_view&, GSConstHandle bytes) const override {
        // The given handle is the caller's, so the double keeps a copy. The shared pointer frees
        // it with BMKillHandle, as plain `delete` would not fit a handle.
        GSHandle copy = nullptr;
        if (BMHandleToHandle(bytes, &copy) != NoError) return false;
        form = {form_user_data::outcome::read, 4, 0x5757, {}, std::shared_ptr<char*>(copy, [](GSHandle h) {
                    BMKillHandle(&h);
                })};
        return true;
    }
    // Mutable because the overridden functions are const, yet what `save` writes must be there for
    // `load`.
    mutable form_user_data form;
};

TEST_F(allocation_failure_test, the_register_s_own_load_that_runs_out_of_memory_leaves_it_as_it_was) {
    form_object_double form_object;
    test_support::put_register_double(form_object);
    std::string message;
    ASSERT_TRUE(reg().save(message)) << message;
    // The snapshot reads the stored lists, so they are brought up to date first.
    reg().collect_revisions();
    reg().collect_layout_links();
    const register_lists stored = register_lists::of(reg());
    reg() = folioset();
    // The empty register has lost the window set in SetUp, so the form is recorded again before
    // the load.
    reg().form_view().set_window(5, 0, 3);
    add_issue("Z9");
    const register_lists before = register_lists::of(reg());

    const long failures =
        at_every_countdown([&] { return reg().load(message); },
                           [&](bool done) {
                               if (done) {
                                   // Brings the stored lists to the state they had in the `stored`
                                   // snapshot. A failed run skips this, so that its stored lists
                                   // are compared just as the load left them.
                                   reg().collect_revisions();
                                   reg().collect_layout_links();
                               }
                               EXPECT_TRUE(register_lists::of(reg()) == (done ? stored : before))
                                   << (done ? "loaded whole" : "nothing half-loaded");
                           });
    EXPECT_GT(failures, 0) << "the load allocates";
    test_support::take_register_double();
}

TEST_F(allocation_failure_test, a_preference_load_that_runs_out_of_memory_frees_its_handle) {
    preference_data& prefs = *preference_data::instance();
    // Both values differ from those the stored record gives, 2 and 3, so a record taken over by
    // half would show.
    prefs.view_mode = 1;
    prefs.export_filter = 0;
    auto& stored = host::state().preferences;
    stored.version = 1;
    stored.platform_sign = 0x5757;
    stored.bytes = {2, 0, 0, 0, 1, 0, 3, 0, 0, 0};

    const long failures = at_every_countdown(
        [&] {
            reload_preference_data();
            // The reload's outcome is read from the view mode: it is still 1 after a failed run
            // and 2 once the record has been taken over.
            return prefs.view_mode == 2;
        },
        [&](bool done) {
            EXPECT_EQ(prefs.view_mode, done ? 2u : 1u);
            EXPECT_EQ(prefs.export_filter, done ? 3u : 0u) << "all of the record or none of it";
        });
    EXPECT_GE(failures, 2) << "both the handle and the stream can fail";
}

} // namespace
