/*
 * Appends values to one growing byte buffer and reads them back through a separate read position.
 * The bytes lie in the stream's own memory, in a memory handle it writes to, or in a handle it
 * borrows for reading; handle_ and borrowed_ tell which, and both releasing and growing go by
 * them. Writers get space from make_room, which raises the stepped capacity and has reserve obtain
 * the actual memory. Readers check against the end of the data, and a failed check goes through
 * fail, which ends the reading.
 */
#include "database/memo/memo_stream.h"

#include <memory>

#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

using Archi_frame::Archi_axis;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace {
// A vertex is its point and its arc angle; an empty polygon its two counts.
constexpr Int32 stored_vertex_bytes = 4 * 8;
constexpr Int32 stored_empty_polygon_bytes = 2 * 4;
} // namespace

memo_stream::memo_stream() {
    reserve(initial_capacity);
    capacity_ = initial_capacity;
}

memo_stream::~memo_stream() {
    if (handle_ != nullptr)
        BMKillHandle(&handle_);
    else if (!borrowed_)
        GS_free(buffer_);
}

void memo_stream::grow() {
    // Subtracting on the right keeps the test itself from overflowing Int32. capacity_ changes
    // only after reserve returns, so an exception leaves it as it was.
    if (capacity_ > largest_stream - growth_step) throw GS::OutOfMemoryException();
    reserve(capacity_ + growth_step);
    capacity_ += growth_step;
}

memo_stream& memo_stream::write_wstring(const std::u16string& text) {
    std::size_t length = 0;
    while (length < text.size() && text[length] != 0)
        ++length;
    // The greatest length let through is 1073741822, which takes 2147483646 bytes with its
    // terminator and still fits an Int32.
    if (length >= std::size_t(largest_stream / 2)) throw GS::OutOfMemoryException();
    const Int32 n = Int32((length + 1) * 2);
    if (free_bytes() < n) make_room(n);
    std::memcpy(buffer_ + write_position_, text.data(), length * 2);
    std::memset(buffer_ + write_position_ + length * 2, 0, 2);
    write_position_ += n;
    return *this;
}

memo_stream& memo_stream::read_wstring(std::u16string& text) {
    // An odd last byte cannot form a unit and is left out of the search. Units are fetched with
    // memcpy because the text may start at an odd address.
    const Int32 units = remaining() / 2;
    const char* start = buffer_ + read_position_;
    for (Int32 i = 0; i < units; ++i) {
        char16_t unit;
        std::memcpy(&unit, start + 2 * i, 2);
        if (unit != 0) continue;
        text.resize(std::size_t(i));
        if (i > 0) std::memcpy(text.data(), start, std::size_t(i) * 2);
        read_position_ += (i + 1) * 2;
        return *this;
    }
    text.clear();
    fail();
    return *this;
}

memo_stream& memo_stream::write_point(const Archi_point& point) {
    return write_double(point.get_coordinate(Archi_axis::x))
        .write_double(point.get_coordinate(Archi_axis::y))
        .write_double(point.get_coordinate(Archi_axis::z));
}

memo_stream& memo_stream::write_polygon(const Archi_polygon& polygon) {
    const int vertices = polygon.point_count(0);
    write_int(vertices);
    for (int i = 0; i < vertices; ++i) {
        const Archi_path_point& vertex = polygon.get_point(i);
        write_point(vertex).write_double(vertex.get_arc_angle());
    }
    const int holes = polygon.hole_count();
    write_int(holes);
    // Holes are numbered from 1. They must hold no holes themselves, since read_polygon_part
    // refuses such data.
    for (int k = 1; k <= holes; ++k)
        write_polygon(polygon.get_hole(k));
    return *this;
}

memo_stream& memo_stream::read_point(Archi_point& point) {
    read_double(point[Archi_axis::x]);
    read_double(point[Archi_axis::y]);
    read_double(point[Archi_axis::z]);
    return *this;
}

