// GS::UniString (UTF-16) and GS::String (8-bit, code page) of the host's base library.
#pragma once

#include <compare>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gsroot/gs_types.h"

namespace GS {

using UniStringStorage = std::u16string;

// Texts of up to `inline_units` units live inside the object, as most texts of a part's answer and of
// a dialog do, so that making, copying and moving them allocates nothing.
class UniString {
public:
    UniString() noexcept { inline_[0] = 0; }
    UniString(const UniChar* s); // zero-terminated; null gives the empty string
    // A text that fits inside the object is copied here, in a few fixed moves, without a library call:
    // answers of hundreds of short texts are made this way.
    UniString(const UniChar* s, USize length) {
        if (s == nullptr || length > inline_units) {
            construct_long(s, length);
            return;
        }
        copy_inline(s, length);
        size_ = length;
        inline_[length] = 0;
    }
    // A text of `length` units that `fill(room)` writes where it stays, so that a maker of many texts
    // copies each once. The room holds at least `length` units, and at least the inline room's when
    // that is more: `fill` may write units past `length` up to the room's end, as a whole block's
    // stores do. The terminator is written after it.
    template <typename Fill> UniString(std::in_place_t, USize length, Fill&& fill) {
        if (length > inline_units) make_room(length, 0);
        fill(data_);
        size_ = length;
        data_[length] = 0;
    }
    // The room `fill` is given: the inline room's units, or exactly the length when that is more.
    static constexpr USize room_of(USize length) { return length > inline_units ? length : inline_units; }
    UniString(const char* s); // code-page text (Windows-1252); null gives empty
    UniString(const std::u16string& s) : UniString(s.data(), s.size()) {}
    UniString(const UniString& other) {
        // Every text's room holds at least the inline units, so a short text is copied in one or a few
        // wide moves of a fixed size, without a library call.
        if (other.size_ < 16) {
            std::memcpy(inline_, other.data_, 16 * sizeof(UniChar));
            size_ = other.size_;
        } else if (other.size_ <= inline_units) {
            std::memcpy(inline_, other.data_, sizeof inline_);
            size_ = other.size_;
        } else {
            copy_long(other);
        }
    }
    UniString(UniString&& other) noexcept { take(other); }
    UniString& operator=(const UniString& other);
    UniString& operator=(UniString&& other) noexcept;
    ~UniString() {
        if (on_heap()) ::operator delete(data_);
    }

    USize GetLength() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    const UniChar* ToUStr() const { return data_; }
    UniChar operator[](USize i) const { return data_[i]; }
    // The code-page text; characters that the code page lacks become '?'.
    std::string ToCStr() const;
    std::u16string units() const { return std::u16string(data_, size_); }

    UniString& Append(const UniString& other);
    UniString& operator+=(const UniString& other) { return Append(other); }
    friend UniString operator+(UniString a, const UniString& b) { return a.Append(b); }
    friend bool operator==(const UniString& a, const UniString& b) { return a.view() == b.view(); }
    friend std::strong_ordering operator<=>(const UniString& a, const UniString& b) {
        return a.view() <=> b.view();
    }

private:
    static constexpr USize inline_units = 47;

    std::u16string_view view() const { return std::u16string_view(data_, size_); }
    bool on_heap() const { return data_ != inline_; }
    // Room for `n` units and a terminator, the first `keep` units kept; size unchanged.
    void make_room(USize n, USize keep);
    void copy_long(const UniString& other);
    void construct_long(const UniChar* s, USize length);
    // `length` units of `s` (at most the inline room) into the inline room, in overlapping moves of a
    // fixed size, so that nothing beyond the units is read.
    void copy_inline(const UniChar* s, USize length) {
        const auto* from = reinterpret_cast<const unsigned char*>(s);
        auto* to = reinterpret_cast<unsigned char*>(inline_);
        const std::size_t bytes = length * sizeof(UniChar);
        if (bytes >= 16) {
            std::size_t at = 0;
            for (; at + 16 < bytes; at += 16)
                std::memcpy(to + at, from + at, 16);
            std::memcpy(to + bytes - 16, from + bytes - 16, 16);
        } else if (bytes >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + bytes - 8, from + bytes - 8, 8);
        } else if (bytes >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + bytes - 4, from + bytes - 4, 4);
        } else if (bytes == 2) {
            std::memcpy(to, from, 2);
        }
    }
    void release() noexcept {
        if (on_heap()) ::operator delete(data_);
        data_ = inline_;
        capacity_ = inline_units;
    }
    void take(UniString& other) noexcept {
        if (other.on_heap()) {
            data_ = other.data_;
            capacity_ = other.capacity_;
            other.data_ = other.inline_;
            other.capacity_ = inline_units;
        } else if (other.size_ < 16) {
            // As in the copy: a short text's room is moved in one fixed move, not the whole inline room.
            std::memcpy(inline_, other.inline_, 16 * sizeof(UniChar));
        } else {
            std::memcpy(inline_, other.inline_, sizeof inline_);
        }
        size_ = other.size_;
        other.size_ = 0;
        other.inline_[0] = 0;
    }

    UniChar* data_ = inline_;
    USize size_ = 0;
    USize capacity_ = inline_units; // units, without the terminator
    UniChar inline_[inline_units + 1];
};

class String {
public:
    String() = default;
    String(const char* s) : chars_(s ? s : "") {}
    String(std::string s) : chars_(std::move(s)) {}
    USize GetLength() const { return chars_.size(); }
    bool IsEmpty() const { return chars_.empty(); }
    const char* ToCStr() const { return chars_.c_str(); }
    const std::string& chars() const { return chars_; }
    friend bool operator==(const String&, const String&) = default;
    friend auto operator<=>(const String&, const String&) = default;

private:
    std::string chars_;
};

// Zero-terminated UTF-16 helpers, as strlen, strcpy and strncpy (ucsncpy pads with zeros up to `n` and
// writes no terminator when `src` has `n` units or more); ucslen of null is 0.
USize ucslen(const UniChar* s);
UniChar* ucscpy(UniChar* dst, const UniChar* src);
UniChar* ucsncpy(UniChar* dst, const UniChar* src, USize n);
// Upper/lower case of one unit, for the Latin-1 range and the Windows-1252 letters; others unchanged.
UniChar touupper(UniChar c);
UniChar toulower(UniChar c);

// printf into a UTF-16 buffer of `limit` units (terminator included); "%s" takes a zero-terminated 8-bit
// string, "%ls"/"%T" a zero-terminated UniChar string. Answers the number of units written without the
// terminator, or -1 when the text did not fit (the buffer then holds the truncated, terminated text).
// Conversions: d i u o x X with the length modifiers hh h l ll z j t, f F e E g G a A (L: long double),
// c (an 8-bit character; "%lc" a UniChar), p and %%, each with flags, width and precision ("*" too); a
// null string prints "(null)"; "%n" writes nothing; an unknown conversion is copied as it stands.
// A null buffer or a `limit` of 0 answers -1.
Int32 snuprintf(UniChar* buffer, USize limit, const UniChar* fmt, ...);
Int32 vsnuprintf(UniChar* buffer, USize limit, const UniChar* fmt, va_list args);

// Number from UTF-16 text as strtod/strtol read it (in the C locale); 0 for text that is no number. A unit
// above 127 ends the number. *end (when given) gets the position after the number, or `s` itself when
// nothing was read (a null `s` included).
double ucstod(const UniChar* s, UniChar** end);
long ucstol(const UniChar* s, UniChar** end, int base);

} // namespace GS
