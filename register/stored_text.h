// A text of a register record: either its own copy or a view of the stored bytes that a register was
// loaded from, which that register keeps for as long as it lives. Only a load makes views, so loading
// tens of thousands of revisions allocates nothing per text and dropping them frees nothing per text.
// Copying a text, or giving it a new value, makes an own copy; moving one keeps what it is, so a view
// moved out of its register names bytes that live only as long as that register.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class stored_text {
public:
    stored_text() noexcept = default;
    explicit stored_text(std::string_view text) { assign(text); }
    // A view of `size` bytes at `data`, followed by a zero byte; nothing is copied.
    static stored_text view_of(const char* data, std::size_t size) noexcept {
        stored_text text;
        text.set_view(data, size);
        return text;
    }
    // Becomes such a view.
    void set_view(const char* data, std::size_t size) noexcept {
        release();
        data_ = data;
        size_ = std::uint32_t(size);
        owned_ = false;
        whole_ = true;
    }
    stored_text(const stored_text& other) { assign(other.view()); }
    stored_text(stored_text&& other) noexcept
        : data_(other.data_), size_(other.size_), owned_(other.owned_), whole_(other.whole_) {
        other.forget();
    }
    stored_text& operator=(const stored_text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    stored_text& operator=(stored_text&& other) noexcept {
        if (this != &other) {
            release();
            data_ = other.data_;
            size_ = other.size_;
            owned_ = other.owned_;
            whole_ = other.whole_;
            other.forget();
        }
        return *this;
    }
    stored_text& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~stored_text() { release(); }

    std::string_view view() const noexcept { return std::string_view(data_, size_); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(data_, size_); }
    // Always followed by a zero byte.
    const char* c_str() const noexcept { return data_; }
    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // The bytes a stream stores of the text, up to its first zero byte; the zero byte follows them.
    std::size_t stored_size() const noexcept { return whole_ ? size_ : stored_size_of_part(); }

    friend bool operator==(const stored_text& a, const stored_text& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const stored_text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const stored_text& a, std::string_view b) noexcept {
        return a.view().compare(b) <=> 0;
    }
    friend std::ostream& operator<<(std::ostream& out, const stored_text& text);

private:
    // Throws std::bad_alloc when no memory can be had; the text is then as it was.
    void assign(std::string_view text);
    void release() noexcept {
        if (owned_) free_own();
    }
    void free_own() noexcept;
    std::size_t stored_size_of_part() const noexcept;
    void forget() noexcept {
        data_ = "";
        size_ = 0;
        owned_ = false;
        whole_ = true;
    }

    const char* data_ = "";
    std::uint32_t size_ = 0;
    bool owned_ = false;
    // No zero byte inside: the stored text is the whole text.
    bool whole_ = true;
};
