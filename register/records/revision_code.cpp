/*
 * Checks, orders and counts up short revision and release codes. Comparing pads the shorter text
 * on the left, which makes the order agree with the counting: a code that has grown by a character
 * comes after the shorter ones. The two counting methods share the carry from right to left and
 * differ in the character they put in front when it runs out of the text.
 */
#include "register/records/revision_code.h"

#include <algorithm>

namespace {

// Letters and digits as the host's code page (Windows-1252) classifies them.
bool is_alnum_byte(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB2:
    case 0xB3:
    case 0xB5:
    case 0xB9:
    case 0xBA:
        return true;
    default:
        // From 0xC0 up only the multiplication and division signs are not letters.
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

bool is_trimmed_blank(char c) {
    return c == ' ' || c == '\t' || c == '\0' || c == '\r';
}

} // namespace

bool revision_code::is_valid_text(const std::string& text) {
    const bool all_blank = std::all_of(text.begin(), text.end(), is_trimmed_blank);
    // This decides the empty text, for which the letter-and-digit test below would hold.
    if (all_blank) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return is_alnum_byte(static_cast<unsigned char>(c)); });
}

int revision_code::compare(const revision_code& a, const revision_code& b) {
    return compare(a, b.text_);
}

int revision_code::compare(const revision_code& a, const std::string& b) {
    return compare(a, std::string_view(b));
}

int revision_code::compare(const revision_code& a, std::string_view b) {
    const std::string& x = a.text_;
    const std::size_t width = std::max(x.size(), b.size());
    for (std::size_t i = 0; i < width; ++i) {
        // "9" against "10" is compared as " 9" against "10"; the space is below "1", so "9" comes
        // first. Leading spaces do not count: " A" compares equal to "A", though operator== tells
        // them apart.
        const std::size_t pad_x = width - x.size();
        const std::size_t pad_y = width - b.size();
        const unsigned char cx = i < pad_x ? ' ' : static_cast<unsigned char>(x[i - pad_x]);
        const unsigned char cy = i < pad_y ? ' ' : static_cast<unsigned char>(b[i - pad_y]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
}

revision_code revision_code::next() const {
    std::string code = text_;
    bool carry = true;
    bool digit_carried = false;
    // The loop ends at the first character that does not carry: "A9" becomes "B0". An empty code
    // never enters it, keeps the carry and becomes "A".
    for (std::size_t i = code.size(); carry && i-- > 0;) {
        if (code[i] == '9') {
            code[i] = '0';
            digit_carried = true;
        } else if (code[i] == 'Z') {
            code[i] = 'A';
        } else {
            ++code[i];
            carry = false;
            digit_carried = false;
        }
    }
    // digit_carried outlives a later "Z", so one "9" anywhere in a full carry puts "1" in front:
    // "9Z" gives "10A".
    if (digit_carried) return revision_code("1" + code);
    if (carry) return revision_code("A" + code);
    return revision_code(code);
}

revision_code revision_code::next_identifier() const {
    std::string code = text_;
    bool carry = true;
    bool letter_carried = false;
    for (std::size_t i = code.size(); carry && i-- > 0;) {
        if (code[i] == '9') {
            code[i] = '0';
        } else if (code[i] == 'Z') {
            code[i] = 'A';
            letter_carried = true;
        } else {
            ++code[i];
            carry = false;
            letter_carried = false;
        }
    }
    // Here a "Z" anywhere in a full carry decides for "A"; "99" gives "100", "ZZ" gives "AAA".
    if (carry) return revision_code((letter_carried ? "A" : "1") + code);
    return revision_code(code);
}
