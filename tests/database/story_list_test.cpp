/*
 * Runs the story list against the fixture's host project. A list fills itself on construction and
 * again on load(), so a test that wants other host data or a refused request arranges it before
 * either call. Entries are reached by position, by index, by name or as the current story, and
 * each entry points back to its list through owner(). Changes made through a record go to the host
 * first, and the list is then read again, so the tests compare the host's model with the reloaded
 * entries.
 */
#include "database/elements/story_list.h"

#include <string>

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

class story_list_test : public database_test {};

TEST_F(story_list_test, stories_by_position_index_and_level) {
    story_list stories;
    ASSERT_EQ(stories.count(), 4);
    // Position and index are different numbers: position 0 holds index -1, so here index =
    // position - 1.
    const Int16 indexes[] = {-1, 0, 1, 2};
    const double levels[] = {-3.0, 0.0, 3.0, 6.0};
    for (Int32 p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(stories.at(p).index(), indexes[p]);
        EXPECT_DOUBLE_EQ(stories.at(p).level(), levels[p]);
        EXPECT_EQ(stories.at(p).owner(), &stories);
    }
    EXPECT_EQ(stories.current_position(), 1);
    EXPECT_DOUBLE_EQ(stories.current().level(), 0.0);
    EXPECT_EQ(stories.current().name(), "Ground Floor");
    // Comparing addresses shows that the lookup hands out the list's own entry and not a copy.
    EXPECT_EQ(&stories.find_by_index(-1), &stories.at(0));
    EXPECT_DOUBLE_EQ(stories.find_by_index(2).level(), 6.0);
}

TEST_F(story_list_test, lookups_that_find_nothing_answer_an_empty_story) {
    story_list stories;
    // With four stories, -1 and 4 are the positions just outside the range 0 to 3.
    for (story_record* missing :
         {&stories.find_by_index(7), &stories.at(-1), &stories.at(4), &stories.find_by_name("Attic")}) {
        EXPECT_TRUE(missing->is_empty());
        EXPECT_DOUBLE_EQ(missing->level(), 0.0);
        EXPECT_EQ(missing->owner(), nullptr);
    }
    // A caller that writes into an empty story does not change the next miss.
    story_record& missed = stories.find_by_index(7);
    missed = story_record(5, 15.0, "Written");
    EXPECT_TRUE(stories.find_by_index(8).is_empty());
    EXPECT_DOUBLE_EQ(stories.find_by_index(8).level(), 0.0);
}

TEST_F(story_list_test, names_are_compared_without_letter_case_but_otherwise_exactly) {
    story_list stories;
    EXPECT_EQ(stories.find_by_name("first FLOOR").index(), 1);
    // The trailing space counts, and the beginning of a name is not enough for a match.
    EXPECT_TRUE(stories.find_by_name("First Floor ").is_empty());
    EXPECT_TRUE(stories.find_by_name("First").is_empty());
}

TEST_F(story_list_test, a_refused_story_request_leaves_an_empty_list) {
    // The fault must be set before the list is made, because the constructor already asks the
    // host.
    host::state().fail("environment_request", APIERR_GENERAL);
    story_list stories;
    EXPECT_EQ(stories.count(), 0);
    EXPECT_TRUE(stories.at(0).is_empty());
    EXPECT_TRUE(stories.current().is_empty());
    EXPECT_DOUBLE_EQ(stories.find_by_index(0).level(), 0.0);
    host::state().clear_faults();
    EXPECT_TRUE(stories.load());
    EXPECT_EQ(stories.count(), 4);
}

TEST_F(story_list_test, no_current_story_until_the_host_names_one) {
    project().active_story = 5; // no such story
    story_list stories;
    EXPECT_TRUE(stories.current().is_empty());
    project().active_story = 2;
    ASSERT_TRUE(stories.load());
    EXPECT_EQ(stories.current().index(), 2);
    // No story has index 9, so the position found by the previous load, 3 with index 2, stays.
    project().active_story = 9;
    ASSERT_TRUE(stories.load());
    EXPECT_EQ(stories.current().index(), 2) << "a reload without a match keeps the position";
}

