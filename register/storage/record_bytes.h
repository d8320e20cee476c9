// The stored form of a record's values, written and read a whole record at a time: a record's size is
// worked out first, then its bytes are laid down (or taken) one after the other without a test per
// value. The values are those memo_stream writes, in the byte order it writes: native, which the
// stream's readers take as little-endian 'WW' data.
#pragma once

#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "platform/gsroot/gs_types.h"

#include "byte_scan/byte_scan.h"

#include "register/storage/module_data_stream.h"

namespace record_bytes {

// A text as stored: up to its first zero byte.
inline std::string_view stored_part(std::string_view text) {
    return text.substr(0, memo_stream::nul_position(text.data(), text.size()));
}

// The bytes of a record of `size` bytes, appended to the stream. Out of memory (or a stream beyond
// 2 GB) raises GS::OutOfMemoryException, with nothing written.
inline char* append(module_data_stream& stream, std::size_t size) {
    if (size >= std::size_t(std::numeric_limits<Int32>::max() - stream.size()))
        throw GS::OutOfMemoryException();
    return stream.extend(Int32(size));
}

// Room for at most `size` bytes at the end of the stream, of which `taken` then takes those written
// from `at`; out of memory (or a stream beyond 2 GB) raises as `append`, with nothing written.
inline char* room(module_data_stream& stream, std::size_t size) {
    if (size >= std::size_t(std::numeric_limits<Int32>::max() - stream.size()))
        throw GS::OutOfMemoryException();
    return stream.room(Int32(size));
}
inline void taken(module_data_stream& stream, const char* at, const char* end) {
    stream.advance(Int32(end - at));
}

class writer {
public:
    writer(module_data_stream& stream, std::size_t size) : at_(append(stream, size)) {}
    writer& text(std::string_view stored) {
        if (!stored.empty()) memo_stream::copy_text(at_, stored.data(), stored.size());
        at_[stored.size()] = '\0';
        at_ += stored.size() + 1;
        return *this;
    }
    writer& int32(Int32 value) {
        std::memcpy(at_, &value, sizeof value);
        at_ += sizeof value;
        return *this;
    }
    writer& boolean(bool value) {
        *at_++ = value ? 1 : 0;
        return *this;
    }

private:
    char* at_;
};

// Reads from the stream's unread bytes; `ok` turns false at the first value that runs past them, and
// the stream is not moved until `finish`.
class reader {
public:
    explicit reader(module_data_stream& stream)
        : stream_(stream), start_(stream.read_pointer()), at_(start_), end_(start_ + stream.remaining()) {}
    bool ok() const { return ok_; }
    reader& text(std::string_view& text) {
        if (!ok_) return *this;
        const std::size_t left = std::size_t(end_ - at_);
        const std::size_t size = byte_scan::first_zero_by_blocks(at_, left);
        if (size == left) {
            ok_ = false;
            return *this;
        }
        text = std::string_view(at_, size);
        at_ += size + 1;
        return *this;
    }
    reader& text(std::string& text) {
        if (!ok_) return *this;
        const std::size_t left = std::size_t(end_ - at_);
        const std::size_t size = byte_scan::first_zero_by_blocks(at_, left);
        if (size == left) {
            ok_ = false;
            return *this;
        }
        text.assign(at_, size);
        at_ += size + 1;
        return *this;
    }
    reader& int32(Int32& value) {
        if (!ok_ || end_ - at_ < 4) {
            ok_ = false;
            return *this;
        }
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return *this;
    }
    reader& boolean(bool& value) {
        if (!ok_ || at_ == end_) {
            ok_ = false;
            return *this;
        }
        value = *at_++ != 0;
        return *this;
    }
    // Moves the stream past what was read; only when all of it was there.
    void finish() {
        if (ok_) stream_.skip(Int32(at_ - start_));
    }

private:
    module_data_stream& stream_;
    const char* start_;
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

} // namespace record_bytes
