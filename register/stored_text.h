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

    stored_text() noexcept { set_data(""); }
    explicit stored_text(std::string_view text) : stored_text() { assign(text); }
    // A view of `size` (at most `largest`) bytes at `data`, followed by a zero byte; nothing is copied.
    static stored_text view_of(const char* data, std::size_t size) noexcept {
        return stored_text(data, std::uint32_t(size));
    }
    // Becomes such a view.
    void set_view(const char* data, std::size_t size) noexcept {
        release();
        set_data(data);
        size_ = std::uint32_t(size);
    }
    stored_text(const stored_text& other) : stored_text() { assign(other.view()); }
    stored_text(stored_text&& other) noexcept : size_(other.size_) {
        std::memcpy(data_, other.data_, sizeof data_);
        other.forget();
    }
    stored_text& operator=(const stored_text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    stored_text& operator=(stored_text&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(data_, other.data_, sizeof data_);
            size_ = other.size_;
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
    const char* data() const noexcept {
        const char* data;
        std::memcpy(&data, data_, sizeof data);
        return data;
    }
    std::size_t size() const noexcept { return size_ & size_bits; }
    bool empty() const noexcept { return size() == 0; }
    // False for a view of loaded bytes.
    bool owns_its_bytes() const noexcept { return (size_ & owned_bit) != 0; }
    // The bytes a stream stores of the text, up to its first zero byte; the zero byte follows them.
    std::size_t stored_size() const noexcept {
        return (size_ & part_bit) == 0 ? size() : stored_size_of_part();
    }

    friend bool operator==(const stored_text& a, const stored_text& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const stored_text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const stored_text& a, std::string_view b) noexcept {
        return a.view().compare(b) <=> 0;
    }
    friend std::ostream& operator<<(std::ostream& out, const stored_text& text);

private:
    // The size's two top bits: the text is its own copy; it holds a zero byte, so that only its first
    // part is stored.
    static constexpr std::uint32_t owned_bit = std::uint32_t(1) << 30;
    static constexpr std::uint32_t part_bit = std::uint32_t(1) << 31;
    static constexpr std::uint32_t size_bits = owned_bit - 1;

    // Throws std::bad_alloc when no memory can be had; the text is then as it was.
    void assign(std::string_view text);
    void release() noexcept {
        if ((size_ & owned_bit) != 0) free_own();
    }
    void free_own() noexcept;
    std::size_t stored_size_of_part() const noexcept;
    stored_text(const char* view, std::uint32_t size) noexcept : size_(size) { set_data(view); }
    void set_data(const char* data) noexcept { std::memcpy(data_, &data, sizeof data); }
    void forget() noexcept {
        set_data("");
        size_ = 0;
    }

    // The pointer kept as bytes, so that a text takes twelve bytes and a record of many texts less room.
    alignas(std::uint32_t) unsigned char data_[sizeof(const char*)];
    std::uint32_t size_ = 0;
};
