// The register's stream as the project's module data: storing, reading, versions and the failure texts.
#include "register/storage/module_data_stream.h"

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "register_host_fixture.h"
#include "stream_bytes.h"

namespace {

// The stream is driven through its three ways out and in: the host's module data, a
// module_data_block and a bare handle. Writing tests compare the result with the stream's own
// bytes, and reading tests put prepared bytes in front of a fresh stream. A refused read must
// leave the stream with no bytes, and a refusal for a newer format also leaves it at the version
// it was built with. The texts here are compared whole; the two error texts stop before the code,
// which each test appends with the closing bracket.
const std::string read_error =
    "An error has occurred while reading Amendry information from the current project "
    "(error code: ";
const std::string save_error =
    "An error has occurred while saving Amendry information into the current project "
    "(error code: ";
const std::string newer_version =
    "This project was last edited with a newer version of the Amendry. You need to "
    "obtain an updated version of the Amendry to work with this project.";

class module_data_test : public register_host_test {
protected:
    // Goes round the stream, so a test can store versions, signs and contents that a version 4
    // stream would not write itself.
    void store_in_host(UInt32 version, UInt16 sign, const bytes& content) {
        host::state().project.module_data[""] = {version, sign, content};
    }
};

TEST_F(module_data_test, a_project_without_module_data_reads_as_version_0) {
    module_data_stream stream(module_data_stream::reading, 4);
    std::string message;
    EXPECT_TRUE(stream.read_module_data(message));
    // The stream was built for version 4, so the 0 comes from the read, which counts as a success
    // without a message.
    EXPECT_EQ(stream.version(), 0u);
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(message, "");
}

TEST_F(module_data_test, stored_bytes_read_back_with_their_version) {
    // Taken before the first stream exists and compared while both are still alive, so a handle
    // kept inside either one would be counted too.
    const Int64 blocks_before = BMLiveBlockCount();
    module_data_stream out(module_data_stream::writing, 4);
    out.write_int(7).write_string("abc");
    std::string message;
    ASSERT_TRUE(out.store_module_data(message));
    const auto& stored = host::state().project.module_data.at("");
    EXPECT_EQ(stored.version, 4u);
    EXPECT_EQ(stored.platform_sign, 0x5757);
    EXPECT_EQ(stored.bytes, written(out));

    host::state().clear_calls();
    module_data_stream in(module_data_stream::reading, 4);
    ASSERT_TRUE(in.read_module_data(message));
    // The header is asked for first, which lets the version be judged before any content is
    // fetched.
    EXPECT_EQ(host::state().call_names(),
              (std::vector<std::string>{"module_data_get_info", "module_data_get"}));
    EXPECT_EQ(in.version(), 4u);
    Int32 number = 0;
    std::string text;
    in.read_int(number).read_string(text);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(in.failed());
    // Neither direction leaves a handle behind.
    EXPECT_EQ(BMLiveBlockCount(), blocks_before);
}

TEST_F(module_data_test, older_data_is_read_with_its_version_and_newer_data_is_refused) {
    store_in_host(3, 0x5757, {1, 0, 0, 0});
    module_data_stream v3(module_data_stream::reading, 4);
    std::string message;
    ASSERT_TRUE(v3.read_module_data(message));
    EXPECT_EQ(v3.version(), 3u);
    EXPECT_EQ(v3.remaining(), 4);

    // One above the stream's version 4. The call list below shows that the refusal rests on the
    // header alone, since module_data_get is not called.
    store_in_host(5, 0x5757, {1, 0, 0, 0});
    host::state().clear_calls();
    module_data_stream v5(module_data_stream::reading, 4);
    EXPECT_FALSE(v5.read_module_data(message));
    EXPECT_EQ(message, newer_version);
    EXPECT_EQ(v5.remaining(), 0);
    EXPECT_EQ(v5.version(), 4u);
    EXPECT_EQ(calls_but_texts(), (std::vector<std::string>{"module_data_get_info"}));
}

TEST_F(module_data_test, host_errors_are_told_with_the_signed_code) {
    struct row {
        const char* name;
        const char* failing;
        bool reading;
        std::string expected;
    };
    const row rows[] = {
        {"store refused", "module_data_store", false, save_error + "-2130313214)"},
        {"header refused", "module_data_get_info", true, read_error + "-2130313214)"},
        {"fetch refused", "module_data_get", true, read_error + "-2130313214)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh host, so the failure set for one row cannot answer for the
        // next.
        host::state().reset();
        rebind();
        store_in_host(4, 0x5757, {1, 2, 3});
        // As a signed 32-bit number 0x81060002 is 2164654082 - 4294967296 = -2130313214, the code
        // the texts show.
        host::state().fail(r.failing, GSErrCode(0x81060002));
        std::string message;
        if (r.reading) {
            module_data_stream in(module_data_stream::reading, 4);
            EXPECT_FALSE(in.read_module_data(message));
            EXPECT_EQ(in.remaining(), 0);
        } else {
            module_data_stream out(module_data_stream::writing, 4);
            out.write_int(1);
            EXPECT_FALSE(out.store_module_data(message));
            // A refused store leaves the earlier content as it was.
            EXPECT_EQ(host::state().project.module_data.at("").bytes, (bytes{1, 2, 3}));
        }
        EXPECT_EQ(message, r.expected);
    }
}

TEST_F(module_data_test, a_host_without_the_store_answers_missing_function) {
    // The function is gone here rather than failing, yet the caller gets the same kind of message,
    // with a code of its own: -2130312313 is 0x81060387 read as signed.
    host::state().remove("module_data_get_info");
    rebind();
    module_data_stream in(module_data_stream::reading, 4);
    std::string message;
    EXPECT_FALSE(in.read_module_data(message));
    EXPECT_EQ(message, read_error + "-2130312313)");
}

TEST_F(module_data_test, a_block_carries_version_sign_and_exactly_the_written_bytes) {
    module_data_stream out(module_data_stream::writing, 4);
    out.write_string("hello").write_int(-1);
    module_data_block block;
    ASSERT_TRUE(out.to_module_data_block(block));
    EXPECT_EQ(block.data_version, 4u);
    EXPECT_EQ(block.platform_sign, 0x5757);
    // "hello" with its zero byte takes 6 bytes and the integer 4.
    ASSERT_EQ(BMGetHandleSize(block.data_handle), 10);
    EXPECT_EQ(bytes(*block.data_handle, *block.data_handle + 10), written(out));
    for (UInt8 b : block.padding1)
        EXPECT_EQ(b, 0);

    std::string message;
    module_data_stream in(module_data_stream::reading, 4);
    ASSERT_TRUE(in.attach_module_data_block(block, message));
    std::string text;
    in.read_string(text);
    EXPECT_EQ(text, "hello");
    // The block's handle stays with the caller, even after a stream has been attached to it, and
    // has to be freed here.
    BMKillHandle(&block.data_handle);
}

TEST_F(module_data_test, attaching_a_block_takes_its_version_and_sign_but_refuses_newer_ones) {
    GSHandle handle = BMAllocateHandle(4, 0, 0);
    const unsigned char big_endian_one[] = {0, 0, 0, 1};
    std::memcpy(*handle, big_endian_one, 4);
    module_data_block block{};
    block.data_version = 2;
    // This sign marks big-endian data, so 0, 0, 0, 1 reads as 1; taken as little-endian it would
    // be 16777216.
    block.platform_sign = 0x4D4D;
    block.data_handle = handle;
    std::string message;
    module_data_stream in(module_data_stream::reading, 4);
    ASSERT_TRUE(in.attach_module_data_block(block, message));
    EXPECT_EQ(in.version(), 2u);
    Int32 value = 0;
    in.read_int(value);
    EXPECT_EQ(value, 1);

    // The same block and handle serve again with just the version raised, so nothing but the
    // version can cause the refusal.
    block.data_version = 5;
    module_data_stream newer(module_data_stream::reading, 4);
    EXPECT_FALSE(newer.attach_module_data_block(block, message));
    EXPECT_EQ(message, newer_version);
    EXPECT_EQ(newer.remaining(), 0);
    EXPECT_EQ(newer.version(), 4u);
    BMKillHandle(&handle);
}

TEST_F(module_data_test, copying_to_a_handle_allocates_or_resizes_it) {
    module_data_stream out(module_data_stream::writing, 1);
    out.write_int(1).write_int(2);
    // A null handle asks for a new one, while the 100-byte handle below must shrink to the 8 bytes
    // of the two integers. Both belong to the caller afterwards.
    GSHandle handle = nullptr;
    ASSERT_TRUE(out.copy_to_handle(handle));
    EXPECT_EQ(BMGetHandleSize(handle), 8);
    GSHandle larger = BMAllocateHandle(100, 0, 0);
    ASSERT_TRUE(out.copy_to_handle(larger));
    EXPECT_EQ(BMGetHandleSize(larger), 8);
    EXPECT_EQ(bytes(*larger, *larger + 8), written(out));
    BMKillHandle(&handle);
    BMKillHandle(&larger);

    module_data_stream in(module_data_stream::reading, 4);
    GSHandle source = BMAllocateHandle(4, 0, 0);
    std::memcpy(*source, "\x05\x00\x00\x00", 4);
    // A bare handle carries neither version nor sign: the stream keeps its version 4, and the
    // bytes are read as little-endian.
    EXPECT_TRUE(in.attach_handle(source));
    EXPECT_EQ(in.version(), 4u);
    Int32 value = 0;
    in.read_int(value);
    EXPECT_EQ(value, 5);
    BMKillHandle(&source);
}

} // namespace