TEST_F(story_list_test, copies_keep_or_drop_the_owner_and_entries_of_a_list_refuse_assignment) {
    story_list stories;
    const story_record kept(stories.at(2));
    EXPECT_EQ(kept.owner(), &stories);
    // The second argument drops the owner, while the plain copy above keeps it.
    const story_record detached(stories.at(2), true);
    EXPECT_EQ(detached.owner(), nullptr);
    EXPECT_EQ(detached.name(), "First Floor");

    stories.at(2) = story_record(9, 99.0, "Other");
    EXPECT_EQ(stories.at(2).index(), 1) << "an entry of a list is left unchanged";
    story_record free_record;
    // A record without an owner takes the values of the entry but not its owner.
    free_record = stories.at(3);
    EXPECT_FALSE(free_record.is_empty());
    EXPECT_EQ(free_record.index(), 2);
    EXPECT_EQ(free_record.owner(), nullptr);
}

TEST_F(story_list_test, story_changes_are_guarded_sent_and_followed_by_a_reload) {
    story_list stories;
    story_record empty;
    // Forgets the request made by the constructor, so the empty call list below speaks for the
    // guards alone.
    clear_calls();
    EXPECT_FALSE(empty.apply_action_1());
    EXPECT_FALSE(empty.apply_action_2(stories.at(1)));
    EXPECT_FALSE(empty.apply_action_3(stories.at(1)));
    EXPECT_FALSE(stories.at(0).set_level(-4.0)) << "a story below 0";
    EXPECT_TRUE(calls().empty());

    ASSERT_TRUE(stories.at(2).set_level(3.5));
    EXPECT_DOUBLE_EQ(project().find_story(1)->level, 3.5);
    EXPECT_DOUBLE_EQ(stories.at(2).level(), 3.5);

    // The model's index 0 is not used: the new story goes above index 2 and becomes index 3.
    const story_record model(0, 9.0, std::string(40, 'x'));
    ASSERT_TRUE(stories.at(3).apply_action_2(model)) << "a story above the top one";
    ASSERT_EQ(stories.count(), 5) << "the list reloaded itself";
    EXPECT_EQ(stories.at(4).index(), 3);
    EXPECT_EQ(stories.at(4).name(), std::string(31, 'x')) << "at most 31 characters are sent";
    EXPECT_DOUBLE_EQ(stories.at(4).level(), 9.0);

    // Added below the lowest story, -1, the new one becomes -2 and the others keep their indexes.
    ASSERT_TRUE(stories.at(0).apply_action_3(story_record(0, -6.0, "Cellar")));
    EXPECT_EQ(stories.at(0).index(), -2);
    EXPECT_EQ(stories.at(0).name(), "Cellar");
    EXPECT_EQ(stories.find_by_index(0).name(), "Ground Floor") << "story 0 stays story 0";

    ASSERT_TRUE(stories.find_by_index(3).apply_action_1());
    EXPECT_EQ(stories.count(), 5);
    EXPECT_TRUE(stories.find_by_index(3).is_empty());

    ASSERT_TRUE(stories.find_by_index(1).apply_action_0());
    EXPECT_EQ(project().active_story, 1);

    // A record outside the list changes, the list is read again.
    story_record copy(stories.find_by_index(2));
    ASSERT_TRUE(copy.set_level(12.0));
    EXPECT_DOUBLE_EQ(copy.level(), 12.0);
    EXPECT_DOUBLE_EQ(stories.find_by_index(2).level(), 12.0);

    host::state().fail("environment_request", APIERR_GENERAL);
    story_record& first = stories.find_by_index(1);
    EXPECT_FALSE(first.set_level(1.0));
    EXPECT_DOUBLE_EQ(first.level(), 3.5) << "a refusal changes nothing";
}

} // namespace
