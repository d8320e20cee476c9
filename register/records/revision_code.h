// Revision and release codes: short texts that count upwards (A, B ... Z, AA ...; 1, 2 ... 9, 10 ...).
// Only "9" and "Z" carry; a code's characters are taken as bytes. Any text may be held.
#pragma once

#include <string>
#include <string_view>

class revision_code {
public:
    revision_code() = default;
    revision_code(std::string text) : text_(std::move(text)) {}
    revision_code(const char* text) : text_(text) {}

    const std::string& text() const { return text_; }

    // Whether a user's text may serve as a code: not blank, and letters and digits only.
    static bool is_valid_text(const std::string& text);
    // -1, 0 or 1: both texts right-aligned with spaces to the longer length, then compared as bytes.
    static int compare(const revision_code& a, const revision_code& b);
    static int compare(const revision_code& a, const std::string& b);
    static int compare(const revision_code& a, std::string_view b);

    // The following revision code ("Z" -> "AA", "9" -> "10", "Z9" -> "1A0"); this one is unchanged.
    revision_code next() const;
    // The following release identifier: as `next`, except that a carry out of the first character
    // prefixes "A" only when the last carry came from a "Z" ("" -> "1", "Z9" -> "AA0", "9Z" -> "A0A").
    revision_code next_identifier() const;

    friend bool operator==(const revision_code&, const revision_code&) = default;

private:
    std::string text_;
};
