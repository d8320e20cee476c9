/*
 * Pins how revision codes advance, compare and validate, through tables that pair an input with
 * the exact result expected. Each row runs under its own trace, so a failure names the input that
 * broke. The later tests need a register: they add releases to an issue and read identifiers that
 * depend on the state of the releases before, so marking one deleted changes what a later one
 * answers. An index outside the issue must end in an exception with a fixed message.
 */
#include "register/records/revision_code.h"

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "register_fixture.h"

namespace {

TEST(revision_code, next_counts_like_an_odometer) {
    struct row {
        const char* code;
        const char* next;
    };
    // In "Z9" the 9 wraps to 0 and carries, the Z wraps to A and carries again, and a new leading
    // 1 gives "1A0". Lower case does not wrap, so "z" moves on to the next character, "{".
    const row rows[] = {
        {"A", "B"},   {"Y", "Z"},     {"Z", "AA"},   {"AZ", "BA"}, {"ZZ", "AAA"},  {"1", "2"},
        {"9", "10"},  {"19", "20"},   {"99", "100"}, {"", "A"},    {"Z9", "1A0"},  {"9Z", "10A"},
        {"A9", "B0"}, {"AZ9", "BA0"}, {"a", "b"},    {"z", "{"},   {"P-1", "P-2"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("code '") + r.code + "'");
        const revision_code code(r.code);
        EXPECT_EQ(code.next().text(), r.next);
        EXPECT_EQ(code.text(), r.code);
    }
}

TEST(revision_code, the_release_identifier_step_prefixes_by_the_last_carry) {
    struct row {
        const char* code;
        const char* next;
    };
    // Mixed codes that overflow gain a leading A here, where next() gives them a 1: "9Z" becomes
    // "A0A", not "10A". The empty code starts at "1" instead of "A".
    const row rows[] = {
        {"A", "B"},    {"Z", "AA"},   {"9", "10"},   {"", "1"},
        {"Z9", "AA0"}, {"9Z", "A0A"}, {"ZZ", "AAA"}, {"C9", "D0"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("identifier '") + r.code + "'");
        EXPECT_EQ(revision_code(r.code).next_identifier().text(), r.next);
    }
}

TEST(revision_code, compare_right_aligns_both_codes) {
    struct row {
        const char* a;
        const char* b;
        int expected;
    };
    // A longer code outranks a shorter one, so "10" follows "9". At equal length byte values
    // decide, taken as unsigned: "\xE9" (233) ranks above "z" (122).
    const row rows[] = {
        {"10", "9", 1},  {"AA", "Z", 1},  {"A", "A", 0},  {"", "A", -1}, {"a", "B", 1},
        {"9", "10", -1}, {"B", "AA", -1}, {"9", "A", -1}, {"", "", 0},   {"\xE9", "z", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string("(") + r.a + ", " + r.b + ")");
        EXPECT_EQ(revision_code::compare(revision_code(r.a), revision_code(r.b)), r.expected);
        EXPECT_EQ(revision_code::compare(revision_code(r.a), std::string(r.b)), r.expected);
        EXPECT_EQ(revision_code::compare(revision_code(r.b), revision_code(r.a)), -r.expected);
    }
}

TEST(revision_code, valid_texts_are_letters_and_digits_only) {
    struct row {
        const char* name;
        std::string text;
        bool valid;
    };
    // The texts are std::string so that the last row can keep its zero byte through an explicit
    // length; from a plain literal it would shrink to the valid "A".
    const row rows[] = {
        {"empty", "", false},
        {"three blanks", "   ", false},
        {"A", "A", true},
        {"12", "12", true},
        {"b3", "b3", true},
        {"leading blank", " A", false},
        {"inner blank", "A B", false},
        {"trailing tab", "A\t", false},
        {"hyphen", "A-1", false},
        {"line feed only", "\n", false},
        {"accented letter",
         "\xC9"
         "1",
         true},
        {"embedded NUL", std::string("A\0", 2), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(revision_code::is_valid_text(r.text), r.valid);
    }
}

class release_identifier_test : public register_test {};

TEST_F(release_identifier_test, identifiers_count_the_releases_before_that_were_not_rolled_back) {
    issue_record& issue = add_issue("I1");
    for (int i = 0; i < 3; ++i)
        issue.add_release();
    EXPECT_EQ(issue.releases()[0].identifier(), "A");
    EXPECT_EQ(issue.releases()[1].identifier(), "B");
    EXPECT_EQ(issue.releases()[2].identifier(), "C");

    // The third release now has one counted release before it instead of two, so it drops from "C"
    // to "B".
    issue.releases()[1].mark_deleted();
    EXPECT_EQ(issue.releases()[2].identifier(), "B");
    // A rolled-back release still has its identifier, computed the same way.
    EXPECT_EQ(issue.releases()[1].identifier(), "B");
}

TEST_F(release_identifier_test, an_index_beyond_the_issue_raises_the_const_list_name) {
    issue_record& issue = add_issue("I1");
    issue.add_release();
    release_record stray(issue);
    stray.set_index(3);
    try {
        (void)stray.identifier_in(issue);
        FAIL() << "no exception";
    } catch (const Archi_frame::Archi_except_badindex& e) {
        EXPECT_EQ(e.message(), "Attempt to use invalid array index.  Error rasied by class "
                               "add_only_vector<T>::operator[] const.");
    }
}

} // namespace
