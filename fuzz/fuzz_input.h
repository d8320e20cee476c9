// What the harnesses that build their values from the fuzzer's bytes share: a check that names the
// line it failed at, and a reader that hands out the bytes in order, zeros once they run out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace fuzz_input {

// Ends the run (the fuzzer keeps the input) when the condition fails, naming the caller's line.
inline void check(bool condition, int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

class reader {
public:
    reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Copies up to n bytes into the target and leaves the rest of it as it was; how many it copied.
    std::size_t take(void* target, std::size_t n) {
        const std::size_t got = std::min(n, size_ - at_);
        if (got > 0) std::memcpy(target, data_ + at_, got);
        at_ += got;
        return got;
    }
    // The next sizeof(T) bytes as a T, zero where the input ended.
    template <typename T> T value() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        take(&v, sizeof v);
        return v;
    }
    std::uint8_t byte() { return value<std::uint8_t>(); }
    // Up to n bytes; fewer where the input ended.
    std::vector<std::uint8_t> bytes(std::size_t n) {
        const std::size_t got = std::min(n, size_ - at_);
        std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + got);
        at_ += got;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace fuzz_input
