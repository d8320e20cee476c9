/*
 * Checks the caching attribute database and the font table it builds. A lookup goes from a key of
 * index and type to a cached object, and on a miss to the host, whose reads the tests count
 * through calls(). Objects from cached_attribute stay with the cache, while attribute_at and
 * current_attribute hand out clones for the caller to delete. Font names take another path: they
 * are read from attribute type 10, grouped into families and scripts, and then walked with
 * first_font_family and next_font_family.
 */
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/attributes/archi_attribute.h"
#include "database/attributes/archi_layer.h"
#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"

#include "tests/database/database_fixture.h"
#include "tests/database/test_attribute.h"

using namespace Archi_frame;

namespace {

using family_map = std::map<std::string, std::set<std::string>>;

// Goes through a map, so comparisons ignore the order of the entries. If a family were listed
// twice, the later entry's scripts would replace the earlier ones.
family_map families_of(const font_table& table) {
    family_map families;
    for (const font_entry& entry : table.entries())
        families[entry.family] = entry.scripts;
    return families;
}

// On top of the fixture's layers 1-6: fills 1-5 (a wrapped kind) and one attribute of type 12.
class spec_cache_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        // The registry is shared by all databases, so it is emptied here and again in TearDown.
        // Type 4 gets its class below, types 2 and 8 get theirs when the first database is built,
        // and type 12 stays without one.
        attribute_creator_registry::clear();
        attribute_creator_registry::register_creator(4, &test_attribute::creator);
        for (Int16 index = 1; index <= 5; ++index)
            project().attributes[4].push_back({index, 0, "Fill " + std::to_string(index), {}, {}});
        project().attributes[12] = {{1, 0, "Twelve", {}, {}}};
    }
    void TearDown() override {
        attribute_creator_registry::clear();
        database_test::TearDown();
    }
    // Numbers the fonts from 1 without gaps. Call it before a table is built, since that is when
    // the names are read.
    static void set_fonts(const std::vector<std::string>& names) {
        auto& fonts = project().attributes[10];
        fonts.clear();
        Int16 index = 0;
        for (const std::string& name : names)
            fonts.push_back({++index, 0, name, {}, {}});
    }
    static std::vector<std::string> walk(Archi_spec_cache& cache, bool with_scripts) {
        std::vector<std::string> names;
        std::string name;
        for (bool more = cache.first_font_family(name, with_scripts); more;
             more = cache.next_font_family(name, with_scripts))
            names.push_back(name);
        return names;
    }

    Archi_environment environment{0, 0};
};

TEST_F(spec_cache_test, a_cached_attribute_is_read_once_and_handed_out_as_clones) {
    Archi_spec_cache cache(environment);
    clear_calls();
    Archi_attribute* fill = cache.cached_attribute(5, 4);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->name(), "Fill 5");
    EXPECT_EQ(cache.cached_attribute(5, 4), fill);
    EXPECT_EQ(calls_of("attribute_get"), 1u);

    clear_calls();
    std::unique_ptr<Archi_attribute> first(cache.attribute_at(5, 4));
    std::unique_ptr<Archi_attribute> second(cache.attribute_at(5, 4));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), fill);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->name(), "Fill 5");
    EXPECT_TRUE(calls().empty()) << "clones come from the cached object";
    EXPECT_EQ(cache.cached_count(), 1u);
}

TEST_F(spec_cache_test, the_type_a_caller_passes_is_part_of_the_key) {
    Archi_spec_cache cache(environment);
    ASSERT_TRUE(cache.restrict_to_type(4));
    Archi_attribute* by_type = cache.cached_attribute(5, 4);
    // Type 0 stands for the restriction, here 4, so the same fill is read, but the key keeps the 0
    // that was passed: (5, 4) and (5, 0) are two entries with two objects.
    Archi_attribute* by_restriction = cache.cached_attribute(5, 0);
    ASSERT_NE(by_type, nullptr);
    ASSERT_NE(by_restriction, nullptr);
    EXPECT_NE(by_type, by_restriction) << "two keys for the same attribute";
    EXPECT_EQ(by_restriction->name(), "Fill 5");
    EXPECT_EQ(cache.cached_count(), 2u);
}

TEST_F(spec_cache_test, a_miss_is_not_remembered) {
    Archi_spec_cache cache(environment);
    clear_calls();
    EXPECT_EQ(cache.cached_attribute(9, 4), nullptr);
    // Had the miss above been stored, this fill would not be found. The miss for type 12 leaves no
    // entry either, so the count ends at 1.
    project().attributes[4].push_back({9, 0, "Late Fill", {}, {}});
    Archi_attribute* late = cache.cached_attribute(9, 4);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->name(), "Late Fill");
    EXPECT_EQ(cache.cached_attribute(1, 12), nullptr) << "type 12 has no class";
    EXPECT_EQ(cache.cached_count(), 1u);
}

