/*
 * Checks a composite's fills and the core thickness and offset worked out from them. The fill
 * count comes with the record, while the fills come from the host's memo, which the wrapper
 * fetches at first use and then keeps; many tests therefore count the attribute_get_memo calls or
 * the live memory blocks. Tests change the composite in the host's model, before making the
 * wrapper when its count should follow. The last two leave the wrapper out and check the host's
 * fill calls and the fills in a project file.
 */
#include <cstring>
#include <functional>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

#include "attributes/archi_comp_wall.h"

#include "host/project/project_file.h"

#include "tests/attributes/attribute_fixture.h"

using namespace Archi_frame;

namespace {

using comp_wall_test = attribute_test;

// The thickness adds up the core fills wherever they stand, and the offset adds up the fills
// before the first core. For 2, 10 core, 3, 5 core that gives 10 + 5 = 15 and an offset of 2; the
// 3 between the cores counts in neither.
TEST_F(comp_wall_test, core_thickness_and_offset_follow_the_core_fills) {
    struct core_case {
        const char* what;
        std::vector<host::composite_fill_model> fills;
        double thickness;
        double offset;
    };
    // The core mark is the bit of value 2 and the other bits must not matter: 0xFFFF has it,
    // 0xFFFD is the same without it.
    const core_case cases[] = {
        {"two cores among skins", {{0, 2.0}, {2, 10.0}, {0, 3.0}, {2, 5.0}}, 15.0, 2.0},
        {"no core: the offset runs over all fills", {{0, 4.0}, {1, 6.0}}, 0.0, 10.0},
        {"no fills", {}, 0.0, 0.0},
        {"core first", {{2, 7.0}, {0, 1.0}}, 7.0, 0.0},
        {"other flag bits beside the core bit", {{0xFFFF, 1.5}, {0xFFFD, 2.5}}, 1.5, 0.0},
    };
    for (const core_case& c : cases) {
        // Set before the wrapper is made, because the host writes the fill count into the record
        // when the attribute is read.
        project().composite_fills[3] = c.fills;
        std::unique_ptr<Archi_comp_wall> composite = made<Archi_comp_wall>(3);
        ASSERT_NE(composite, nullptr) << c.what;
        EXPECT_EQ(composite->fill_count(), Int16(c.fills.size())) << c.what;
        // Taken once the wrapper exists but before its first memo, so an equal count afterwards
        // means that the memo's handle was given back.
        const Int64 blocks = BMLiveBlockCount();
        clear_calls();
        EXPECT_DOUBLE_EQ(composite->core_thickness(), c.thickness) << c.what;
        EXPECT_DOUBLE_EQ(composite->core_offset(), c.offset) << c.what;
        EXPECT_EQ(calls(), std::vector<std::string>{"attribute_get_memo"}) << c.what << ": read once";
        EXPECT_TRUE(composite->is_memo_loaded()) << c.what;
        EXPECT_EQ(composite->loaded_fill_count(), Int32(c.fills.size())) << c.what;
        EXPECT_EQ(BMLiveBlockCount(), blocks) << c.what << ": the fill handle is freed";
    }
}

// With the last fill gone the valid indexes are 0 to 2. Both the first index past the end and a
// negative one must raise, and the message has to name the method.
TEST_F(comp_wall_test, fill_accepts_the_indexes_of_its_fills_only) {
    project().composite_fills[1].pop_back();
    std::unique_ptr<Archi_comp_wall> composite = made<Archi_comp_wall>(1);
    ASSERT_EQ(composite->fill_count(), 3);
    EXPECT_DOUBLE_EQ(composite->fill(0).thickness(), 2.0);
    EXPECT_TRUE(composite->fill(1).is_core());
    EXPECT_DOUBLE_EQ(composite->fill(2).thickness(), 3.0);
    EXPECT_FALSE(composite->fill(2).is_core());
    for (int bad : {3, -1}) {
        try {
            composite->fill(bad);
            ADD_FAILURE() << "index " << bad << " raised nothing";
        } catch (const Archi_except_badindex& e) {
            EXPECT_NE(e.message().find("Archi_comp_wall::fill"), std::string::npos)
                << bad << ": " << e.message();
        }
    }
}

// A failed read is not remembered as an empty composite. If it were, the later uses would quietly
// answer 0 for a composite with a 15 thick core.
TEST_F(comp_wall_test, an_undelivered_memo_raises_at_every_use_until_it_is_read) {
    std::unique_ptr<Archi_comp_wall> composite = made<Archi_comp_wall>(1);
    host::state().fail("attribute_get_memo", APIERR_GENERAL);
    const Int64 blocks = BMLiveBlockCount();
    using use = std::function<void(Archi_comp_wall&)>;
    const std::pair<const char*, use> uses[] = {
        {"fill", [](Archi_comp_wall& c) { c.fill(0); }},
        {"core_thickness", [](Archi_comp_wall& c) { c.core_thickness(); }},
        {"core_offset", [](Archi_comp_wall& c) { c.core_offset(); }},
    };
    // The bad-index exception has its own clause in front, so fill(0) can't pass by blaming the
    // index when the memo is what is missing.
    for (const auto& [what, run] : uses) {
        try {
            run(*composite);
            ADD_FAILURE() << what << " raised nothing";
        } catch (const Archi_except_badindex&) {
            ADD_FAILURE() << what << " raised the bad-index exception";
        } catch (const Archi_exception& e) {
            EXPECT_EQ(e.message(), "Error retrieving composite memo data.") << what;
            EXPECT_TRUE(e.caption.empty()) << what;
        }
        EXPECT_FALSE(composite->is_memo_loaded()) << what;
    }
    EXPECT_EQ(calls_of("attribute_get_memo"), 3u) << "every use tried again";
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    host::state().clear_faults();
    // The same object recovers once the host answers, with no need to make it again.
    EXPECT_DOUBLE_EQ(composite->core_thickness(), 15.0);

    Archi_comp_wall unstored; // index 0: the host has no memo for it
    EXPECT_THROW(unstored.core_offset(), Archi_exception);
    EXPECT_FALSE(unstored.is_memo_loaded());
}

TEST_F(comp_wall_test, a_clone_of_a_read_composite_does_not_read_again) {
    std::unique_ptr<Archi_comp_wall> composite = made<Archi_comp_wall>(1);
    composite->load_fills();
    clear_calls();
    std::unique_ptr<Archi_attribute> copy(composite->clone());
    // The cast is unchecked and relies on clone() giving the same class.
    auto& clone = static_cast<Archi_comp_wall&>(*copy);
    EXPECT_TRUE(clone.is_memo_loaded());
    EXPECT_EQ(clone.loaded_fill_count(), 4);
    EXPECT_DOUBLE_EQ(clone.core_thickness(), 15.0);
    EXPECT_DOUBLE_EQ(clone.fill(3).thickness(), 5.0);
    EXPECT_EQ(clone.index_sign(), -1);
    EXPECT_TRUE(calls().empty());

    // Copies made before the fills are read carry no fills, so the copy must fetch them with the
    // type and index it took over.
    std::unique_ptr<Archi_comp_wall> unread = made<Archi_comp_wall>(2);
    Archi_comp_wall unread_copy(*unread);
    clear_calls();
    EXPECT_DOUBLE_EQ(unread_copy.core_offset(), 10.0);
    EXPECT_EQ(calls_of("attribute_get_memo"), 1u) << "an unread copy reads for itself";
}

TEST_F(comp_wall_test, no_fill_beyond_the_handle_or_below_zero_is_read) {
    std::unique_ptr<Archi_comp_wall> composite = made<Archi_comp_wall>(1);
    ASSERT_EQ(composite->fill_count(), 4);
    project().composite_fills[1].resize(2); // the host's composite changed since it was read
    // The record still says four fills but the memo now brings two. The smaller number wins: 10 is
    // counted, the second core of 5 is gone, and index 2 raises although fill_count() is 4.
    EXPECT_DOUBLE_EQ(composite->core_thickness(), 10.0);
    EXPECT_EQ(composite->loaded_fill_count(), 2);
    EXPECT_THROW(composite->fill(2), Archi_except_badindex);

    API_Attribute record{};
    record.header.type_code = 5;
    record.header.index = 1;
    API_CompositeRecord part{};
    // The header has to be in part as well, because the copy below starts at the beginning of the
    // record and would otherwise wipe out the type and index.
    part.header = record.header;
    part.fill_count = -3;
    std::memcpy(&record, &part, sizeof part);
    Archi_comp_wall negative(record, spec.get());
    EXPECT_EQ(negative.fill_count(), -3);
    // The host does deliver two fills for composite 1, but a negative count is taken as none. The
    // record's own count stays -3 for callers to see.
    EXPECT_DOUBLE_EQ(negative.core_offset(), 0.0);
    EXPECT_EQ(negative.loaded_fill_count(), 0);
    EXPECT_THROW(negative.fill(0), Archi_except_badindex);
}

TEST_F(comp_wall_test, the_host_counts_and_hands_out_the_fills_of_its_model) {
    API_Attribute record{};
    record.header.type_code = 5;
    record.header.index = 1;
    // The type and index in the header tell the host which attribute to fetch, so they are set
    // before the call.
    ASSERT_EQ(host_attribute_get(&record), NoError);
    API_CompositeRecord part;
    std::memcpy(&part, &record, sizeof part);
    EXPECT_EQ(part.fill_count, 4) << "whatever the stored bytes said";

    API_AttributeMemo memo{};
    ASSERT_EQ(host_attribute_get_memo(5, 1, &memo), NoError);
    ASSERT_NE(memo.composite_fills, nullptr);
    EXPECT_EQ(memo.layer_states, nullptr);
    // The records lie one behind the other with nothing before them, so the size must be exactly
    // four records, and the second starts one record size in.
    ASSERT_EQ(BMGetHandleSize(memo.composite_fills), GSSize(4 * sizeof(API_CompositeFillRecord)));
    API_CompositeFillRecord second;
    std::memcpy(&second, *memo.composite_fills + sizeof second, sizeof second);
    EXPECT_EQ(second.flags, api_composite_core_fill);
    EXPECT_DOUBLE_EQ(second.thickness, 10.0);
    // The handle belongs to the caller once the host has filled the memo, so it is freed here
    // before the memo is used again.
    BMKillHandle(&memo.composite_fills);

    EXPECT_NE(host_attribute_get_memo(5, 9, &memo), NoError) << "no such composite";
    EXPECT_NE(host_attribute_get_memo(1, 1, &memo), NoError) << "pens carry no memo";
}

// The fills are kept by composite index, and a composite without any gets no entry: of the two
// composites just number 2 is found. The sizes are checked before the subscripts, since looking up
// a missing index would add an empty entry.
TEST(composite_project_file, fills_are_read_and_written_and_belong_to_composites_only) {
    const char* const text = R"({"attributes": [
        {"type": 2, "index": 1, "name": "Default Layer"},
        {"type": 5, "index": 2, "name": "Sandwich", "fills": [{"thickness": 0.1}, {"thickness": 0.25, "flags": 2}]},
        {"type": 5, "index": 3, "name": "Plain"}]})";
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(text, read, error)) << error;
    ASSERT_EQ(read.composite_fills.size(), 1u);
    ASSERT_EQ(read.composite_fills[2].size(), 2u);
    EXPECT_DOUBLE_EQ(read.composite_fills[2][1].thickness, 0.25);
    EXPECT_EQ(read.composite_fills[2][1].flags, 2);
    // The first fill names no flags in the text, and the missing value reads as 0.
    EXPECT_EQ(read.composite_fills[2][0].flags, 0);

    // Reads back what was written, so a fill field that the writer left out would show up here.
    host::project_model again;
    ASSERT_TRUE(host::read_project(host::write_project(read), again, error)) << error;
    ASSERT_EQ(again.composite_fills.size(), 1u);
    ASSERT_EQ(again.composite_fills[2].size(), 2u);
    EXPECT_DOUBLE_EQ(again.composite_fills[2][0].thickness, 0.1);
    EXPECT_EQ(again.composite_fills[2][1].flags, 2);

    // In order: fills on a pen, a thickness that is text, flags one above the largest 16-bit value
    // of 65535, and a fill that is a number instead of an object.
    const char* const bad[] = {
        R"({"attributes": [{"type": 1, "index": 1, "name": "Pen", "fills": [{"thickness": 1}]}]})",
        R"({"attributes": [{"type": 5, "index": 1, "name": "C", "fills": [{"thickness": "thick"}]}]})",
        R"({"attributes": [{"type": 5, "index": 1, "name": "C", "fills": [{"flags": 65536}]}]})",
        R"({"attributes": [{"type": 5, "index": 1, "name": "C", "fills": [3]}]})",
    };
    for (const char* b : bad) {
        // A fresh model for each text keeps one refused read from affecting the next.
        host::project_model refused;
        EXPECT_FALSE(host::read_project(b, refused, error)) << b;
    }
}

} // namespace
