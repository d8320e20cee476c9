#include "register/stored_text.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

void stored_text::assign(std::string_view text) {
    if (text.size() > largest) throw std::bad_alloc();
    if (text.empty()) {
        release();
        forget();
        return;
    }
    // The new bytes first: `text` may be this text's own.
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    release();
    set_data(copy);
    size_ = std::uint32_t(text.size()) | owned_bit;
    if (std::memchr(copy, 0, text.size()) != nullptr) size_ |= part_bit;
}

std::size_t stored_text::stored_size_of_part() const noexcept {
    return std::size_t(static_cast<const char*>(std::memchr(data(), 0, size())) - data());
}

void stored_text::free_own() noexcept {
    std::free(const_cast<char*>(data()));
}

std::ostream& operator<<(std::ostream& out, const stored_text& text) {
    return out << text.view();
}
