// The growable byte stream in which everything the add-on keeps in the project is written and read back.
// Values are stored as their bytes, one after the other, with no tags or lengths: readers must call the
// readers matching the writers, in the same order. Data written here is little-endian and carries the
// platform sign 0x5757.
//
// Reading is bounded by the data that is there: a read that would pass its end yields the neutral value
// (0, false, an empty text) in the target and marks the stream failed; every later read then fails too.
// Callers test `failed` once after reading a whole layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"
#include "platform/gsroot/iv.h"

#include "byte_scan/byte_scan.h"

namespace Archi_frame {
class Archi_point;
class Archi_polygon;
} // namespace Archi_frame

class memo_stream {
public:
    static constexpr Int32 initial_capacity = 10000;
    static constexpr Int32 growth_step = 5000;

    // Out of memory raises GS::OutOfMemoryException.
    memo_stream();
    ~memo_stream();
    memo_stream(const memo_stream&) = delete;
    memo_stream& operator=(const memo_stream&) = delete;

    // Adds one step of 5000 bytes to the capacity. Out of memory (or a stream beyond 2 GB) raises
    // GS::OutOfMemoryException and leaves the stream as it was.
    void grow();

    // Writers append at the write position; they fail only as `grow` does. A text is written up to its
    // first NUL byte (a stored text ends at its first NUL, so the rest could never be read back).
    memo_stream& write_int(Int32 value) { return put(&value, sizeof value); }
    memo_stream& write_uint(UInt32 value) { return put(&value, sizeof value); }
    memo_stream& write_short(Int16 value) { return put(&value, sizeof value); }
    memo_stream& write_ushort(UInt16 value) { return put(&value, sizeof value); }
    memo_stream& write_bool(bool value) {
        const UInt8 byte = value ? 1 : 0;
        return put(&byte, 1);
    }
    memo_stream& write_byte(UInt8 value) { return put(&value, 1); }
    memo_stream& write_double(double value) { return put(&value, sizeof value); }
    memo_stream& write_string(std::string_view text) {
        const std::size_t length = nul_position(text.data(), text.size());
        if (length >= std::size_t(largest_stream)) too_large();
        const Int32 n = Int32(length + 1);
        if (free_bytes() < n) make_room(n);
        if (length > 0) copy_text(buffer_ + write_position_, text.data(), length);
        buffer_[write_position_ + Int32(length)] = '\0';
        write_position_ += n;
        return *this;
    }
    memo_stream& write_wstring(const std::u16string& text);
    // x, y and z as three doubles.
    memo_stream& write_point(const Archi_frame::Archi_point& point);
    // The outline's vertex count (int32), each vertex as a point and its arc angle, the hole count (int32),
    // then each hole in the same layout. Vertex ids are not stored.
    memo_stream& write_polygon(const Archi_frame::Archi_polygon& polygon);

    // Readers fill the target from the read position and advance it. Past the end of the data: the
    // neutral value and `failed`. A text must end (with its NUL) inside the data.
    memo_stream& read_int(Int32& value) { return get_swapped(value, IVLong); }
    memo_stream& read_uint(UInt32& value) { return get_swapped(value, IVULong); }
    memo_stream& read_short(Int16& value) { return get_swapped(value, IVShort); }
    memo_stream& read_ushort(UInt16& value) { return get_swapped(value, IVUShort); }
    memo_stream& read_bool(bool& value) {
        UInt8 byte = 0;
        value = get(&byte, 1) && byte != 0;
        return *this;
    }
    memo_stream& read_byte(UInt8& value) {
        if (!get(&value, 1)) value = 0;
        return *this;
    }
    memo_stream& read_double(double& value) { return get_swapped(value, IVDouble); }
    memo_stream& read_string(std::string& text) {
        const char* start = buffer_ + read_position_;
        const std::size_t left = std::size_t(remaining());
        const std::size_t length = nul_position(start, left);
        if (length == left) {
            text.clear();
            fail();
            return *this;
        }
        text.assign(start, length);
        read_position_ += Int32(length + 1);
        return *this;
    }
    memo_stream& read_wstring(std::u16string& text);
    memo_stream& read_point(Archi_frame::Archi_point& point);
    // Replaces the target's outline and holes; read vertices carry id 0. Failed (and the target left
    // empty) when the counts promise more vertices or holes than the data holds, or a hole holds holes.
    memo_stream& read_polygon(Archi_frame::Archi_polygon& polygon);
    // The same text as a view of the stream's bytes, followed by its NUL there: valid while the data
    // lies where it is (bytes read in place, or until the stream writes or is destroyed).
    memo_stream& read_string_view(std::string_view& text) {
        const char* start = buffer_ + read_position_;
        const std::size_t left = std::size_t(remaining());
        const std::size_t length = nul_position(start, left);
        if (length == left) {
            text = std::string_view();
            fail();
            return *this;
        }
        text = std::string_view(start, length);
        read_position_ += Int32(length + 1);
        return *this;
    }

