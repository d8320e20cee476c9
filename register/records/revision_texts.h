// A revision's nine texts held together as a stream stores them: each text followed by a zero byte, in
// stored order, with room between them where the stored values lie (five bytes after the fourth and the
// eighth text, ten after the ninth). A loaded revision's texts are the loaded bytes themselves, which its
// register keeps for as long as it lives; a typed-in or edited revision's are one block of its own. So a
// load makes nothing per text, a store copies each revision's bytes whole and puts its values over the
// room, and dropping a revision frees at most one block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// One of the texts: a view, always followed by a zero byte.
class record_text : public std::string_view {
public:
    constexpr record_text(std::string_view text) noexcept : std::string_view(text) {}
    std::string str() const { return std::string(data(), size()); }
    const char* c_str() const noexcept { return data(); }
};

class revision_texts {
public:
    static constexpr int count = 9;
    // The stored values' bytes after each text.
    static constexpr std::uint32_t values_after(int text) {
        return text == 3 || text == 7 ? 5 : text == 8 ? 10 : 0;
    }
    // The least stored size: nine empty texts and the values.
    static constexpr std::uint32_t least_size = 9 + 5 + 5 + 10;
    // The longest stored size held; a longer one is refused as memory that cannot be had.
    static constexpr std::size_t largest = (std::size_t(1) << 31) - 1;

    // Where each text ends (its zero byte lies) from the start of the bytes.
    using ends = std::uint32_t[count];
    // The texts as views, in stored order.
    using views = std::array<std::string_view, count>;

    // Nine empty texts.
    revision_texts() noexcept;
    // The texts of the stored bytes at `bytes`, text i ending at ends[i] and the values' room between
    // them; none holds a zero byte. Nothing is copied: the bytes must outlive the texts.
    static revision_texts view_of(const char* bytes, const ends& at) noexcept {
        return revision_texts(bytes, at);
    }
    // The same, copied into a block of their own.
    static revision_texts copy_of(const char* bytes, const ends& at);
    // A block of their own holding these texts, which may be views of the bytes of other texts (or of
    // these, when assigned).
    explicit revision_texts(const views& texts);

    revision_texts(const revision_texts& other);
    revision_texts(revision_texts&& other) noexcept;
    revision_texts& operator=(const revision_texts& other);
    revision_texts& operator=(revision_texts&& other) noexcept;
    ~revision_texts() { release(); }

    record_text operator[](int text) const noexcept {
        const std::uint32_t start = text == 0 ? 0 : ends_[text - 1] + 1 + values_after(text - 1);
        return std::string_view(bytes_ + start, ends_[text] - start);
    }
    views all() const noexcept {
        views texts;
        for (int i = 0; i < count; ++i)
            texts[std::size_t(i)] = (*this)[i];
        return texts;
    }
    // The text at `text` given a new value, which may be one of these texts.
    void set(int text, std::string_view value) {
        views texts = all();
        texts[std::size_t(text)] = value;
        *this = revision_texts(texts);
    }

    // The stored form: the texts as they lie, the values' room not yet filled in.
    const char* bytes() const noexcept { return bytes_; }
    std::uint32_t size() const noexcept { return ends_[8] + 1 + values_after(8); }
    // Where text i's zero byte lies.
    std::uint32_t end(int text) const noexcept { return ends_[text]; }
    // False for texts that are views of loaded bytes (or the empty texts).
    bool owns_its_bytes() const noexcept { return owned_; }
    // False when some text holds a zero byte: a stream stores only the part before it, so the bytes are
    // not then the texts' stored form.
    bool stored_as_held() const noexcept { return !holds_zero_; }

    friend bool operator==(const revision_texts& a, const revision_texts& b) noexcept;
    // A load's scan fills a revision's texts in place (revision_record::in_place).
    friend class revision_record;

private:
    // Views of loaded bytes that a scan is about to fill in (bytes_ and ends_); not to be read before.
    struct unfilled {};
    explicit revision_texts(unfilled) noexcept : bytes_(nullptr) {}
    // Inline, as a load makes every revision's texts so.
    revision_texts(const char* bytes, const ends& at) noexcept : bytes_(bytes) {
        std::memcpy(ends_, at, sizeof ends_);
    }
    // Inline: dropping a loaded register then takes no call per revision.
    void release() noexcept {
        if (owned_) free_block();
    }
    void free_block() noexcept;
    void take(revision_texts& other) noexcept;

    const char* bytes_;
    ends ends_;
    bool owned_ = false;
    bool holds_zero_ = false;
};