TEST_F(spec_cache_test, the_cache_does_not_see_later_host_changes_until_an_entry_is_forgotten) {
    Archi_spec_cache cache(environment);
    Archi_attribute* fill = cache.cached_attribute(2, 4);
    ASSERT_NE(fill, nullptr);
    project().find_attribute(4, 2)->name = "Renamed";
    EXPECT_EQ(cache.cached_attribute(2, 4)->name(), "Fill 2");

    // fill is not used after this, as its entry leaves the cache. The next lookup reads the host
    // again and picks up the new name.
    cache.forget(2, 4);
    cache.forget(3, 4); // nothing cached there
    EXPECT_EQ(cache.cached_count(), 0u);
    Archi_attribute* again = cache.cached_attribute(2, 4);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Renamed");
    cache.forget_attribute(*again);
    EXPECT_EQ(cache.cached_count(), 0u);

    EXPECT_EQ(cache.attribute_count(4), 5);
    host::state().fail("attribute_get_count", APIERR_GENERAL);
    EXPECT_EQ(cache.attribute_count(4), 0);
}

TEST_F(spec_cache_test, cached_current_follows_the_cursor_but_not_past_types_without_a_class) {
    Archi_spec_cache cache(environment);
    EXPECT_EQ(cache.current_type(), 2u) << "the first attribute is layer 1";
    Archi_attribute* layer = cache.cached_current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "Default Layer");
    EXPECT_EQ(cache.cached_attribute(1, 2), layer);
    std::unique_ptr<Archi_attribute> copy(cache.current_attribute());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), layer);

    ASSERT_TRUE(cache.find_by_index(1, 12));
    // Archi_specification::current_attribute walks on from a type without a class; the cache
    // answers null instead and leaves the cursor where it is.
    EXPECT_EQ(cache.cached_current(), nullptr);
    EXPECT_EQ(cache.current_attribute(), nullptr);
    EXPECT_EQ(cache.current_type(), 12u) << "the cursor did not move on";
}

TEST_F(spec_cache_test, layer_operations_work_on_clones) {
    Archi_spec_cache cache(environment);
    Archi_attribute* hidden = cache.cached_attribute(5, 2);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->flags(), 3);
    // Changes a clone of the cached layer and stores that in the host, so the cached one goes
    // stale: flags 3 here, 0 in the host. Showing layer 3 below caches that layer as well, which
    // makes the count 2.
    cache.show_and_unlock_layer_at(5);
    EXPECT_EQ(project().find_attribute(2, 5)->flags, 0);
    EXPECT_EQ(hidden->flags(), 3) << "the cached layer keeps its old flags";
    cache.show_layer_at(3);
    EXPECT_EQ(project().find_attribute(2, 3)->flags, 0);
    EXPECT_EQ(cache.cached_count(), 2u);
}

TEST_F(spec_cache_test, keys_order_by_signed_type_then_signed_index) {
    using key = Archi_spec_cache::attr_key;
    // The constructor takes index, then type, but the order looks at type first: type 1 with index
    // 9 comes before type 2 with index 1. As signed numbers 0x8000 is -32768 and 0x80000000 is
    // -2147483648; an unsigned comparison would reverse the next two results.
    EXPECT_TRUE(key(9, 1) < key(1, 2));
    EXPECT_TRUE(key(0x8000, 2) < key(1, 2)) << "index 0x8000 is negative";
    EXPECT_TRUE(key(1, 0x80000000u) < key(1, 0)) << "type 0x80000000 is negative";
    EXPECT_FALSE(key(3, 4) < key(3, 4));
    EXPECT_TRUE(key(3, 4) == key(3, 4));
    key copy(1, 1);
    copy = key(7, 8);
    EXPECT_TRUE(copy == key(7, 8));
}

TEST_F(spec_cache_test, font_names_are_grouped_into_families_and_scripts) {
    struct font_case {
        const char* what;
        std::vector<std::string> names;
        family_map families;
    };
    // Names that begin with the same words share a family, and the words left over are the script.
    // The three Arial names share one word, giving "", "Black" and "Narrow"; the two Times names
    // share three, leaving "" and "Baltic". "Courier New" shares nothing with the others, so its
    // first word alone is the family.
    const font_case cases[] = {
        {"shared first words",
         {"Courier New", "Arial Narrow", "Arial", "Arial Black"},
         {{"Arial", {"", "Black", "Narrow"}}, {"Courier", {"New"}}}},
        {"a name keeps the words it shared with the one before",
         {"Verdana", "Times New Roman Baltic", "Times New Roman"},
         {{"Times New Roman", {"", "Baltic"}}, {"Verdana", {""}}}},
        {"a single name", {"Arial"}, {{"Arial", {""}}}},
        {"vertical fonts are left out", {"@Arial Unicode", "Arial", "@Gothic"}, {{"Arial", {""}}}},
        {"duplicates count once", {"Tahoma", "Tahoma"}, {{"Tahoma", {""}}}},
        {"no fonts", {}, {}},
    };
    for (const font_case& c : cases) {
        set_fonts(c.names);
        const font_table table;
        EXPECT_EQ(families_of(table), c.families) << c.what;
    }
}

