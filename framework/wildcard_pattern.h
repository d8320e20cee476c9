// A compiled name pattern with at most two wildcards: prefix, wildcard, middle, wildcard, suffix.
// Matching is three fixed substring tests, exact and case-sensitive; there is no backtracking and no
// single-character wildcard. Wildcards past the second are dropped with the text between them.
#pragma once

#include <string>

namespace Archi_frame {

class wildcard_pattern {
public:
    // Accepts every text.
    wildcard_pattern() = default;
    // `wildcard` is one character ("*" everywhere in the system). An empty wildcard occurs nowhere, so
    // a non-empty pattern then matches only itself. No failure.
    wildcard_pattern(const std::string& pattern, const std::string& wildcard);

    // No failure.
    bool matches(const std::string& text) const;
    // The pattern rebuilt from its pieces: the wildcard alone for a pattern that accepts everything.
    std::string text() const;

private:
    std::string wildcard_;
    std::string prefix_;
    // Without a wildcard: the whole pattern. Accepting everything: the wildcard itself.
    std::string middle_;
    std::string suffix_;
    // False when the pattern accepts every text (it is empty or equals the wildcard).
    bool restricted_ = false;
    bool has_wildcard_ = false;
};

} // namespace Archi_frame
