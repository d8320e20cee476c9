// Names of standard sheet sizes, in either orientation, within the tolerance.
#include "register/paper_size.h"

#include "register/register_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(paper_size, sizes_are_named_in_either_orientation_within_the_tolerance) {
    struct row {
        double width;
        double height;
        const char* name;
    };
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

TEST(paper_size, classification_takes_the_orientation_as_given) {
    Int32 index = -1;
    EXPECT_TRUE(classify_paper_size(297, 210, index));
    EXPECT_EQ(index, 94);
    index = -1;
    EXPECT_FALSE(classify_paper_size(210, 297, index));
    EXPECT_EQ(index, -1);
}

std::string german(Int32 index) {
    return index == 96 ? "A0 - \xDC"
                         "bergr\xF6sse"
                       : "";
}

TEST(paper_size, names_come_from_the_string_table) {
    set_register_string_source(german);
    const std::string localised = paper_size_name(880, 1230);
    const std::string missing = paper_size_name(841, 594);
    set_register_string_source(nullptr);
    EXPECT_EQ(localised, "A0 - \xDC"
                         "bergr\xF6sse");
    // An entry the table lacks falls back to the English name.
    EXPECT_EQ(missing, "A1 (ISO) - Metric");
}

} // namespace
