#include "gdl_extension/gdx_packing.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace gdl_extension;

namespace {

struct request {
    GDL_ValueArray values;
    GDL_TextArray texts;
    request& number(double d, bool real = true) {
        GDL_Value v{};
        v.kind = GDL_NumberKind;
        v.numeric_kind = real ? GDL_RealNumber : GDL_IntegerNumber;
        if (real) {
            std::memcpy(v.value, &d, sizeof d);
        } else {
            Int32 n = Int32(d);
            std::memcpy(v.value, &n, sizeof n);
        }
        values.Push(v);
        return *this;
    }
    request& text(const char* t, Int32 index = -1) {
        GDL_Value v{};
        v.kind = GDL_StringKind;
        Int32 i = index >= 0 ? index : Int32(texts.GetSize());
        std::memcpy(v.value, &i, sizeof i);
        values.Push(v);
        texts.Push(GS::UniString(t));
        return *this;
    }
};

std::vector<std::vector<std::string>> plain(const gdx_table& table) {
    std::vector<std::vector<std::string>> out;
    for (std::size_t row = 0; row < table.size(); ++row) {
        std::vector<std::string> r;
        const gdx_row cells = table.row(row);
        for (std::size_t c = 0; c < cells.size(); ++c)
            r.emplace_back(cells[c]);
        EXPECT_EQ(cells.size(), table.row_size(row));
        out.push_back(r);
    }
    return out;
}

TEST(output_requests, rounding_of_the_number) {
    struct round_case {
        double value;
        bool real;
        Int32 number;
    };
    for (const auto& c :
         {round_case{2.5, true, 3}, round_case{2.499999, true, 3}, round_case{2.4999, true, 2},
          round_case{-2.5, true, -2}, round_case{-2.6, true, -3}, round_case{7, false, 7}}) {
        SCOPED_TRACE(c.value);
        request r;
        r.number(c.value, c.real).text("a").text("b");
        gdx_parameters p;
        EXPECT_EQ(take_output_request("LAYOUT_REVISIONS", r.values, r.texts, p), 0);
        EXPECT_EQ(p.number, c.number);
    }
}

TEST(output_requests, names_counts_and_kinds) {
    gdx_parameters p;
    {
        request r;
        r.number(2.7).text("a").text("b").text("c");
        EXPECT_EQ(take_output_request("REVISION_LABEL", r.values, r.texts, p), 0);
        EXPECT_EQ(p.number, 3);
        EXPECT_EQ(plain(p.rows), (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
        EXPECT_EQ(take_output_request("layout_revisions", r.values, r.texts, p), -7003); // exact names
        EXPECT_TRUE(p.rows.empty());
    }
    {
        request r;
        r.number(4, false).number(5, false).text("x");
        EXPECT_EQ(take_output_request("LAYOUT_REVISIONS", r.values, r.texts, p), -7003);
        EXPECT_EQ(p.number, 4); // stored before the second value failed
        EXPECT_TRUE(p.rows.empty());
    }
    {
        request r;
        EXPECT_EQ(take_output_request("BACK_REFERENCE_DATA", r.values, r.texts, p), 0);
        EXPECT_TRUE(p.rows.empty());
        for (int i = 0; i < 14; ++i)
            r.text("t");
        EXPECT_EQ(take_output_request("BACK_REFERENCE_DLG", r.values, r.texts, p), 0);
        EXPECT_EQ(p.rows.size(), 2u);
        EXPECT_EQ(p.rows.row_size(1), 7u);
        request eight;
        for (int i = 0; i < 8; ++i)
            eight.text("t");
        EXPECT_EQ(take_output_request("BACK_REFERENCE_DATA", eight.values, eight.texts, p), -7003);
    }
}

TEST(output_requests, each_request_takes_the_values_of_its_kind) {
    request nothing, layout, label, seven;
    layout.number(7).text("A-101").text("Plan");
    label.number(7).text("A-101").text("Plan").text("6f1c2b9a-1d2e-4f00-8a0b-000000000001");
    for (int i = 0; i < 7; ++i)
        seven.text("t");
    struct accepts {
        const char* name;
        bool nothing, layout, label, seven;
    };
    const accepts cases[] = {
        {"ISSUE_NAME", false, false, false, false},
        {"ISSUE_LIST", false, false, false, false},
        {"RELEASE_FORMATS_ALL", false, false, false, false},
        {"FIRST_REVISION_LABEL", false, false, false, false},
        {"GROUP_REVISIONS_ALL", false, false, false, false},
        {"LAYOUT_REVISIONS", false, true, false, false},
        {"LAYOUT_REVISIONS_LATEST", false, true, false, false},
        {"REVISION_LABEL", false, false, true, false},
        {"BACK_REFERENCE_DLG", true, false, false, true},
        {"BACK_REFERENCE_DATA", true, false, false, true},
        {"NO_SUCH_REQUEST", false, false, false, false},
    };
    for (const accepts& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_parameters p;
        EXPECT_EQ(take_output_request(c.name, nothing.values, nothing.texts, p) == 0, c.nothing);
        EXPECT_EQ(take_output_request(c.name, layout.values, layout.texts, p) == 0, c.layout);
        EXPECT_EQ(take_output_request(c.name, label.values, label.texts, p) == 0, c.label);
        EXPECT_EQ(take_output_request(c.name, seven.values, seven.texts, p) == 0, c.seven);
    }
}

TEST(output_requests, a_string_value_naming_a_missing_text_is_refused) {
    request r;
    r.number(1).text("a").text("b", 9);
    gdx_parameters p;
    EXPECT_EQ(take_output_request("LAYOUT_REVISIONS", r.values, r.texts, p), -7003);
    EXPECT_TRUE(p.rows.empty());
    request fewer_texts;
    fewer_texts.number(1).text("a").text("b", 0);
    fewer_texts.texts.Delete(1);
    EXPECT_EQ(take_output_request("LAYOUT_REVISIONS", fewer_texts.values, fewer_texts.texts, p), -7003);
}

TEST(packing, counts_and_values) {
    struct pack_case {
        const char* name;
        std::vector<std::vector<const char*>> table;
        Int32 count;
        std::size_t values;
    };
    const pack_case cases[] = {
        {"one cell alone", {{"x"}}, 1, 1},
        {"no rows", {}, 2, 2},
        {"two by three", {{"a", "b", "c"}, {"d", "e", "f"}}, 8, 8},
        {"one empty row", {{}}, 2, 2},
        {"ragged padded to the widest row", {{"a"}, {"b", "c", "d"}}, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_table table;
        for (const auto& row : c.table) {
            table.add_row();
            for (const char* cell : row)
                table.add_cell(cell);
        }
        GDL_ValueArray values;
        GDL_TextArray texts;
        EXPECT_EQ(pack_answer(table, values, texts), c.count);
        EXPECT_EQ(values.GetSize(), c.values);
        for (std::size_t i = c.count == 1 ? 0 : 2, cell = 0; i < values.GetSize(); ++i, ++cell) {
            Int32 index;
            std::memcpy(&index, values[i].value, sizeof index);
            EXPECT_EQ(values[i].kind, GDL_StringKind);
            EXPECT_EQ(index, Int32(cell));
        }
    }
}

TEST(packing, cell_texts) {
    const std::string long_text(300, 'x');
    gdx_table table(1);
    table.add_cell("\xC9t\xE9 \x80 \x9C \x81");      // the code page's own letters and an undefined byte
    table.add_cell(std::string_view("cut\0off", 7)); // a cell reads as a C text: up to its first zero
    table.add_cell("");
    table.add_cell(long_text);
    table.add_cell("short after long");
    table.add_row({"padded"});
    GDL_ValueArray values;
    GDL_TextArray texts;
    ASSERT_EQ(pack_answer(table, values, texts), 12);
    const std::u16string expected[] = {u"\u00C9t\u00E9 \u20AC \u0153 \u0081",
                                       u"cut",
                                       u"",
                                       std::u16string(300, u'x'),
                                       u"short after long",
                                       u"padded",
                                       u"",
                                       u"",
                                       u"",
                                       u""};
    ASSERT_EQ(texts.GetSize(), std::size(expected));
    for (std::size_t i = 0; i < texts.GetSize(); ++i)
        EXPECT_EQ(texts[i].units(), expected[i]) << "cell " << i;
    // Whole records, padding included: R and C as integers, then one string value per text.
    ASSERT_EQ(values.GetSize(), 12u);
    for (std::size_t i = 0; i < values.GetSize(); ++i) {
        GDL_Value wanted;
        std::memset(&wanted, 0, sizeof wanted);
        const Int32 n = i == 0 ? 2 : i == 1 ? 5 : Int32(i - 2);
        std::memcpy(wanted.value, &n, sizeof n);
        wanted.kind = i < 2 ? GDL_NumberKind : GDL_StringKind;
        wanted.numeric_kind = i < 2 ? GDL_IntegerNumber : 0;
        EXPECT_EQ(std::memcmp(&values[i], &wanted, sizeof wanted), 0) << "value " << i;
    }
}

} // namespace

namespace {

TEST(answer_table, rows_of_cells_in_one_buffer) {
    gdx_table table(2);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.row_size(1), 0u);
    table.add_cell("to the second row");
    table.add_row({"a", "", std::string_view("nul\0kept", 8)});
    EXPECT_EQ(plain(table), (std::vector<std::vector<std::string>>{
                                {}, {"to the second row"}, {"a", "", std::string("nul\0kept", 8)}}));
    EXPECT_EQ(table.widest_row(), 3u);
    const gdx_table copy = table;
    EXPECT_EQ(copy, table);
    // Cut back to whole rows, and emptied with its buffers kept for the next answer.
    table.truncate(2);
    EXPECT_EQ(plain(table), (std::vector<std::vector<std::string>>{{}, {"to the second row"}}));
    table.add_cell("appended");
    EXPECT_EQ(table.cell(1, 1), "appended");
    table.clear();
    EXPECT_TRUE(table.empty());
    table.add_cell("begins a row");
    EXPECT_EQ(plain(table), (std::vector<std::vector<std::string>>{{"begins a row"}}));
    EXPECT_EQ(plain(copy).size(), 3u);
    // Many cells grow the buffers and keep every text where it was put.
    gdx_table large;
    for (int r = 0; r < 300; ++r) {
        large.add_row();
        for (int c = 0; c < 12; ++c)
            large.add_cell(std::to_string(r * 12 + c));
    }
    EXPECT_EQ(large.cell(299, 11), "3599");
    EXPECT_EQ(large.cell(0, 0), "0");
}

} // namespace

namespace {

// Cells long enough to be widened sixteen bytes at a time, with what ends or changes that: a zero byte
// and a byte above 0x7F inside the first sixteen and past them; and short cells one after the other
// that differ only in their size, in a zero byte or in their last byte.
TEST(packing, cell_texts_widened) {
    struct cell_case {
        std::string cell;
        std::u16string text;
    };
    const cell_case cases[] = {
        {std::string("0123456789abcdefghij"), u"0123456789abcdefghij"},
        {std::string("0123456\0"
                     "89abcdefghij",
                     20),
         u"0123456"},
        {std::string("0123456789abcdefgh\0j", 20), u"0123456789abcdefgh"},
        {std::string("0123\x80"
                     "56789abcdefghij"),
         u"0123\u20AC56789abcdefghij"},
        {std::string("0123456789abcdefghij\x9C"), u"0123456789abcdefghij\u0153"},
        {std::string(256, 'y') + std::string("\0z", 2), std::u16string(256, u'y')},
        {std::string("A"), u"A"},
        {std::string("A\0", 2), u"A"},
        {std::string("AB"), u"AB"},
        {std::string(""), u""},
        {std::string("\0", 1), u""},
        {std::string("1234567"), u"1234567"},
        {std::string("12345678"), u"12345678"},
        {std::string("2010-03-05"), u"2010-03-05"},
        {std::string("2010-03-06"), u"2010-03-06"},
        {std::string("2010-03-0"), u"2010-03-0"},
        {std::string("2010-03-05\0", 11), u"2010-03-05"},
        {std::string("123456789abcde\x80"), u"123456789abcde\u20AC"},
        {std::string("123456789abcdef"), u"123456789abcdef"},
        {std::string("123456789abcdefg"), u"123456789abcdefg"},
        {std::string("AB\0D", 4), u"AB"},
        {std::string("ABC"), u"ABC"},
    };
    for (int answer = 0; answer < 2; ++answer) {
        gdx_table table(1);
        for (const cell_case& c : cases)
            table.add_cell(c.cell);
        GDL_ValueArray values;
        GDL_TextArray texts;
        pack_answer(table, values, texts);
        ASSERT_EQ(texts.GetSize(), std::size(cases));
        for (std::size_t i = 0; i < texts.GetSize(); ++i)
            EXPECT_EQ(texts[i].units(), cases[i].text) << "answer " << answer << ", cell " << i;
    }
}

// An answer of ASCII alone is widened whole; a zero byte or a byte above 0x7F anywhere, in a whole block
// or in the last short one, and each cell is read on its own again. Each answer holds every text as
// the cell alone gives it.
TEST(packing, answers_of_ascii_alone_and_answers_with_one_other_byte) {
    const std::vector<std::vector<std::string>> answers = {
        {"0123", "456789", "abcdef"},                      // sixteen bytes
        {"0123", "456789", "abcdefg"},                     // seventeen
        {std::string("abc\0def", 7), "ghijklmnopqrstuvw"}, // a zero byte in the first block
        {"0123456789abcdef", std::string("gh\0i", 4)},     // and in the last short one
        {"0123456789abcdef", "\x80x"},                     // a byte above 0x7F in the last short block
        {"\x9C"
         "123456789abcdef",
         "xy"}, // and in a whole block
        {"", "", ""},
        std::vector<std::string>(120, std::string(40, 'q')), // beyond the stack's room
    };
    for (std::size_t a = 0; a < answers.size(); ++a) {
        gdx_table table(1);
        for (const std::string& cell : answers[a])
            table.add_cell(cell);
        GDL_ValueArray values;
        GDL_TextArray texts;
        pack_answer(table, values, texts);
        ASSERT_EQ(texts.GetSize(), answers[a].size());
        for (std::size_t i = 0; i < texts.GetSize(); ++i)
            EXPECT_EQ(texts[i].units(), gdl_text(answers[a][i]).units()) << "answer " << a << ", cell " << i;
    }
    // The two with a byte above 0x7F, as the code page reads it.
    EXPECT_EQ(gdl_text("\x80x").units(), u"\u20ACx");
    EXPECT_EQ(gdl_text("\x9C"
                       "1")
                  .units(),
              u"\u01531");
}

// An answer of ASCII alone, each cell widened straight into its text: cells of every length up to past
// a text's inline room, long cells ending with a block over the one before, short cells last in the
// answer's bytes, where a whole block would reach past them.
TEST(packing, plain_answers_of_every_cell_length) {
    std::vector<std::string> cells;
    for (std::size_t n = 0; n <= 64; ++n) {
        std::string cell;
        for (std::size_t i = 0; i < n; ++i)
            cell += char('!' + (n * 7 + i) % 90);
        cells.push_back(cell);
    }
    for (int order = 0; order < 2; ++order) {
        gdx_table table;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i % 8 == 0) table.add_row();
            table.add_cell(cells[order == 0 ? i : cells.size() - 1 - i]);
        }
        GDL_ValueArray values;
        GDL_TextArray texts;
        pack_answer(table, values, texts);
        ASSERT_EQ(texts.GetSize(), 72u); // nine rows of eight, the last padded
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(texts[i].ToCStr(), cells[order == 0 ? i : cells.size() - 1 - i])
                << "order " << order << ", cell " << i;
    }
}

// Thousands of short texts, as a register whose every revision has its own initials and dates gives
// them: each answer's texts are its own cells.
TEST(packing, short_texts_of_many_distinct_cells) {
    std::vector<std::string> cells;
    for (int n = 0; n < 3000; ++n) {
        char text[16];
        if (n % 3 == 0)
            std::snprintf(text, sizeof text, "%c%c%c", 'A' + n % 26, 'A' + n / 26 % 26, 'A' + n / 676 % 26);
        else if (n % 3 == 1)
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2010 + n / 336, n / 28 % 12 + 1, n % 28 + 1);
        else
            std::snprintf(text, sizeof text, "R%d", n);
        cells.push_back(text);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t first = 0; first < cells.size(); first += 250) {
            gdx_table table;
            for (std::size_t i = first; i < first + 250; ++i) {
                if ((i - first) % 10 == 0) table.add_row();
                table.add_cell(cells[i]);
            }
            GDL_ValueArray values;
            GDL_TextArray texts;
            pack_answer(table, values, texts);
            ASSERT_EQ(texts.GetSize(), 250u);
            for (std::size_t i = 0; i < 250; ++i)
                ASSERT_EQ(texts[i].ToCStr(), cells[first + i]) << "pass " << pass << ", cell " << first + i;
        }
    }
}

