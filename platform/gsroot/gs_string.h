// GS::UniString (UTF-16) and GS::String (8-bit, code page) of the host's base library.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <compare>
#include <cstdarg>
#include <string>

namespace GS {

using UniStringStorage = std::u16string;

class UniString {
public:
    UniString() = default;
    UniString(const UniChar* s);                 // zero-terminated; null gives the empty string
    UniString(const UniChar* s, USize length);
    UniString(const char* s);                    // code-page text (Windows-1252); null gives empty
    UniString(std::u16string s) : units_(std::move(s)) {}

    USize GetLength() const { return units_.size(); }
    bool IsEmpty() const { return units_.empty(); }
    const UniChar* ToUStr() const { return units_.c_str(); }
    UniChar operator[](USize i) const { return units_[i]; }
    // The code-page text; characters that the code page lacks become '?'.
    std::string ToCStr() const;
    const std::u16string& units() const { return units_; }

    UniString& Append(const UniString& other) { units_ += other.units_; return *this; }
    UniString& operator+=(const UniString& other) { return Append(other); }
    friend UniString operator+(UniString a, const UniString& b) { return a.Append(b); }
    friend bool operator==(const UniString&, const UniString&) = default;
    friend auto operator<=>(const UniString&, const UniString&) = default;

private:
    std::u16string units_;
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
Int32 snuprintf(UniChar* buffer, USize limit, const UniChar* format, ...);
Int32 vsnuprintf(UniChar* buffer, USize limit, const UniChar* format, va_list args);

// Number from UTF-16 text as strtod/strtol read it (in the C locale); 0 for text that is no number. A unit
// above 127 ends the number. *end (when given) gets the position after the number, or `s` itself when
// nothing was read (a null `s` included).
double ucstod(const UniChar* s, UniChar** end);
long ucstol(const UniChar* s, UniChar** end, int base);

} // namespace GS
