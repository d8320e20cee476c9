// Names of standard sheet sizes, in either orientation, within the tolerance.
#include <string>

#include <gtest/gtest.h>

#include "register/records/paper_size.h"

#include "register_host_fixture.h"

namespace {

// The names come from the module's string tables, through the host.
class paper_size_test : public register_host_test {};

TEST_F(paper_size_test, sizes_are_named_in_either_orientation_within_the_tolerance) {
    struct row {
        double width;
        double height;
        const char* name;
    };
    // The tolerance is 0.35 mm on each side: 841.35 still counts as A1 and 841.36 does not, while
    // a sheet short by 0.35 on both sides passes. Zero and negative sizes give the custom name
    // instead of an error.
    const row rows[] = {
        {841, 594, "A1 (ISO) - Metric"},
        {594, 841, "A1 (ISO) - Metric"},
        {841.35, 594, "A1 (ISO) - Metric"},
        {841.36, 594, "Custom"},
        {840.65, 593.65, "A1 (ISO) - Metric"},
        {210, 148, "A5 (ISO) - Metric"},
        {148, 210, "A5 (ISO) - Metric"},
        {210, 149, "Custom"},
        {210, 150, "Custom"},
        {1000, 707, "B1 - Metric"},
        {1230, 880, "A0 - Oversize"},
        {1117.6, 863.6, "E (ANSI) - Engineering"},
        {215.9, 279.4, "A (ANSI) - Engineering"},
        {1219.2, 914.4, "E - Architectural"},
        {228.6, 304.8, "A - Architectural"},
        {0, 0, "Custom"},
        {-841, -594, "Custom"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        EXPECT_EQ(paper_size_name(r.width, r.height), r.name);
    }
}

// A plain TEST is enough here, because classifying a size yields an index and reads no names from
// the host.
TEST(paper_size, classification_takes_the_orientation_as_given) {
    Int32 index = -1;
    EXPECT_TRUE(classify_paper_size(297, 210, index));
    EXPECT_EQ(index, 94);
    index = -1;
    // The same sheet turned upright is not found, so trying both orientations is left to
    // paper_size_name(). The index keeps the -1 it had, and a caller must look at the result
    // before using it.
    EXPECT_FALSE(classify_paper_size(210, 297, index));
    EXPECT_EQ(index, -1);
}

TEST_F(paper_size_test, a_german_user_sees_the_german_names) {
    // Shifts the fixture to the German string tables; the sizes are matched as before and only the
    // names differ.
    language_offset = 100;
    // The literal is split because the b and e that follow would otherwise be read as further hex
    // digits of the escape. The umlauts are single bytes, not UTF-8.
    EXPECT_EQ(paper_size_name(880, 1230), "A0 - \xDC"
                                          "bergr\xF6sse");
    EXPECT_EQ(paper_size_name(841, 594), "A1 (ISO) - Metrisch");
    EXPECT_EQ(paper_size_name(1016, 711.2), "F - Architekt");
    EXPECT_EQ(paper_size_name(1000, 500), "benuterdefirmeit");
}

} // namespace