// A cell's last block is read whole only where that stays inside its page: cells of every short length
// (a zero byte or a byte above 0x7F in some) that end on the last byte before an unreadable page.
TEST(packing, cells_ending_at_the_end_of_a_page) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* const end = static_cast<char*>(pages) + page;
    ASSERT_EQ(mprotect(end, page, PROT_NONE), 0);
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i)
            plain += char('a' + i % 26);
        std::vector<std::string> cells{plain};
        if (n > 0) {
            cells.push_back(plain), cells.back()[n - 1] = '\x80';
            cells.push_back(plain), cells.back()[n / 2] = '\0';
        }
        for (const std::string& cell : cells) {
            char* const at = end - n;
            std::memcpy(at, cell.data(), n);
            const std::string to_zero(cell.c_str());
            EXPECT_EQ(gdl_text(std::string_view(at, n)).units(), GS::UniString(to_zero.c_str()).units())
                << "length " << n;
        }
    }
    munmap(pages, 2 * page);
}

TEST(packing, code_page_text_of_a_gdl_text) {
    const GS::UniString texts[] = {GS::UniString(u"LAYOUT_REVISIONS"), GS::UniString(u"\u00C9t\u00E9 \u20AC"),
                                   GS::UniString(std::u16string(u"nul\0kept", 8)),
                                   GS::UniString(std::u16string(200, u'w')), GS::UniString(u"")};
    for (const GS::UniString& text : texts) {
        const code_page_text converted(text);
        EXPECT_EQ(converted.view(), text.ToCStr());
        EXPECT_EQ(converted.c_str()[converted.view().size()], '\0');
    }
}

} // namespace
