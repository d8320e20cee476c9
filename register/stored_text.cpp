/*
 * Builds and releases a text's own heap copy, recording its address, size and flags in one word.
 * assign finishes the new copy before it lets the old bytes go, so a failed allocation changes
 * nothing. The size and free functions depend on the block layout that assign chose.
 */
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
    // The new bytes first: `text` may be this text's own. A long text's size goes before its bytes.
    const std::size_t head = text.size() < long_size ? 0 : sizeof(std::uint64_t);
    // A 20000-byte text takes 8 + 20000 + 1 bytes, the last for the closing zero.
    auto* block = static_cast<char*>(std::malloc(head + text.size() + 1));
    if (block == nullptr) throw std::bad_alloc();
    char* copy = block + head;
    if (!fits(copy)) {
        std::free(block);
        throw std::bad_alloc();
    }
    if (head != 0) {
        const std::uint64_t size = text.size();
        std::memcpy(block, &size, sizeof size);
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    release();
    set_view_bits(copy, text.size());
    bits_ |= owned_bit;
    if (std::memchr(copy, 0, text.size()) != nullptr) bits_ |= part_bit;
}

std::size_t stored_text::size_of_long() const noexcept {
    if ((bits_ & owned_bit) == 0) return std::strlen(data());
    std::uint64_t size;
    std::memcpy(&size, data() - sizeof size, sizeof size);
    return std::size_t(size);
}

// Needs part_bit set, or memchr would find nothing: "ab\0cd", of size 5, gives 2.
std::size_t stored_text::stored_size_of_part() const noexcept {
    return std::size_t(static_cast<const char*>(std::memchr(data(), 0, size())) - data());
}

void stored_text::free_own() noexcept {
    char* copy = const_cast<char*>(data());
    // malloc returned the address of the size word, so a long copy is freed from there.
    std::free(is_long() ? copy - sizeof(std::uint64_t) : copy);
}

std::ostream& operator<<(std::ostream& out, const stored_text& text) {
    return out << text.view();
}