memo_stream& memo_stream::read_polygon(Archi_polygon& polygon) {
    polygon.clear();
    // Whatever was read before a failure is dropped, so the caller gets a whole polygon or an
    // empty one.
    if (!read_polygon_part(polygon, false)) polygon.clear();
    return *this;
}

bool memo_stream::read_polygon_part(Archi_polygon& polygon, bool nested) {
    Int32 vertices = 0;
    read_int(vertices);
    // The counts are checked against the data left, so that a damaged count cannot make us allocate or
    // recurse beyond what the data could hold.
    if (failed() || vertices < 0 || vertices > remaining() / stored_vertex_bytes) {
        fail();
        return false;
    }
    // With 100 bytes left, at most 3 vertices of 32 bytes pass the check above, so these reads
    // cannot run short.
    for (Int32 i = 0; i < vertices; ++i) {
        Archi_point position;
        double arc_angle = 0.0;
        read_point(position).read_double(arc_angle);
        polygon.add_point(Archi_path_point(position, arc_angle, 0), -1, false);
    }
    Int32 holes = 0;
    read_int(holes);
    // Even an empty hole takes 8 bytes for its two counts. Refusing holes inside a hole also keeps
    // the recursion to one level.
    if (failed() || holes < 0 || holes > remaining() / stored_empty_polygon_bytes || (nested && holes != 0)) {
        fail();
        return false;
    }
    for (Int32 k = 0; k < holes; ++k) {
        auto hole = std::make_unique<Archi_polygon>(false, 5);
        if (!read_polygon_part(*hole, true)) return false;
        polygon.add_hole(std::move(hole));
    }
    return true;
}

memo_stream& memo_stream::read_count(UInt32& count, Int32 min_item_bytes) {
    read_uint(count);
    // A size of 0 would divide by zero below. With 20 bytes left and items of 8, a count of 2
    // passes and 3 is refused.
    if (min_item_bytes < 1) min_item_bytes = 1;
    if (count > UInt32(remaining() / min_item_bytes)) {
        count = 0;
        fail();
    }
    return *this;
}

// Copies only what was written: size() is the write position, so loaded bytes do not count.
bool memo_stream::copy_to_handle(GSHandle& handle) const {
    GSHandle sized =
        handle == nullptr ? BMAllocateHandle(size(), 0, 0) : BMReallocHandle(handle, size(), 0, 0);
    if (sized == nullptr) return false;
    if (size() > 0) std::memcpy(*sized, data(), std::size_t(size()));
    handle = sized;
    return true;
}

void memo_stream::load_handle(GSConstHandle handle, GS::PlatformSign sign, Int32 limit) {
    GSSize n = BMGetHandleSize(handle);
    if (limit > 0 && n > limit) n = 0;
    if (n > largest_stream) throw GS::OutOfMemoryException();
    const Int32 size = Int32(n);
    if (capacity_ < size) {
        // Rounds up: 23000 bytes against a capacity of 10000 take (13000 + 4999) / 5000 = 3 steps,
        // giving 25000.
        const Int32 steps = (size - capacity_ + growth_step - 1) / growth_step;
        if (capacity_ > largest_stream - steps * growth_step) throw GS::OutOfMemoryException();
        reserve(capacity_ + steps * growth_step);
        capacity_ += steps * growth_step;
    }
    if (size > 0) std::memcpy(buffer_, *handle, std::size_t(size));
    loaded_ = size;
    sign_ = sign;
    swap_ = GS::NeedsByteSwap(sign);
}

