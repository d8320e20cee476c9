/*
 * Checks a byte stream that can be written, read back, loaded from a memory handle or laid over
 * one without copying. Writing and reading keep separate positions, so a test can write values and
 * then read them from the start in the same order. Exact bytes are compared where the layout
 * matters; other tests cover growth, byte order, reads past the end, failed allocation and giving
 * the memory away as a handle. Handles made or released here belong to the test, which has to free
 * them.
 */
#include "database/memo/memo_stream.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

namespace {

using bytes = std::vector<unsigned char>;

// Works for written streams only: size() counts written bytes and stays 0 after load_handle, so a
// loaded stream would give an empty result.
bytes written(const memo_stream& stream) {
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return bytes(start, start + stream.size());
}

// A handle holding the bytes; freed by the guard.
struct handle_of {
    // Empty content skips the copy, since a vector without elements may have no data pointer to
    // copy from.
    explicit handle_of(const bytes& content) : handle(BMAllocateHandle(GSSize(content.size()), 0, 0)) {
        if (!content.empty()) std::memcpy(*handle, content.data(), content.size());
    }
    // A stream reading in place points into this memory, so the guard has to outlive that stream's
    // reads.
    ~handle_of() { BMKillHandle(&handle); }
    GSHandle handle;
};

// The countdown is shared by the whole process. Resetting it in the destructor also covers a scope
// left by an exception or a failed assertion, so later tests can allocate again.
struct allocation_failure_guard {
    explicit allocation_failure_guard(long countdown) { GS::SetAllocationFailureCountdown(countdown); }
    ~allocation_failure_guard() { GS::SetAllocationFailureCountdown(-1); }
};

TEST(memo_stream, a_new_stream_is_empty_with_the_platform_sign) {
    memo_stream stream;
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.capacity(), 10000);
    EXPECT_EQ(stream.free_bytes(), 10000);
    EXPECT_EQ(stream.read_position(), 0);
    EXPECT_EQ(stream.platform_sign(), GS::Win_Platform_Sign);
    EXPECT_FALSE(stream.failed());
}

