// The library cursor and the cache: the walk and its filters, the searches by name, file name and
// unique id, the definitions handed out, and one definition per part in the cache.
#include <typeinfo>

#include <gtest/gtest.h>

#include "database/library/archi_library.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// Five parts and nothing else, for the walk.
class library_walk : public library_test {
protected:
    // Puts five objects in place of the ten standard parts, at indexes 1 to 5. The names differ in
    // length and letter case, so a prefix filter and a length filter let different parts through.
    void SetUp() override {
        library_test::SetUp();
        project().library_parts.clear();
        // The id comes from the number of parts before the new one is added, so the five get
        // id_of(100) to id_of(104).
        for (const char16_t* name : {u"Table", u"tab", u"Tabouret", u"Ta", u"Chair"})
            add(project(), part(name, api_object_part, id_of(UInt32(project().library_parts.size() + 100)),
                                object_subtype));
    }
    // Goes back to the first part that passes the filter, wherever the cursor stood, and collects
    // indexes until next answers false. The cursor is left on the last part collected, which later
    // checks rely on.
    static std::vector<Int32> walk(Archi_library& library) {
        std::vector<Int32> indexes;
        for (bool on = library.first(); on; on = library.next())
            indexes.push_back(library.current_index());
        return indexes;
    }
};

TEST_F(library_walk, the_cursor_walks_both_ways_and_stays_where_it_was_at_the_ends) {
    Archi_library library(&environment());
    EXPECT_EQ(library.current_index(), 1) << "made standing on the first part";
    EXPECT_EQ(narrow_from_wide(library.current_name()), "Table");
    EXPECT_EQ(narrow_from_wide(library.current_file_name()), "Table.gsm");
    // A move that finds no part answers false and keeps the index. That is checked at both ends,
    // at 1 here and at 5 below.
    EXPECT_FALSE(library.previous());
    EXPECT_EQ(library.current_index(), 1);
    ASSERT_TRUE(library.last());
    EXPECT_EQ(library.current_index(), 5);
    EXPECT_FALSE(library.next());
    EXPECT_EQ(library.current_index(), 5);
    EXPECT_TRUE(library.previous());
    EXPECT_EQ(library.current_index(), 4);
    EXPECT_EQ(walk(library), (std::vector<Int32>{1, 2, 3, 4, 5}));

    Archi_library unplaced;
    // Library indexes start at 1, so 0 means that the cursor stands on no part yet.
    EXPECT_EQ(unplaced.current_index(), 0);
    EXPECT_EQ(narrow_from_wide(unplaced.current_name()), "Table") << "the first part once asked";

    project().library_parts.clear();
    Archi_library empty(&environment());
    EXPECT_FALSE(empty.first());
    EXPECT_EQ(empty.current_definition(), nullptr);
}

TEST_F(library_walk, a_name_filter_takes_names_beginning_with_it_in_the_same_case) {
    Archi_library library(&environment());
    // Type 0 and a null filter object set no limit of their own, which leaves the name as the
    // single test. Table and Tabouret begin with "Tab".
    ASSERT_TRUE(library.set_filter(0, nullptr, u"Tab"));
    EXPECT_EQ(walk(library), (std::vector<Int32>{1, 3})) << "not \"tab\", not \"Ta\"";
    EXPECT_FALSE(library.set_filter(0, nullptr, u"Sofa"));
    EXPECT_EQ(library.current_index(), 3) << "no part passes: the cursor stays on the walk's last";
}

TEST_F(library_walk, a_filter_object_sees_each_candidates_definition_and_is_owned_by_the_cursor) {
    struct seats_filter final : library_filter {
        // The counter belongs to the test and is declared outside the cursor's scope, because the
        // destructor of a filter still writes to it when the cursor goes.
        explicit seats_filter(int* deleted) : deleted(deleted) {}
        ~seats_filter() override { ++*deleted; }
        bool accept(Archi_libpart_definition& definition) override {
            ++asked;
            // Names longer than three letters pass: Table, Tabouret and Chair at 1, 3 and 5. "tab"
            // has exactly three and "Ta" two, so both are turned down.
            return narrow_from_wide(definition.name()).size() > 3;
        }
        int* deleted;
        int asked = 0;
    };
    int deleted = 0;
    {
        Archi_library library(&environment());
        auto owned = std::make_unique<seats_filter>(&deleted);
        // Taken before the pointer is moved into the cursor, to read the count later. It is good
        // only until the filter is replaced, so its last use comes before that.
        seats_filter* filter = owned.get();
        ASSERT_TRUE(library.set_filter(0, std::move(owned), u""));
        EXPECT_EQ(walk(library), (std::vector<Int32>{1, 3, 5}));
        // A lower bound, since set_filter also looks for a first part that passes and may ask
        // about some parts a further time.
        EXPECT_GE(filter->asked, 5);
        ASSERT_TRUE(library.set_filter(0, nullptr, u""));
        EXPECT_EQ(deleted, 1) << "the old filter goes when it is replaced";
        // This second filter is left in place, so that the end of the scope has one to delete
        // along with the cursor.
        ASSERT_TRUE(library.set_filter(0, std::make_unique<seats_filter>(&deleted), u""));
    }
    EXPECT_EQ(deleted, 2) << "and when the cursor goes";
}

