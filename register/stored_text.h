// A text of a register record: either its own copy or a view of the stored bytes that a register was
// loaded from, which that register keeps for as long as it lives. Only a load makes views, so loading
// tens of thousands of revisions allocates nothing per text and dropping them frees nothing per text.
// Copying a text, or giving it a new value, makes an own copy; moving one keeps what it is, so a view
// moved out of its register names bytes that live only as long as that register.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

class stored_text {
public:
    // The longest text held; a longer one is refused as memory that cannot be had.
    static constexpr std::size_t largest = (std::size_t(1) << 30) - 1;

    stored_text() noexcept { set_view_bits("", 0); }
    explicit stored_text(std::string_view text) : stored_text() { assign(text); }
    // A view of `size` (at most `largest`) bytes at `data`, which hold no zero byte and are followed by
    // one; nothing is copied.
    static stored_text view_of(const char* data, std::size_t size) {
        stored_text text;
        text.set_view(data, size);
        return text;
    }
    // Sizes below this are held beside the address.
    static constexpr std::size_t short_sizes = (std::size_t(1) << 14) - 1;
    // The same for bytes that a view can name (`can_view`) of a size below `short_sizes`, without a test.
    static stored_text view_fitting(const char* data, std::size_t size) noexcept {
        return stored_text(data, size);
    }
    // Whether a view can name the bytes up to `end`, and so every byte below it.
    static bool can_view(const void* end) noexcept { return fits(end); }
    // For a run of texts each of which should be a view of the bytes just after the last: the size
    // held if the text is a view of bytes at `at`, and bits that are all clear just when it
    // is a short one. Those of the run's texts are or-ed and told once by `short_views`, so that a
    // text takes no test of its own; a run with texts near the longest short size may be told not
    // one, wrongly but safely.
    std::uint64_t view_bits_at(const char* at, std::size_t& size) const noexcept {
        const std::uint64_t left = bits_ ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(at));
        size = std::size_t(left >> size_shift);
        return left;
    }
    static bool short_views(std::uint64_t bits) noexcept {
        return ((bits & address_bits) == 0) & ((bits >> size_shift) < long_size);
    }
    // Becomes a view of the bytes as view_of makes one; a copy where a view cannot name them.
    void set_view(const char* data, std::size_t size) {
        if (!fits(data)) {
            assign(std::string_view(data, size));
            return;
        }
        release();
        set_view_bits(data, size);
    }
    stored_text(const stored_text& other) : stored_text() { assign(other.view()); }
    stored_text(stored_text&& other) noexcept : bits_(other.bits_) { other.forget(); }
    stored_text& operator=(const stored_text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    stored_text& operator=(stored_text&& other) noexcept {
        if (this != &other) {
            release();
            bits_ = other.bits_;
            other.forget();
        }
        return *this;
    }
    stored_text& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~stored_text() { release(); }

    std::string_view view() const noexcept { return std::string_view(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(data(), size()); }
    // Always followed by a zero byte.
    const char* c_str() const noexcept { return data(); }
    const char* data() const noexcept { return reinterpret_cast<const char*>(bits_ & address_bits); }
    std::size_t size() const noexcept {
        const std::size_t held = std::size_t((bits_ >> size_shift) & size_mask);
        return held != long_size ? held : size_of_long();
    }
    bool empty() const noexcept { return size() == 0; }
    // False for a view of loaded bytes.
    bool owns_its_bytes() const noexcept { return (bits_ & owned_bit) != 0; }
    // The bytes a stream stores of the text, up to its first zero byte; the zero byte follows them.
    std::size_t stored_size() const noexcept {
        return (bits_ & part_bit) == 0 ? size() : stored_size_of_part();
    }
    // For a record's texts, sized together without a test each: the size held in the word and, just
    // above it, a bit set where the text holds a zero byte. Of the bits of the texts or-ed together,
    // `short_stored` tells whether each text's answer is its stored size (short texts without a zero
    // byte inside, as typed-in texts are); texts near the longest short size may be told not so,
    // wrongly but safely.
    std::size_t short_size_bits() const noexcept {
        static_assert(part_bit == (size_mask + 1) << size_shift);
        return std::size_t(bits_ >> size_shift) & std::size_t(size_mask << 1 | 1);
    }
    static bool short_stored(std::size_t bits) noexcept { return bits < long_size; }

    friend bool operator==(const stored_text& a, const stored_text& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const stored_text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const stored_text& a, std::string_view b) noexcept {
        return a.view().compare(b) <=> 0;
    }
    friend std::ostream& operator<<(std::ostream& out, const stored_text& text);

private:
    // One word: the bytes' address in the low 48 bits, which hold every user-space address of the
    // platforms built for; above it the size while it is short; then whether the text holds a zero
    // byte, so that only its first part is stored; and at the top whether it is its own copy. A long
    // own copy keeps its size in the word before its bytes; a long view is as long as its bytes up to
    // their zero byte.
    static constexpr int size_shift = 48;
    static constexpr std::uint64_t address_bits = (std::uint64_t(1) << size_shift) - 1;
    static constexpr std::uint64_t size_mask = (std::uint64_t(1) << 14) - 1;
    static constexpr std::size_t long_size = short_sizes;
    static constexpr std::uint64_t part_bit = std::uint64_t(1) << 62;
    static constexpr std::uint64_t owned_bit = std::uint64_t(1) << 63;

    static bool fits(const void* data) noexcept {
        return (reinterpret_cast<std::uintptr_t>(data) & ~address_bits) == 0;
    }
    static std::uint64_t size_bits(std::size_t size) noexcept {
        return std::uint64_t(size < long_size ? size : long_size) << size_shift;
    }
    void set_view_bits(const char* data, std::size_t size) noexcept {
        bits_ = std::uint64_t(reinterpret_cast<std::uintptr_t>(data)) | size_bits(size);
    }
    bool is_long() const noexcept { return ((bits_ >> size_shift) & size_mask) == long_size; }
    std::size_t size_of_long() const noexcept;

    // Throws std::bad_alloc when no memory can be had; the text is then as it was.
    void assign(std::string_view text);
    void release() noexcept {
        if ((bits_ & owned_bit) != 0) free_own();
    }
    void free_own() noexcept;
    std::size_t stored_size_of_part() const noexcept;
    void forget() noexcept { set_view_bits("", 0); }
    stored_text(const char* view, std::size_t size) noexcept
        : bits_(std::uint64_t(reinterpret_cast<std::uintptr_t>(view)) | (std::uint64_t(size) << size_shift)) {}

    std::uint64_t bits_;
};

static_assert(sizeof(stored_text) == 8);
