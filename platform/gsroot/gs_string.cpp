/*
 * Implements the longer parts of the UTF-16 text object, plus unit helpers, a printf-style
 * formatter and number readers. A text lives either in the object's inline room or in a heap
 * block, and the members that change it keep `data_`, `size_`, `capacity_` and the terminator in
 * step. Formatting runs from vsnuprintf through format, where readSpec parses each conversion and
 * an append function fetches its argument, so arguments must be taken in exactly the format's
 * order. Number reading narrows the text to ASCII, calls the C library and maps the stopping point
 * back to the UTF-16 text.
 */
#include "platform/gsroot/gs_string.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <locale.h>

#include "platform/gsroot/ch.h"

namespace GS {

namespace {

std::u16string fromCodePage(const char* s, std::size_t n) {
    // Each byte becomes exactly one unit, so the output length is known beforehand.
    std::u16string out(n, u'\0');
    // Every byte of the code page maps, so the conversion cannot fail for a known code.
    if (n > 0) CHANSI2Unicode(s, static_cast<Int32>(n), out.data(), static_cast<Int32>(n));
    return out;
}

bool isSurrogate(UniChar u) {
    return u >= 0xD800 && u <= 0xDFFF;
}
bool isHighSurrogate(UniChar u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(UniChar u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Kept out of line, so that the common loop keeps its unit and position in registers.
__attribute__((noinline)) char codePageByte(UniChar u) {
    char b[2];
    // Any result but exactly one byte counts as unmappable and gives '?'.
    return CHUnicode2ANSI(&u, 1, b, 2) == 1 ? b[0] : '?';
}

} // namespace

UniString::UniString(const UniChar* s)
    : UniString(s, s != nullptr ? std::char_traits<UniChar>::length(s) : 0) {}

void UniString::construct_long(const UniChar* s, USize length) {
    // Terminated first, so that the early return for null leaves a valid empty text.
    inline_[0] = 0;
    if (s == nullptr) return;
    make_room(length, 0);
    if (length > 0) std::memcpy(data_, s, length * sizeof(UniChar));
    size_ = length;
    data_[size_] = 0;
}

UniString::UniString(const char* s) {
    inline_[0] = 0;
    if (s == nullptr) return;
    const std::size_t n = std::strlen(s);
    make_room(n, 0);
    // Every byte of the code page maps, so the conversion cannot fail for a known code.
    if (n > 0) CHANSI2Unicode(s, static_cast<Int32>(n), data_, static_cast<Int32>(n));
    size_ = n;
    data_[size_] = 0;
}

UniString& UniString::operator=(const UniString& other) {
    if (this == &other) return *this;
    // Nothing of the old text is kept, and a heap room that is large enough is reused. When more
    // room is needed and the allocation throws, this text is still unchanged.
    make_room(other.size_, 0);
    if (other.size_ > 0) std::memcpy(data_, other.data_, other.size_ * sizeof(UniChar));
    size_ = other.size_;
    data_[size_] = 0;
    return *this;
}

UniString& UniString::operator=(UniString&& other) noexcept {
    if (this == &other) return *this;
    // Must come before take, which for an inline source copies into `inline_` without touching
    // `data_`; a heap block still held here would leak and `data_` would keep pointing at it.
    release();
    take(other);
    return *this;
}

UniString& UniString::Append(const UniString& other) {
    const USize added = other.size_;
    if (added == 0) return *this;
    // Doubling, so that a text grown piece by piece is copied a few times, not once per piece; `other`
    // may be this text itself, so its units are read before the old room is freed.
    if (size_ + added > capacity_) {
        // With 40 units in a room of 47, adding 10 needs 50 and gets 94; a piece larger than the
        // doubled room gets exactly what is needed.
        USize wanted = capacity_ * 2;
        if (wanted < size_ + added) wanted = size_ + added;
        auto* grown = static_cast<UniChar*>(::operator new((wanted + 1) * sizeof(UniChar)));
        std::memcpy(grown, data_, size_ * sizeof(UniChar));
        std::memcpy(grown + size_, other.data_, added * sizeof(UniChar));
        // release points `data_` back at the inline room, so the new block and its capacity are
        // set after it.
        release();
        data_ = grown;
        capacity_ = wanted;
    } else {
        std::memmove(data_ + size_, other.data_, added * sizeof(UniChar));
    }
    size_ += added;
    data_[size_] = 0;
    return *this;
}

// Grows to exactly `n` units and never shrinks. The caller must set the size and write the
// terminator, as a new block holds no more than the kept units. The new block is obtained before
// the old one is released, so a throwing allocation changes nothing.
void UniString::make_room(USize n, USize keep) {
    if (n <= capacity_) return;
    auto* grown = static_cast<UniChar*>(::operator new((n + 1) * sizeof(UniChar)));
    if (keep > 0) std::memcpy(grown, data_, keep * sizeof(UniChar));
    release();
    data_ = grown;
    capacity_ = n;
}

void UniString::copy_long(const UniString& other) {
    inline_[0] = 0;
    make_room(other.size_, 0);
    // The extra unit brings the terminator along.
    std::memcpy(data_, other.data_, (other.size_ + 1) * sizeof(UniChar));
    size_ = other.size_;
}

std::string UniString::ToCStr() const {
    // Sized once (one byte per unit at most) and cut to length: no growing per character.
    const UniChar* units = data_;
    const std::size_t size = size_;
    std::string out(size, '\0');
    char* bytes = out.data();
    std::size_t n = 0;
    // Eight units at a time while they are all ASCII, the most texts' whole length.
    for (; n + 8 <= size; n += 8) {
        // The OR of eight units is below 0x80 exactly when each of them is. For example, 0x0041
        // with 0x20AC gives 0x20ED, so the block is left to the loop below, which starts again at
        // its first unit.
        UniChar high = 0;
        for (std::size_t k = 0; k < 8; ++k)
            high |= units[n + k];
        if (high >= 0x80) break;
        for (std::size_t k = 0; k < 8; ++k)
            bytes[n + k] = char(units[n + k]);
    }
    // `i` reads and `n` writes. `n` falls behind after a surrogate pair but never passes `i`, so
    // writes stay within the sized string.
    for (std::size_t i = n; i < size; ++i) {
        const UniChar u = units[i];
        // Units 0x80 to 0x9F are not copied, because Windows-1252 uses most of those bytes for
        // other characters, such as byte 0x80 for U+20AC.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) { // ASCII and Latin-1 are their own bytes in the code page
            bytes[n++] = char(u);
            continue;
        }
        if (isSurrogate(u)) {
            // A pair is one character outside the code page: one '?', not two.
            if (isHighSurrogate(u) && i + 1 < size && isLowSurrogate(units[i + 1])) ++i;
            // A lone surrogate also gives one '?'. The units 'A', 0xD83D, 0xDE00, 'B' become
            // "A?B".
            bytes[n++] = '?';
            continue;
        }
        bytes[n++] = codePageByte(u);
    }
    out.resize(n);
    return out;
}

USize ucslen(const UniChar* s) {
    if (s == nullptr) return 0;
    USize n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// `dst` must have room for the units of `src` and the terminator; neither pointer may be null.
UniChar* ucscpy(UniChar* dst, const UniChar* src) {
    USize i = 0;
    for (; src[i] != 0; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

UniChar* ucsncpy(UniChar* dst, const UniChar* src, USize n) {
    USize i = 0;
    for (; i < n && src[i] != 0; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

UniChar touupper(UniChar c) {
    if (c >= u'a' && c <= u'z') return UniChar(c - 0x20);
    // Latin-1 small letters lie 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign, not a letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return UniChar(c - 0x20);
    // These capitals do not lie 0x20 below their small letters, so they are paired by hand.
    switch (c) {
    case 0x00FF:
        return 0x0178;
    case 0x0161:
        return 0x0160;
    case 0x0153:
        return 0x0152;
    case 0x017E:
        return 0x017D;
    default:
        return c;
    }
}

UniChar toulower(UniChar c) {
    if (c >= u'A' && c <= u'Z') return UniChar(c + 0x20);
    // Mirrors touupper: 0xD7 is the multiplication sign, and 0xDF is already a small letter, so
    // both stay as they are.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return UniChar(c + 0x20);
    switch (c) {
    case 0x0178:
        return 0x00FF;
    case 0x0160:
        return 0x0161;
    case 0x0152:
        return 0x0153;
    case 0x017D:
        return 0x017E;
    default:
        return c;
    }
}

// ---- snuprintf ----

namespace {

// One conversion as read from the format, with "*" already replaced by the arguments.
struct Spec {
    std::string flags;
    // -1 means not given, which for the precision differs from an explicit 0.
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
};

bool isFlag(UniChar c) {
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}
bool isDigit(UniChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads digits without overflowing; printf widths beyond this are meaningless anyway.
int readDigits(const UniChar*& p) {
    long n = 0;
    while (isDigit(*p)) {
        // Further digits are consumed but ignored once the value reaches a million, so the result
        // is at most 9999999.
        if (n < 1000000) n = n * 10 + (*p - u'0');
        ++p;
    }
    return static_cast<int>(n);
}

// Rebuilds a narrow format for snprintf. The length modifier comes from the caller because the
// value may have been widened: "%-5hd" is printed with "%-5lld".
std::string asciiSpec(const Spec& spec, const char* length, char conversion) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "%" + flags.
    std::string f(1, '%');
    f += spec.flags;
    if (spec.width >= 0) f += std::to_string(spec.width);
    if (spec.precision >= 0) {
        f += '.';
        f += std::to_string(spec.precision);
    }
    f += length;
    f += conversion;
    return f;
}

// Numbers print in ASCII only, so a byte-for-unit copy is exact.
template <typename T> void appendPrinted(std::u16string& out, const std::string& format, T value) {
    char small[128];
    const int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0) return;
    // `n` is the full length without the terminator, so 127 characters fit here and 128 need the
    // second, exactly sized pass.
    if (std::size_t(n) < sizeof small) {
        out.append(small, small + n);
        return;
    }
    std::string big(std::size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), value);
    out.append(big.begin(), big.begin() + n);
}

void appendPadded(std::u16string& out, const Spec& spec, std::u16string_view text) {
    // Width counts UTF-16 units, and padding is spaces even with the '0' flag: "abc" in width 5
    // gets two spaces, in front unless '-' was given.
    const std::size_t width = spec.width > 0 ? std::size_t(spec.width) : 0;
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    const bool left = spec.flags.find('-') != std::string::npos;
    if (!left) out.append(pad, u' ');
    out.append(text);
    if (left) out.append(pad, u' ');
}

void appendSigned(std::u16string& out, const Spec& spec, va_list& args) {
    long long v;
    const std::string& l = spec.length;
    // Variadic calls promote char and short to int, so they are fetched as int and then cut down:
    // 300 under "hh" prints as 44.
    if (l == "hh")
        v = static_cast<signed char>(va_arg(args, int));
    else if (l == "h")
        v = static_cast<short>(va_arg(args, int));
    else if (l == "l")
        v = va_arg(args, long); // NOLINT(bugprone-branch-clone): ptrdiff_t and intmax_t are long here
    else if (l == "ll")
        v = va_arg(args, long long);
    else if (l == "z" || l == "t")
        v = va_arg(args, std::ptrdiff_t);
    else if (l == "j")
        v = va_arg(args, intmax_t);
    else
        v = va_arg(args, int);
    // The value is now a long long whatever its argument type was, so "ll" always matches it.
    appendPrinted(out, asciiSpec(spec, "ll", spec.conversion), v);
}

void appendUnsigned(std::u16string& out, const Spec& spec, va_list& args) {
    unsigned long long v;
    const std::string& l = spec.length;
    // Cut down as in appendSigned: 0x1FF under "hhX" prints as FF.
    if (l == "hh")
        v = static_cast<unsigned char>(va_arg(args, unsigned));
    else if (l == "h")
        v = static_cast<unsigned short>(va_arg(args, unsigned));
    else if (l == "l")
        v = va_arg(args, unsigned long); // NOLINT(bugprone-branch-clone): size_t and uintmax_t are too
    else if (l == "ll")
        v = va_arg(args, unsigned long long);
    else if (l == "z" || l == "t")
        v = va_arg(args, std::size_t);
    else if (l == "j")
        v = va_arg(args, uintmax_t);
    else
        v = va_arg(args, unsigned);
    appendPrinted(out, asciiSpec(spec, "ll", spec.conversion), v);
}

void appendFloating(std::u16string& out, const Spec& spec, va_list& args) {
    // A float argument arrives promoted to double, so only "L" needs another type.
    if (spec.length == "L")
        appendPrinted(out, asciiSpec(spec, "L", spec.conversion), va_arg(args, long double));
    else
        appendPrinted(out, asciiSpec(spec, "", spec.conversion), va_arg(args, double));
}

void appendString(std::u16string& out, const Spec& spec, va_list& args, bool wide) {
    // Without a precision the limit is the largest size_t, so only the terminator ends the scan.
    // The limit is tested before each read. A null string prints "(null)" whole, whatever the
    // precision.
    const std::size_t limit = spec.precision >= 0 ? std::size_t(spec.precision) : std::size_t(-1);
    if (wide) {
        const UniChar* s = va_arg(args, const UniChar*);
        if (s == nullptr) return appendPadded(out, spec, u"(null)");
        std::size_t n = 0;
        while (n < limit && s[n] != 0)
            ++n;
        return appendPadded(out, spec, std::u16string_view(s, n));
    }
    const char* s = va_arg(args, const char*);
    if (s == nullptr) return appendPadded(out, spec, u"(null)");
    // The precision bounds the bytes read, so an unterminated array with a precision is fine.
    std::size_t n = 0;
    while (n < limit && s[n] != 0)
        ++n;
    // The converted text is a temporary that lives until the call returns, which is as long as the
    // view of it is used.
    appendPadded(out, spec, fromCodePage(s, n));
}

void appendChar(std::u16string& out, const Spec& spec, va_list& args) {
    const int c = va_arg(args, int);
    if (spec.length == "l") {
        // The view has an explicit length of 1, so even a zero character is appended and counted.
        const UniChar u = static_cast<UniChar>(c);
        return appendPadded(out, spec, std::u16string_view(&u, 1));
    }
    const char b = static_cast<char>(c);
    appendPadded(out, spec, fromCodePage(&b, 1));
}

void appendPointer(std::u16string& out, const Spec& spec, va_list& args) {
    appendPrinted(out, asciiSpec(spec, "", 'p'), va_arg(args, void*));
}

// Reads one conversion after its '%'; answers false (p unchanged) when the format ends inside it.
bool readSpec(const UniChar*& p, Spec& spec, va_list& args) {
    // Works on a copy of the position and commits it at the end. A "*" takes its argument as it is
    // met, so width comes before precision and both before the value.
    const UniChar* q = p;
    while (isFlag(*q))
        spec.flags += static_cast<char>(*q++);
    if (*q == u'*') {
        ++q;
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            // A negative width from the arguments means left alignment, as printf reads it.
            spec.flags += '-';
            // Negating INT_MIN would overflow, so it becomes INT_MAX, which the next step caps at
            // a million.
            spec.width = spec.width == INT_MIN ? INT_MAX : -spec.width;
        }
        if (spec.width > 1000000) spec.width = 1000000;
    } else if (isDigit(*q)) {
        spec.width = readDigits(q);
    }
    if (*q == u'.') {
        ++q;
        if (*q == u'*') {
            ++q;
            spec.precision = va_arg(args, int);
            // A negative precision from the arguments counts as not given.
            if (spec.precision < 0) spec.precision = -1;
            if (spec.precision > 1000000) spec.precision = 1000000;
        } else {
            // A dot with no digits after it gives precision 0.
            spec.precision = readDigits(q);
        }
    }
    if (*q == u'h' || *q == u'l') {
        spec.length += static_cast<char>(*q++);
        // The second letter joins only when it repeats the first, so "hh" and "ll" are lengths,
        // while in "hl" the 'l' is read as the conversion.
        if (*q == spec.length[0]) spec.length += static_cast<char>(*q++);
    } else if (*q == u'L' || *q == u'z' || *q == u'j' || *q == u't') {
        spec.length += static_cast<char>(*q++);
    }
    if (*q == 0) return false;
    // 0x7F matches no case in format. A plain narrowing could turn a unit such as 0x0164 into 'd'
    // and take an argument for it.
    spec.conversion = *q < 0x80 ? static_cast<char>(*q) : '\x7F';
    p = q + 1;
    return true;
}

std::u16string format(const UniChar* fmt, va_list& args) {
    std::u16string out;
    if (fmt == nullptr) return out;
    const UniChar* p = fmt;
    while (*p != 0) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const UniChar* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Spec spec;
        if (!readSpec(p, spec, args)) {
            // The format ended inside a conversion, so the rest is copied from its '%' and the
            // loop stops.
            out.append(start);
            break;
        }
        switch (spec.conversion) {
        case 'd':
        case 'i':
            appendSigned(out, spec, args);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            appendUnsigned(out, spec, args);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            appendFloating(out, spec, args);
            break;
        case 's':
            appendString(out, spec, args, spec.length == "l");
            break;
        case 'T':
            appendString(out, spec, args, true);
            break;
        case 'c':
            appendChar(out, spec, args);
            break;
        case 'p':
            appendPointer(out, spec, args);
            break;
        // The pointer is taken though nothing is stored, so that later conversions get their own
        // arguments.
        case 'n':
            (void)va_arg(args, void*);
            break;
        default:
            // No value is fetched, so the next conversion reads the argument that follows any "*"
            // ones.
            out.append(start, p);
            break;
        }
    }
    return out;
}

} // namespace

Int32 vsnuprintf(UniChar* buffer, USize limit, const UniChar* fmt, va_list args) {
    va_list copy;
    // Where va_list is an array type, the parameter is a pointer and cannot bind to the `va_list&`
    // of format; the local copy can. It also leaves the caller's list unread.
    va_copy(copy, args);
    const std::u16string text = format(fmt, copy);
    va_end(copy);
    if (buffer == nullptr || limit == 0) return -1;
    // One unit is kept for the terminator: with a limit of 5, "hell" fits, while "hello" is cut to
    // "hell" and answers -1.
    const std::size_t n = text.size() < limit ? text.size() : limit - 1;
    text.copy(buffer, n);
    buffer[n] = 0;
    if (n < text.size() || n > std::size_t(INT32_MAX)) return -1;
    return static_cast<Int32>(n);
}

Int32 snuprintf(UniChar* buffer, USize limit, const UniChar* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const Int32 n = vsnuprintf(buffer, limit, fmt, args);
    va_end(args);
    return n;
}

// ---- numbers ----

namespace {

locale_t cLocale() {
    // Made once, on first use, and kept for the life of the process. It fixes '.' as the decimal
    // point whatever locale the program has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// The leading run of ASCII units: the only part strtod and strtol can read.
std::string asciiPrefix(const UniChar* s) {
    std::string out;
    // Stopping at the first non-ASCII unit keeps one byte per unit, so an offset in the copy is
    // also an offset in `s`.
    for (; *s != 0 && *s <= 127; ++s)
        out += static_cast<char>(*s);
    return out;
}

template <typename T, typename Read> T readWith(const UniChar* s, UniChar** end, Read read) {
    // Set first, so that each early return leaves it at the start of the text.
    if (end != nullptr) *end = const_cast<UniChar*>(s);
    if (s == nullptr) return 0;
    const std::string text = asciiPrefix(s);
    char* stop = nullptr;
    const int savedErrno = errno;
    // Cleared so that an EINVAL seen afterwards comes from this read. If the read sets nothing,
    // the caller's errno is put back; an ERANGE stays for the caller to see.
    errno = 0;
    const T value = read(text.c_str(), &stop);
    const bool invalid = errno == EINVAL;
    if (errno == 0) errno = savedErrno;
    if (invalid || stop == text.c_str()) return 0;
    // For "12.5mm" read as a double, `stop` is 4 bytes in, so `*end` becomes `s + 4`.
    if (end != nullptr) *end = const_cast<UniChar*>(s) + (stop - text.c_str());
    return value;
}

} // namespace

double ucstod(const UniChar* s, UniChar** end) {
    return readWith<double>(s, end, [](const char* t, char** stop) {
        const locale_t c = cLocale();
        // Falls back to the program's current locale when the C locale could not be made.
        return c != locale_t(0) ? strtod_l(t, stop, c) : std::strtod(t, stop);
    });
}

long ucstol(const UniChar* s, UniChar** end, int base) {
    // Bases the C function does not support are turned away before the text is read. Base 0
    // passes, and lets strtol choose 16, 8 or 10 from the prefix.
    if (base != 0 && (base < 2 || base > 36)) {
        if (end != nullptr) *end = const_cast<UniChar*>(s);
        return 0;
    }
    return readWith<long>(s, end, [base](const char* t, char** stop) {
        const locale_t c = cLocale();
        return c != locale_t(0) ? strtol_l(t, stop, base, c) : std::strtol(t, stop, base);
    });
}

} // namespace GS