    // For the readers and writers of whole records, which check their bounds themselves: the bytes at
    // the read position (remaining() of them), skipping `n` <= remaining() of them, whether values read
    // need their bytes swapped, and `n` bytes appended at the write position for the caller to fill
    // (out of memory raises as `grow`).
    GSConstPtr read_pointer() const { return buffer_ + read_position_; }
    void skip(Int32 n) { read_position_ += n; }
    bool swaps_bytes() const { return swap_; }
    GSPtr extend(Int32 n) {
        if (free_bytes() < n) make_room(n);
        GSPtr at = buffer_ + write_position_;
        write_position_ += n;
        return at;
    }
    // Room for `n` bytes at the write position, to be filled and then taken by `advance` (by at most
    // `n`), for a writer that knows only a bound of what it writes; out of memory raises as `grow`.
    GSPtr room(Int32 n) {
        if (free_bytes() < n) make_room(n);
        return buffer_ + write_position_;
    }
    void advance(Int32 n) { write_position_ += n; }

    // Where the first NUL among the n bytes at p is; n when there is none.
    static std::size_t nul_position(const char* p, std::size_t n) { return byte_scan::first_zero(p, n); }
    // memcpy for the few bytes (n > 0) of most texts, without a library call: two copies that may
    // overlap. Short texts are told apart first, each in three steps at most.
    [[gnu::always_inline]] static void copy_text(char* to, const char* from, std::size_t n) {
        if (n <= 16) {
            if (n >= 8) {
                copy_pair<8>(to, from, n);
            } else if (n >= 4) {
                copy_pair<4>(to, from, n);
            } else {
                to[0] = from[0];
                to[n / 2] = from[n / 2];
                to[n - 1] = from[n - 1];
            }
        } else if (n <= 32) {
            copy_pair<16>(to, from, n);
        } else if (n <= 64) {
            // A GUID text and its zero byte, say.
            copy_pair<32>(to, from, n);
        } else {
            std::memcpy(to, from, n);
        }
    }
    template <std::size_t Width>
    [[gnu::always_inline]] static void copy_pair(char* to, const char* from, std::size_t n) {
        // Both halves are read before either is written, held in registers.
        if constexpr (Width >= 16) {
            constexpr std::size_t lanes = Width / 16;
            byte_scan::block head[lanes], tail[lanes];
            for (std::size_t i = 0; i < lanes; ++i) {
                head[i] = byte_scan::load(from + 16 * i);
                tail[i] = byte_scan::load(from + n - Width + 16 * i);
            }
            for (std::size_t i = 0; i < lanes; ++i) {
                byte_scan::store(to + 16 * i, head[i]);
                byte_scan::store(to + n - Width + 16 * i, tail[i]);
            }
        } else if constexpr (Width == 8 || Width == 4) {
            using word = std::conditional_t<Width == 8, std::uint64_t, std::uint32_t>;
            word head, tail;
            std::memcpy(&head, from, Width);
            std::memcpy(&tail, from + n - Width, Width);
            std::memcpy(to, &head, Width);
            std::memcpy(to + n - Width, &tail, Width);
        } else {
            char head[Width], tail[Width];
            std::memcpy(head, from, Width);
            std::memcpy(tail, from + n - Width, Width);
            std::memcpy(to, head, Width);
            std::memcpy(to + n - Width, tail, Width);
        }
    }

