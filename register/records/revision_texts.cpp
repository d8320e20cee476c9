#include "register/records/revision_texts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The empty texts: nine zero bytes with the values' room between them.
constexpr char no_texts[revision_texts::least_size] = {};
constexpr revision_texts::ends no_text_ends{0, 1, 2, 3, 9, 10, 11, 12, 18};

// Each text's end in the stored form of texts of these sizes.
void ends_of(const std::size_t (&sizes)[revision_texts::count], revision_texts::ends& at) {
    std::size_t next = 0;
    for (int i = 0; i < revision_texts::count; ++i) {
        at[i] = std::uint32_t(next + sizes[i]);
        next += sizes[i] + 1 + revision_texts::values_after(i);
    }
}

// A block of `size` bytes; out of memory raises std::bad_alloc.
char* new_block(std::size_t size) {
    if (size > revision_texts::largest) throw std::bad_alloc();
    auto* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

} // namespace

revision_texts::revision_texts() noexcept : bytes_(no_texts) {
    std::memcpy(ends_, no_text_ends, sizeof ends_);
}

revision_texts revision_texts::copy_of(const char* bytes, const ends& at) {
    revision_texts texts = view_of(bytes, at);
    char* block = new_block(texts.size());
    std::memcpy(block, bytes, texts.size());
    texts.bytes_ = block;
    texts.owned_ = true;
    return texts;
}

revision_texts::revision_texts(const views& texts) : revision_texts() {
    std::size_t sizes[count];
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) {
        sizes[i] = texts[std::size_t(i)].size();
        // Each part within the largest, so that the sum cannot wrap.
        if (sizes[i] > largest) throw std::bad_alloc();
        total += sizes[i] + 1 + values_after(i);
    }
    char* block = new_block(total);
    ends_of(sizes, ends_);
    bool holds_zero = false;
    std::uint32_t start = 0;
    for (int i = 0; i < count; ++i) {
        if (sizes[i] != 0) {
            std::memcpy(block + start, texts[std::size_t(i)].data(), sizes[i]);
            holds_zero = holds_zero || std::memchr(block + start, 0, sizes[i]) != nullptr;
        }
        // The zero byte, and the values' room cleared until a store fills it in.
        std::memset(block + ends_[i], 0, 1 + values_after(i));
        start = ends_[i] + 1 + values_after(i);
    }
    bytes_ = block;
    owned_ = true;
    holds_zero_ = holds_zero;
}

// A copy is its own even of loaded texts: it may outlive the register whose bytes they are.
revision_texts::revision_texts(const revision_texts& other) : revision_texts() {
    if (other.bytes_ == no_texts) return;
    char* block = new_block(other.size());
    std::memcpy(block, other.bytes_, other.size());
    bytes_ = block;
    std::memcpy(ends_, other.ends_, sizeof ends_);
    owned_ = true;
    holds_zero_ = other.holds_zero_;
}

revision_texts::revision_texts(revision_texts&& other) noexcept : revision_texts() {
    take(other);
}

revision_texts& revision_texts::operator=(const revision_texts& other) {
    if (this != &other) {
        revision_texts copy(other);
        release();
        take(copy);
    }
    return *this;
}

revision_texts& revision_texts::operator=(revision_texts&& other) noexcept {
    if (this != &other) {
        release();
        take(other);
    }
    return *this;
}

bool operator==(const revision_texts& a, const revision_texts& b) noexcept {
    if (a.bytes_ == b.bytes_ && std::equal(a.ends_, a.ends_ + revision_texts::count, b.ends_)) return true;
    for (int i = 0; i < revision_texts::count; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void revision_texts::free_block() noexcept {
    std::free(const_cast<char*>(bytes_));
}

void revision_texts::take(revision_texts& other) noexcept {
    bytes_ = other.bytes_;
    std::memcpy(ends_, other.ends_, sizeof ends_);
    owned_ = other.owned_;
    holds_zero_ = other.holds_zero_;
    other.bytes_ = no_texts;
    other.owned_ = false;
    other.holds_zero_ = false;
    std::memcpy(other.ends_, no_text_ends, sizeof other.ends_);
}