TEST_F(spec_cache_test, fonts_missing_from_their_table_are_skipped) {
    // Indexes 2 and 3 have no font. Building the table must go on past the failed reads, or it
    // would never reach Arial Black at 4.
    project().attributes[10] = {{1, 0, "Arial", {}, {}}, {4, 0, "Arial Black", {}, {}}};
    EXPECT_EQ(families_of(font_table()), (family_map{{"Arial", {"", "Black"}}}));
    host::state().fail("attribute_get_count", APIERR_GENERAL);
    EXPECT_TRUE(font_table().entries().empty()) << "a refused count leaves the table empty";
}

TEST_F(spec_cache_test, the_font_walk_gives_families_or_families_with_scripts) {
    set_fonts({"Arial", "Arial Black", "Courier New", "Symbol"});
    Archi_spec_cache cache(environment);
    clear_calls();
    EXPECT_EQ(walk(cache, false), (std::vector<std::string>{"Arial", "Courier", "Symbol"}));
    // calls() was cleared after the cache was constructed, so these reads belong to the walk: the
    // table is made when first needed.
    const std::size_t reads = calls().size();
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(walk(cache, true),
              (std::vector<std::string>{"Arial ", "Arial Black", "Courier New", "Symbol "}))
        << "an empty script leaves the family and a space";
    EXPECT_EQ(calls().size(), reads) << "the table is built once";

    std::string name;
    ASSERT_TRUE(cache.first_font_family(name, false));
    ASSERT_TRUE(cache.next_font_family(name, false));
    EXPECT_EQ(name, "Courier");
    ASSERT_TRUE(cache.first_font_family(name, false));
    EXPECT_EQ(name, "Arial") << "first restarts the walk";

    std::set<std::string> scripts = {"stale"};
    // The set passed in is replaced, not added to, so "stale" goes.
    EXPECT_EQ(cache.font_scripts(scripts, "Arial"), (std::set<std::string>{"", "Black"}));
    EXPECT_EQ(scripts, (std::set<std::string>{"", "Black"}));
    EXPECT_TRUE(cache.font_scripts(scripts, "Helvetica").empty());
}

TEST_F(spec_cache_test, an_empty_font_table_ends_every_walk) {
    project().attributes.erase(10);
    Archi_spec_cache cache(environment);
    std::string name = "unchanged";
    EXPECT_FALSE(cache.first_font_family(name, false));
    EXPECT_FALSE(cache.first_font_family(name, true));
    EXPECT_FALSE(cache.next_font_family(name, true));
    EXPECT_EQ(name, "unchanged");
}

TEST_F(spec_cache_test, script_names_split_from_the_end_of_a_font_name) {
    struct split_case {
        const char* name;
        const char* family;
        const char* script;
    };
    // The longer ending wins: "Traditional Chinese" is cut off whole, not just "Chinese". Case is
    // ignored and the script comes back in its standard spelling, so "cyrillic" gives "Cyrillic".
    // Without a known ending, as with "CYR", the name stays whole and the script is "Other"; a
    // name that is nothing but a script leaves an empty family.
    const split_case cases[] = {
        {"Arial Baltic", "Arial", "Baltic"},
        {"Times New Roman CYR", "Times New Roman CYR", "Other"},
        {"Courier New cyrillic", "Courier New", "Cyrillic"},
        {"MingLiU Traditional Chinese", "MingLiU", "Traditional Chinese"},
        {"SimSun Chinese", "SimSun", "Chinese"},
        {"Tahoma Central European", "Tahoma", "Central European"},
        {"Thai", "", "Thai"},
        {"", "", "Other"},
    };
    for (const split_case& c : cases) {
        // split_font_name cuts the script off its argument, so it gets a copy. It answers true
        // even when no ending was recognised.
        std::string name = c.name;
        std::string script;
        EXPECT_TRUE(font_table::split_font_name(name, script)) << c.name;
        EXPECT_EQ(name, c.family) << c.name;
        EXPECT_EQ(script, c.script) << c.name;
    }

    // With no fonts in the host, the table holds just the names added by hand below. Verdana goes
    // under "Other" here, where the grouping by shared words would give it an empty script.
    set_fonts({});
    font_table table;
    table.add_name_by_script("Arial Greek");
    table.add_name_by_script("Arial Turkish");
    table.add_name_by_script("Verdana");
    EXPECT_EQ(families_of(table), (family_map{{"Arial", {"Greek", "Turkish"}}, {"Verdana", {"Other"}}}));
}

} // namespace
