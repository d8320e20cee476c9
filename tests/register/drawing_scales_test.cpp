// The text of the scales of a layout's drawings, composed from their two scale factors: the form each
// factor pair takes, the order and uniqueness of entries, and the pairs that give no scale at all.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/records/layout_record.h"

namespace {

using scales = std::vector<layout_record::drawing_scale>;

TEST(drawing_scales, each_scale_once_in_text_order) {
    struct row {
        const char* caption;
        scales drawings;
        std::string text;
    };
    const row rows[] = {
        {"no drawings", {}, ""},
        {"a reduction", {{1, 0.01}}, "1:100"},
        {"a fraction of a reduction", {{1, 0.4}}, "1:2.5"},
        {"a third, rounded", {{1, 1.0 / 3}}, "1:3"},
        {"the product, not the second factor, is the reduction", {{0.5, 0.5}}, "1:4"},
        {"an enlargement", {{1, 2}}, "2:1"},
        {"a second factor of 1 gives the first as it is", {{0.5, 1}}, "0.5:1"},
        {"the same scale twice, and text order",
         {{1, 0.02}, {1, 0.01}, {2, 1}, {1, 0.01}, {1, 1}},
         "1:1, 1:100, 1:50, 2:1"},
    };
    // Entries are sorted as text and not by size, so 1:100 comes before 1:50, and the repeated
    // 0.01 leaves one entry.
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(layout_record::compose_drawing_scales(r.drawings), r.text);
    }
}

// Checking the product alone would not do: -1 and -0.01 multiply to a positive 0.01. Nor would
// checking the factors alone: 1e-200 times itself falls to 0, and 1000 times 0.5 is 500, whose
// inverse 0.002 rounds to 0.
TEST(drawing_scales, factors_that_give_no_scale_have_no_entry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct row {
        const char* caption;
        layout_record::drawing_scale drawing;
    };
    // Beside each, a sound drawing keeps its entry.
    const row rows[] = {
        {"a second factor of 0", {1, 0}},
        {"a first factor of 0", {0, 0.01}},
        {"a first factor of 0 beside a second of 1", {0, 1}},
        {"both factors 0", {0, 0}},
        {"a negative second factor", {1, -0.01}},
        {"a negative first factor", {-2, 1}},
        {"both negative, though their product is not", {-1, -0.01}},
        {"a first factor that is no number", {nan, 0.5}},
        {"a second factor that is no number", {1, nan}},
        {"an infinite first factor", {inf, 0.5}},
        {"an infinite second factor", {1, inf}},
        {"a product too small to be held", {1e-200, 1e-200}},
        {"a reduction that rounds to 1:0", {1000, 0.5}},
        {"an enlargement that rounds to 0:1", {0.001, 2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(layout_record::compose_drawing_scales({r.drawing}), "");
        // A pair without a scale must leave no stray separator beside the entry that stays.
        EXPECT_EQ(layout_record::compose_drawing_scales({r.drawing, {1, 0.01}}), "1:100");
    }
}

} // namespace
