// A layout link's code, held in the link while short and on the heap when longer.
#include "register/records/link_code.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "register/records/folioset.h"
#include "register/records/layout_revision.h"
#include "register/storage/module_data_stream.h"

#include "register_fixture.h"
#include "stream_bytes.h"

namespace {

// Two typed tests run the same checks on link_code and entry_code as plain values: building,
// copying, moving, assigning, clearing and writing out through put_held. The last test takes link
// codes through real storage: it writes links to a module_data_stream, reads them into a fresh
// folioset and writes them again. Each result is compared with the std::string it came from, so a
// lost byte, a stale byte or a wrong length shows up as a difference.
const std::string long_code(70000, 'Q');
// The last entry passes its length, 3, because a string built from the bare literal would end at
// the zero and hold just "a". The 70000 bytes of long_code exceed 65535, so a size cut to 16 bits
// would come back as 4464.
const std::vector<std::string> codes = {
    "",
    "A",
    "P12",
    std::string(10, 'w'),
    std::string(11, 'x'),
    std::string(12, 'y'),
    long_code,
    std::string("a\0b", 3),
};

// A link's code and a release entry's, a byte shorter in place.
template <typename Code> class every_code : public ::testing::Test {};
using code_types = ::testing::Types<link_code, entry_code>;
TYPED_TEST_SUITE(every_code, code_types);

TYPED_TEST(every_code, every_size_holds_through_copies_moves_and_new_values) {
    using code_type = TypeParam;
    for (const std::string& text : codes) {
        SCOPED_TRACE(text.size());
        code_type code(text);
        EXPECT_EQ(code, std::string_view(text));
        EXPECT_EQ(code.size(), text.size());
        EXPECT_EQ(code.empty(), text.empty());
        const code_type copy = code;
        EXPECT_EQ(copy, code);
        code_type moved = std::move(code);
        EXPECT_EQ(moved, std::string_view(text));
        // A moved-from code must be empty, a stronger promise than std::string gives for its own
        // moves.
        EXPECT_TRUE(code.empty());
        // Every size replaces every other, in place or on the heap.
        for (const std::string& other : codes) {
            code_type changed = copy;
            changed = other;
            EXPECT_EQ(changed, std::string_view(other));
            changed = copy;
            EXPECT_EQ(changed, copy);
            // The target already holds a value, so the move has to replace old contents as well as
            // take over new ones.
            code_type target(other);
            target = std::move(changed);
            EXPECT_EQ(target, copy);
        }
        // Assignment to itself, through a reference: with the long text, freeing the old bytes
        // before copying would lose the value.
        code_type& same = moved;
        moved = same;
        EXPECT_EQ(moved, std::string_view(text));
        moved.clear();
        EXPECT_TRUE(moved.empty());
    }
}

// Held in place, a code is stored up to its first zero byte: every size it holds, with a zero at every
// place, and over bytes a longer code left behind.
TYPED_TEST(every_code, a_held_code_is_put_as_stored) {
    using code_type = TypeParam;
    constexpr std::size_t most = code_type::inline_capacity;
    std::vector<std::string> texts;
    for (std::size_t size = 0; size <= most; ++size) {
        texts.push_back(std::string(size, 'k'));
        // Size 3, for example, gives "kkk" and then a zero at place 0, 1 and 2 among 'z' bytes.
        for (std::size_t zero = 0; zero < size; ++zero) {
            std::string text(size, 'z');
            text[zero] = '\0';
            texts.push_back(text);
        }
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(std::to_string(text.size()) + " bytes, stored " + std::to_string(text.find('\0')));
        // Without a zero, find gives npos and substr keeps the whole text.
        const std::string stored = text.substr(0, text.find('\0'));
        code_type fresh(text);
        code_type over(std::string(most, '\0'));
        // Filling the whole room with 'q' means a wrongly ended shorter code would let a 'q'
        // through.
        over = std::string(most, 'q');
        over = text;
        for (const code_type* code : {&fresh, &over}) {
            // One byte more than the room, so the last '#' shows whether put_held wrote too far.
            char to[most + 1];
            std::memset(to, '#', sizeof to);
            ASSERT_EQ(code->put_held(to), stored.size());
            EXPECT_EQ(std::string(to, stored.size()), stored);
            EXPECT_EQ(to[most], '#') << "no byte past the room";
        }
    }
}

class link_code_test : public register_test {};

TEST_F(link_code_test, short_and_long_codes_come_back_from_the_stored_links) {
    module_data_stream out(module_data_stream::writing, 4);
    reg().form_view().serialize(out);
    // No revisions, then the count of links, in the order the module data are read.
    out.write_uint(0);
    const std::vector<std::string> stored = {"A", std::string(11, 'x'), std::string(12, 'y'), long_code};
    out.write_uint(UInt32(stored.size()));
    for (std::size_t i = 0; i < stored.size(); ++i) {
        layout_revision link(0, 0, Int32(i));
        link.set_code(stored[i]);
        link.write(out);
    }
    folioset loaded;
    // The module data name issues and layouts by index but do not hold them, so both must be in
    // place before the read.
    loaded.issue_list().push_back(issue_record("I0", "", "", 0, false));
    loaded.layout_list(false).push_back(layout_record(&loaded, "6F1C2B9A-1D2E-4F00-8A0B-000000000001"));
    auto in = reader(written(out), 4);
    loaded.store().read_module_data(*in);
    ASSERT_FALSE(in->failed());
    std::vector<std::string> read;
    for (const layout_revision& link : loaded.layouts(0).link_map())
        read.emplace_back(link.code());
    EXPECT_EQ(read, stored);
    // Stored again, the links give the same bytes.
    module_data_stream again(module_data_stream::writing, 4);
    for (const layout_revision& link : loaded.layouts(0).link_map())
        link.write(again);
    // The first stream also holds the form view and the counts, so the links alone are written
    // here for a like comparison.
    module_data_stream first(module_data_stream::writing, 4);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        layout_revision link(0, 0, Int32(i));
        link.set_code(stored[i]);
        link.write(first);
    }
    EXPECT_EQ(written(again), written(first));
}

} // namespace
