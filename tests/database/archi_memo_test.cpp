/*
 * Checks how gable records pass between a host memo's handle and the mixin that keeps them, and
 * how that mixin combines with the parameter mixin in one class. Reading copies whole records out
 * and leaves the handle with its memo, while writing makes a new handle that the caller then owns.
 * The loaded flag lies in the shared memo base and is set by the owning class, not by the read
 * helpers, so each owner must set it once everything is read. The last test drives both mixins
 * through a class shaped like a placed part.
 */
#include "database/elements/archi_memo.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "database/elements/archi_element.h"
#include "database/parameters/archi_parameter_memo.h"

#include "tests/database/parameter_fixture.h"

using namespace Archi_frame;
using namespace parameter_fixture;

namespace {

// Fills a record with one byte value, so that a record that is shifted, cut or swapped no longer
// compares equal.
Archi_gable_memo::gable_record gable(UInt8 fill) {
    Archi_gable_memo::gable_record record;
    record.fill(fill);
    return record;
}

// A wrapper holding only gables; its memo lives in a host memo it was given.
class gable_owner final : public Archi_gable_memo {
public:
    // There is nothing to fetch, so the three loading calls only report the flag the test has set.
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo& memo) override { return write_gables(memo); }
};

class memo_mixins : public parameter_test {};

TEST_F(memo_mixins, gables_are_read_as_whole_records) {
    bytes two;
    for (UInt8 fill : {UInt8(1), UInt8(2)}) {
        const auto record = gable(fill);
        two.insert(two.end(), record.begin(), record.end());
    }
    // Two records of 88 bytes take 176, which leaves 24 bytes over, and these must not count as a
    // third record.
    two.resize(200, 0xFF); // a tail shorter than a record
    API_ElementMemo memo{};
    const GSHandle handle = pool().make(two);
    memo.gables = handle;
    gable_owner owner;
    EXPECT_TRUE(owner.read_gables(memo));
    ASSERT_EQ(owner.gable_records().size(), 2u);
    EXPECT_EQ(owner.gable_records()[1], gable(2));
    EXPECT_EQ(memo.gables, handle) << "the handle stays the memo's";
    EXPECT_EQ(handle_bytes(handle), two);

    const API_ElementMemo without{};
    // A null handle means no gables: the read succeeds and drops the two records held from before.
    EXPECT_TRUE(owner.read_gables(without));
    EXPECT_TRUE(owner.gable_records().empty());
    EXPECT_FALSE(owner.is_loaded()) << "the mixin leaves the flag to its owner";
}

TEST_F(memo_mixins, gables_are_written_into_a_new_handle_even_when_there_are_none) {
    gable_owner owner;
    API_ElementMemo memo{};
    EXPECT_TRUE(owner.write_gables(memo));
    // No gables are stored as a handle of size 0 and not as a null field.
    ASSERT_NE(memo.gables, nullptr);
    EXPECT_EQ(BMGetHandleSize(memo.gables), 0);
    // The written handle belongs to the caller, and here the pool takes it over.
    pool().adopt(memo.gables);

    API_ElementMemo source{};
    const auto first = gable(7), second = gable(8);
    bytes content(first.begin(), first.end());
    content.insert(content.end(), second.begin(), second.end());
    source.gables = pool().make(content);
    owner.read_gables(source);
    API_ElementMemo written{};
    // Going through the base class shows that write_memo reaches the gables by the virtual call.
    Archi_memo& as_memo = owner;
    EXPECT_TRUE(as_memo.write_memo(written));
    pool().adopt(written.gables);
    EXPECT_EQ(handle_bytes(written.gables), content);

    GS::SetAllocationFailureCountdown(0);
    API_ElementMemo refused{};
    // The field starts out holding another memo's handle, so the null below shows that a failed
    // write clears it and leaves no handle behind that belongs elsewhere.
    refused.gables = source.gables;
    EXPECT_FALSE(owner.write_gables(refused));
    EXPECT_EQ(refused.gables, nullptr);
}

