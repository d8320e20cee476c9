/*
 * Pins down how Archi_string_list treats duplicates, indexes outside the list and joining. Lists
 * are built with list_of and mostly compared as a whole through items_of, so an item that moved or
 * vanished by mistake shows up too.
 */
#include "framework/string_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Archi_frame::Archi_string_list;

std::vector<std::string> items_of(const Archi_string_list& list) {
    std::vector<std::string> items;
    for (std::int32_t i = 0; i < list.count(); ++i)
        items.push_back(list.item(i));
    return items;
}

Archi_string_list list_of(std::initializer_list<const char*> texts) {
    Archi_string_list list;
    // Adding with false keeps duplicates, so the list holds exactly the texts given.
    for (const char* t : texts)
        list.add(t, false);
    return list;
}

TEST(string_list, add_unique_and_find) {
    Archi_string_list list;
    list.add("a", true);
    list.add("a", true);
    EXPECT_EQ(list.count(), 1);
    // The flag counts per call: true skipped the second "a", false appends it. That puts "b" at
    // index 2, while find reports the first "a" at 0.
    list.add("a", false);
    EXPECT_EQ(list.count(), 2);
    list.add("b", true);
    EXPECT_EQ(list.find("a"), 0);
    EXPECT_EQ(list.find("b"), 2);
    EXPECT_EQ(list.find("A"), -1);
    EXPECT_EQ(list.find(""), -1);
}

TEST(string_list, insert_clamps_the_index) {
    struct row {
        std::int32_t index;
        std::vector<std::string> expected;
    };
    // With two items, -3 acts like 0 and 9 acts like 2, which appends.
    const row rows[] = {
        {-3, {"x", "a", "b"}}, {0, {"x", "a", "b"}}, {1, {"a", "x", "b"}},
        {2, {"a", "b", "x"}},  {9, {"a", "b", "x"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("index " + std::to_string(r.index));
        Archi_string_list list = list_of({"a", "b"});
        list.insert("x", r.index);
        EXPECT_EQ(items_of(list), r.expected);
    }
}

TEST(string_list, bad_indexes_read_empty_and_write_nothing) {
    Archi_string_list list = list_of({"a", "b"});
    for (const std::int32_t index : {-1, 2, 100}) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ(list.item(index), "");
        list.set_item("y", index);
        EXPECT_EQ(items_of(list), (std::vector<std::string>{"a", "b"}));
    }
    list.set_item("y", 1);
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"a", "y"}));
}

TEST(string_list, join_ends_every_item_with_a_line_break) {
    EXPECT_EQ(list_of({"a", "b"}).join(), "a\r\nb\r\n");
    EXPECT_EQ(list_of({""}).join(), "\r\n");
    EXPECT_EQ(Archi_string_list().join(), "");
}

} // namespace