TEST(memo_stream, primitives_are_stored_as_their_little_endian_bytes) {
    struct row {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers, which lets each
        // row carry its own sequence of writes.
        void (*write)(memo_stream&);
        bytes expected;
    };
    // Values follow one another without padding: int 1, "abc" with its NUL and true take 4 + 4 + 1
    // = 9 bytes. Text ends in one zero byte, wide text in a two-byte zero unit. The row with a NUL
    // inside passes the length 5 explicitly, because a string built from the bare literal would
    // already stop at "ab".
    const row rows[] = {
        {"int 1, abc, true",
         [](memo_stream& s) { s.write_int(1).write_string("abc").write_bool(true); },
         {0x01, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00, 0x01}},
        {"empty text", [](memo_stream& s) { s.write_string(""); }, {0x00}},
        {"double 1.0", [](memo_stream& s) { s.write_double(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"int -2", [](memo_stream& s) { s.write_int(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint 0x81060195", [](memo_stream& s) { s.write_uint(0x81060195u); }, {0x95, 0x01, 0x06, 0x81}},
        {"short -2", [](memo_stream& s) { s.write_short(-2); }, {0xFE, 0xFF}},
        {"ushort 0x5757", [](memo_stream& s) { s.write_ushort(0x5757); }, {0x57, 0x57}},
        {"bool false, byte 0xAB", [](memo_stream& s) { s.write_bool(false).write_byte(0xAB); }, {0x00, 0xAB}},
        {"wide text A and e-acute",
         [](memo_stream& s) { s.write_wstring(u"A\u00e9"); },
         {0x41, 0x00, 0xE9, 0x00, 0x00, 0x00}},
        {"empty wide text", [](memo_stream& s) { s.write_wstring(u""); }, {0x00, 0x00}},
        {"text with a NUL is cut at it",
         [](memo_stream& s) { s.write_string(std::string("ab\0cd", 5)); },
         {0x61, 0x62, 0x00}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        memo_stream stream;
        r.write(stream);
        EXPECT_EQ(written(stream), r.expected);
    }
}

TEST(memo_stream, every_value_reads_back_as_written) {
    memo_stream stream;
    // The values sit at the edges of their types, where a lost sign or a wrong width would change
    // them.
    stream.write_int(std::numeric_limits<Int32>::min()).write_uint(0xFFFFFFFFu).write_short(-32768);
    stream.write_ushort(65535).write_bool(true).write_byte(0x80).write_double(-0.1);
    // The byte 0xE9 lies above the ASCII range and has to come back unchanged.
    stream.write_string("caf\xE9").write_wstring(u"\u20ac x").write_string("");
    Int32 i = 0;
    UInt32 u = 0;
    Int16 s = 0;
    UInt16 us = 0;
    bool b = false;
    UInt8 byte = 0;
    double d = 0;
    // Both texts start as "old", so the empty one shows that reading replaces the old content and
    // does not append to it.
    std::string text = "old", empty = "old";
    std::u16string wide;
    stream.read_int(i).read_uint(u).read_short(s).read_ushort(us).read_bool(b).read_byte(byte).read_double(d);
    stream.read_string(text).read_wstring(wide).read_string(empty);
    EXPECT_EQ(i, std::numeric_limits<Int32>::min());
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_EQ(s, -32768);
    EXPECT_EQ(us, 65535);
    EXPECT_TRUE(b);
    EXPECT_EQ(byte, 0x80);
    EXPECT_EQ(d, -0.1);
    EXPECT_EQ(text, "caf\xE9");
    EXPECT_EQ(wide, u"\u20ac x");
    EXPECT_EQ(empty, "");
    // The positions meet only if each read took as many bytes as its write produced.
    EXPECT_EQ(stream.read_position(), stream.size());
    EXPECT_FALSE(stream.failed());
}

TEST(memo_stream, an_empty_text_reads_as_empty_and_advances_one_byte) {
    memo_stream stream;
    // The int's first byte is 7, not zero, so a read that ran past the text's NUL would not give
    // an empty text.
    stream.write_string("").write_int(7);
    std::string text = "replaced";
    stream.read_string(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(stream.read_position(), 1);
}

// Texts are scanned for their end a word at a time for the first 32 bytes and by the library beyond:
// every length around those word bounds, cut or whole, ending in the data or running past it.
TEST(memo_stream, texts_of_every_length_end_at_their_first_nul) {
    for (std::size_t length = 0; length <= 80; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string text(length, ' ');
        for (std::size_t i = 0; i < length; ++i)
            text[i] = char('a' + i % 26);
        memo_stream whole;
        whole.write_string(text).write_int(-7);
        // The text, one NUL and a 4-byte int: length 0 gives 5 bytes and length 80 gives 85.
        ASSERT_EQ(whole.size(), Int32(length + 5));
        std::string read_back = "old";
        Int32 after = 0;
        whole.read_string(read_back).read_int(after);
        EXPECT_EQ(read_back, text);
        EXPECT_EQ(after, -7);
        EXPECT_FALSE(whole.failed());

        // A NUL inside cuts the text there, on writing and so on reading.
        for (std::size_t at = 0; at < length; ++at) {
            std::string cut = text;
            cut[at] = '\0';
            memo_stream stream;
            stream.write_string(cut).write_byte(0xAB);
            // The kept prefix, its NUL and the marker byte: a NUL at 3 gives 5 bytes, whatever the
            // full length was.
            ASSERT_EQ(stream.size(), Int32(at + 2)) << "NUL at " << at;
            std::string prefix;
            UInt8 marker = 0;
            stream.read_string(prefix).read_byte(marker);
            ASSERT_EQ(prefix, text.substr(0, at)) << "NUL at " << at;
            // The marker is not zero, so it is read correctly only if the read stopped right
            // behind the NUL.
            ASSERT_EQ(marker, 0xAB) << "NUL at " << at;
        }

        // The same bytes loaded without their NUL: the text runs past the data.
        const bytes unterminated(text.begin(), text.end());
        // At length 0 the handle holds no bytes at all, and the read still has to fail, because an
        // empty text needs its NUL.
        const handle_of h(unterminated);
        memo_stream loaded;
        loaded.load_handle(h.handle, GS::Win_Platform_Sign, 0);
        std::string past = "old";
        loaded.read_string(past);
        EXPECT_EQ(past, "");
        EXPECT_TRUE(loaded.failed());
    }
}

TEST(memo_stream, growing_takes_5000_byte_steps) {
    memo_stream stream;
    // One step is added even though nothing was written: 10000 + 5000.
    stream.grow();
    EXPECT_EQ(stream.capacity(), 15000);
    EXPECT_EQ(stream.free_bytes(), 15000);

    memo_stream text_stream;
    for (int i = 0; i < 9990; ++i)
        text_stream.write_byte(UInt8(i));
    EXPECT_EQ(text_stream.free_bytes(), 10);
    const std::string long_text(6000, 'x');
    // The text takes 6001 bytes with its NUL, ending at 9990 + 6001 = 15991. One step to 15000
    // would not hold it, so the capacity has to go to 20000.
    text_stream.write_string(long_text);
    EXPECT_EQ(text_stream.capacity(), 20000);
    EXPECT_EQ(text_stream.size(), 15991);
    EXPECT_EQ(text_stream.free_bytes(), 20000 - 15991);
    // The bytes written before the growth are kept.
    for (int i = 0; i < 9990; ++i) {
        UInt8 byte = 0;
        text_stream.read_byte(byte);
        ASSERT_EQ(byte, UInt8(i)) << "byte " << i;
    }
    std::string read_back;
    text_stream.read_string(read_back);
    EXPECT_EQ(read_back, long_text);
}

TEST(memo_stream, loading_a_handle_reads_its_bytes_from_the_start) {
    bytes content(23000);
    // The factor 7 is odd, so the bytes repeat only after 256 positions, and a block copied to a
    // slightly wrong place would show.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = UInt8(i * 7);
    const handle_of h(content);
    memo_stream stream;
    stream.load_handle(h.handle, GS::Win_Platform_Sign, 0);
    // From 10000 in steps of 5000, the first capacity that holds 23000 bytes is 25000.
    EXPECT_EQ(stream.capacity(), 25000);
    EXPECT_EQ(stream.read_position(), 0);
    // Loaded bytes count in remaining(), not in size(), which covers only what was written.
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.remaining(), 23000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        UInt8 byte = 0;
        stream.read_byte(byte);
        ASSERT_EQ(byte, content[i]) << "byte " << i;
    }
    UInt8 past = 0xFF;
    stream.read_byte(past);
    EXPECT_EQ(past, 0);
    EXPECT_TRUE(stream.failed());
}

TEST(memo_stream, a_limit_below_the_handle_size_loads_nothing_but_takes_the_sign) {
    const handle_of h(bytes{1, 2, 3, 4, 5});
    memo_stream stream;
    // The last argument is a limit in bytes. The handle holds 5, so a limit of 4 refuses it whole
    // instead of loading the first 4; the 0 passed elsewhere sets no limit.
    stream.load_handle(h.handle, GS::Mac_Platform_Sign, 4);
    EXPECT_EQ(stream.platform_sign(), GS::Mac_Platform_Sign);
    EXPECT_EQ(stream.remaining(), 0);
    Int32 value = 9;
    stream.read_int(value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(stream.failed());

    // A limit equal to the size is still enough.
    memo_stream within;
    within.load_handle(h.handle, GS::Win_Platform_Sign, 5);
    EXPECT_EQ(within.remaining(), 5);
}

TEST(memo_stream, big_endian_data_is_converted_on_reading) {
    // In order: 00 00 00 01 is the int 1, FF FE the short -2, 3F F0 and six zeros the double 1.0,
    // then the bool and "hi" with its NUL. Only the values wider than a byte are turned round; the
    // text keeps its order.
    const handle_of h(
        bytes{0x00, 0x00, 0x00, 0x01, 0xFF, 0xFE, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x01, 'h', 'i', 0});
    memo_stream stream;
    stream.load_handle(h.handle, GS::Mac_Platform_Sign, 0);
    Int32 i = 0;
    Int16 s = 0;
    double d = 0;
    bool b = false;
    std::string text;
    stream.read_int(i).read_short(s).read_double(d).read_bool(b).read_string(text);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, "hi");
    EXPECT_FALSE(stream.failed());
}

TEST(memo_stream, reads_past_the_data_give_neutral_values_and_fail_the_stream) {
    struct row {
        const char* name;
        bytes data;
        void (*read)(memo_stream&);
    };
    // Each variable starts with a value other than the neutral one, so the result must come from
    // the failed read. The wide text has one whole unit and half of another. In the last row the
    // count itself can be read, but 3 items of 4 bytes need 12 and only 8 follow, so it is given
    // as 0.
    const row rows[] = {
        {"int from 3 bytes",
         {1, 2, 3},
         [](memo_stream& s) {
             Int32 v = 5;
             s.read_int(v);
             EXPECT_EQ(v, 0);
         }},
        {"double from 7 bytes",
         {1, 2, 3, 4, 5, 6, 7},
         [](memo_stream& s) {
             double v = 5;
             s.read_double(v);
             EXPECT_EQ(v, 0.0);
         }},
        {"short from nothing",
         {},
         [](memo_stream& s) {
             Int16 v = 5;
             s.read_short(v);
             EXPECT_EQ(v, 0);
         }},
        {"bool from nothing",
         {},
         [](memo_stream& s) {
             bool v = true;
             s.read_bool(v);
             EXPECT_FALSE(v);
         }},
        {"text without its NUL",
         {'a', 'b', 'c'},
         [](memo_stream& s) {
             std::string v = "old";
             s.read_string(v);
             EXPECT_EQ(v, "");
         }},
        {"wide text without its NUL unit",
         {'a', 0, 'b'},
         [](memo_stream& s) {
             std::u16string v = u"old";
             s.read_wstring(v);
             EXPECT_EQ(v, u"");
         }},
        {"count beyond the data",
         {3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
         [](memo_stream& s) {
             UInt32 count = 9;
             s.read_count(count, 4);
             EXPECT_EQ(count, 0u);
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const handle_of h(r.data);
        memo_stream stream;
        stream.load_handle(h.handle, GS::Win_Platform_Sign, 0);
        r.read(stream);
        EXPECT_TRUE(stream.failed());
        // Once failed, every later read fails too, even one that would fit the bytes left.
        UInt8 byte = 0xEE;
        stream.read_byte(byte);
        EXPECT_EQ(byte, 0);
        // A failed stream reports nothing left, even in the first row, where three bytes were
        // there but too few for the int.
        EXPECT_EQ(stream.remaining(), 0);
    }
}

TEST(memo_stream, a_count_that_fits_the_data_is_kept) {
    // Two items of 4 bytes need exactly the 8 bytes behind the count, so the bound includes
    // equality.
    const handle_of h(bytes{2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    memo_stream stream;
    stream.load_handle(h.handle, GS::Win_Platform_Sign, 0);
    UInt32 count = 0;
    stream.read_count(count, 4);
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(stream.failed());
}

TEST(memo_stream, out_of_memory_while_growing_raises_and_keeps_the_stream) {
    memo_stream stream;
    stream.write_int(42);
    {
        // The guard's scope ends before the checks below, so they run with allocation working
        // again.
        const allocation_failure_guard no_memory(0);
        EXPECT_THROW(stream.write_string(std::string(20000, 'x')), GS::OutOfMemoryException);
    }
    // The failed growth must leave no trace: the size counts only the int, the capacity is
    // unchanged and the int can still be read.
    EXPECT_EQ(stream.size(), 4);
    EXPECT_EQ(stream.capacity(), 10000);
    Int32 value = 0;
    stream.read_int(value);
    EXPECT_EQ(value, 42);
}

} // namespace

namespace {

TEST(memo_stream, bytes_read_in_place_are_not_copied_and_a_write_copies_them_first) {
    const bytes content = {0x2A, 0x00, 0x00, 0x00, 'a', 'b', 0x00, 0x01};
    handle_of source(content);
    memo_stream stream;
    stream.read_in_place(source.handle, GS::Win_Platform_Sign);
    // The same address shows that the stream looks straight into the handle's memory, which still
    // belongs to the source.
    EXPECT_EQ(stream.data(), *source.handle);
    Int32 number = 0;
    std::string_view text;
    bool flag = false;
    stream.read_int(number).read_string_view(text).read_bool(flag);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, "ab");
    // The view starts behind the 4-byte int, inside the handle itself, so it is valid only while
    // that memory stays where it is.
    EXPECT_EQ(text.data(), *source.handle + 4);
    EXPECT_TRUE(flag);
    EXPECT_FALSE(stream.failed());
    // Writing over the data it read leaves the handle as it was.
    stream.write_int(7);
    // The first write moves the stream to memory of its own and starts at position 0, so the
    // written bytes are just the new int and the source keeps its content.
    EXPECT_NE(stream.data(), *source.handle);
    EXPECT_EQ(bytes(*source.handle, *source.handle + content.size()), content);
    EXPECT_EQ(written(stream), (bytes{0x07, 0x00, 0x00, 0x00}));
    // Big-endian data read in place is converted as a loaded one is.
    const bytes big = {0x00, 0x00, 0x01, 0x02};
    handle_of big_source(big);
    memo_stream swapped;
    swapped.read_in_place(big_source.handle, GS::Mac_Platform_Sign);
    swapped.read_int(number);
    // Without the conversion the same four bytes would read as 0x02010000.
    EXPECT_EQ(number, 0x0102);
}

TEST(memo_stream, a_stream_written_to_a_handle_gives_it_away_without_a_copy) {
    memo_stream stream;
    stream.write_to_handle(64);
    stream.write_int(1).write_string("text");
    // The address has to be noted before the release, which leaves the stream empty.
    const GSConstPtr where = stream.data();
    // From here on the test owns the handle and has to kill it.
    GSHandle handle = stream.release_handle();
    ASSERT_NE(handle, nullptr);
#if !defined(__SANITIZE_ADDRESS__)
    // Cut to its size where it lies (the address sanitizer's allocator moves every block it resizes).
    EXPECT_EQ(*handle, where);
#else
    (void)where;
#endif
    // The room of 64 is cut to what was written: 4 bytes for the int and 5 for the text with its
    // NUL.
    EXPECT_EQ(BMGetHandleSize(handle), 9);
    EXPECT_EQ(bytes(*handle, *handle + 9), (bytes{0x01, 0x00, 0x00, 0x00, 't', 'e', 'x', 't', 0x00}));
    BMKillHandle(&handle);
    // Then empty, and writing again as a new stream does.
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.capacity(), memo_stream::initial_capacity);
    stream.write_short(3);
    EXPECT_EQ(written(stream), (bytes{0x03, 0x00}));
    // Growing past the room it was given keeps the bytes; a stream of its own memory copies them.
    memo_stream small;
    small.write_to_handle(4);
    // 10000 ints need 40000 bytes against the 4 asked for, so the handle has to grow many times
    // over. The last int starts at 40000 - 4 = 39996.
    for (int i = 0; i < 10000; ++i)
        small.write_int(i);
    GSHandle grown = small.release_handle();
    ASSERT_EQ(BMGetHandleSize(grown), 40000);
    Int32 last;
    std::memcpy(&last, *grown + 39996, 4);
    EXPECT_EQ(last, 9999);
    BMKillHandle(&grown);
    memo_stream own;
    own.write_bool(true);
    // This stream was never told to write to a handle, so the release makes a copy and, unlike
    // above, the stream keeps its byte.
    GSHandle copy = own.release_handle();
    EXPECT_EQ(BMGetHandleSize(copy), 1);
    EXPECT_EQ(written(own), (bytes{0x01}));
    BMKillHandle(&copy);
}

} // namespace