    // Reads a list count. A count whose items, each at least `min_item_bytes` long, cannot fit into the
    // rest of the data is refused: the count becomes 0 and the stream fails.
    memo_stream& read_count(UInt32& count, Int32 min_item_bytes);

    // Takes the bytes of a memory handle as the stream's data, read from the start; `sign` names their
    // byte order. A positive `limit` below the handle's size loads nothing (the sign is still taken).
    // Out of memory raises GS::OutOfMemoryException. A null handle loads nothing.
    void load_handle(GSConstHandle handle, GS::PlatformSign sign, Int32 limit);
    // Puts the written bytes into `handle`, allocating it when null and resizing it otherwise. False, the
    // handle as it was, when no memory can be had.
    bool copy_to_handle(GSHandle& handle) const;

    // For data too large to copy twice. Reads the handle's bytes where they lie, as load_handle would
    // load them: the handle must stay as it is while the stream reads, and a write first copies them.
    void read_in_place(GSConstHandle handle, GS::PlatformSign sign);
    // Writes into a memory handle of room for `expected` bytes, so that release_handle can give the bytes
    // away without a copy. Only on a new stream, before anything is written or loaded; out of memory
    // raises GS::OutOfMemoryException.
    void write_to_handle(Int32 expected);
    // The written bytes in a handle of their size, now the caller's; the stream is then empty. A stream
    // that does not write to a handle copies its bytes into a new one. Null when no memory can be had.
    GSHandle release_handle();

    // The written bytes: `size` of them from `data`.
    GSConstPtr data() const { return buffer_; }
    Int32 size() const { return write_position_; }

    Int32 capacity() const { return capacity_; }
    Int32 free_bytes() const { return capacity_ - write_position_; }
    Int32 read_position() const { return read_position_; }
    // Bytes left to read: what was loaded or written, beyond the read position.
    Int32 remaining() const { return data_end() - read_position_; }
    GS::PlatformSign platform_sign() const { return sign_; }
    bool failed() const { return failed_; }

private:
    static constexpr Int32 largest_stream = std::numeric_limits<Int32>::max();

    [[noreturn]] static void too_large();
    memo_stream& put(const void* bytes, Int32 n) {
        if (free_bytes() < n) make_room(n);
        std::memcpy(buffer_ + write_position_, bytes, std::size_t(n));
        write_position_ += n;
        return *this;
    }
    // Copies n bytes to `target` and advances; false (target untouched) when they are not all there.
    bool get(void* target, Int32 n) {
        if (remaining() < n) {
            fail();
            return false;
        }
        std::memcpy(target, buffer_ + read_position_, std::size_t(n));
        read_position_ += n;
        return true;
    }
    template <typename T> memo_stream& get_swapped(T& value, void (*convert)(GS::PlatformSign, T*)) {
        if (!get(&value, sizeof value)) {
            value = T();
            return *this;
        }
        if (swap_) convert(sign_, &value);
        return *this;
    }
    // One contour and its holes; a hole (`nested`) may hold none.
    bool read_polygon_part(Archi_frame::Archi_polygon& polygon, bool nested);
    void make_room(Int32 n);
    void reserve(Int32 bytes);
    void fail();
    Int32 data_end() const { return loaded_ > write_position_ ? loaded_ : write_position_; }

    GS::PlatformSign sign_ = GS::Win_Platform_Sign;
    GSPtr buffer_ = nullptr;
    Int32 write_position_ = 0;
    Int32 read_position_ = 0;
    // Logical capacity, in the 5000-byte steps the format's users see.
    Int32 capacity_ = 0;
    // Bytes actually held; grows geometrically so that appending stays amortised O(1).
    Int32 allocated_ = 0;
    // Bytes taken in by load_handle.
    Int32 loaded_ = 0;
    // The handle the stream writes to (buffer_ is its memory); null for the stream's own memory.
    GSHandle handle_ = nullptr;
    // buffer_ is bytes read in place, not the stream's.
    bool borrowed_ = false;
    bool swap_ = false;
    bool failed_ = false;
};
