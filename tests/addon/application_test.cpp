/*
 * Drives an Archi_application with small recording tasks and checks who was offered an event, in
 * what order, and what the registry holds afterwards. Probe tasks append "name:event" to one
 * journal in the fixture, so a test compares a single list of strings. A later fixture installs a
 * counting maker behind the static environment seam and reads its calls from the global env_log,
 * which SetUp resets. The last fixture sends typed value queries through that same maker and
 * checks both the path it was given and the handles that come back.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "addon/archi_application.h"
#include "addon/environment_maker.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

// A task that logs each offer into a shared journal and answers as told.
class probe_task : public Archi_task {
public:
    // The journal is kept by reference and must outlive the task. The default answer of false lets
    // a walk go on to the next older task.
    probe_task(std::string name, std::vector<std::string>& journal, bool answer = false)
        : name_(std::move(name)), journal_(journal), answer_(answer) {}
    std::string name() const override { return name_; }
    bool on_menu_command(menu_event&) override { return step("menu"); }
    bool on_project_event(project_event&) override { return step("project"); }
    bool on_broadcast(broadcast_event&) override { return step("broadcast"); }
    bool on_element_event(element_event&) override { return step("element"); }
    bool deactivate() override {
        journal_.push_back(name_ + ":off");
        return Archi_task::deactivate();
    }
    bool activate() override {
        journal_.push_back(name_ + ":on");
        return Archi_task::activate();
    }
    // Runs inside the handler, after the journal entry is written and before the answer is
    // returned. It fires for each kind of event, so a hook that dispatches again needs its own
    // stop condition.
    std::function<void()> during;

private:
    // answer_ is read after the hook returns, so the task must still be alive then. Hooks that
    // unregister a task therefore move it into `spare` instead of deleting it.
    bool step(const char* what) {
        journal_.push_back(name_ + ":" + what);
        if (during) during();
        return answer_;
    }
    std::string name_;
    std::vector<std::string>& journal_;
    bool answer_;
};

class application_test : public bound_host_test {
protected:
    // Registered tasks are owned by the application; unregistered ones by `spare`.
    probe_task* add(std::string name, bool answer = false) {
        // The returned pointer is borrowed. Once a test unregisters the task, the test has to
        // delete it or hand it to `spare`.
        auto* task = new probe_task(std::move(name), journal, answer);
        app.add_task(task, false);
        return task;
    }
    // Keeps the registry's own order, newest first, and leaves out the exclusive task, which is
    // held apart from this list.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto* task : app.registered_tasks())
            out.push_back(task->name());
        return out;
    }
    // Members are destroyed in reverse order: `spare`, then `app`, then `journal`. The journal is
    // thus still there while the application lets go of its tasks, but a spare task left
    // registered would be gone before the application is.
    std::vector<std::string> journal;
    Archi_application app;
    std::vector<std::unique_ptr<probe_task>> spare;
};

using strings = std::vector<std::string>;

TEST_F(application_test, with_no_tasks_every_entry_answers_zero) {
    API_MenuParams menu{};
    EXPECT_EQ(app.menu_command(&menu), 0u);
    EXPECT_EQ(app.menu_command(nullptr), 0u);
    EXPECT_EQ(app.project_notification(0x1, 0), 0u);
    EXPECT_EQ(app.element_notification(nullptr), 0u);
    EXPECT_EQ(app.addon_command(four_char_code("CLUD"), 1, 0, 0, 0), 0u);
    EXPECT_EQ(app.view_notification(nullptr), 0u);
    EXPECT_EQ(app.dialog_message(1, 2, 3, 4, 5), 0u);
    broadcast_event b(broadcast_register_changed, 0);
    app.broadcast(&b);
    EXPECT_TRUE(journal.empty());
}

// The walk offers to "fourth", which declines, then to "third", which accepts. "first" would also
// accept but is never reached, and the last task offered becomes the current one.
TEST_F(application_test, newest_task_first_and_stop_at_first_that_takes_it) {
    add("first", true);
    add("second");
    add("third", true);
    add("fourth");
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"fourth:menu", "third:menu"}));
    EXPECT_EQ(app.current_task_name(), "third");
}

// Dispatching only notes which task is current; name() is called when somebody asks. Three events
// leave the counter at 0 and the first request brings it to 1. After the delete the answer has to
// come from a kept string, as there is no object left to ask.
TEST_F(application_test, the_current_task_is_named_only_when_asked_and_outlives_its_removal) {
    struct counted_task : Archi_task {
        std::string name() const override {
            ++named;
            return "Counted";
        }
        mutable int named = 0;
    };
    auto* counted = new counted_task;
    app.add_task(counted, false);
    for (int i = 0; i < 3; ++i)
        app.menu_command(nullptr);
    EXPECT_EQ(counted->named, 0);
    EXPECT_EQ(app.current_task_name(), "Counted");
    EXPECT_EQ(counted->named, 1);
    // Removed and deleted, the task is still the one a fault text names.
    app.remove_task(counted);
    delete counted;
    EXPECT_EQ(app.current_task_name(), "Counted");
}

// The menu and project entries count one hook call each and the dialog message none, which gives
// 2.
TEST_F(application_test, entry_points_call_the_entry_hook_except_dialog_messages) {
    add("t");
    app.menu_command(nullptr);
    app.project_notification(0x40, 0);
    app.dialog_message(0, 0, 0, 0, 0);
    EXPECT_EQ(host::state().entry_hook_calls, 2);
}

// The registry does not filter duplicates: the same pointer sits in the list twice, and a removal
// takes out one entry, not all that match.
TEST_F(application_test, a_task_registered_twice_is_offered_twice_and_removed_once) {
    auto* twice = add("twice");
    app.add_task(twice, false);
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"twice:menu", "twice:menu"}));
    app.remove_task(twice);
    EXPECT_EQ(names(), (strings{"twice"}));
}

TEST_F(application_test, removing_an_unregistered_task_changes_nothing) {
    add("a");
    spare.push_back(std::make_unique<probe_task>("stranger", journal));
    app.remove_task(spare.back().get());
    app.remove_task(nullptr);
    EXPECT_EQ(names(), (strings{"a"}));
}

// Registering the exclusive task switches the others off, newest first, and removing it switches
// them on in that same order. In between, events bypass the ordinary list altogether.
TEST_F(application_test, exclusive_task_alone_receives_events_and_others_are_deactivated) {
    add("a");
    add("b");
    spare.push_back(std::make_unique<probe_task>("modal", journal));
    auto* modal = spare.back().get();
    app.set_current_task_name("before");
    app.add_task(modal, true);
    EXPECT_EQ(app.exclusive_task(), modal);
    EXPECT_EQ(names(), (strings{"b", "a"}));
    app.menu_command(nullptr);
    app.project_notification(0x1, 0);
    EXPECT_EQ(journal, (strings{"b:off", "a:off", "modal:menu", "modal:project"}));
    EXPECT_EQ(app.current_task_name(), "before"); // the exclusive task's offers do not rename
    journal.clear();
    app.remove_task(modal);
    EXPECT_EQ(app.exclusive_task(), nullptr);
    EXPECT_EQ(journal, (strings{"b:on", "a:on"}));
}

// There is one exclusive slot. While it is taken, a further request is treated as an ordinary
// registration, so "second" belongs to the application and needs no place in `spare`.
TEST_F(application_test, a_second_exclusive_request_goes_into_the_ordinary_list) {
    spare.push_back(std::make_unique<probe_task>("modal", journal));
    app.add_task(spare.back().get(), true);
    auto* second = new probe_task("second", journal);
    app.add_task(second, true);
    EXPECT_EQ(names(), (strings{"second"}));
    // The exclusive task lives in `spare`, which is destroyed before `app`. Without this call the
    // application would go into its destructor with a dangling pointer.
    app.remove_task(spare.back().get());
}

TEST_F(application_test, a_task_added_during_the_walk_is_not_offered_the_current_event) {
    auto* older = add("older");
    auto* runner = add("runner");
    runner->during = [&] {
        // True only in the first walk, when the list is "runner" and "older". In the second walk
        // it has three entries, so no further newcomer is added.
        if (names().size() == 2) add("newcomer");
    };
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"runner:menu", "older:menu"}));
    journal.clear();
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"newcomer:menu", "runner:menu", "older:menu"}));
    (void)older;
}

// The remover is newer and runs first, so the victim is still waiting for its turn when it is
// unregistered. The walk has to notice the removal instead of working from a plain copy of the
// list.
TEST_F(application_test, a_task_removed_during_the_walk_is_not_offered_the_event_afterwards) {
    auto* victim = add("victim");
    auto* remover = add("remover");
    remover->during = [&] {
        // The oldest task is at the back. Once the victim is gone this no longer holds, so it
        // cannot be removed or put into `spare` twice.
        if (!app.registered_tasks().empty() && app.registered_tasks().back() == victim) {
            app.remove_task(victim);
            spare.emplace_back(victim);
        }
    };
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"remover:menu"}));
    EXPECT_EQ(names(), (strings{"remover"}));
}

// Control returns into the removed task's handler after the hook, so the object must survive the
// call; the walk then has to find its way on to "last" without it.
TEST_F(application_test, a_task_removing_itself_during_its_own_handler_is_safe) {
    add("last");
    auto* self = add("self");
    self->during = [&] {
        app.remove_task(self);
        spare.emplace_back(self); // the walk must not touch it again
    };
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"self:menu", "last:menu"}));
    EXPECT_EQ(names(), (strings{"last"}));
}

TEST_F(application_test, nested_dispatch_from_a_handler_walks_the_same_registry) {
    add("listener");
    auto* sender = add("sender");
    sender->during = [&] {
        // The journal has one entry only during the outer menu offer. The nested broadcast reaches
        // this same hook with two entries, which stops the recursion.
        if (journal.size() == 1) {
            broadcast_event b(broadcast_register_changed, 0);
            app.broadcast(&b);
        }
    };
    app.menu_command(nullptr);
    // The inner walk runs to its end before the outer one resumes, so "listener" sees the
    // broadcast ahead of the menu event that was sent first.
    EXPECT_EQ(journal, (strings{"sender:menu", "sender:broadcast", "listener:broadcast", "listener:menu"}));
}

// Leaves its menu handler by an exception, so the registration guards in the next two tests
// unregister it during stack unwinding.
class throwing_task : public Archi_task {
public:
    std::string name() const override { return "Thrower"; }
    bool on_menu_command(menu_event&) override { throw std::runtime_error("boom"); }
};

// The guard unregisters the dialog but does not delete it, hence the delete in the test. Nobody
// asks for the name before that delete, so the application must have taken the text while the task
// was alive. "below" logs one entry only, because the first walk ended at the throw.
TEST_F(application_test, a_throwing_handler_leaves_the_registry_sound_and_keeps_its_name) {
    add("below");
    auto* dialog = new throwing_task;
    EXPECT_THROW(
        {
            scoped_task_registration registration(app, dialog, false);
            app.menu_command(nullptr);
        },
        std::runtime_error);
    delete dialog;
    EXPECT_EQ(app.current_task_name(), "Thrower");
    EXPECT_EQ(names(), (strings{"below"}));
    // The registry compacts at the next walk; nothing dangles.
    app.menu_command(nullptr);
    EXPECT_EQ(journal, (strings{"below:menu"}));
}

// The modal task is a local object, so an exclusive pointer left behind by the throw would soon
// dangle. "other" gets no menu entry, only the switch off at registration and the switch on when
// the guard is destroyed.
TEST_F(application_test, a_modal_guard_clears_the_exclusive_task_when_a_handler_throws) {
    add("other");
    throwing_task modal;
    EXPECT_THROW(
        {
            scoped_task_registration registration(app, &modal, true);
            app.menu_command(nullptr);
        },
        std::runtime_error);
    EXPECT_EQ(app.exclusive_task(), nullptr);
    EXPECT_EQ(journal, (strings{"other:off", "other:on"}));
}

// The environment is reached through a maker the database model implements; this one counts.
struct fake_environment_log {
    int made = 0, destroyed = 0, cleared = 0;
    // Written both when an environment is made and when the owner changes later, so it shows the
    // latest word whichever way it came.
    UInt64 owner = 0;
    // The last value query, and what it answers.
    std::string path, field;
    // `result` is what the maker returns from a query; only with 0 is `answer` passed on.
    Int32 request_id = 0, queries = 0, result = 0;
    typed_value_answer answer;
} env_log;

// An environment here is just a heap int behind a cast pointer. That works as long as the
// application treats the pointer as opaque and gives it back to this maker, which deletes it as
// the int it is.
struct counting_environment_maker final : environment_maker {
    Archi_environment* make(UInt32, UInt64 owner) override {
        ++env_log.made;
        env_log.owner = owner;
        return reinterpret_cast<Archi_environment*>(new int(0));
    }
    void destroy(Archi_environment* e) override {
        ++env_log.destroyed;
        delete reinterpret_cast<int*>(e);
    }
    void clear_selection_cache(Archi_environment&) override { ++env_log.cleared; }
    void set_owner_data(Archi_environment&, UInt64 owner) override { env_log.owner = owner; }
    Int32 query_value(Archi_environment&, const std::string& path, const std::string& field, Int32 id,
                      typed_value_answer& answer) override {
        ++env_log.queries;
        env_log.path = path;
        env_log.field = field;
        env_log.request_id = id;
        // On any other result the caller's answer stays untouched, so the failure test can check
        // that nothing is handed out.
        if (env_log.result == 0) answer = env_log.answer;
        return env_log.result;
    }
} counting_maker;

class environment_test : public application_test {
protected:
    void SetUp() override {
        application_test::SetUp();
        env_log = {};
        // The seam is static and shared by all applications in the process, so each SetUp must be
        // matched by an uninstall.
        Archi_application::environment_maker_seam().install(&counting_maker);
    }
    void TearDown() override {
        // Destroying goes through the maker, so the environment has to be dropped before the maker
        // is uninstalled. Leaving it to the destructor of `app` would be too late, since that runs
        // after TearDown.
        app.drop_environment();
        Archi_application::environment_maker_seam().uninstall();
        application_test::TearDown();
    }
};

// The second call passes a different argument and still gets the same pointer: an existing
// environment is reused whatever is passed.
TEST_F(environment_test, made_once_on_first_use) {
    auto* e = app.environment(0);
    EXPECT_EQ(app.environment(7), e);
    EXPECT_EQ(env_log.made, 1);
}

// 0x40 neither makes nor clears anything. 0x1 makes an environment in order to clear its cache.
// 0x20 clears the existing one and then destroys it, so `made` is still 1 until the next use
// raises it to 2.
TEST_F(environment_test, project_notifications_clear_the_selection_cache_except_0x40_and_close_drops_it) {
    app.project_notification(0x40, 0);
    EXPECT_EQ(env_log.made, 0);
    app.project_notification(0x1, 0);
    EXPECT_EQ(env_log.made, 1);
    EXPECT_EQ(env_log.cleared, 1);
    app.project_notification(0x20, 0);
    EXPECT_EQ(env_log.cleared, 2);
    EXPECT_EQ(env_log.destroyed, 1);
    app.environment(0);
    EXPECT_EQ(env_log.made, 2);
}

// Tasks are offered the event before the environment is touched. A throw from a handler therefore
// skips both the clearing and the drop that 0x20 would otherwise cause.
TEST_F(environment_test, a_throwing_project_handler_leaves_the_environment_as_it_was) {
    struct thrower : Archi_task {
        std::string name() const override { return "t"; }
        bool on_project_event(project_event&) override { throw 1; }
    };
    app.environment(0);
    app.add_task(new thrower, false);
    EXPECT_THROW(app.project_notification(0x20, 0), int);
    EXPECT_EQ(env_log.destroyed, 0);
    EXPECT_EQ(env_log.cleared, 0);
}

// The word set beforehand, 5, arrives as an argument of make; 9 arrives through set_owner_data
// because the environment already exists.
TEST_F(environment_test, owner_word_is_handed_to_new_and_existing_environments) {
    app.set_owner_data(5);
    app.environment(0);
    EXPECT_EQ(env_log.owner, 5u);
    app.set_owner_data(9);
    EXPECT_EQ(env_log.owner, 9u);
    EXPECT_EQ(app.owner_data(), 9u);
}

TEST_F(environment_test, without_a_maker_there_is_no_environment) {
    // TearDown uninstalls once more, so a repeated uninstall must be harmless.
    Archi_application::environment_maker_seam().uninstall();
    EXPECT_EQ(app.environment(0), nullptr);
}

TEST(application_identity, init_keeps_the_identity_and_brackets_the_memory_manager) {
    Archi_application app;
    // Taken as a baseline because the count belongs to the whole process and need not start at
    // zero.
    Int32 before = BMInitCount();
    app.init("Velmoran Revisions", "Velmoran Revisions.apx");
    EXPECT_EQ(BMInitCount(), before + 1);
    EXPECT_EQ(app.full_name(), "Velmoran Revisions");
    EXPECT_EQ(app.file_name(), "Velmoran Revisions.apx");
    app.exit();
    EXPECT_EQ(BMInitCount(), before);
    EXPECT_EQ(Archi_application::tools_folder_name(), "VelmoranTools");
    EXPECT_EQ(Archi_application::host_vendor_folder_name(), "Graphisoft");
    EXPECT_EQ(Archi_application::host_version_folder_name(), "ArchiCAD 14");
}

} // namespace

namespace {

class typed_values_test : public environment_test {
protected:
    // Sends a fixed request id of 7 and collects the results in the fixture's members, which
    // TearDown releases.
    UInt16 query(const char* path, const char* folder1 = nullptr, const char* folder2 = nullptr) {
        return app.query_typed_values(path, 99, folder1, folder2, 7, &count, &codes, &numbers, &data);
    }
    void TearDown() override {
        // Also runs when a test received no handles, so it relies on BMKillHandle accepting null
        // ones.
        BMKillHandle(&codes);
        BMKillHandle(&numbers);
        BMKillHandle(&data);
        environment_test::TearDown();
    }
    // -1 is no possible count, so a test can tell that a call left it alone.
    Int32 count = -1;
    GSHandle codes = nullptr, numbers = nullptr, data = nullptr;
};

// The missing owner word gives 0xFFFF, whereas a missing out pointer gives 0 although nothing was
// delivered. A return of 0 alone does not prove that the outputs were filled.
TEST_F(typed_values_test, without_owner_data_or_out_pointers_nothing_is_asked) {
    EXPECT_EQ(query("Doors"), 0xFFFF);
    app.set_owner_data(1);
    EXPECT_EQ(app.query_typed_values("Doors", 0, nullptr, nullptr, 7, nullptr, &codes, &numbers, &data), 0);
    EXPECT_EQ(app.query_typed_values("Doors", 0, nullptr, nullptr, 7, &count, &codes, nullptr, &data), 0);
    EXPECT_EQ(env_log.queries, 0);
    EXPECT_EQ(count, -1);
}

// Empty and null parts are skipped and the rest joined with a backslash, so "X", "", "Y" becomes
// "X\Y". A bracket closing at the very end is then split off: "Doors" with "Frames[Height]" asks
// for field "Height" at "Doors\Frames".
TEST_F(typed_values_test, the_path_is_built_from_the_folders_and_a_bracketed_field) {
    struct path_case {
        const char* path;
        const char* folder1;
        const char* folder2;
        const char* queried;
        const char* field;
    };
    const path_case cases[] = {
        {"Doors", "Frames", nullptr, "Doors\\Frames", ""},
        {"Doors[Width]", nullptr, nullptr, "Doors", "Width"},
        {"", "A", "B", "A\\B", ""},
        {"X", "", "Y", "X\\Y", ""},
        {"Doors", "Frames[Height]", nullptr, "Doors\\Frames", "Height"},
        {"Doors[Width", nullptr, nullptr, "Doors[Width", ""}, // no closing bracket at the end: no field
    };
    app.set_owner_data(1);
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.queried);
        EXPECT_EQ(query(c.path, c.folder1, c.folder2), 0);
        EXPECT_EQ(env_log.path, c.queried);
        EXPECT_EQ(env_log.field, c.field);
        EXPECT_EQ(env_log.request_id, 7);
        // The next query overwrites these pointers, so whatever the last one stored has to be
        // released first.
        BMKillHandle(&codes);
        BMKillHandle(&numbers);
        BMKillHandle(&data);
    }
}

// The count follows the codes, not the numbers: three codes with two numbers and four data bytes
// give 3. The sizes are asserted first because the element reads that follow would otherwise run
// past a short handle.
TEST_F(typed_values_test, an_answer_is_handed_out_in_three_new_handles) {
    app.set_owner_data(1);
    env_log.answer.codes = {1, -1, 2};
    env_log.answer.numbers = {2.5, 4.0};
    env_log.answer.data = {'A', 'B', '\0', '\0'};
    EXPECT_EQ(query("Doors"), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(BMGetHandleSize(codes), GSSize(3 * sizeof(Int32)));
    EXPECT_EQ(reinterpret_cast<Int32*>(*codes)[1], -1);
    ASSERT_EQ(BMGetHandleSize(numbers), GSSize(2 * sizeof(double)));
    EXPECT_EQ(reinterpret_cast<double*>(*numbers)[1], 4.0);
    ASSERT_EQ(BMGetHandleSize(data), GSSize(4));
    EXPECT_STREQ(*data, "AB");
}

TEST_F(typed_values_test, a_store_that_was_never_opened_answers_0xFFFF_and_no_handles) {
    app.set_owner_data(1);
    env_log.result = -1;
    EXPECT_EQ(query("Doors"), 0xFFFF);
    EXPECT_EQ(codes, nullptr);
    EXPECT_EQ(numbers, nullptr);
    EXPECT_EQ(data, nullptr);
    // Dropped first, while the maker can still destroy it. An environment that stayed alive would
    // also keep the second query from reaching the case without one.
    app.drop_environment();
    Archi_application::environment_maker_seam().uninstall();
    EXPECT_EQ(query("Doors"), 0xFFFF); // no environment at all
}

} // namespace