TEST_F(memo_mixins, assignment_and_copies_carry_the_gables_and_the_loaded_flag) {
    gable_owner loaded_owner;
    API_ElementMemo memo{};
    memo.gables = pool().make(bytes(88, 3));
    loaded_owner.read_gables(memo);
    loaded_owner.set_loaded(true);

    gable_owner other;
    EXPECT_FALSE(other.is_loaded()) << "a new memo is not loaded";
    other = loaded_owner;
    // Assigning gables takes the flag along, whereas assigning a parameter memo leaves the
    // target's flag as it was.
    EXPECT_TRUE(other.is_loaded());
    EXPECT_EQ(other.gable_records(), loaded_owner.gable_records());

    // Assigning through a base reference makes this a self-assignment that compilers do not warn
    // about. The one record must survive it.
    Archi_gable_memo& self = other;
    other = static_cast<const gable_owner&>(self);
    EXPECT_EQ(other.gable_records().size(), 1u);

    const gable_owner copy(loaded_owner);
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(copy.gable_records(), loaded_owner.gable_records());
}

// The shape of a placed library part: the element root first, then both mixins over one shared memo
// base. Their helpers must neither take over the base's operations nor clash with each other.
class lib_part_shape final : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo {
public:
    lib_part_shape(const API_ElementMemo& stored, std::string part)
        : Archi_element(API_Elem_Head{}, nullptr, nullptr), stored_(stored), part_(std::move(part)) {}

    bool store(const API_Element*, API_ElementMemo*) override { return false; }
    bool create(Archi_drawing*) override { return false; }
    bool load() override { return false; }

    // Reads the stored memo on first need only, while reload_memo reads it again regardless of the
    // flag.
    bool load_memo() override { return loaded || reload_memo(); }
    bool init_memo() override { return reload_memo(); }
    bool reload_memo() override {
        // The flag is set only when both reads succeed, and the gables are not tried after the
        // parameters failed. Count 0 asks for every record in the handle.
        loaded = read_parameters(stored_, 0) && read_gables(stored_);
        return loaded;
    }
    bool write_memo(API_ElementMemo& memo) override {
        // Loading comes before the memo is emptied, so a part that cannot load leaves the caller's
        // memo as it was.
        if (!load_memo()) return false;
        memo = API_ElementMemo{};
        return write_parameters(memo) && write_gables(memo);
    }
    // Ties the mixin to the element root: a parameter set through one marks the other modified.
    void parameters_changed() override { mark_modified(); }
    std::string part_name() override { return part_; }

private:
    API_ElementMemo stored_;
    std::string part_;
};

TEST_F(memo_mixins, a_library_part_joins_both_mixins_over_one_loaded_flag) {
    API_ElementMemo stored{};
    stored.params = pool().list({scalar(API_ParameterType::length, "zzyzx", 1.0)});
    stored.gables = pool().make(bytes(88, 5));
    std::unique_ptr<Archi_memo> owned = std::make_unique<lib_part_shape>(stored, "Frame");
    // The memo base is shared by both mixins, so getting from it back to the part needs a
    // dynamic_cast.
    auto& part = dynamic_cast<lib_part_shape&>(*owned);

    EXPECT_FALSE(part.is_modified());
    // Nothing was loaded explicitly. The setter loads the memo by itself, and since loading reads
    // both mixins, the gable record is there afterwards as well.
    EXPECT_TRUE(part.set_length("zzyzx", 2.0, 0, 0, false));
    EXPECT_TRUE(part.is_modified()) << "a set value marks the element modified";
    EXPECT_TRUE(part.is_loaded());
    EXPECT_EQ(part.gable_records().size(), 1u);
    EXPECT_EQ(part.get_type(), 0u);

    API_ElementMemo written{};
    ASSERT_TRUE(owned->write_memo(written));
    pool().adopt_list(written.params);
    pool().adopt(written.gables);
    host_parameter_record record;
    std::memcpy(&record, *written.params, sizeof record);
    EXPECT_EQ(record.value.number, 2.0);
    EXPECT_EQ(handle_bytes(written.gables), bytes(88, 5));

    try {
        part.get_real("missing", 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Archi_except_param& e) {
        EXPECT_EQ(e.message(), "Attempt to access missing parameter in library part 'Frame'.\nThe missing "
                               "parameter is 'missing', of type real.");
    }
    // Each mixin clears its own records, so emptying the part takes both calls.
    part.clear_parameters();
    part.clear_gables();
    EXPECT_FALSE(part.has_parameters());
    EXPECT_TRUE(part.gable_records().empty());
}

} // namespace
