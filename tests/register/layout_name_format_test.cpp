/*
 * Checks how a layout name and a revision code are joined into one text and how the name is
 * recovered from it. A format is three numbers: the arrangement, the separator and the kind of
 * bracket. compose() picks the arrangement and takes its separator or brackets from the choice
 * texts, and strip() looks for those same texts to cut the revision off again. Numbers outside the
 * known range fall back to a default instead of failing.
 */
#include "register/records/layout_name_format.h"

#include <gtest/gtest.h>

namespace {

TEST(layout_name_format, compose_joins_name_and_revision_by_the_format) {
    struct row {
        const char* name;
        layout_name_format format;
        const char* layout;
        const char* revision;
        const char* expected;
    };
    // In {2, 2, 1} the first 2 puts the revision in front and the second 2 chooses the spaced
    // dash; the bracket number plays no part there. Arrangement 3 puts the revision last, 4 puts
    // it in brackets, and 1 or an unknown number gives the name alone.
    const row rows[] = {
        {"default", {}, "Layout Name", "Revision Code", "Layout Name"},
        {"revision first, spaced dash",
         {2, 2, 1},
         "Layout Name",
         "Revision Code",
         "Revision Code - Layout Name"},
        {"revision last, dash", {3, 1, 1}, "A101", "D", "A101-D"},
        {"brackets", {4, 1, 3}, "Layout Name", "Revision Code", "Layout Name [Revision Code]"},
        {"braces", {4, 1, 2}, "P", "B", "P {B}"},
        {"angles", {4, 1, 4}, "P", "B", "P <B>"},
        {"separator 9 uses a dash", {3, 9, 1}, "P", "B", "P-B"},
        {"parenthesis 0 uses round ones", {4, 1, 0}, "P", "B", "P (B)"},
        {"underscore with spaces", {3, 4, 1}, "P", "B", "P _ B"},
        {"full stop", {2, 5, 1}, "P", "B", "B.P"},
        {"empty texts", {3, 3, 1}, "", "", "_"},
        {"unknown format", {7, 1, 1}, "P", "B", "P"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.format.compose(r.layout, r.revision), r.expected);
    }
}

TEST(layout_name_format, strip_removes_what_the_format_adds) {
    struct row {
        const char* name;
        layout_name_format format;
        const char* annotated;
        const char* expected;
    };
    // strip() sees only the text and does not know the revision, so the position of the separator
    // decides. With the revision in front it cuts after the first separator, which leaves nothing
    // of "Plan-". With the revision behind it cuts at the last one, so "A-101-D" gives "A-101".
    const row rows[] = {
        {"only the first separator", {2, 2, 1}, "D - A101 - Plan", "A101 - Plan"},
        {"the last separator counts", {3, 1, 1}, "A-101-D", "A-101"},
        {"the last opening bracket", {4, 1, 3}, "Plan [B] [D]", "Plan [B]"},
        {"no blank before the bracket", {4, 1, 3}, "Plan[D]", "Plan[D]"},
        {"single space", {3, 6, 1}, "Ground Floor Plan D", "Ground Floor Plan"},
        {"no separator", {2, 1, 1}, "Plan", "Plan"},
        {"separator at the end", {2, 1, 1}, "Plan-", ""},
        {"format 1", {1, 1, 1}, "Plan - D", "Plan - D"},
        {"round brackets by default", {4, 0, 0}, "Plan (D)", "Plan"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.format.strip(r.annotated), r.expected);
    }
}

TEST(layout_name_format, the_choice_texts) {
    // The position in the array is the separator number. 0 and 7 lie outside the choices 1 to 6
    // and give the plain dash.
    const char* separators[] = {"-", "-", " - ", "_", " _ ", ".", " ", "-"};
    for (Int32 value = 0; value <= 7; ++value) {
        SCOPED_TRACE("separator " + std::to_string(value));
        EXPECT_EQ(layout_name_format(1, value, 1).separator_text(), separators[value]);
    }
    // The opening text includes the blank before the bracket, which is why strip() leaves
    // "Plan[D]" alone. 0 and 5 fall back to round brackets.
    const char* openings[] = {" (", " (", " {", " [", " <", " ("};
    const char* closings[] = {")", ")", "}", "]", ">", ")"};
    for (Int32 value = 0; value <= 5; ++value) {
        SCOPED_TRACE("parenthesis " + std::to_string(value));
        EXPECT_EQ(layout_name_format(1, 1, value).opening_text(), openings[value]);
        EXPECT_EQ(layout_name_format(1, 1, value).closing_text(), closings[value]);
    }
    layout_name_format copy;
    // The addresses are compared because copy_from() must return the object itself, not a copy of
    // it.
    EXPECT_EQ(&copy.copy_from(layout_name_format(4, 2, 3)), &copy);
    EXPECT_EQ(copy, layout_name_format(4, 2, 3));
}

} // namespace
