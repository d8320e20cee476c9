// The add-on's embedded resources: they parse, the language-independent table is there, and every
// English string table and dialog has its German twin at the language offset 100, laid out alike.
#include <string>

#include <gtest/gtest.h>

#include "platform/gsroot/rs.h"

// The array is declared without a bound, so sizeof cannot be used on it here and the length comes
// as a symbol of its own. C linkage keeps both names unmangled for the linker.
extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace {

constexpr Int16 first_english = 32400;
constexpr Int16 last_english = 32436;
// English 32400 to 32436 pairs with German 32500 to 32536. The offset exceeds the width of the
// range, so the two never overlap, and the highest id still fits an Int16.
constexpr Int16 language_offset = 100;

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and cannot stand in a function that
// returns one. After a parse error the test therefore goes on with whatever was read, already
// marked as failed.
RS_resources embedded() {
    RS_resources resources;
    std::string error;
    EXPECT_TRUE(RSParseResources(reinterpret_cast<const char*>(VelmoranResources_data),
                                 VelmoranResources_size, resources, error))
        << error;
    return resources;
}

// True for either language's range, both ends included. Ids outside them, such as 32000 or 32437,
// need no twin.
bool localised(Int16 id) {
    return (id >= first_english && id <= last_english) ||
           (id >= first_english + language_offset && id <= last_english + language_offset);
}

TEST(resources_test, the_add_ons_name_is_in_the_language_independent_table) {
    const RS_resources resources = embedded();
    auto table = resources.localised_strings.find(32000);
    ASSERT_NE(table, resources.localised_strings.end());
    // Guards the access to element 0 below.
    ASSERT_FALSE(table->second.empty());
    EXPECT_EQ(table->second[0], "Velmoran Revisions");
}

TEST(resources_test, every_localised_string_table_has_its_twin_in_the_other_language) {
    const RS_resources resources = embedded();
    for (const auto& [id, strings] : resources.localised_strings) {
        if (!localised(id)) continue;
        // One comparison is enough to tell the languages apart, because localised() has let only
        // the two ranges through: 32405 looks for 32505, and 32505 for 32405. Going both ways
        // finds a table that is missing on either side.
        const Int16 twin = id <= last_english ? Int16(id + language_offset) : Int16(id - language_offset);
        SCOPED_TRACE("string table " + std::to_string(id));
        auto other = resources.localised_strings.find(twin);
        ASSERT_NE(other, resources.localised_strings.end()) << "no table " << twin;
        // Compares the number of strings only, since the texts themselves differ by language.
        EXPECT_EQ(other->second.size(), strings.size());
    }
}

TEST(resources_test, every_localised_dialog_has_its_twin_with_the_same_items) {
    const RS_resources resources = embedded();
    for (const auto& [id, dialog] : resources.dialogs) {
        if (!localised(id)) continue;
        const Int16 twin = id <= last_english ? Int16(id + language_offset) : Int16(id - language_offset);
        SCOPED_TRACE("dialog " + std::to_string(id));
        auto other = resources.dialogs.find(twin);
        ASSERT_NE(other, resources.dialogs.end()) << "no dialog " << twin;
        EXPECT_EQ(other->second.kind, dialog.kind);
        // Has to end the test on a mismatch, because the loop indexes both item lists with the
        // same n.
        ASSERT_EQ(other->second.items.size(), dialog.items.size());
        for (std::size_t n = 0; n < dialog.items.size(); ++n) {
            // Resource items are numbered from 1, the vector from 0.
            SCOPED_TRACE("item " + std::to_string(n + 1));
            const RS_dialog_item& a = dialog.items[n];
            const RS_dialog_item& b = other->second.items[n];
            EXPECT_EQ(a.kind, b.kind);
            // All four edges must agree, so a longer translation cannot be given a wider item in
            // one language only. Titles are not compared.
            EXPECT_EQ((std::vector<Int32>{a.left, a.top, a.right, a.bottom}),
                      (std::vector<Int32>{b.left, b.top, b.right, b.bottom}));
        }
    }
}

} // namespace