void memo_stream::read_in_place(GSConstHandle handle, GS::PlatformSign sign) {
    const GSSize n = BMGetHandleSize(handle);
    // Checked before the old memory is released, so a refusal leaves the stream as it was.
    if (n > largest_stream) throw GS::OutOfMemoryException();
    if (handle_ != nullptr)
        BMKillHandle(&handle_);
    else if (!borrowed_)
        GS_free(buffer_);
    buffer_ = n > 0 ? const_cast<GSPtr>(*handle) : nullptr;
    borrowed_ = true;
    // No room of its own: the first write makes some and copies the bytes there.
    allocated_ = 0;
    capacity_ = 0;
    write_position_ = 0;
    read_position_ = 0;
    loaded_ = Int32(n);
    sign_ = sign;
    swap_ = GS::NeedsByteSwap(sign);
}

void memo_stream::write_to_handle(Int32 expected) {
    if (handle_ != nullptr || borrowed_ || write_position_ != 0 || loaded_ != 0) return;
    // At least as much as is held already, so that the capacity granted so far stays backed by
    // memory.
    const Int32 bytes = expected > allocated_ ? expected : allocated_;
    GSHandle handle = BMAllocateHandle(bytes, 0, 0);
    if (handle == nullptr) throw GS::OutOfMemoryException();
    GS_free(buffer_);
    handle_ = handle;
    buffer_ = *handle_;
    allocated_ = bytes;
}

GSHandle memo_stream::release_handle() {
    if (handle_ == nullptr) {
        GSHandle copy = nullptr;
        return copy_to_handle(copy) ? copy : nullptr;
    }
    // Shrinking keeps the block where it is.
    GSHandle handle = BMReallocHandle(handle_, write_position_, 0, 0);
    if (handle == nullptr) return nullptr;
    // These must be cleared before reserve runs: it would otherwise find enough memory held and
    // return, or resize the handle being given away.
    handle_ = nullptr;
    buffer_ = nullptr;
    allocated_ = 0;
    write_position_ = 0;
    read_position_ = 0;
    reserve(initial_capacity);
    capacity_ = initial_capacity;
    return handle;
}

void memo_stream::make_room(Int32 n) {
    // As many 5000-byte steps as the value needs, taken at once.
    const Int32 missing = n - free_bytes();
    // Worked out in 64 bits so that a huge request cannot wrap before the limit test. At capacity
    // 10000 and write position 9990, 12 bytes lack 2, which makes one step and a capacity of
    // 15000.
    const Int64 steps = (Int64(missing) + growth_step - 1) / growth_step;
    const Int64 wanted = Int64(capacity_) + steps * growth_step;
    if (wanted > largest_stream) throw GS::OutOfMemoryException();
    reserve(Int32(wanted));
    capacity_ = Int32(wanted);
}

void memo_stream::reserve(Int32 bytes) {
    if (bytes <= allocated_) return;
    // Doubling runs ahead of the capacity: with 10000 held, a request for 15000 gets 20000, and
    // the next step to 20000 allocates nothing.
    Int64 target = Int64(allocated_) * 2;
    if (target < bytes) target = bytes;
    if (target > largest_stream) target = largest_stream;
    if (handle_ != nullptr) {
        if (BMReallocHandle(handle_, GSSize(target), 0, 0) == nullptr) throw GS::OutOfMemoryException();
        buffer_ = *handle_;
    } else if (borrowed_) {
        // Bytes read in place are copied before the stream writes.
        if (target < data_end()) target = data_end();
        void* own = GS_malloc(std::size_t(target));
        if (own == nullptr) throw GS::OutOfMemoryException();
        if (data_end() > 0) std::memcpy(own, buffer_, std::size_t(data_end()));
        buffer_ = static_cast<GSPtr>(own);
        borrowed_ = false;
    } else {
        void* grown = GS_realloc(buffer_, std::size_t(target));
        if (grown == nullptr) throw GS::OutOfMemoryException();
        buffer_ = static_cast<GSPtr>(grown);
    }
    allocated_ = Int32(target);
}

void memo_stream::too_large() {
    throw GS::OutOfMemoryException();
}

void memo_stream::fail() {
    failed_ = true;
    // With the position at the end nothing remains, so later reads fail by their own bound check.
    read_position_ = data_end();
}