TEST_F(library_test, a_type_filter_takes_the_parts_of_that_subtype_and_below) {
    Archi_library library(&environment());
    ASSERT_TRUE(library.set_filter(api_door_part, nullptr, u""));
    std::vector<Int32> doors;
    // The loop starts without first(), because set_filter has already put the cursor on the first
    // part that passes, which is Door at index 2.
    for (bool on = true; on; on = library.next())
        doors.push_back(library.current_index());
    EXPECT_EQ(doors, (std::vector<Int32>{door_part, wall_door_part}));
    // Type and name must both fit. The subtype itself, "Window", lacks the space and bracket, so
    // "Window (Wall)" at index 7 is the one part left.
    ASSERT_TRUE(library.set_filter(api_window_part, nullptr, u"Window ("));
    EXPECT_EQ(library.current_index(), Int32(wall_window_part));
    EXPECT_FALSE(library.next());
}

TEST_F(library_test, find_index_tries_the_name_first_then_a_dotted_name_as_a_file_name) {
    add(project(), part(u"Stool 1.5", api_object_part, id_of(30), object_subtype)); // 11
    add(project(), part(u"Sofa", api_object_part, id_of(31), object_subtype));      // 12
    project().library_parts.back().file_name = u"sofa_v2.gsm";
    // Shares its name with part 12, so only the type asked for can tell the two apart.
    add(project(), part(u"Sofa", api_picture_part, id_of(32), ""));                     // 13: a picture
    // Its name equals the file name of part 11, which sets up the clash: a search for "Stool
    // 1.5.gsm" must end at 14 by name before file names are tried.
    add(project(), part(u"Stool 1.5.gsm", api_object_part, id_of(33), object_subtype)); // 14
    library_part(11).file_name = u"Stool 1.5.gsm";
    Archi_library library(&environment());
    struct row {
        const char* caption;
        const char16_t* name;
        UInt32 type;
        Int32 index;
    };
    // An index of 0 means not found. "SOFA_V2.GSM" is no part's name but has a full stop, so it is
    // tried as a file name and gives 12. "sofa_v2" has none, so the search ends after the names.
    const row rows[] = {
        {"a name with a full stop is found by name", u"Stool 1.5", 0, 11},
        {"names are compared without regard to case", u"stool 1.5", 0, 11},
        {"a file name no part is named", u"SOFA_V2.GSM", 0, 12},
        {"a part named like another's file name is found by its name", u"Stool 1.5.gsm", 0, 14},
        {"type 11 searches the picture parts", u"Sofa", api_picture_part, 13},
        {"type 4 searches all parts", u"Sofa", api_object_part, 12},
        {"a name without a full stop is no file name", u"sofa_v2", 0, 0},
        {"nothing of the name", u"Armchair", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(library.find_index(r.name, r.type), r.index);
    }
    EXPECT_EQ(library.index_by_unique_id(id_of(31)), 12);
    EXPECT_EQ(library.index_by_unique_id(id_of(31, 2)), 0) << "the whole id, revision and all";

    const std::unique_ptr<Archi_libpart_definition> sofa = library.definition_by_name(u"Sofa");
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(sofa->library_index(), 12);
    // Looks among the picture parts, so the same word gives 13 here, while the general search
    // above gives 12.
    const std::unique_ptr<Archi_libpart_definition> picture = library.picture_definition_by_name(u"sofa");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->library_index(), 13);
    const std::unique_ptr<Archi_libpart_definition> by_id = library.definition_by_unique_id(id_of(10));
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(narrow_from_wide(by_id->name()), "Chair");
    EXPECT_EQ(library.definition_by_unique_id(id_of(99)), nullptr);
    EXPECT_EQ(library.definition_by_index(99), nullptr);
}

