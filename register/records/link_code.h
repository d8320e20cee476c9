// A layout link's code: held in the link itself while it is short, as codes almost always are, so
// that a register of tens of thousands of links allocates nothing for them and a link takes 40 bytes;
// a longer code lives on the heap. A release entry holds one a byte shorter, which its flag fills out
// to 32 bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

template <std::size_t Capacity> class basic_link_code {
    static_assert(Capacity >= sizeof(std::string*) && Capacity < 0xFF);

public:
    // The longest code held in place.
    static constexpr std::size_t inline_capacity = Capacity;

    // Every byte set, as put_held copies them all.
    basic_link_code() noexcept : bytes_{} {}
    explicit basic_link_code(std::string_view text) : basic_link_code() { assign(text); }
    basic_link_code(const basic_link_code& other) : basic_link_code() { assign(other.view()); }
    basic_link_code(basic_link_code&& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[tag_at] = 0;
    }
    basic_link_code& operator=(const basic_link_code& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    basic_link_code& operator=(basic_link_code&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            other.bytes_[tag_at] = 0;
        }
        return *this;
    }
    basic_link_code& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~basic_link_code() { release(); }

    std::string_view view() const noexcept {
        if (is_long()) return *long_text();
        return std::string_view(reinterpret_cast<const char*>(bytes_), bytes_[tag_at]);
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return bytes_[tag_at] == 0; }
    // True while the code lives on the heap.
    bool on_heap() const noexcept { return is_long(); }
    void clear() noexcept {
        release();
        bytes_[tag_at] = 0;
    }

    // Throws std::bad_alloc when no memory can be had; the code is then as it was.
    void assign(std::string_view text) {
        if (text.size() <= inline_capacity) {
            release();
            if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
            bytes_[tag_at] = static_cast<unsigned char>(text.size());
            return;
        }
        if (is_long()) {
            long_text()->assign(text);
            return;
        }
        std::string* held = new std::string(text);
        std::memcpy(bytes_, &held, sizeof held);
        bytes_[tag_at] = long_tag;
    }

    // A code of at most inline_capacity bytes, taken with one fixed-size copy: `text` must have
    // inline_capacity bytes readable, those past `size` being held but never shown.
    void assign_short(const char* text, std::size_t size) noexcept {
        release();
        std::memcpy(bytes_, text, inline_capacity);
        bytes_[tag_at] = static_cast<unsigned char>(size);
    }

    // A code held in place as stored: its bytes up to the first zero byte among them. They are put at
    // `to` with one fixed-size copy of inline_capacity bytes, which `to` must have room for, as a
    // store writes tens of thousands of one- or two-letter codes; answers how many are stored.
    [[gnu::always_inline]] std::size_t put_held(char* to) const noexcept {
        std::memcpy(to, bytes_, inline_capacity);
        const std::size_t size = bytes_[tag_at];
        std::uint64_t word;
        std::memcpy(&word, bytes_, sizeof word);
        // The high bit of each zero byte of the first eight, and of no other.
        constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t zeros = ~(((word & low) + low) | word | low);
        if (zeros != 0 && std::size_t(std::countr_zero(zeros)) / 8 < size)
            return std::size_t(std::countr_zero(zeros)) / 8;
        for (std::size_t i = sizeof word; i < size; ++i)
            if (bytes_[i] == 0) return i;
        return size;
    }

    friend bool operator==(const basic_link_code& a, const basic_link_code& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const basic_link_code& a, std::string_view b) noexcept { return a.view() == b; }

private:
    static constexpr std::size_t tag_at = inline_capacity;
    static constexpr unsigned char long_tag = 0xFF;

    bool is_long() const noexcept { return bytes_[tag_at] == long_tag; }
    std::string* long_text() const noexcept {
        std::string* held;
        std::memcpy(&held, bytes_, sizeof held);
        return held;
    }
    void release() noexcept {
        if (is_long()) delete long_text();
    }

    // The code's bytes and, last, its size, or the pointer to a longer code and the long tag.
    unsigned char bytes_[inline_capacity + 1];
};

using link_code = basic_link_code<11>;
// A release entry's code.
using entry_code = basic_link_code<10>;

static_assert(sizeof(link_code) == 12 && sizeof(entry_code) == 11);
