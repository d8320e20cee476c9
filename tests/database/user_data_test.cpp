/*
 * Checks the user data record of an element, from the helpers that prepare it to the element that
 * stores it. A record is initialised with a version, its handle is filled from a stream or from
 * raw bytes, and the element then writes, reads or deletes the block. The handle in a record
 * belongs to the caller. Because initialising zeroes the record without freeing anything, a handle
 * still in use must be killed before the record is initialised again.
 */
#include "database/values/user_data.h"

#include <cstring>
#include <memory>
#include <string>

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/memo/memo_stream.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

class user_data_test : public database_plan_test {
protected:
    void SetUp() override {
        database_plan_test::SetUp();
        object.reset(plan->element_by_guid(fixture::fixture_guid(fixture::object_1), fixture::object));
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override {
        // The element goes before the base fixture takes down the plan it came from.
        object.reset();
        database_plan_test::TearDown();
    }
    static std::string bytes_of(GSConstHandle handle) {
        // The length comes from the handle, so zero bytes inside the data are kept.
        return std::string(*handle, std::size_t(BMGetHandleSize(handle)));
    }

    std::unique_ptr<Archi_element> object;
};

TEST_F(user_data_test, init_zeroes_the_whole_record_and_frees_nothing) {
    element_user_data record;
    // Filling the record with garbage first proves that the zeros come from init_user_data. It
    // also gives the handle a meaningless value that must not be freed.
    std::memset(&record, 0xAB, sizeof record);
    const Int64 blocks = BMLiveBlockCount();
    init_user_data(record, 4);
    EXPECT_EQ(user_data_version(record), 4);
    EXPECT_EQ(user_data_platform(record), 0x5757);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(record.second_word, 0u);
    EXPECT_EQ(user_data_handle(record), nullptr);
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    element_user_data copy;
    init_user_data(copy, 1);
    set_user_data_flags(record, 7);
    set_user_data_version(record, 5);
    copy_user_data(copy, record);
    EXPECT_EQ(copy.version, 5);
    EXPECT_EQ(copy.flags, 7u);
}

TEST_F(user_data_test, the_handle_takes_the_streams_bytes) {
    element_user_data record;
    init_user_data(record, 4);
    memo_stream empty;
    ASSERT_TRUE(set_user_data_handle(record, empty));
    ASSERT_NE(record.data_handle, nullptr);
    EXPECT_EQ(BMGetHandleSize(record.data_handle), 0) << "an empty stream leaves a handle of 0 bytes";

    memo_stream stream;
    stream.write_int(1).write_string("abc");
    GSHandle before = record.data_handle;
    ASSERT_TRUE(set_user_data_handle(record, stream));
    EXPECT_EQ(record.data_handle, before) << "the record's handle is resized";
    // Four bytes for the int 1, low byte first, then "abc" and its ending zero make 8. The
    // explicit length keeps the zeros in the expected string.
    EXPECT_EQ(bytes_of(record.data_handle), std::string("\x01\0\0\0abc\0", 8));

    GSHandle source = BMAllocateHandle(4, 0, 0);
    std::memcpy(*source, "wxyz", 4);
    ASSERT_TRUE(set_user_data_bytes(record, source, 3));
    EXPECT_EQ(bytes_of(record.data_handle), "wxy");
    // The source has 4 bytes; the refusal comes before the record's old content is touched.
    EXPECT_FALSE(set_user_data_bytes(record, source, 5)) << "more than the source holds";
    EXPECT_EQ(bytes_of(record.data_handle), "wxy");
    // Source and target are one handle here, so resizing must not lose the bytes still to be kept.
    ASSERT_TRUE(set_user_data_bytes(record, record.data_handle, 2)) << "from its own handle";
    EXPECT_EQ(bytes_of(record.data_handle), "wx");
    BMKillHandle(&source);
    BMKillHandle(&record.data_handle);
}

TEST_F(user_data_test, a_block_is_written_read_back_and_removed) {
    element_user_data record;
    init_user_data(record, 4);
    EXPECT_FALSE(object->get_user_data(record)) << "no user data yet";

    memo_stream stream;
    stream.write_string("register").write_uint(42);
    init_user_data(record, 4);
    ASSERT_TRUE(set_user_data_handle(record, stream));
    ASSERT_TRUE(object->set_user_data(record));
    // The element's block does not depend on this handle: it is read back below after the handle
    // is gone.
    BMKillHandle(&record.data_handle);

    element_user_data read;
    init_user_data(read, 4);
    ASSERT_TRUE(object->get_user_data(read));
    EXPECT_EQ(user_data_platform(read), 0x5757);
    memo_stream in;
    // The platform sign tells the stream in which byte order the block was written.
    in.load_handle(user_data_handle(read), GS::PlatformSign(user_data_platform(read)), 0);
    std::string text;
    UInt32 number = 0;
    in.read_string(text).read_uint(number);
    EXPECT_EQ(text, "register");
    EXPECT_EQ(number, 42u);
    BMKillHandle(&read.data_handle);

    // The block was stored as version 4, so asking with version 3 finds nothing and leaves the
    // handle null.
    init_user_data(read, 3);
    EXPECT_FALSE(object->get_user_data(read)) << "a block of another version";
    EXPECT_EQ(read.data_handle, nullptr);

    ASSERT_TRUE(object->delete_user_data());
    init_user_data(read, 4);
    EXPECT_FALSE(object->get_user_data(read));
}

} // namespace