TEST_F(library_test, the_count_is_the_hosts_until_one_is_stored) {
    Archi_library library(&environment());
    EXPECT_EQ(library.count(), 10);
    // Storing fixes the number at 10. The part added next gets index 11, beyond that number, so
    // neither count() nor last() takes notice of it until the count is forgotten.
    EXPECT_EQ(library.store_count(), 10);
    add(project(), part(u"Bench", api_object_part, id_of(40), object_subtype));
    EXPECT_EQ(library.count(), 10) << "the stored count";
    ASSERT_TRUE(library.last());
    EXPECT_EQ(library.current_index(), 10) << "the last before the stored count";
    library.forget_count();
    EXPECT_EQ(library.count(), 11);
}

TEST_F(library_test, subtype_tests_ask_the_host) {
    EXPECT_TRUE(Archi_library::is_same_part(id_of(10), id_of(10)));
    EXPECT_TRUE(Archi_library::is_same_part(id_of(10), id_of(10, 2))) << "another revision of the part";
    EXPECT_FALSE(Archi_library::is_same_part(id_of(10), id_of(11)));
    // "Door (Wall)" has Door as its parent and Object above that, so a direct and a more distant
    // ancestor both count. Window is on another branch.
    EXPECT_TRUE(Archi_library::is_subtype(door_subtype, id_of(6)));
    EXPECT_TRUE(Archi_library::is_subtype(object_subtype, id_of(6)));
    EXPECT_FALSE(Archi_library::is_subtype(window_subtype, id_of(6)));
    EXPECT_EQ(Archi_library::subtype_guid(api_macro_part), macro_subtype);
    EXPECT_EQ(Archi_library::subtype_guid(api_property_part), property_subtype);
    EXPECT_EQ(Archi_library::subtype_guid(api_plan_sign_part), plan_sign_subtype);
    EXPECT_EQ(Archi_library::subtype_guid(api_object_part), object_subtype);
    // A picture part has no subtype of its own here and is answered with the object's.
    EXPECT_EQ(Archi_library::subtype_guid(api_picture_part), object_subtype);
    // The type codes form a ring from 0 to 12: the one after 12 is 0 and the one before 0 is 12.
    EXPECT_EQ(next_type_code(12), 0u);
    EXPECT_EQ(next_type_code(4), 5u);
    EXPECT_EQ(previous_type_code(0), 12u);
}

TEST_F(library_test, the_cache_makes_one_definition_per_part_and_hands_out_copies) {
    Archi_lib_cache* cache = environment().lib_cache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(environment().lib_cache(), cache);
    clear_calls();
    // The plain pointer is the cache's own definition, the same one on a repeated request. The
    // definition_by calls below hand out separate copies that belong to the caller, so changing
    // one leaves the cached definition alone.
    Archi_libpart_definition* chair = cache->cached_definition(chair_part);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(cache->cached_definition(chair_part), chair);
    EXPECT_EQ(calls_of("library_part_get"), 1u) << "the second request asks nothing";

    const std::unique_ptr<Archi_libpart_definition> first = cache->definition_by_index(chair_part);
    const std::unique_ptr<Archi_libpart_definition> second = cache->definition_by_name(u"Chair");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), chair);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(typeid(*first), typeid(Archi_object_definition));
    EXPECT_EQ(calls_of("library_part_get"), 1u) << "copies of the one definition";
    EXPECT_EQ(cache->cached_definitions(), 1u);

    // An index with no part gives null and leaves no entry behind, so the number of cached
    // definitions stays at 1.
    EXPECT_EQ(cache->cached_definition(99), nullptr);
    EXPECT_EQ(cache->cached_definitions(), 1u) << "nothing kept for a part that is not there";
    cache->forget(chair_part);
    EXPECT_EQ(cache->cached_definitions(), 0u);
    // A cache made without an environment stands on no part but can still make definitions from an
    // index.
    Archi_lib_cache plain;
    EXPECT_EQ(plain.current_index(), 0);
    EXPECT_NE(plain.cached_definition(door_part), nullptr);
}

TEST_F(library_test, the_environment_makes_the_library_and_its_cache_once_and_deletes_them) {
    // A separate environment is needed to see the state before the first request, as the
    // application's own may already have made its library.
    Archi_environment own(0, 0);
    EXPECT_FALSE(own.has_library());
    clear_calls();
    Archi_library* library = own.library();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(own.library(), library);
    EXPECT_EQ(library->environment(), &own);
    EXPECT_EQ(library->current_index(), 1);
    EXPECT_TRUE(own.has_library());
    // The library and the cache are made independently: asking for the first does not bring the
    // second into being.
    EXPECT_FALSE(own.has_lib_cache());
    ASSERT_NE(own.lib_cache(), nullptr);
    // The cache is itself a kind of library, so the cast to the base lets the two addresses be
    // compared. They must be different objects.
    EXPECT_NE(static_cast<Archi_library*>(own.lib_cache()), library);
    EXPECT_EQ(own.lib_cache(), own.lib_cache());
}

} // namespace
